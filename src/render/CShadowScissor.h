#pragma once

#include <irrlicht.h>

#include <vector>

class CShadowVolumeNode;

//! Keeps the engine's shadow pass, with the scissor box, to the parts of the window that the shadow volumes
//! can reach. The engine darkens the shadows with a rectangle over the whole viewport, tested against the
//! stencil buffer pixel by pixel, and then clears the whole stencil buffer, which with a packed depth and
//! stencil buffer means reading and writing back every pixel's depth; a software renderer pays for every
//! one of them. Here the volumes whose rectangles on the window overlap form a group; each group's volumes
//! are drawn within the group's rectangle with the scissor box, and as soon as the last of them is drawn,
//! the shadows there are darkened and the stencil cleared, there alone. A shadow is darkened once where two
//! of one group overlap, and the engine's own darkening afterwards covers no pixel. And the engine clears
//! the depth alone when a frame begins, which there costs the same read and write; the stencil cleared with
//! it before anything is drawn makes the two one plain clear.
//! The engine's driver interface has no scissor box, and clears the stencil only with its darkening, over
//! the whole window; so the scissor box and that first clear are OpenGL's own calls here, made from the
//! light manager's hooks, the engine's only places round its shadow pass and each volume in it. So it is
//! for OpenGL only: the scene sets it as the scene manager's light manager, which holds it, on that driver
//! alone. It leaves the lights as they are. It does not hold the volumes: their casters own them, and the
//! scene that made both unsets it before they go.
class CShadowScissor : public irr::scene::ILightManager
{
public:
	explicit CShadowScissor(irr::scene::ISceneManager* sceneManager) : SceneManager(sceneManager) {}

	void addVolume(CShadowVolumeNode* volume);

	void OnPreRender(irr::core::array<irr::scene::ISceneNode*>&) override;
	void OnPostRender() override {}
	void OnRenderPassPreRender(irr::scene::E_SCENE_NODE_RENDER_PASS pass) override;
	void OnRenderPassPostRender(irr::scene::E_SCENE_NODE_RENDER_PASS pass) override;
	void OnNodePreRender(irr::scene::ISceneNode* node) override;
	void OnNodePostRender(irr::scene::ISceneNode* node) override;

private:
	struct SVolume
	{
		CShadowVolumeNode* Node;
		//! Its group in Groups, for the frame's shadow pass.
		irr::u32 Group;
	};
	struct SGroup
	{
		//! Empty when none of its volumes is in sight.
		irr::core::rect<irr::s32> Rectangle;
		//! Its volumes still to be drawn in this pass.
		irr::u32 Waiting;
	};

	//! The pixels the volume can cover: empty when it is out of sight, the whole viewport when it reaches
	//! behind the eye.
	irr::core::rect<irr::s32> volumeRectangle(const SVolume& volume) const;
	//! Groups the volumes to be drawn in this frame by their overlapping rectangles.
	void groupVolumes();
	SVolume* findVolume(const irr::scene::ISceneNode* node);
	//! Only the rectangle is drawn into from now on; an empty one lets nothing through.
	void scissor(const irr::core::rect<irr::s32>& rectangle) const;

	irr::scene::ISceneManager* SceneManager;
	std::vector<SVolume> Volumes;
	std::vector<SGroup> Groups;
};
