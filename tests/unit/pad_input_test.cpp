// The gamepad's mapping: the engine's joystick events, as the engine fills them, turned into the demo's
// actions by the input table; and the pad driving the demo's own scene beside the keys and the mouse.
#include "CBuiltScene.h"
#include "CCar.h"
#include "CPadInput.h"
#include "NullDeviceTest.h"
#include "kestrovaKeys.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

using namespace irr;
using namespace kestrova::keys;

namespace
{

const s16 Full = 32767;
const s16 Rest = -32767;

// A pad's whole state as the engine and the demo's own reader hold it: eight axes of the common layout,
// triggers resting, and the buttons pressed.
struct SPad
{
	s16 Axes[8] = {0, 0, Rest, 0, 0, Rest, 0, 0};
	u32 Buttons = 0;
	u8 Joystick = 0;
};

SEvent joystickEvent(const SPad& pad)
{
	SEvent event;
	std::memset(&event, 0, sizeof(event));
	event.EventType = EET_JOYSTICK_INPUT_EVENT;
	event.JoystickEvent.Joystick = pad.Joystick;
	event.JoystickEvent.ButtonStates = pad.Buttons;
	event.JoystickEvent.POV = 65535;
	for (u32 i = 0; i < CPadInput::EngineAxes; ++i)
		event.JoystickEvent.Axis[i] = pad.Axes[i];
	return event;
}

// What the pad does when it sends this state at nowMs, the D-pad's axes handed on beside the event first.
bool send(CPadInput& input, const SPad& pad, u32 nowMs, SPadActions& actions)
{
	input.setAxesBeyond(pad.Joystick, pad.Axes + CPadInput::EngineAxes);
	return input.onEvent(joystickEvent(pad).JoystickEvent, nowMs, actions);
}

SPad with(std::initializer_list<std::pair<u32, s16>> axes, std::initializer_list<u32> buttons = {})
{
	SPad pad;
	for (const auto& axis : axes)
		pad.Axes[axis.first] = axis.second;
	for (u32 button : buttons)
		pad.Buttons |= 1u << button;
	return pad;
}

} // namespace

