#include "CCar.h"

#include "kestrovaWorld.h"

#include <cmath>

using namespace irr;
using namespace kestrova::car;

namespace
{

// Wheel 1 to 4 in the body's own coordinates: 1 and 2 at the front, 3 and 4 at the back.
const core::vector3df WheelPositions[4] = {
	core::vector3df(FrontAxleX, AxleY, LeftWheelZ),
	core::vector3df(FrontAxleX, AxleY, RightWheelZ),
	core::vector3df(RearAxleX, AxleY, LeftWheelZ),
	core::vector3df(RearAxleX, AxleY, RightWheelZ),
};

// Degrees to radians as the car has always driven; a shade short of pi/180.
const f64 HeadingToRadians = 0.01745;

const f32 SpeedStep = 0.5f;
const f32 SteerStep = 5.f;

} // namespace

CCar::CCar(scene::ISceneNode* body, scene::ISceneNode* wheel1, scene::ISceneNode* wheel2,
	scene::ISceneNode* wheel3, scene::ISceneNode* wheel4, core::vector3df position, f32 headingOffset,
	f32 speed)
	: Body(body), Wheels{wheel1, wheel2, wheel3, wheel4}, Speed(speed), HeadingOffset(headingOffset),
	  Heading(0), Velocity(0, 0, 0)
{
	for (u32 i = 0; i < 4; ++i)
		Wheels[i]->setPosition(WheelPositions[i]);
	for (u32 i = 0; i < 4; ++i)
		Body->addChild(Wheels[i]);
	Body->setPosition(position);
	for (u32 i = 0; i < 4; ++i)
		for (u32 m = 0; m < Wheels[i]->getMaterialCount(); ++m)
			Wheels[i]->getMaterial(m).Lighting = false;
}

void CCar::steer(f32 degrees)
{
	// In reverse the car turns the other way, as a real one backs round a corner.
	if (Speed < 0)
		Heading -= degrees;
	else
		Heading += degrees;

	// Standing still, the body keeps showing its old heading.
	if (Speed != 0)
		Body->setRotation(core::vector3df(0.f, HeadingOffset + Heading, 0.f));
}

void CCar::update()
{
	// The leading wheel of each axle spins, its partner copies it.
	for (u32 lead = 0; lead < 4; lead += 2)
	{
		Wheels[lead]->setRotation(core::vector3df(0.f, 0.f, Wheels[lead]->getRotation().Z + Speed));
		Wheels[lead + 1]->setRotation(Wheels[lead]->getRotation());
	}

	const f64 angle = Heading * HeadingToRadians;
	Velocity = core::vector3df((f32)(-std::cos(angle) * Speed), 0.f, (f32)(std::sin(angle) * Speed));
	Body->setPosition(Body->getPosition() + Velocity);
}

void CCar::onKeyEvent(const SEvent& event)
{
	if (event.EventType != EET_KEY_INPUT_EVENT)
		return;

	// Press and release both count, and so does every auto-repeated press.
	switch (event.KeyInput.Key)
	{
	case KEY_KEY_W:
		Speed += SpeedStep;
		break;
	case KEY_KEY_S:
		Speed -= SpeedStep;
		break;
	case KEY_KEY_A:
		steer(-SteerStep);
		break;
	case KEY_KEY_D:
		steer(SteerStep);
		break;
	default:
		break;
	}
}
