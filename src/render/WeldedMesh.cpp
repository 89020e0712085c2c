/*
 * Rebuilds a mesh buffer by buffer so that equal corners share one vertex. Each corner an index
 * refers to is reduced to its bits and looked up in a hash map; a first meeting appends the
 * vertex, a later one reuses its number. Buffers of other vertex or index types go into the new
 * mesh unconverted.
 */
#include "WeldedMesh.h"

#include <cstring>
#include <unordered_map>

using namespace irr;

namespace
{
// A corner's position, colour and texture coordinates, bit for bit: the engine's own comparisons of
// vectors allow a rounding error, which no hash can follow.
struct SCorner
{
	u32 Bits[6];

	explicit SCorner(const video::S3DVertex& vertex)
	{
		const f32 values[] = {vertex.Pos.X, vertex.Pos.Y, vertex.Pos.Z, vertex.TCoords.X, vertex.TCoords.Y};
		std::memcpy(Bits, values, sizeof values);
		Bits[5] = vertex.Color.color;
	}

	// Equality is by bits, so 0 and -0 count as different and stay apart.
	bool operator==(const SCorner& other) const { return std::memcmp(Bits, other.Bits, sizeof Bits) == 0; }
};

struct SCornerHash
{
	std::size_t operator()(const SCorner& corner) const
	{
		std::size_t hash = 0;
		for (u32 bits : corner.Bits)
			hash = hash * 1000003u ^ bits;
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
		// A corner already seen gives back its earlier number: corners A B C B C D become vertices
		// A B C D and indices 0 1 2 1 2 3. Source indices of 16 bits reach at most 65536 vertices,
		// so a new number fits.
		const auto found = seen.emplace(SCorner(vertex), u16(welded->Vertices.size()));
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
		// The mesh holds its own reference; this gives up the one from new.
		weldedBuffer->drop();
	}
	welded->BoundingBox = mesh->getBoundingBox();
	return welded;
}