// One state a case, sent to a pad input that has seen the pad resting: what it holds and asks at once.
TEST(PadInput, EachControlOfTheCommonLayoutMapsToItsAction)
{
	const s16 Edge = pad::DeadZone;
	const s16 Past = pad::DeadZone + 1000;
	struct SCase
	{
		const char* Does;
		SPad Pad;
		// Forward, back, left, right, as the arrow keys.
		int Walk[4];
		f32 Turn, Tilt;
		int ZoomIn, ZoomOut;
		u32 Drive[4];
		bool Map;
	};
	const SCase cases[] = {
		{"rests", SPad(), {0, 0, 0, 0}, 0.f, 0.f, 0, 0, {0, 0, 0, 0}, false},
		{"left stick up walks forward", with({{EPA_LEFT_Y, -Full}}), {1, 0, 0, 0}, 0.f, 0.f, 0, 0, {}, false},
		{"left stick down walks back", with({{EPA_LEFT_Y, Full}}), {0, 1, 0, 0}, 0.f, 0.f, 0, 0, {}, false},
		{"left stick left steps left", with({{EPA_LEFT_X, -Past}}), {0, 0, 1, 0}, 0.f, 0.f, 0, 0, {}, false},
		{"left stick right steps right", with({{EPA_LEFT_X, Full}}), {0, 0, 0, 1}, 0.f, 0.f, 0, 0, {}, false},
		{"up and right at 45 degrees: a diagonal", with({{EPA_LEFT_X, 20000}, {EPA_LEFT_Y, -20000}}), {1, 0, 0, 1},
			0.f, 0.f, 0, 0, {}, false},
		{"up, 20 degrees to the right: still straight on", with({{EPA_LEFT_X, 10000}, {EPA_LEFT_Y, -27500}}),
			{1, 0, 0, 0}, 0.f, 0.f, 0, 0, {}, false},
		{"left stick resting off-centre within the dead zone", with({{EPA_LEFT_X, 6000}, {EPA_LEFT_Y, -5000}}),
			{0, 0, 0, 0}, 0.f, 0.f, 0, 0, {}, false},
		{"right stick fully right turns fully", with({{EPA_RIGHT_X, Full}}), {}, 1.f, 0.f, 0, 0, {}, false},
		{"right stick half up tilts by the share past the dead zone", with({{EPA_RIGHT_Y, -Full / 2}}), {}, 0.f,
			-(Full / 2 - Edge) / f32(Full - Edge), 0, 0, {}, false},
		{"right stick resting within the dead zone", with({{EPA_RIGHT_X, -Edge}, {EPA_RIGHT_Y, Edge}}), {}, 0.f, 0.f,
			0, 0, {}, false},
		{"right trigger zooms in", with({{EPA_RIGHT_TRIGGER, Full}}), {}, 0.f, 0.f, 1, 0, {}, false},
		{"left trigger zooms out", with({{EPA_LEFT_TRIGGER, 1000}}), {}, 0.f, 0.f, 0, 1, {}, false},
		{"right shoulder button zooms in", with({}, {EPB_RB}), {}, 0.f, 0.f, 1, 0, {}, false},
		{"left shoulder button zooms out", with({}, {EPB_LB}), {}, 0.f, 0.f, 0, 1, {}, false},
		{"a trigger a pad lacks reads 0 and zooms nothing", with({{EPA_LEFT_TRIGGER, 0}, {EPA_RIGHT_TRIGGER, 0}}),
			{}, 0.f, 0.f, 0, 0, {}, false},
		{"D-pad up: faster", with({{EPA_DPAD_Y, -Full}}), {}, 0.f, 0.f, 0, 0, {1, 0, 0, 0}, false},
		{"D-pad down: slower", with({{EPA_DPAD_Y, Full}}), {}, 0.f, 0.f, 0, 0, {0, 1, 0, 0}, false},
		{"D-pad left: steer left", with({{EPA_DPAD_X, -Full}}), {}, 0.f, 0.f, 0, 0, {0, 0, 1, 0}, false},
		{"D-pad right: steer right", with({{EPA_DPAD_X, Full}}), {}, 0.f, 0.f, 0, 0, {0, 0, 0, 1}, false},
		{"A, B, X and Y do nothing", with({}, {EPB_A, EPB_B, EPB_X, EPB_Y}), {}, 0.f, 0.f, 0, 0, {}, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Does);
		CPadInput input;
		SPadActions actions;
		ASSERT_TRUE(send(input, SPad(), 1000, actions));
		ASSERT_TRUE(send(input, c.Pad, 1010, actions));
		for (u32 i = 0; i < 4; ++i)
		{
			EXPECT_EQ(actions.Walk[i], c.Walk[i] != 0) << "walk " << i;
			EXPECT_EQ(actions.Drive[i], c.Drive[i]) << "drive " << i;
		}
		EXPECT_NEAR(actions.Turn, c.Turn, 1e-4f);
		EXPECT_NEAR(actions.Tilt, c.Tilt, 1e-4f);
		EXPECT_EQ(actions.Zoom[0], c.ZoomIn != 0);
		EXPECT_EQ(actions.Zoom[1], c.ZoomOut != 0);
		EXPECT_EQ(actions.ToggleMap, c.Map);
		EXPECT_FALSE(actions.End);
	}
}

