#include "CWalkerAnimator.h"

#include "kestrovaKeys.h"
#include "kestrovaWorld.h"

using namespace irr;

namespace
{

// LastTime before the first frame.
const u32 NoTimeYet = 0xFFFFFFFF;

} // namespace

CWalkerAnimator::CWalkerAnimator(scene::ICameraSceneNode* camera, f32 speed)
	: Speed(speed), LastTime(NoTimeYet), Standing(true), KeyHeld{false, false, false, false},
	  StickHeld{false, false, false, false}, Camera(camera)
{
}

void CWalkerAnimator::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	// Taken every frame, standing or not, so that walking off after a pause
	// does not jump; the unsigned difference survives the counter's wrap.
	if (LastTime == NoTimeYet)
		LastTime = timeMs;
	const f32 elapsed = (f32)(timeMs - LastTime);
	LastTime = timeMs;

	const bool forward = KeyHeld[Forward] || StickHeld[Forward];
	const bool back = KeyHeld[Back] || StickHeld[Back];
	const bool left = KeyHeld[Left] || StickHeld[Left];
	const bool right = KeyHeld[Right] || StickHeld[Right];

	// A loop is set only when the state changes, so a running one is never restarted.
	scene::IAnimatedMeshSceneNode* figure = static_cast<scene::IAnimatedMeshSceneNode*>(node);
	if (forward == back && left == right)
	{
		if (!Standing)
		{
			Standing = true;
			figure->setFrameLoop(kestrova::figure::StandFirst, kestrova::figure::StandLast);
			figure->setAnimationSpeed(kestrova::figure::StandSpeed);
		}
		return;
	}
	if (Standing)
	{
		Standing = false;
		figure->setFrameLoop(kestrova::figure::WalkFirst, kestrova::figure::WalkLast);
		figure->setAnimationSpeed(kestrova::figure::WalkSpeed);
	}

	const core::vector3df eye = Camera->getPosition();
	const core::vector3df target = Camera->getTarget();
	const core::vector3df up = Camera->getUpVector();

	core::vector3df ahead = target - eye;
	ahead.Y = 0.f;
	// Looking straight up or down leaves no way to call forward: stay put this frame.
	if (ahead.X == 0.f && ahead.Z == 0.f)
		return;
	ahead.normalize();
	const core::vector3df side = ahead.crossProduct(up).normalize();

	// Diagonals win over the straight directions, even when an opposite key is held too.
	core::vector3df direction;
	if (forward && left)
		direction = (ahead + side).normalize();
	else if (forward && right)
		direction = (ahead - side).normalize();
	else if (back && left)
		direction = (side - ahead).normalize();
	else if (back && right)
		direction = (-ahead - side).normalize();
	else if (forward)
		direction = ahead;
	else if (back)
		direction = -ahead;
	else if (left)
		direction = side;
	else
		direction = -side;

	node->setPosition(node->getPosition() + direction * Speed * elapsed);
}

bool CWalkerAnimator::OnEvent(const SEvent& event)
{
	if (event.EventType != EET_KEY_INPUT_EVENT)
		return false;

	// The walking row's keys come in the order of the directions.
	const kestrova::keys::SKeyRow& keys = kestrova::keys::row(kestrova::keys::EDA_WALK);
	for (s32 i = 0; i < KeyCount; ++i)
	{
		if (event.KeyInput.Key == keys.Codes[i])
		{
			KeyHeld[i] = event.KeyInput.PressedDown;
			return true;
		}
	}
	return false;
}

void CWalkerAnimator::setStickHeld(const bool held[4])
{
	for (s32 i = 0; i < KeyCount; ++i)
		StickHeld[i] = held[i];
}

scene::ISceneNodeAnimator* CWalkerAnimator::createClone(scene::ISceneNode*, scene::ISceneManager*)
{
	CWalkerAnimator* clone = new CWalkerAnimator(Camera, Speed);
	clone->LastTime = LastTime;
	clone->Standing = Standing;
	for (s32 i = 0; i < KeyCount; ++i)
		clone->KeyHeld[i] = KeyHeld[i];
	clone->setStickHeld(StickHeld);
	return clone;
}
