#include "CPadInput.h"

#include "kestrovaKeys.h"

#include <cmath>

using namespace irr;
using namespace kestrova::keys;

namespace
{

const SPadControl& control(E_DEMO_ACTION action)
{
	return row(action).Pad;
}

// Off the middle past the dead zone, -1 to 1, growing from 0 at its edge.
f32 deflection(s16 value)
{
	const f32 beyond = f32(core::abs_(s32(value)) - pad::DeadZone) / f32(pad::Travel - pad::DeadZone);
	if (beyond <= 0.f)
		return 0.f;
	return core::min_(beyond, 1.f) * (value < 0 ? -1.f : 1.f);
}

} // namespace

SPadActions CPadInput::held(const SEvent::SJoystickEvent& event) const
{
	SPadActions now;

	// The left stick walks in the eight ways of the arrow keys: a part shows where the stick leans more
	// than sin 22.5 degrees of its way that way, which cuts the circle into eighths.
	const SPadControl& walk = control(EDA_WALK);
	const f32 x = axis(event, walk.Axes[0]);
	const f32 y = axis(event, walk.Axes[1]);
	const f32 length = std::sqrt(x * x + y * y);
	if (length > f32(pad::DeadZone))
	{
		const f32 lean = length * 0.38268343f;
		now.Walk[0] = -y > lean;
		now.Walk[1] = y > lean;
		now.Walk[2] = -x > lean;
		now.Walk[3] = x > lean;
	}

	const SPadControl& look = control(EDA_LOOK);
	now.Turn = deflection(axis(event, look.Axes[0]));
	now.Tilt = deflection(axis(event, look.Axes[1]));

	const SPadControl& zoom = control(EDA_ZOOM);
	for (u32 i = 0; i < 2; ++i)
		now.Zoom[i] = axis(event, zoom.Axes[i]) > pad::TriggerHeld || event.IsButtonPressed(zoom.Buttons[i]);

	// The D-pad's up-down axis first: up is faster, as W.
	const SPadControl& drive = control(EDA_DRIVE);
	for (u32 i = 0; i < 2; ++i)
	{
		const s16 value = axis(event, drive.Axes[i]);
		now.Drive[2 * i] = value < -pad::DeadZone;
		now.Drive[2 * i + 1] = value > pad::DeadZone;
	}
	return now;
}

bool CPadInput::onEvent(const SEvent::SJoystickEvent& event, u32 nowMs, SPadActions& actions)
{
	if (event.Joystick != Followed)
		return false;

	actions = held(event);

	// A step a press, then one a repeat while held; the step counts of held() become the steps due now.
	for (u32 i = 0; i < 4; ++i)
	{
		const bool down = actions.Drive[i] != 0;
		u32 steps = 0;
		if (down && !DriveHeld[i])
		{
			steps = 1;
			NextRepeat[i] = nowMs + pad::RepeatDelayMs;
		}
		else if (down)
		{
			for (; s32(nowMs - NextRepeat[i]) >= 0; NextRepeat[i] += pad::RepeatIntervalMs)
				++steps;
		}
		DriveHeld[i] = down;
		actions.Drive[i] = steps;
	}

	// On its release, as the map's key acts.
	const bool map = event.IsButtonPressed(control(EDA_MAP).Buttons[0]);
	actions.ToggleMap = MapHeld && !map;
	MapHeld = map;

	const bool start = event.IsButtonPressed(control(EDA_END).Buttons[0]);
	if (start && !StartHeld)
		StartSince = nowMs;
	StartHeld = start;
	actions.End = start && nowMs - StartSince >= pad::EndHoldMs;
	return true;
}

void CPadInput::setAxesBeyond(u8 joystick, const s16 values[BeyondAxes])
{
	if (joystick != Followed)
		return;
	for (u32 i = 0; i < BeyondAxes; ++i)
		Beyond[i] = values[i];
}

s16 CPadInput::axis(const SEvent::SJoystickEvent& event, u32 number) const
{
	if (number < EngineAxes)
		return event.Axis[number];
	return number < EngineAxes + BeyondAxes ? Beyond[number - EngineAxes] : 0;
}

bool CPadInput::unplug(u8 joystick)
{
	if (joystick >= NoPad)
		return false;
	Unplugged |= 1u << joystick;
	if (joystick != Followed)
		return false;

	// The next pad starts from rest: what it holds already counts as pressed now.
	const u32 unplugged = Unplugged;
	*this = CPadInput();
	Unplugged = unplugged;
	while (Followed < NoPad && (Unplugged & (1u << Followed)))
		++Followed;
	return true;
}