// What depends on how long a control is held: the D-pad's steps at the keyboard's repeat, Back on its
// release, Start only after a second.
TEST(PadInput, HeldControlsActByTheClock)
{
	struct SStep
	{
		u32 AtMs;
		SPad Pad;
		u32 Faster;
		bool Map, End;
	};
	const SPad up = with({{EPA_DPAD_Y, -Full}});
	const SPad back = with({}, {EPB_BACK});
	const SPad start = with({}, {EPB_START});
	const SStep steps[] = {
		{0, SPad(), 0, false, false},
		{10, up, 1, false, false},
		{600, up, 0, false, false},
		{10 + pad::RepeatDelayMs, up, 1, false, false},
		{10 + pad::RepeatDelayMs + 3 * pad::RepeatIntervalMs, up, 3, false, false},
		{1000, SPad(), 0, false, false},
		{1010, up, 1, false, false},
		{1100, back, 0, false, false},
		{1200, back, 0, false, false},
		{1210, SPad(), 0, true, false},
		{2000, start, 0, false, false},
		{2000 + pad::EndHoldMs - 10, start, 0, false, false},
		{2100, SPad(), 0, false, false},
		{3000, start, 0, false, false},
		{3000 + pad::EndHoldMs, start, 0, false, true},
	};
	CPadInput input;
	for (const SStep& step : steps)
	{
		SCOPED_TRACE(step.AtMs);
		SPadActions actions;
		ASSERT_TRUE(send(input, step.Pad, step.AtMs, actions));
		EXPECT_EQ(actions.Drive[0], step.Faster);
		EXPECT_EQ(actions.ToggleMap, step.Map);
		EXPECT_EQ(actions.End, step.End);
	}
}

// A second pad does not fight the first; an unplugged pad's last state, which the engine keeps sending,
// holds nothing, and the next pad takes over.
TEST(PadInput, FollowsTheFirstPadStillPlugged)
{
	CPadInput input;
	SPadActions actions;
	SPad first = with({{EPA_LEFT_Y, -Full}});
	SPad second;
	second.Joystick = 1;

	ASSERT_TRUE(send(input, first, 0, actions));
	EXPECT_TRUE(actions.Walk[0]);
	EXPECT_FALSE(send(input, second, 0, actions));
	EXPECT_FALSE(input.unplug(1));
	EXPECT_EQ(input.getFollowed(), 0);

	CPadInput twoPads;
	ASSERT_TRUE(send(twoPads, first, 0, actions));
	EXPECT_TRUE(twoPads.unplug(0));
	EXPECT_EQ(twoPads.getFollowed(), 1);
	EXPECT_FALSE(send(twoPads, first, 10, actions));
	second.Axes[EPA_DPAD_X] = Full;
	ASSERT_TRUE(send(twoPads, second, 10, actions));
	EXPECT_FALSE(actions.Walk[0]);
	EXPECT_EQ(actions.Drive[3], 1u);
	EXPECT_TRUE(twoPads.unplug(1));
	EXPECT_FALSE(send(twoPads, second, 20, actions));
}

namespace
{

// The demo's scene on the null device, a pad state sent once a frame as the engine does.
struct CPadScene : CBuiltScene
{
	// The clock stands but for the frames' steps, so that what is walked in a frame is the same every time.
	CPadScene() : CBuiltScene(KESTROVA_ARCHIVE)
	{
		Device->getTimer()->stop();
		drawFrames(5);
		City->getCar()->setSpeed(1.f);
	}

	void hold(const SPad& pad, int frames)
	{
		for (int i = 0; i < frames; ++i)
		{
			const SEvent event = joystickEvent(pad);
			City->setPadAxesBeyond(pad.Joystick, pad.Axes + CPadInput::EngineAxes);
			City->onEvent(event);
			drawFrames(1);
		}
	}

	f32 heading() const { return City->getWalkerNode()->getRotation().Y; }
	f32 cameraDistance() const { return City->getCamera()->getPosition().getDistanceFrom(City->getCamera()->getTarget()); }
	core::vector3df figure() const { return City->getWalkerNode()->getPosition(); }
};

} // namespace

