/*
 * Copies a mesh so that corners alike in position, colour and texture coordinates share one vertex
 * within their buffer, whatever their normals. createWeldedMesh hands each standard buffer with
 * 16-bit indices to createWeldedBuffer and shares the others with the source mesh. Triangles keep
 * their number and order, and the caller owns the returned mesh's one reference.
 */
#include "WeldedMesh.h"

#include <cstring>
#include <unordered_map>

using namespace irr;

namespace
{
struct SCorner
{
	core::vector3df Pos;
	video::SColor Color;
	core::vector2df TCoords;

	bool operator==(const SCorner& other) const
	{
		return Pos == other.Pos && Color == other.Color && TCoords == other.TCoords;
	}
};

struct SCornerHash
{
	std::size_t operator()(const SCorner& corner) const
	{
		const f32 values[] = {corner.Pos.X, corner.Pos.Y, corner.Pos.Z, corner.TCoords.X, corner.TCoords.Y};
		std::size_t hash = corner.Color.color;
		for (f32 value : values)
		{
			u32 bits;
			std::memcpy(&bits, &value, sizeof bits);
			hash = hash * 1000003u ^ bits;
		}
		return hash;
	}
};

scene::SMeshBuffer* createWeldedBuffer(const scene::IMeshBuffer* buffer)
{
	scene::SMeshBuffer* welded = new scene::SMeshBuffer;
	welded->Material = buffer->getMaterial();
	const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
	const u16* indices = buffer->getIndices();
	std::unordered_map<SCorner, u16, SCornerHash> seen;
	seen.reserve(buffer->getVertexCount());
	welded->Indices.reallocate(buffer->getIndexCount());
	for (u32 i = 0; i < buffer->getIndexCount(); ++i)
	{
		const video::S3DVertex& vertex = vertices[indices[i]];
		// emplace stores an unseen corner under the index its vertex is about to get, and
		// otherwise returns the earlier entry. With vertex 3 equal to vertex 0, source indices 0 1
		// 2 3 4 become 0 1 2 0 3, and the first vertex's normal stands for both.
		const auto found = seen.emplace(SCorner{vertex.Pos, vertex.Color, vertex.TCoords}, u16(welded->Vertices.size()));
		if (found.second)
			welded->Vertices.push_back(vertex);
		welded->Indices.push_back(found.first->second);
	}
	welded->BoundingBox = buffer->getBoundingBox();
	return welded;
}
}

scene::SMesh* createWeldedMesh(scene::IMesh* mesh)
{
	scene::SMesh* welded = new scene::SMesh;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		if (buffer->getVertexType() != video::EVT_STANDARD || buffer->getIndexType() != video::EIT_16BIT)
		{
			welded->addMeshBuffer(buffer);
			continue;
		}
		scene::SMeshBuffer* weldedBuffer = createWeldedBuffer(buffer);
		welded->addMeshBuffer(weldedBuffer);
		// The mesh took a reference of its own, so the creation reference goes.
		weldedBuffer->drop();
	}
	welded->BoundingBox = mesh->getBoundingBox();
	return welded;
}
