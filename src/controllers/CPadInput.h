#pragma once

#include <irrlicht.h>

//! What the gamepad asks of the scene after one of its events: what it holds, and what it asks once.
struct SPadActions
{
	//! Forward, back, left, right, as the walking keys.
	bool Walk[4] = {};
	//! The right stick past its dead zone, -1 to 1: to the right, and down.
	irr::f32 Turn = 0.f;
	irr::f32 Tilt = 0.f;
	//! In, out, as the zoom keys.
	bool Zoom[2] = {};
	//! Steps for the car: faster, slower, steer left, steer right, as the driving keys.
	irr::u32 Drive[4] = {};
	bool ToggleMap = false;
	bool End = false;
};

//! Turns the engine's joystick events into the demo's actions, by the input table. The engine sends each
//! pad's whole state once a frame; this follows one pad, the first not unplugged, and ignores the others so
//! that two pads do not fight. An unplugged pad's last state, which the engine keeps sending, counts as
//! resting.
class CPadInput
{
public:
	//! Past the engine's joystick indices: no pad followed.
	static constexpr irr::u8 NoPad = 32;
	static constexpr irr::u32 EngineAxes = irr::SEvent::SJoystickEvent::NUMBER_OF_AXES;
	static constexpr irr::u32 BeyondAxes = 2;

	//! Fills `actions` from an event of the pad followed and returns true; false for any other pad's. nowMs
	//! is the device's time; the D-pad's repeat and the hold of Start are measured with it.
	bool onEvent(const irr::SEvent::SJoystickEvent& event, irr::u32 nowMs, SPadActions& actions);

	//! The axes from EngineAxes on of the engine's pad `joystick`, which its events leave out (the engine
	//! keeps six) and the demo reads beside it: the D-pad's. Kept for the pad followed only.
	void setAxesBeyond(irr::u8 joystick, const irr::s16 values[BeyondAxes]);

	//! The engine's pad `joystick` (its SJoystickEvent::Joystick) is gone; true when it was the one
	//! followed, whose controls now all rest.
	bool unplug(irr::u8 joystick);

	//! The engine's index of the pad followed, NoPad once every pad is unplugged.
	irr::u8 getFollowed() const { return Followed; }

private:
	SPadActions held(const irr::SEvent::SJoystickEvent& event) const;
	irr::s16 axis(const irr::SEvent::SJoystickEvent& event, irr::u32 number) const;

	irr::u32 Unplugged = 0;
	irr::u8 Followed = 0;
	irr::s16 Beyond[BeyondAxes] = {};
	bool DriveHeld[4] = {};
	irr::u32 NextRepeat[4] = {};
	bool MapHeld = false;
	bool StartHeld = false;
	irr::u32 StartSince = 0;
};
