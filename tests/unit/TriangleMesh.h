#pragma once
// Small meshes of loose triangles, for what the scene builds from a mesh whatever its shape.
#include <irrlicht.h>

#include <vector>

//! A mesh of one buffer whose triangles are the corners taken three at a time; the caller drops it.
inline irr::scene::SMesh* createTriangleMesh(const std::vector<irr::core::vector3df>& corners)
{
	irr::scene::SMeshBuffer* buffer = new irr::scene::SMeshBuffer;
	for (const irr::core::vector3df& corner : corners)
	{
		buffer->Indices.push_back(irr::u16(buffer->Vertices.size()));
		buffer->Vertices.push_back(irr::video::S3DVertex(corner, irr::core::vector3df(0.f, 1.f, 0.f),
			irr::video::SColor(255, 255, 255, 255), irr::core::vector2df(0.f, 0.f)));
	}
	buffer->recalculateBoundingBox();
	irr::scene::SMesh* mesh = new irr::scene::SMesh;
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

//! `count` triangles, each a small one around a centre that `centre(i)` gives.
template <typename F>
std::vector<irr::core::vector3df> trianglesAround(irr::u32 count, F centre, irr::f32 size = 0.f)
{
	std::vector<irr::core::vector3df> corners;
	for (irr::u32 i = 0; i < count; ++i)
	{
		const irr::core::vector3df c = centre(i);
		corners.push_back(c);
		corners.push_back(c + irr::core::vector3df(size, 0.f, 0.f));
		corners.push_back(c + irr::core::vector3df(0.f, 0.f, size));
	}
	return corners;
}
