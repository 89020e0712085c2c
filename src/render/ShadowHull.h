#pragma once

#include <irrlicht.h>

#include <vector>

//! A mesh that makes part of a shadow hull, and where it lies in the hull's space.
struct SShadowPart
{
	const irr::scene::IMesh* Mesh;
	irr::core::matrix4 Transform;
};

//! A closed stand-in for the shadow of meshes as they stand: their height over a grid of `cells` squares along
//! their longer side, above a flat floor a little below their lowest point, with walls round the edge; `up` is the
//! world's up in the hull's space. Its shadow volume (CShadowVolumeNode) is built from it every frame in a
//! fraction of the time the detailed meshes would take, and it has no open edge or face turned the wrong way that
//! would streak the shadow. Null for parts that cast no shadow: without width or height, or with a corner
//! that is not finite. The caller drops the mesh.
irr::scene::SMesh* createShadowHull(const std::vector<SShadowPart>& parts, const irr::core::vector3df& up,
	irr::u32 cells);
