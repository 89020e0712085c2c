/*
 * Feeds key events and chosen frame times to an animator, then checks how far it moves a figure
 * and which frame loop it sets. WalkerTest builds the figure, the camera and the animator, and the
 * parameterised fixtures run tables of held keys, camera views and event sequences through it.
 * Time passes only through the milliseconds handed to OnAnimate, so nothing waits for a real
 * clock. The first frame merely starts that clock, so a step can be measured only from the second
 * one on.
 */
#include "CWalkerAnimator.h"
#include "ControllerTestSupport.h"

#include <string>
#include <vector>

using namespace irr;

namespace
{

// Bits that combine into a set of held keys. Bit i belongs to entry i of ArrowKeys and of the
// names in heldName, so the three must keep the same order.
enum EHeld
{
	Forward = 1,
	Back = 2,
	Left = 4,
	Right = 8
};

const EKEY_CODE ArrowKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};

// Away from the origin, so that a step written as the position, rather than added to it, would
// show.
const core::vector3df FigureStart(100.f, 0.f, 200.f);

// The camera at (10, 30, -50) looking at (13, 25, -46) sees forward along (0.6, 0, 0.8)
// and left along (-0.8, 0, 0.6); 0.3 units per millisecond for 100 ms make 30 units.
const core::vector3df Still(0.f, 0.f, 0.f);
const core::vector3df Ahead(18.f, 0.f, 24.f);
const core::vector3df Behind(-18.f, 0.f, -24.f);
const core::vector3df ToLeft(-24.f, 0.f, 18.f);
const core::vector3df ToRight(24.f, 0.f, -18.f);
// Diagonals are as long as straight steps. Forward plus left is (-0.2, 0, 1.4), of length 1.414;
// scaled to 30 it gives (-4.24, 0, 29.70). Unscaled, the step would be 42.4 long.
const core::vector3df AheadLeft(-4.2426407f, 0.f, 29.698485f);
const core::vector3df AheadRight(29.698485f, 0.f, 4.2426407f);
const core::vector3df BehindLeft(-29.698485f, 0.f, -4.2426407f);
const core::vector3df BehindRight(4.2426407f, 0.f, -29.698485f);

class WalkerTest : public NullSceneTest
{
protected:
	// The standing loop lies in frames 2 to 20, the walking loop in 25 to 45.
	static constexpr u32 FrameCount = 46;
	// Neither loop's speed, so that a call shows.
	static constexpr f32 StartSpeed = 10.f;

	WalkerTest()
	{
		scene::SMesh* pose = new scene::SMesh();
		scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh();
		// Every frame shares one empty pose, as the tests look at frame numbers and never at
		// shapes.
		for (u32 i = 0; i < FrameCount; ++i)
			mesh->addMesh(pose);
		pose->drop();
		Figure = SceneManager->addAnimatedMeshSceneNode(mesh);
		mesh->drop();
		Figure->setAnimationSpeed(StartSpeed);
		Figure->setPosition(FigureStart);

		Camera = SceneManager->addCameraSceneNode(0, core::vector3df(10.f, 30.f, -50.f),
			core::vector3df(13.f, 25.f, -46.f));

		// The speed is in units per millisecond. The figure holds the animator once it is added,
		// so after the drop Walker stays valid only as long as the figure keeps it.
		Walker = new CWalkerAnimator(Camera, 0.3f);
		Figure->addAnimator(Walker);
		Walker->drop();
	}

	// Sends one event for each bit set, straight to the animator. Keys not named keep their state,
	// so calls add up: Forward and then Back leaves both held.
	void press(u32 held, bool pressedDown = true)
	{
		for (u32 i = 0; i < 4; ++i)
			if (held & (1u << i))
				Walker->OnEvent(keyEvent(ArrowKeys[i], pressedDown));
	}

	void release(u32 held) { press(held, false); }

	void frame(u32 timeMs) { Figure->OnAnimate(timeMs); }

	//! How far the figure walks in 100 ms after a first frame, which sees no time pass.
	core::vector3df stepIn100Ms()
	{
		// Needs an animator that has seen no frame yet; with its clock already running, a held key
		// would move the figure in the first frame too.
		const core::vector3df before = Figure->getPosition();
		frame(1000);
		EXPECT_EQ(Figure->getPosition(), before) << "the first frame sees no time pass";
		frame(1100);
		return Figure->getPosition() - before;
	}

	void expectLoop(s32 start, s32 end, f32 speed, f32 frameNr)
	{
		EXPECT_EQ(Figure->getStartFrame(), start);
		EXPECT_EQ(Figure->getEndFrame(), end);
		EXPECT_FLOAT_EQ(Figure->getAnimationSpeed(), speed);
		EXPECT_NEAR(Figure->getFrameNr(), frameNr, 1e-3f);
	}

	scene::IAnimatedMeshSceneNode* Figure;
	scene::ICameraSceneNode* Camera;
	CWalkerAnimator* Walker;
};

