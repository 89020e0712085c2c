#pragma once

#include <irrlicht.h>

//! A mesh of the same triangles as `mesh` in which no two corners of a buffer of standard vertices share
//! position, colour and texture coordinates: the 3DS loader gives every corner of every triangle a vertex
//! of its own, and the renderer transforms each vertex it is handed. Normals are not compared, and a merged
//! vertex keeps the first one's: the mesh is drawn unlit. Buffers of other vertex or index types are
//! shared as they are. The caller drops the mesh. Not the engine's IMeshManipulator::createMeshWelded: that
//! compares each vertex with every one before it, too slow for the city at start-up, and keeps corners
//! apart whose normals differ.
irr::scene::SMesh* createWeldedMesh(irr::scene::IMesh* mesh);
