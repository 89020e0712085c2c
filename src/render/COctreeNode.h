#pragma once

#include <irrlicht.h>

#include <vector>

//! A mesh drawn through an octree of its triangles: a node of more than `minimalPolysPerNode` triangles
//! is split into eighths by their centres. Each frame the nodes whose boxes meet the view frustum's
//! planes hand their triangles to the driver, one draw for each buffer, while the vertices stay in the
//! driver's static buffers. The engine's own octree node tests its nodes against the box round the
//! frustum, which at the city's far value holds most of the city wherever the camera looks, and hands
//! every buffer's vertices over again in each frame. Buffers of standard vertices with 16-bit indices
//! go into the tree, as copies of the node's own; any other is drawn whole, and the node keeps a reference on it.
class COctreeNode : public irr::scene::ISceneNode
{
public:
	COctreeNode(irr::scene::IMesh* mesh, irr::u32 minimalPolysPerNode, irr::scene::ISceneNode* parent,
		irr::scene::ISceneManager* manager, irr::s32 id = -1);
	~COctreeNode() override;

	//! Levels of the octree, which its build recurses into, one call per level. Each level halves the span
	//! of the triangles' centres; the baked city needs half a dozen, and no float span halves more than a
	//! few hundred times on all three axes together.
	static const irr::u32 MaxDepth = 64;

	COctreeNode(const COctreeNode&) = delete;
	COctreeNode& operator=(const COctreeNode&) = delete;

	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3df& getBoundingBox() const override { return Box; }
	irr::u32 getMaterialCount() const override { return irr::u32(Buffers.size()); }
	irr::video::SMaterial& getMaterial(irr::u32 i) override { return Buffers[i]->getMaterial(); }
	irr::scene::ESCENE_NODE_TYPE getType() const override { return irr::scene::ESNT_OCTREE; }

	//! The nodes of the tree, the root first.
	irr::u32 getNodeCount() const { return irr::u32(Nodes.size()); }
	//! The node's copy of the mesh's buffer `i`, with the triangles in sight in the last frame when it is in
	//! the tree.
	const irr::scene::IMeshBuffer* getBuffer(irr::u32 i) const { return Buffers[i]; }

private:
	struct SNode
	{
		irr::core::aabbox3df Box;
		//! Past the node's subtree in Nodes, which holds the tree depth first.
		irr::u32 End;
		//! The leaves under it, in the order of the buffers' sorted triangles.
		irr::u32 FirstLeaf;
		irr::u32 EndLeaf;
	};
	struct STriangle
	{
		irr::u32 Buffer;
		irr::u16 Corners[3];
		irr::core::vector3df Centre;
	};
	struct SSorted
	{
		//! The buffer's triangles, leaf after leaf.
		std::vector<irr::u16> Indices;
		//! Where each leaf's triangles begin in Indices, and one past the last.
		std::vector<irr::u32> LeafStart;
	};

	//! Adds the node of the triangles from begin to end, `depth` levels below the root, and its subtree. A
	//! node that cannot be split so that its triangles part is a leaf.
	void build(std::vector<STriangle>& triangles, irr::u32 begin, irr::u32 end, irr::u32 minimalPolysPerNode,
		irr::u32 depth);
	//! Appends the triangles from begin to end to their buffers' sorted triangles as the next leaf.
	void addLeaf(const std::vector<STriangle>& triangles, irr::u32 begin, irr::u32 end);
	irr::u32 leafCount() const;
	//! Whether the buffer is drawn in the transparent pass.
	bool isTransparent(const irr::scene::IMeshBuffer* buffer) const;
	//! The runs of leaves, first and past the last, whose nodes meet the frustum in the node's space.
	void findLeavesInSight(const irr::scene::SViewFrustum& frustum);
	//! Hands each sorted buffer the triangles of the leaves in sight, unless they are those of the last frame.
	void takeLeavesInSight();

	irr::core::aabbox3df Box;
	//! Its own copies of the buffers in the tree, each with its triangles in sight, then the mesh's others.
	std::vector<irr::scene::IMeshBuffer*> Buffers;
	std::vector<SSorted> Sorted;
	std::vector<SNode> Nodes;
	std::vector<std::pair<irr::u32, irr::u32>> Runs;
	std::vector<std::pair<irr::u32, irr::u32>> LastRuns;
};