// Builds the test's name, which must be unique and not empty: Forward | Left gives "ForwardLeft",
// and no key at all gives "None".
std::string heldName(u32 held)
{
	static const char* const Names[] = {"Forward", "Back", "Left", "Right"};
	std::string name;
	for (u32 i = 0; i < 4; ++i)
		if (held & (1u << i))
			name += Names[i];
	return name.empty() ? "None" : name;
}

struct SKeysCase
{
	u32 Held;
	core::vector3df Step;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as the
// struct.
void PrintTo(const SKeysCase& c, std::ostream* os) { *os << heldName(c.Held); }

class WalkerKeysTest : public WalkerTest, public ::testing::WithParamInterface<SKeysCase>
{
};

TEST_P(WalkerKeysTest, WalksRelativeToTheCameraView)
{
	press(GetParam().Held);
	EXPECT_VECTOR_NEAR(stepIn100Ms(), GetParam().Step, 1e-3f);
}

// All combinations of four keys. Opposite keys cancel out only when no third key is held: with
// one, forward wins over back and left wins over right, so Forward | Back | Right walks ahead and
// right. All four together stand still.
INSTANTIATE_TEST_SUITE_P(AllSixteen, WalkerKeysTest, ::testing::Values(
	SKeysCase{0, Still},
	SKeysCase{Forward, Ahead},
	SKeysCase{Back, Behind},
	SKeysCase{Left, ToLeft},
	SKeysCase{Right, ToRight},
	SKeysCase{Forward | Back, Still},
	SKeysCase{Left | Right, Still},
	SKeysCase{Forward | Left, AheadLeft},
	SKeysCase{Forward | Right, AheadRight},
	SKeysCase{Back | Left, BehindLeft},
	SKeysCase{Back | Right, BehindRight},
	SKeysCase{Forward | Back | Left, AheadLeft},
	SKeysCase{Forward | Back | Right, AheadRight},
	SKeysCase{Forward | Left | Right, AheadLeft},
	SKeysCase{Back | Left | Right, BehindLeft},
	SKeysCase{Forward | Back | Left | Right, Still}),
	[](const ::testing::TestParamInfo<SKeysCase>& info) { return heldName(info.param.Held); });

struct SViewCase
{
	const char* Name;
	core::vector3df Eye, Target, Up;
	u32 Held;
	core::vector3df Step;
};

void PrintTo(const SViewCase& c, std::ostream* os) { *os << c.Name; }

class WalkerViewTest : public WalkerTest, public ::testing::WithParamInterface<SViewCase>
{
};

// Replaces the fixture's camera view before the first frame, so the whole step is taken under the
// new one.
TEST_P(WalkerViewTest, TakesTheViewFlatOnTheGround)
{
	Camera->setPosition(GetParam().Eye);
	Camera->setTarget(GetParam().Target);
	Camera->setUpVector(GetParam().Up);
	press(GetParam().Held);
	EXPECT_VECTOR_NEAR(stepIn100Ms(), GetParam().Step, 1e-3f);
}

const core::vector3df Up(0.f, 1.f, 0.f);

// Height must not shorten a step: from 500 up, the view (3, -500, 4) flattens to (3, 0, 4), which
// is the fixture's own direction and gives the full 30 units. Looking straight down flattens to
// nothing, leaving no direction to walk in. In the tilted case left is the view crossed with up,
// (-1, 1, 0), so the figure also leaves the ground.
INSTANTIATE_TEST_SUITE_P(Views, WalkerViewTest, ::testing::Values(
	SViewCase{"HighAbove", core::vector3df(0.f, 500.f, 0.f), core::vector3df(3.f, 0.f, 4.f), Up, Forward, Ahead},
	SViewCase{"FromBelow", core::vector3df(0.f, -500.f, 0.f), core::vector3df(3.f, 0.f, 4.f), Up, Left, ToLeft},
	SViewCase{"StraightDown", core::vector3df(0.f, 500.f, 0.f), core::vector3df(0.f, 0.f, 0.f), Up, Forward, Still},
	SViewCase{"StraightDownSideways", core::vector3df(0.f, 500.f, 0.f), core::vector3df(0.f, 0.f, 0.f), Up, Left,
		Still},
	// A tilted up vector tilts the sideways steps with it.
	SViewCase{"TiltedUp", core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 1.f),
		core::vector3df(1.f, 1.f, 0.f), Left, core::vector3df(-21.213203f, 21.213203f, 0.f)},
	// An up vector along the view leaves no side: sideways steps vanish, forward ones stay.
	SViewCase{"UpAlongViewSideways", core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 1.f),
		core::vector3df(0.f, 0.f, 1.f), Left, Still},
	SViewCase{"UpAlongViewDiagonal", core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 1.f),
		core::vector3df(0.f, 0.f, 1.f), Forward | Left, core::vector3df(0.f, 0.f, 30.f)}),
	[](const ::testing::TestParamInfo<SViewCase>& info) { return std::string(info.param.Name); });

