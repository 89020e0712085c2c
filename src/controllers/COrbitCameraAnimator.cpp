#include "COrbitCameraAnimator.h"

#include "kestrovaKeys.h"

#include <cmath>

using namespace irr;

namespace
{

// The pitch never reaches the poles: straight above or below the centre the
// camera has no horizontal direction left for the walker to follow.
const f32 PitchLimit = 89.f;

const EKEY_CODE ZoomInKey = kestrova::keys::row(kestrova::keys::EDA_ZOOM).Codes[0];
const EKEY_CODE ZoomOutKey = kestrova::keys::row(kestrova::keys::EDA_ZOOM).Codes[1];

} // namespace

COrbitCameraAnimator::COrbitCameraAnimator(scene::ISceneManager* sceneManager, gui::ICursorControl* cursorControl,
	scene::ISceneNode* targetNode, const kestrova::camera::SOrbitSettings& settings)
	: Now(settings), MinPitch(0), MaxPitch(0), ZoomInHeld(false), ZoomOutHeld(false), StickTurn(0), StickTilt(0),
	  PadZoom{false, false}, TargetNode(targetNode),
	  SceneManager(sceneManager), CursorControl(cursorControl), Centre(0.5f, 0.5f)
{
	centerCursor();

	Now.Distance = core::clamp(Now.Distance, Now.MinDistance, Now.MaxDistance);

	// The line of sight looks down on the centre when the camera is above it,
	// so the view's elevation limits swap into pitch limits.
	MinPitch = core::clamp(-settings.MaxViewElevation, -PitchLimit, PitchLimit);
	MaxPitch = core::clamp(-settings.MinViewElevation, -PitchLimit, PitchLimit);
	if (settings.MinViewElevation > settings.MaxViewElevation)
		MaxPitch = core::min_(MinPitch + 1.f, PitchLimit);

	Now.Pitch = core::clamp(Now.Pitch, MinPitch, MaxPitch);
}

void COrbitCameraAnimator::animateNode(scene::ISceneNode* node, u32)
{
	if (node != SceneManager->getActiveCamera())
		return;
	scene::ICameraSceneNode* camera = static_cast<scene::ICameraSceneNode*>(node);

	// The stick moves as a mouse would, beside the mouse.
	const core::position2df cursor = CursorControl->getRelativePosition() +
		core::position2df(StickTurn, StickTilt) * kestrova::keys::pad::LookTravel;

	// One turn at most per frame; exactly 360 is left as it is.
	Now.Yaw += (cursor.X - Centre.X) * Now.MouseSpeed;
	if (Now.Yaw > 360.f)
		Now.Yaw -= 360.f;
	if (Now.Yaw < 0.f)
		Now.Yaw += 360.f;

	Now.Pitch = core::clamp(Now.Pitch + (cursor.Y - Centre.Y) * Now.MouseSpeed, MinPitch, MaxPitch);

	const bool zoomIn = ZoomInHeld || PadZoom[0];
	if (zoomIn != (ZoomOutHeld || PadZoom[1]))
		Now.Distance = core::clamp(Now.Distance + (zoomIn ? -Now.ZoomStep : Now.ZoomStep), Now.MinDistance,
			Now.MaxDistance);

	// Next frame measures the mouse's travel from the centre again.
	centerCursor();

	const f64 p = Now.Pitch * core::DEGTORAD64;
	const f64 q = -Now.Yaw * core::DEGTORAD64;
	const f64 h = Now.Distance * std::cos(p);
	const core::vector3df offset((f32)(h * std::cos(q)), (f32)(Now.Distance * std::sin(p)), (f32)(h * std::sin(q)));

	camera->setTarget(TargetNode->getPosition() + Now.TargetOffset);
	camera->setPosition(TargetNode->getPosition() + offset + Now.TargetOffset);
	TargetNode->setRotation(core::vector3df(0.f, Now.Yaw + 90.f, 0.f));
}

bool COrbitCameraAnimator::OnEvent(const SEvent& event)
{
	if (event.EventType != EET_KEY_INPUT_EVENT)
		return false;

	if (event.KeyInput.Key == ZoomInKey)
	{
		ZoomInHeld = event.KeyInput.PressedDown;
		return true;
	}
	if (event.KeyInput.Key == ZoomOutKey)
	{
		ZoomOutHeld = event.KeyInput.PressedDown;
		return true;
	}
	return false;
}

void COrbitCameraAnimator::setPad(f32 turn, f32 tilt, const bool zoom[2])
{
	StickTurn = turn;
	StickTilt = tilt;
	PadZoom[0] = zoom[0];
	PadZoom[1] = zoom[1];
}

scene::ISceneNodeAnimator* COrbitCameraAnimator::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	// Handing the pitch bounds back as view elevations reproduces them unchanged,
	// and the current distance and pitch already lie within them.
	kestrova::camera::SOrbitSettings settings = Now;
	settings.MinViewElevation = -MaxPitch;
	settings.MaxViewElevation = -MinPitch;
	COrbitCameraAnimator* clone =
		new COrbitCameraAnimator(newManager ? newManager : SceneManager, CursorControl, TargetNode, settings);
	clone->ZoomInHeld = ZoomInHeld;
	clone->ZoomOutHeld = ZoomOutHeld;
	clone->setPad(StickTurn, StickTilt, PadZoom);
	return clone;
}

void COrbitCameraAnimator::centerCursor()
{
	CursorControl->setPosition(0.5f, 0.5f);
	Centre = CursorControl->getRelativePosition();
}