// Every control held for ten frames of 20 ms in the demo's own scene, then let go: what it changed.
TEST(PadInput, EachControlActsInTheScene)
{
	struct SCase
	{
		const char* Does;
		SPad Pad;
		bool Walks, Turns, Closer, Farther;
		int Faster, Steer;
		bool Map;
	};
	const SCase cases[] = {
		{"left stick walks", with({{EPA_LEFT_Y, -Full}}), true, false, false, false, 0, 0, false},
		{"right stick turns", with({{EPA_RIGHT_X, Full}}), false, true, false, false, 0, 0, false},
		{"right trigger zooms in", with({{EPA_RIGHT_TRIGGER, Full}}), false, false, true, false, 0, 0, false},
		{"D-pad up speeds the car up", with({{EPA_DPAD_Y, -Full}}), false, false, false, false, 1, 0, false},
		{"D-pad down slows it", with({{EPA_DPAD_Y, Full}}), false, false, false, false, -1, 0, false},
		{"D-pad right steers", with({{EPA_DPAD_X, Full}}), false, false, false, false, 0, 1, false},
		{"Back shows the map", with({}, {EPB_BACK}), false, false, false, false, 0, 0, true},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Does);
		CPadScene built;
		CCityScene& demo = *built.City;
		const core::vector3df start = built.figure();
		const f32 heading = built.heading();
		const f32 distance = built.cameraDistance();
		const f32 carHeading = demo.getCar()->getBody()->getRotation().Y;

		built.hold(c.Pad, 10);
		built.hold(SPad(), 1);

		EXPECT_EQ(built.figure().getDistanceFrom(start) > 5.f, c.Walks);
		EXPECT_EQ(std::fabs(built.heading() - heading) > 1.f, c.Turns);
		EXPECT_EQ(built.cameraDistance() < distance - 1.f, c.Closer);
		EXPECT_NEAR(demo.getCar()->getSpeed(), 1.f + 0.5f * c.Faster, 1e-4f);
		EXPECT_NEAR(demo.getCar()->getBody()->getRotation().Y - carHeading, 5.f * c.Steer, 1e-3f);
		EXPECT_EQ(demo.isMapShown(), c.Map);
		EXPECT_FALSE(demo.isEndAsked());
	}
}

// The stick walks as fast as the arrow key; a full push turns the camera as far a frame as the mouse moved
// by LookTravel of the window, and nothing once the stick rests; Start held a second asks the end.
TEST(PadInput, StickMatchesKeyAndMouseAndStartEnds)
{
	// The engine's clock is one for all its devices: each scene walks before the next is built.
	auto walked = [](bool byStick) {
		CPadScene built;
		const core::vector3df start = built.figure();
		if (byStick)
			built.hold(with({{EPA_LEFT_Y, -Full}}), 25);
		else
		{
			built.City->onEvent(keyEvent(row(EDA_WALK).Codes[0], true));
			built.drawFrames(25);
		}
		return built.figure().getDistanceFrom(start);
	};
	const f32 byKey = walked(false);
	EXPECT_NEAR(byKey, 25 * 20 * kestrova::figure::WalkerSpeed, 1.f);
	EXPECT_NEAR(walked(true), byKey, 0.01f);

	CPadScene look;
	const f32 before = look.heading();
	look.hold(with({{EPA_RIGHT_X, Full}}), 10);
	const f32 turned = look.heading() - before;
	EXPECT_NEAR(turned, 10 * kestrova::camera::Orbit.MouseSpeed * pad::LookTravel, 0.01f);
	const f32 rested = look.heading();
	look.hold(with({{EPA_RIGHT_X, pad::DeadZone}, {EPA_RIGHT_Y, -pad::DeadZone}}), 10);
	EXPECT_EQ(look.heading(), rested);

	CPadScene end;
	end.hold(with({}, {EPB_START}), 49);
	EXPECT_FALSE(end.City->isEndAsked());
	end.hold(with({}, {EPB_START}), 2);
	EXPECT_TRUE(end.City->isEndAsked());
}

// A pad unplugged mid-walk leaves nothing held, and the keyboard walks on.
TEST(PadInput, UnpluggedMidWalkStopsAndLeavesTheKeys)
{
	CPadScene built;
	const SPad walking = with({{EPA_LEFT_Y, -Full}, {EPA_RIGHT_TRIGGER, Full}});
	built.hold(walking, 5);
	built.City->unplugPad(0);
	const core::vector3df stopped = built.figure();
	const f32 distance = built.cameraDistance();
	built.hold(walking, 10);
	EXPECT_LT(built.figure().getDistanceFrom(stopped), 0.01f);
	EXPECT_EQ(built.cameraDistance(), distance);

	built.City->onEvent(keyEvent(row(EDA_WALK).Codes[0], true));
	built.hold(walking, 5);
	EXPECT_GT(built.figure().getDistanceFrom(stopped), 5.f);
}
