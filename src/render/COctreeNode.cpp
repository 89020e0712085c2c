/*
 * Sorts a mesh's triangles into an octree once, then in each frame draws those whose tree nodes
 * touch the camera's view. The constructor copies the buffers and build() lays the tree out depth
 * first in Nodes, with the leaves' triangles one after another in Sorted. OnRegisterSceneNode()
 * must run before render(): it collects the leaves in sight as Runs and refills the index buffers
 * when they differ from LastRuns. render() then draws the buffers that belong to the current pass.
 */
#include "COctreeNode.h"

#include "FiniteVector.h"

#include <algorithm>

using namespace irr;

namespace
{
// Tells whether a buffer can go into the tree. Both tests are needed, as the constructor reads the
// vertices as S3DVertex and the indices as u16.
bool isSorted(const scene::IMeshBuffer* buffer)
{
	return buffer->getVertexType() == video::EVT_STANDARD && buffer->getIndexType() == video::EIT_16BIT;
}

enum ESight
{
	ES_OUTSIDE,
	ES_INSIDE,
	ES_CROSSING
};

// The frustum's planes face outwards.
ESight sight(const core::aabbox3df& box, const scene::SViewFrustum& frustum)
{
	// Inside means behind every plane. One plane with the whole box in front of it settles
	// outside, while a box beyond a corner of the frustum, but not wholly beyond one plane, counts
	// as crossing: that may draw too much, not too little.
	ESight result = ES_INSIDE;
	for (const core::plane3df& plane : frustum.planes)
	{
		const core::EIntersectionRelation3D relation = box.classifyPlaneRelation(plane);
		if (relation == core::ISREL3D_FRONT)
			return ES_OUTSIDE;
		if (relation != core::ISREL3D_BACK)
			result = ES_CROSSING;
	}
	return result;
}
}

COctreeNode::COctreeNode(scene::IMesh* mesh, u32 minimalPolysPerNode, scene::ISceneNode* parent,
	scene::ISceneManager* manager, s32 id)
	: scene::ISceneNode(parent, manager, id), Box(mesh->getBoundingBox())
{
	std::vector<STriangle> triangles;
	// Held back and appended last, so that Sorted[b] and Buffers[b] mean the same buffer for each
	// b below Sorted.size().
	std::vector<scene::IMeshBuffer*> whole;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		scene::IMeshBuffer* source = mesh->getMeshBuffer(b);
		if (!isSorted(source))
		{
			source->grab();
			whole.push_back(source);
			continue;
		}
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
		buffer->Material = source->getMaterial();
		const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(source->getVertices());
		buffer->Vertices.set_used(source->getVertexCount());
		std::copy(vertices, vertices + source->getVertexCount(), buffer->Vertices.pointer());
		buffer->BoundingBox = source->getBoundingBox();
		// The vertices go to the driver once; the triangles in sight change with the view.
		buffer->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX);
		buffer->setHardwareMappingHint(scene::EHM_STREAM, scene::EBT_INDEX);
		const u16* indices = source->getIndices();
		// Indices left over after the last full triangle are ignored: with 8 of them, i takes 0
		// and 3, and 6 fails the test.
		for (u32 i = 0; i + 2 < source->getIndexCount(); i += 3)
			triangles.push_back({u32(Buffers.size()), {indices[i], indices[i + 1], indices[i + 2]},
				(vertices[indices[i]].Pos + vertices[indices[i + 1]].Pos + vertices[indices[i + 2]].Pos) / 3.f});
		Buffers.push_back(buffer);
	}
	Sorted.resize(Buffers.size());
	for (SSorted& sorted : Sorted)
		sorted.LeafStart.push_back(0);
	// build() reads its first triangle at once, so it must not get an empty range.
	if (!triangles.empty())
		build(triangles, 0, u32(triangles.size()), std::max<u32>(minimalPolysPerNode, 1), 0);
	Buffers.insert(Buffers.end(), whole.begin(), whole.end());
}

COctreeNode::~COctreeNode()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	for (scene::IMeshBuffer* buffer : Buffers)
	{
		driver->removeHardwareBuffer(buffer);
		buffer->drop();
	}
}

void COctreeNode::build(std::vector<STriangle>& triangles, u32 begin, u32 end, u32 minimalPolysPerNode, u32 depth)
{
	const u32 index = u32(Nodes.size());
	// Kept as an index, not a reference, because the recursion below appends to Nodes and may move
	// its storage. End and EndLeaf stay 0 until the subtree is complete.
	Nodes.push_back({core::aabbox3df(triangles[begin].Centre), 0, leafCount(), 0});
	core::aabbox3df centres(triangles[begin].Centre);
	for (u32 t = begin; t < end; ++t)
	{
		centres.addInternalPoint(triangles[t].Centre);
		for (u16 corner : triangles[t].Corners)
			Nodes[index].Box.addInternalPoint(Buffers[triangles[t].Buffer]->getPosition(corner));
	}

	// Into eighths by the triangles' centres, each eighth a node of its own.
	const core::vector3df middle = centres.getCenter();
	// One bit per axis gives 0 to 7: around a middle of (0, 0, 0), the centre (5, -2, 3) gives 1 |
	// 0 | 4 = 5.
	const auto eighth = [&](const STriangle& t) {
		return (t.Centre.X < middle.X ? 0 : 1) | (t.Centre.Y < middle.Y ? 0 : 2) | (t.Centre.Z < middle.Z ? 0 : 4);
	};
	// Equal centres cannot be parted, and values that are not finite give no usable middle. The
	// middle is tested as well, since two large finite edges can add up to infinity.
	bool split = end - begin > minimalPolysPerNode && depth < COctreeNode::MaxDepth &&
		!centres.MinEdge.equals(centres.MaxEdge) && isFinite(centres.MinEdge) && isFinite(centres.MaxEdge) &&
		isFinite(middle);
	if (split)
	{
		// Puts each eighth into one unbroken range, which the loop below cuts off as a child; an
		// eighth without triangles gets no node.
		std::stable_sort(triangles.begin() + begin, triangles.begin() + end,
			[&](const STriangle& a, const STriangle& b) { return eighth(a) < eighth(b); });
		// A middle that rounds onto the centres' corner leaves them all in one eighth: splitting again
		// would never end.
		split = eighth(triangles[begin]) != eighth(triangles[end - 1]);
	}
	if (!split)
		addLeaf(triangles, begin, end);
	else
		for (u32 first = begin; first < end;)
		{
			u32 last = first;
			while (last < end && eighth(triangles[last]) == eighth(triangles[first]))
				++last;
			build(triangles, first, last, minimalPolysPerNode, depth + 1);
			first = last;
		}
	// A leaf ends at index + 1. A root with two leaves takes nodes 0 to 2: its End is 3 and its
	// leaves run from 0 to 2, the end not included.
	Nodes[index].End = u32(Nodes.size());
	Nodes[index].EndLeaf = leafCount();
}

