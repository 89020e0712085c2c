#include "CCar.h"

#include "kestrovaKeys.h"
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

// Degrees to radians, a shade short of pi/180: the heading's drift is part of how the car drives.
const f64 HeadingToRadians = 0.01745;

const f32 SpeedStep = 0.5f;
const f32 SteerStep = 5.f;

} // namespace

CCar::CCar(scene::ISceneNode* body, scene::ISceneNode* wheel1, scene::ISceneNode* wheel2,
	scene::ISceneNode* wheel3, scene::ISceneNode* wheel4, core::vector3df position, f32 headingOffset,
	f32 speed)
	: Body(body), Wheels{wheel1, wheel2, wheel3, wheel4}, Speed(speed), HeadingOffset(headingOffset),
	  Heading(0)
{
	for (u32 i = 0; i < 4; ++i)
		Wheels[i]->setPosition(WheelPositions[i]);
	for (u32 i = 0; i < 4; ++i)
		Body->addChild(Wheels[i]);
	Body->setPosition(position);
	for (u32 i = 0; i < 4; ++i)
		Wheels[i]->setMaterialFlag(video::EMF_LIGHTING, false);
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
	const core::vector3df velocity((f32)(-std::cos(angle) * Speed), 0.f, (f32)(std::sin(angle) * Speed));
	Body->setPosition(Body->getPosition() + velocity);
}

void CCar::onKeyEvent(const SEvent& event)
{
	if (event.EventType != EET_KEY_INPUT_EVENT)
		return;

	// Press and release both count, and so does every auto-repeated press.
	const kestrova::keys::SKeyRow& keys = kestrova::keys::row(kestrova::keys::EDA_DRIVE);
	for (u32 part = 0; part < keys.CodeCount; ++part)
		if (event.KeyInput.Key == keys.Codes[part])
			step(part);
}

void CCar::step(u32 part)
{
	if (part == 0)
		Speed += SpeedStep;
	else if (part == 1)
		Speed -= SpeedStep;
	else if (part == 2)
		steer(-SteerStep);
	else if (part == 3)
		steer(SteerStep);
}
