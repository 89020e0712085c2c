#pragma once

#include <irrlicht.h>

#include <vector>

//! The shadow volume of a closed hull in the light of a far light: the outline the hull shows the light,
//! drawn out along the light's rays, each corner down to a floor a fifth of the hull's height below its
//! lowest point, so that no part of the volume reaches deeper than the shadow needs. Where the eye cannot
//! be inside it, the volume is counted in the stencil buffer where it lies in front of what is drawn (depth
//! pass), and its far end is left out: the street above the floor stops every ray through it. Elsewhere
//! it is counted where it lies behind (depth fail), closed at both ends, which an eye inside needs. So it
//! needs a street under its caster. A child of its caster, it goes with it; it copies the hull, which lies
//! in the caster's space, and keeps a reference on the light.
class CShadowVolumeNode : public irr::scene::ISceneNode
{
public:
	CShadowVolumeNode(const irr::scene::IMesh* hull, irr::scene::ILightSceneNode* light, irr::scene::ISceneNode* caster,
		irr::scene::ISceneManager* manager);
	~CShadowVolumeNode() override;

	CShadowVolumeNode(const CShadowVolumeNode&) = delete;
	CShadowVolumeNode& operator=(const CShadowVolumeNode&) = delete;

	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3df& getBoundingBox() const override { return Box; }
	irr::scene::ESCENE_NODE_TYPE getType() const override { return irr::scene::ESNT_SHADOW_VOLUME; }

	//! Where the volume ends below the top of the hull's box, along the light's rays: it lies within the
	//! box drawn out this far.
	irr::core::vector3df getReach() const;
	//! Whether the last volume was counted where it lies behind what is drawn, for an eye that may be inside it.
	bool countedDepthFail() const { return DepthFail; }
	//! The last volume's triangles, in the world.
	const irr::core::array<irr::core::vector3df>& getTriangles() const { return Triangles; }

private:
	//! The hull's box in the world, and the way towards the light from it.
	irr::core::aabbox3df worldBox(irr::core::vector3df& toLight) const;
	//! Whether the near plane of the camera may reach into the volume of this frame's corners and their ends,
	//! along the light's way `toLight`.
	bool mayHoldEye(const irr::core::vector3df& toLight) const;

	irr::scene::ILightSceneNode* Light;
	irr::core::aabbox3df Box;
	//! The hull's corners, three a triangle, in the caster's space.
	std::vector<irr::core::vector3df> Corners;
	//! For each triangle's edge, the triangle across it; the triangle itself when there is none.
	std::vector<irr::u32> Across;
	//! This frame's corners in the world, their ends on the floor, and which triangles face the light.
	std::vector<irr::core::vector3df> World;
	std::vector<irr::core::vector3df> Ends;
	std::vector<bool> Lit;
	irr::core::array<irr::core::vector3df> Triangles;
	bool DepthFail = false;
};
