#pragma once

#include <irrlicht.h>

//! Keeps a camera on a sphere around a target node, steered by mouse and keypad zoom,
//! and turns the target to the camera's horizontal angle.
class COrbitCameraAnimator : public irr::scene::ISceneNodeAnimator
{
public:
	COrbitCameraAnimator(irr::scene::ISceneManager* sceneManager, irr::gui::ICursorControl* cursorControl,
		irr::scene::ISceneNode* targetNode, irr::f32 distance, irr::f32 yaw, irr::f32 pitch,
		const irr::core::vector3df& targetOffset, irr::f32 minDistance, irr::f32 maxDistance,
		irr::f32 minViewElevation, irr::f32 maxViewElevation, irr::f32 mouseSpeed, irr::f32 zoomStep);

	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	bool OnEvent(const irr::SEvent& event) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
};
