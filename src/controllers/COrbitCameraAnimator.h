#pragma once

#include "kestrovaWorld.h"

#include <irrlicht.h>

//! Keeps a camera on a sphere around a target node, steered by mouse and keypad zoom,
//! and turns the target to the camera's horizontal angle.
//! Acts only while the camera it animates is the active one. The scene manager, the
//! cursor control and the target node are borrowed: no reference is taken on them.
class COrbitCameraAnimator : public irr::scene::ISceneNodeAnimator
{
public:
	COrbitCameraAnimator(irr::scene::ISceneManager* sceneManager, irr::gui::ICursorControl* cursorControl,
		irr::scene::ISceneNode* targetNode, const kestrova::camera::SOrbitSettings& settings);

	//! node must be a camera scene node.
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;

	//! Picks out the two zoom keys; true when the event was one of them.
	bool OnEvent(const irr::SEvent& event) override;

	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;

private:
	void centerCursor();

	//! Distance, yaw and pitch as they are now; the elevation limits as given, turned into the two below.
	kestrova::camera::SOrbitSettings Now;
	irr::f32 MinPitch;
	irr::f32 MaxPitch;
	bool ZoomInHeld;
	bool ZoomOutHeld;
	irr::scene::ISceneNode* TargetNode;
	irr::scene::ISceneManager* SceneManager;
	irr::gui::ICursorControl* CursorControl;
};
