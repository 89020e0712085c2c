#include "COrbitCameraAnimator.h"

using namespace irr;

COrbitCameraAnimator::COrbitCameraAnimator(scene::ISceneManager*, gui::ICursorControl*, scene::ISceneNode*,
	f32, f32, f32, const core::vector3df&, f32, f32, f32, f32, f32, f32)
{
}

void COrbitCameraAnimator::animateNode(scene::ISceneNode*, u32) {}
bool COrbitCameraAnimator::OnEvent(const SEvent&) { return false; }
scene::ISceneNodeAnimator* COrbitCameraAnimator::createClone(scene::ISceneNode*, scene::ISceneManager*)
{
	return 0;
}
