#pragma once

#include <irrlicht.h>

//! Whether the engine's octree triangle selector, made over the mesh with `minimalPolysPerNode`, ends. It
//! splits a node's box at its middle into eighths and hands each eighth the triangles wholly inside it;
//! where the middle rounds onto a corner of the box (a span of one float step, or one past the float
//! range), an eighth can get every triangle of its node, and the engine recurses into the same node until
//! the stack runs out. This follows the engine's split, in the engine's own arithmetic.
bool canSelectOctreeTriangles(const irr::scene::IMesh* mesh, irr::s32 minimalPolysPerNode);
