#pragma once

#include <irrlicht.h>

#include <vector>

//! Keeps the engine's shadow pass to the part of the window that the shadow volumes can reach. The engine
//! darkens the shadows with a rectangle over the whole viewport, tested against the stencil buffer pixel by
//! pixel, and then clears the whole stencil buffer, which with a packed depth and stencil buffer means
//! reading and writing back every pixel's depth; a software renderer pays for every one of them. Around
//! that pass, the scissor box keeps both to the rectangle round the volumes. And the engine clears the
//! depth alone when a frame begins, which there costs the same read and write; the stencil cleared with it
//! before anything is drawn makes the two one plain clear.
//! Set as the scene manager's light manager, which holds it, on OpenGL only; it leaves the lights as they
//! are. It does not hold the volumes: their casters own them, and the scene that made both unsets it before
//! they go.
class CShadowCrop : public irr::scene::ILightManager
{
public:
	explicit CShadowCrop(irr::scene::ISceneManager* sceneManager) : SceneManager(sceneManager) {}

	//! A volume whose shadow reaches `reach` world units from its mesh's box, along the sun's rays.
	void addVolume(irr::scene::ISceneNode* volume, irr::f32 reach);

	void OnPreRender(irr::core::array<irr::scene::ISceneNode*>&) override;
	void OnPostRender() override {}
	void OnRenderPassPreRender(irr::scene::E_SCENE_NODE_RENDER_PASS pass) override;
	void OnRenderPassPostRender(irr::scene::E_SCENE_NODE_RENDER_PASS pass) override;
	void OnNodePreRender(irr::scene::ISceneNode*) override {}
	void OnNodePostRender(irr::scene::ISceneNode*) override {}

private:
	struct SVolume
	{
		irr::scene::ISceneNode* Node;
		irr::core::vector3df Reach;
	};

	//! The pixels the volumes in sight can cover; false when none is in sight or one reaches behind the eye.
	bool volumeRectangle(irr::core::rect<irr::s32>& rectangle) const;

	irr::scene::ISceneManager* SceneManager;
	std::vector<SVolume> Volumes;
};
