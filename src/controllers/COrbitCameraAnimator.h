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

	//! The gamepad's stick, -1 to 1 each way (right, down), turns the camera every frame as the mouse moved by
	//! kestrova::keys::pad::LookTravel of the window would for a full push; its zoom controls, in and
	//! out, zoom as the keys do, beside them.
	void setPad(irr::f32 turn, irr::f32 tilt, const bool zoom[2]);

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
	irr::f32 StickTurn;
	irr::f32 StickTilt;
	bool PadZoom[2];
	irr::scene::ISceneNode* TargetNode;
	irr::scene::ISceneManager* SceneManager;
	irr::gui::ICursorControl* CursorControl;
	//! Where centerCursor() put the cursor: the engine rounds the middle down to a whole pixel, which in a
	//! window of an odd size is not 0.5.
	irr::core::position2df Centre;
};
