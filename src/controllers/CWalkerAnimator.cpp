#include "CWalkerAnimator.h"

using namespace irr;

CWalkerAnimator::CWalkerAnimator(scene::ICameraSceneNode*, f32) {}

void CWalkerAnimator::animateNode(scene::ISceneNode*, u32) {}
bool CWalkerAnimator::OnEvent(const SEvent&) { return false; }
scene::ISceneNodeAnimator* CWalkerAnimator::createClone(scene::ISceneNode*, scene::ISceneManager*)
{
	return 0;
}
