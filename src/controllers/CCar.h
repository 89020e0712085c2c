#pragma once

#include <irrlicht.h>

//! The drivable car: a body node with four wheel nodes as its children, steered with
//! W, A, S and D or the gamepad's D-pad. Owns none of the nodes; they belong to the scene.
//! Speed is in world units per drawn frame, angles in degrees.
class CCar
{
public:
	CCar(irr::scene::ISceneNode* body, irr::scene::ISceneNode* wheel1, irr::scene::ISceneNode* wheel2,
		irr::scene::ISceneNode* wheel3, irr::scene::ISceneNode* wheel4, irr::core::vector3df position,
		irr::f32 headingOffset, irr::f32 speed);

	irr::scene::ISceneNode* getBody() const { return Body; }
	irr::f32 getSpeed() const { return Speed; }
	void setSpeed(irr::f32 speed) { Speed = speed; }
	//! Turns the heading, the other way in reverse; the body shows it only while moving.
	void steer(irr::f32 degrees);
	//! Once per drawn frame: spins the wheels and moves the body one step along the heading.
	void update();
	//! W and S change the speed, A and D steer; press and release each count once.
	void onKeyEvent(const irr::SEvent& event);
	//! One step of the driving row's control `part`: faster, slower, steer left, steer right.
	void step(irr::u32 part);

private:
	irr::scene::ISceneNode* Body;
	irr::scene::ISceneNode* Wheels[4];
	irr::f32 Speed;
	irr::f32 HeadingOffset;
	irr::f32 Heading;
};
