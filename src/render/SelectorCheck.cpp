/*
 * Flattens the mesh into one triangle list and rehearses the octree split on lists of indices into
 * it, depth first, without building a tree. The first node whose triangles all land in one child
 * stops the walk with false.
 */
#include "SelectorCheck.h"

#include <vector>

using namespace irr;

namespace
{
// The engine's split of one node and of the nodes below it, with the engine's box and test.
bool splitEnds(const std::vector<core::triangle3df>& triangles, const std::vector<u32>& node, s32 minimalPolysPerNode)
{
	// The node must hold a triangle; both callers check that first.
	core::aabbox3df box(triangles[node[0]].pointA);
	for (u32 t : node)
	{
		box.addInternalPoint(triangles[t].pointA);
		box.addInternalPoint(triangles[t].pointB);
		box.addInternalPoint(triangles[t].pointC);
	}
	if (box.isEmpty() || s32(node.size()) <= minimalPolysPerNode)
		return true;
	const core::vector3df middle = box.getCenter();
	core::vector3df edges[8];
	box.getEdges(edges);
	std::vector<u32> left = node, child, kept;
	for (const core::vector3df& edge : edges)
	{
		core::aabbox3df eighth(middle);
		eighth.addInternalPoint(edge);
		child.clear();
		kept.clear();
		// A triangle goes to the first eighth that holds it whole; those across the middle stay
		// behind.
		for (u32 t : left)
			(triangles[t].isTotalInsideBox(eighth) ? child : kept).push_back(t);
		left.swap(kept);
		// The same triangles would give the same box and split again. The count is held against
		// the whole node: 3 left of 10 going together is still progress.
		if (child.size() == node.size())
			return false;
		if (!child.empty() && !splitEnds(triangles, child, minimalPolysPerNode))
			return false;
	}
	return true;
}
}

bool canSelectOctreeTriangles(const scene::IMesh* mesh, s32 minimalPolysPerNode)
{
	// The triangles as the engine's selector takes them from the mesh.
	std::vector<core::triangle3df> triangles;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		const u16* indices = buffer->getIndices();
		for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
			triangles.emplace_back(buffer->getPosition(indices[i]), buffer->getPosition(indices[i + 1]),
				buffer->getPosition(indices[i + 2]));
	}
	if (triangles.empty())
		return true;
	std::vector<u32> root(triangles.size());
	for (u32 t = 0; t < root.size(); ++t)
		root[t] = t;
	return splitEnds(triangles, root, minimalPolysPerNode);
}