void COctreeNode::addLeaf(const std::vector<STriangle>& triangles, u32 begin, u32 end)
{
	for (u32 t = begin; t < end; ++t)
		Sorted[triangles[t].Buffer].Indices.insert(Sorted[triangles[t].Buffer].Indices.end(),
			std::begin(triangles[t].Corners), std::end(triangles[t].Corners));
	// Every buffer gets an entry, even with no triangle in this leaf, so that a leaf number means
	// the same in all of them. If leaf 0 holds two triangles of buffer 0 and none of buffer 1,
	// their LeafStart lists become {0, 6} and {0, 0}.
	for (SSorted& sorted : Sorted)
		sorted.LeafStart.push_back(u32(sorted.Indices.size()));
}

bool COctreeNode::isTransparent(const scene::IMeshBuffer* buffer) const
{
	const video::IMaterialRenderer* renderer =
		SceneManager->getVideoDriver()->getMaterialRenderer(buffer->getMaterial().MaterialType);
	return renderer && renderer->isTransparent();
}

u32 COctreeNode::leafCount() const
{
	return Sorted.empty() ? 0 : u32(Sorted[0].LeafStart.size() - 1);
}

void COctreeNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	// The camera has been placed for this frame; the two passes draw what is in its sight.
	if (const scene::ICameraSceneNode* camera = SceneManager->getActiveCamera())
	{
		scene::SViewFrustum frustum = *camera->getViewFrustum();
		// A copy of the frustum is brought into the node's space, so the boxes can be tested as
		// built, and the camera's own stays unchanged.
		frustum.transform(core::matrix4(AbsoluteTransformation, core::matrix4::EM4CONST_INVERSE));
		findLeavesInSight(frustum);
		takeLeavesInSight();
	}
	bool solid = false, transparent = false;
	for (const scene::IMeshBuffer* buffer : Buffers)
		(isTransparent(buffer) ? transparent : solid) = true;
	if (solid)
		SceneManager->registerNodeForRendering(this, scene::ESNRP_SOLID);
	if (transparent)
		SceneManager->registerNodeForRendering(this, scene::ESNRP_TRANSPARENT);
	ISceneNode::OnRegisterSceneNode();
}

void COctreeNode::findLeavesInSight(const scene::SViewFrustum& frustum)
{
	Runs.clear();
	for (u32 n = 0; n < Nodes.size();)
	{
		const SNode& node = Nodes[n];
		const ESight seen = sight(node.Box, frustum);
		// Steps down to the first child. A crossing leaf has End equal to n + 1, so it falls
		// through and is taken whole.
		if (seen == ES_CROSSING && n + 1 < node.End)
		{
			++n;
			continue;
		}
		if (seen != ES_OUTSIDE)
		{
			// Joins neighbours, {0, 2} and {2, 5} into {0, 5}. The same set of leaves therefore
			// always gives the same list, which the comparison with LastRuns relies on.
			if (!Runs.empty() && Runs.back().second == node.FirstLeaf)
				Runs.back().second = node.EndLeaf;
			else
				Runs.push_back({node.FirstLeaf, node.EndLeaf});
		}
		// Jumps over the whole subtree, whose leaves are either all taken or all out of sight.
		n = node.End;
	}
}

void COctreeNode::takeLeavesInSight()
{
	if (Runs == LastRuns)
		return;
	LastRuns = Runs;
	for (u32 b = 0; b < Sorted.size(); ++b)
	{
		scene::SMeshBuffer* buffer = static_cast<scene::SMeshBuffer*>(Buffers[b]);
		const SSorted& sorted = Sorted[b];
		buffer->Indices.set_used(0);
		for (const std::pair<u32, u32>& run : Runs)
			for (u32 i = sorted.LeafStart[run.first]; i < sorted.LeafStart[run.second]; ++i)
				buffer->Indices.push_back(sorted.Indices[i]);
		// Without this the driver could go on drawing the indices it was given before.
		buffer->setDirty(scene::EBT_INDEX);
	}
}

void COctreeNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == scene::ESNRP_TRANSPARENT;
	for (scene::IMeshBuffer* buffer : Buffers)
	{
		// A tree buffer with no leaf in sight has no indices. The node may be registered for both
		// passes, so each pass picks its own buffers.
		if (buffer->getIndexCount() == 0 || isTransparent(buffer) != transparentPass)
			continue;
		driver->setMaterial(buffer->getMaterial());
		driver->drawMeshBuffer(buffer);
	}
}