TEST_F(WalkerTest, SetsEachFrameLoopOnceAndNeverRestartsARunningOne)
{
	frame(1000);
	frame(1100);
	// Before the first walk the figure keeps its full range and its own speed: 100 ms at 10 frames
	// a second make one frame.
	expectLoop(0, 45, StartSpeed, 1.f);

	press(Forward);
	frame(1200);
	expectLoop(25, 45, 25.f, 25.f);
	frame(1400);
	// 200 ms at 25 frames a second add 5 to 25. Setting the loop again in this frame would have
	// put it back to 25.
	expectLoop(25, 45, 25.f, 30.f);

	// Forward is still held, so the two cancel and the standing loop begins at its first frame.
	press(Back);
	frame(1500);
	expectLoop(2, 20, 20.f, 2.f);
	frame(1600);
	expectLoop(2, 20, 20.f, 4.f);

	press(Left);
	frame(1700);
	expectLoop(25, 45, 25.f, 25.f);
	// Back and Left remain held: the direction changes but the walk doesn't stop, so its loop runs
	// on by 2.5 frames.
	release(Forward);
	frame(1800);
	expectLoop(25, 45, 25.f, 27.5f);

	release(Back | Left);
	frame(1900);
	expectLoop(2, 20, 20.f, 2.f);
	frame(2100);
	expectLoop(2, 20, 20.f, 6.f);
}

TEST_F(WalkerTest, StartingAfterAPauseCountsOnlyTheTimeSinceTheLastFrame)
{
	frame(1000);
	frame(5000);
	press(Forward);
	frame(5050);
	// 50 ms make half a step, 15 units. Counted from the first frame, 4050 ms would have made
	// 1215.
	EXPECT_VECTOR_NEAR(Figure->getPosition() - FigureStart, Ahead * 0.5f, 1e-3f);
}

TEST_F(WalkerTest, MillisecondCounterWrapGivesThirtyTwoMilliseconds)
{
	press(Forward);
	frame(0xFFFFFFF0u);
	EXPECT_EQ(Figure->getPosition(), FigureStart);
	// Unsigned subtraction wraps as the counter does: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms, which
	// at 0.3 makes 9.6 units.
	frame(0x10u);
	EXPECT_VECTOR_NEAR(Figure->getPosition() - FigureStart, Ahead * 0.32f, 1e-3f);
}

struct SEventCase
{
	const char* Name;
	std::vector<SEvent> Events;
	bool LastTaken;
	core::vector3df Step;
};

void PrintTo(const SEventCase& c, std::ostream* os) { *os << c.Name; }

class WalkerEventTest : public WalkerTest, public ::testing::WithParamInterface<SEventCase>
{
};

TEST_P(WalkerEventTest, TakesOnlyTheArrowKeys)
{
	bool taken = false;
	for (const SEvent& event : GetParam().Events)
		taken = Walker->OnEvent(event);
	EXPECT_EQ(taken, GetParam().LastTaken);
	EXPECT_VECTOR_NEAR(stepIn100Ms(), GetParam().Step, 1e-3f);
}

// The steps show which keys are still held afterwards: releasing Left leaves Up walking, and an
// event that isn't taken changes nothing.
INSTANTIATE_TEST_SUITE_P(Events, WalkerEventTest, ::testing::Values(
	SEventCase{"ArrowReleased", {keyEvent(KEY_UP, true), keyEvent(KEY_UP, false)}, true, Still},
	SEventCase{"OtherArrowReleased", {keyEvent(KEY_UP, true), keyEvent(KEY_LEFT, true), keyEvent(KEY_LEFT, false)},
		true, Ahead},
	SEventCase{"ShiftAndControlIgnored", {keyEvent(KEY_LEFT, true, true, true)}, true, ToLeft},
	SEventCase{"OtherKey", {keyEvent(KEY_UP, true), keyEvent(KEY_KEY_W, false)}, false, Ahead},
	// The mouse's Y shares its place with a key event's key code.
	SEventCase{"MouseMove", {keyEvent(KEY_UP, true), mouseMoveEvent(0, KEY_UP)}, false, Ahead}),
	[](const ::testing::TestParamInfo<SEventCase>& info) { return std::string(info.param.Name); });

// Cloning the figure clones its animator; the copy walks on from where the original stands.
TEST_F(WalkerTest, CloneKeepsHeldKeysTimeAndState)
{
	press(Forward | Left);
	frame(1000);
	frame(1200);
	const core::vector3df reached = Figure->getPosition();

	scene::IAnimatedMeshSceneNode* copy = static_cast<scene::IAnimatedMeshSceneNode*>(Figure->clone());
	ASSERT_EQ(copy->getAnimators().size(), 1u);
	EXPECT_NE(*copy->getAnimators().begin(), Walker);

	copy->OnAnimate(1300);
	// A full 100 ms step shows that the time of the last frame was copied too; with a fresh clock
	// this would be a first frame, without a step.
	EXPECT_VECTOR_NEAR(copy->getPosition() - reached, AheadLeft, 1e-3f);
	// 200 ms at 25 frames a second lead from 25 to 30, while a walk begun anew would show 25.
	EXPECT_NEAR(copy->getFrameNr(), 30.f, 1e-3f) << "the copy's walk goes on, not from its start";
	EXPECT_EQ(Figure->getPosition(), reached);
}

} // namespace
