#include "CCar.h"

using namespace irr;

CCar::CCar(scene::ISceneNode* body, scene::ISceneNode* wheel1, scene::ISceneNode* wheel2,
	scene::ISceneNode* wheel3, scene::ISceneNode* wheel4, core::vector3df position, f32 headingOffset,
	f32 speed)
	: Body(body), Wheels{wheel1, wheel2, wheel3, wheel4}, Speed(speed), HeadingOffset(headingOffset),
	  Heading(0), Velocity(0, 0, 0)
{
	Body->setPosition(position);
}

void CCar::steer(f32) {}
void CCar::update() {}
void CCar::onKeyEvent(const SEvent&) {}
