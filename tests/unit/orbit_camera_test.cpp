/*
 * Checks how an orbit animator moves a camera round a figure, using real scene nodes on a null
 * device and a fake cursor in place of the mouse. A test fills in the settings, attaches the
 * animator, moves the cursor or sends key events, then calls frame(), and nothing turns or zooms
 * until that call. Results are read back through orbit(), which takes yaw from the figure's
 * rotation and pitch and distance from the camera's position. The tables of cases feed
 * parameterised fixtures derived from one base, so cursor, figure, camera and clock are fresh for
 * each case.
 */
#include "COrbitCameraAnimator.h"
#include "ControllerTestSupport.h"
#include "kestrovaWorld.h"

#include <cmath>
#include <vector>

using namespace irr;

namespace
{

//! A cursor that stays where the test puts it and remembers where the animator put it. Placed in a window
//! of WindowSize, it lands on a whole pixel as the engine's does.
class FakeCursorControl : public gui::ICursorControl
{
public:
	void setVisible(bool) override {}
	bool isVisible() const override { return false; }
	// Forwards to the two-float overload, so that either way of placing the cursor is rounded and
	// recorded alike.
	void setPosition(const core::position2d<f32>& pos) override { setPosition(pos.X, pos.Y); }
	void setPosition(f32 x, f32 y) override
	{
		Relative = core::position2df(x, y);
		// Cuts down to a whole pixel and converts back: in a window 1021 wide, 0.5 becomes pixel
		// 510 and reads back as about 0.49951. A WindowSize of zero skips this and keeps the exact
		// position.
		if (WindowSize.Width > 0)
			Relative = core::position2df(f32(s32(x * WindowSize.Width)) / WindowSize.Width,
				f32(s32(y * WindowSize.Height)) / WindowSize.Height);
		// Records the position asked for, not the rounded one, so a test can compare it with
		// exactly 0.5 whatever the window size.
		Placed.push_back(core::position2df(x, y));
	}
	// The pixel overloads fail the test: the animator is expected to place the cursor in
	// window-relative coordinates only.
	void setPosition(const core::position2d<s32>&) override { ADD_FAILURE() << "cursor placed in pixels"; }
	void setPosition(s32, s32) override { ADD_FAILURE() << "cursor placed in pixels"; }
	const core::position2d<s32>& getPosition() override { return Pixel; }
	core::position2d<f32> getRelativePosition() override { return Relative; }
	void setReferenceRect(core::rect<s32>*) override {}

	//! Where the user moved the mouse since the last frame.
	void moveTo(f32 x, f32 y) { Relative = core::position2df(x, y); }

	std::vector<core::position2df> Placed;
	core::dimension2du WindowSize{0, 0};

private:
	core::position2df Relative{0.5f, 0.5f};
	core::position2d<s32> Pixel{0, 0};
};

//! The camera's angles and radius, read back from the camera and the figure.
struct SOrbit
{
	// Degrees. Yaw is the figure's Y rotation less 90, and pitch is positive when the camera is
	// above the centre.
	f32 Yaw;
	f32 Pitch;
	f32 Distance;
};

using SOrbitSettings = kestrova::camera::SOrbitSettings;

const core::vector3df FigureStart = kestrova::world::FigureSpawn;
const core::vector3df TargetOffset = kestrova::camera::Orbit.TargetOffset;

class OrbitCameraTest : public NullSceneTest
{
protected:
	// Needs SceneManager ready once the base class is constructed, since both nodes are made in
	// the initialiser list. Adding the camera also makes it the active one, which the animator
	// requires before it does anything.
	OrbitCameraTest()
		: Figure(SceneManager->addEmptySceneNode()), Camera(SceneManager->addCameraSceneNode())
	{
		Figure->setPosition(FigureStart);
	}

	//! Attaches the animator to the camera the way the scene does: the node keeps the only reference.
	COrbitCameraAnimator* attach(const SOrbitSettings& settings = kestrova::camera::Orbit)
	{
		// The animator keeps using Cursor and Figure after this call, so both have to be there
		// whenever a frame is run.
		COrbitCameraAnimator* animator = new COrbitCameraAnimator(SceneManager, &Cursor, Figure, settings);
		Camera->addAnimator(animator);
		// Gives up the reference from new. The camera's own reference keeps the animator alive, so
		// the returned pointer is good only while the animator stays attached.
		animator->drop();
		return animator;
	}

	// Runs the node's animators directly, without drawing. The clock advances one millisecond a
	// call, so steps expected per frame do not depend on a realistic frame time.
	void frame(scene::ICameraSceneNode* camera = 0) { (camera ? camera : Camera)->OnAnimate(++Time); }

	// Follows the figure's current position, so it stays right after a test moves the figure.
	core::vector3df centre() const { return Figure->getPosition() + TargetOffset; }

	SOrbit orbit(scene::ICameraSceneNode* camera = 0) const
	{
		// The offset from centre to camera is split into its length over the ground and its
		// height, whose arctangent is the pitch. Yaw comes from the figure instead, so it is
		// meaningful only after a frame in which the animator has turned the figure.
		const core::vector3df offset = (camera ? camera : Camera)->getPosition() - centre();
		const f32 across = std::sqrt(offset.X * offset.X + offset.Z * offset.Z);
		return SOrbit{Figure->getRotation().Y - 90.f, std::atan2(offset.Y, across) * core::RADTODEG,
			offset.getLength()};
	}

	FakeCursorControl Cursor;
	scene::ISceneNode* Figure;
	scene::ICameraSceneNode* Camera;
	u32 Time = 1000;
};

TEST_F(OrbitCameraTest, DemoFirstFrameTurnsYawIntoRangeAndPlacesCameraBehindFigure)
{
	attach();
	ASSERT_EQ(Cursor.Placed.size(), 1u) << "constructor centres the cursor";

	frame();

	EXPECT_EQ(Figure->getRotation(), core::vector3df(0.f, 360.f, 0.f));
	EXPECT_VECTOR_NEAR(Camera->getTarget(), core::vector3df(-676.f, 65.f, 11.f), 1e-4f);
	// The demo's 200 units at a pitch of 40 degrees: 200 * sin 40 = 128.5575 up and 200 * cos 40 =
	// 153.2089 back. All of the latter lies on +Z, which is yaw 270, hence the figure's rotation
	// of 270 + 90 = 360.
	EXPECT_VECTOR_NEAR(Camera->getPosition(), core::vector3df(-676.f, 65.f + 128.557522f, 11.f + 153.208889f), 1e-3f);
	ASSERT_EQ(Cursor.Placed.size(), 2u);
	EXPECT_EQ(Cursor.Placed.back(), core::position2df(0.5f, 0.5f));

	// With the mouse still, moving the figure must shift target and camera by the same amount and
	// leave the angles alone.
	Figure->setPosition(FigureStart + core::vector3df(30.f, -2.f, 7.f));
	frame();
	EXPECT_VECTOR_NEAR(Camera->getTarget(), core::vector3df(-646.f, 63.f, 18.f), 1e-4f);
	EXPECT_VECTOR_NEAR(Camera->getPosition(), core::vector3df(-646.f, 63.f + 128.557522f, 18.f + 153.208889f), 1e-3f);
}

TEST_F(OrbitCameraTest, StaysStillInAWindowWhoseMiddleIsNoWholePixel)
{
	// Both sizes are odd, so 0.5 falls between pixels. Taking the rounding for mouse movement
	// would turn the yaw by about 0.0005 * 75 = 0.037 degrees a frame, several degrees over the
	// hundred frames below.
	Cursor.WindowSize.set(1021, 741);
	attach();
	frame();
	const SOrbit first = orbit();
	for (int i = 0; i < 100; ++i)
		frame();
	EXPECT_NEAR(orbit().Yaw, first.Yaw, 1e-3f);
	EXPECT_NEAR(orbit().Pitch, first.Pitch, 1e-3f);
}

struct SPlacementCase
{
	f32 Yaw, Pitch;
	core::vector3df Offset;
};

// GoogleTest finds this by argument type and prints a failing case readably instead of as raw
// bytes.
void PrintTo(const SPlacementCase& c, std::ostream* os) { *os << "yaw " << c.Yaw << " pitch " << c.Pitch; }

class OrbitPlacementTest : public OrbitCameraTest, public ::testing::WithParamInterface<SPlacementCase>
{
};

// The offset is distance * (cos yaw * cos pitch, sin pitch, -sin yaw * cos pitch). Yaw 90 thus
// puts the camera on -Z, and pitch 30 at distance 100 gives 86.6 across and 50 up.
TEST_P(OrbitPlacementTest, CameraSitsOnSphereAtYawAndPitch)
{
	SOrbitSettings setup = kestrova::camera::Orbit;
	setup.Distance = 100.f;
	setup.Yaw = GetParam().Yaw;
	setup.Pitch = GetParam().Pitch;
	attach(setup);

	frame();

	EXPECT_VECTOR_NEAR(Camera->getPosition() - centre(), GetParam().Offset, 1e-3f);
	EXPECT_EQ(Figure->getRotation(), core::vector3df(0.f, GetParam().Yaw + 90.f, 0.f));
}

INSTANTIATE_TEST_SUITE_P(Angles, OrbitPlacementTest, ::testing::Values(
	SPlacementCase{0.f, 0.f, core::vector3df(100.f, 0.f, 0.f)},
	SPlacementCase{90.f, 0.f, core::vector3df(0.f, 0.f, -100.f)},
	SPlacementCase{270.f, 0.f, core::vector3df(0.f, 0.f, 100.f)},
	SPlacementCase{0.f, 30.f, core::vector3df(86.602540f, 50.f, 0.f)},
	SPlacementCase{180.f, -30.f, core::vector3df(-86.602540f, -50.f, 0.f)}));

struct SConstructionCase
{
	// The first four fields are settings; the other four are the distance and pitch after clamping
	// and the pitch bounds derived from the view elevations.
	f32 Distance, Pitch, MinViewElevation, MaxViewElevation;
	f32 StartDistance, StartPitch, MinPitch, MaxPitch;
};

void PrintTo(const SConstructionCase& c, std::ostream* os)
{
	*os << "distance " << c.Distance << " pitch " << c.Pitch << " view elevation " << c.MinViewElevation << " to "
		<< c.MaxViewElevation;
}

class OrbitConstructionTest : public OrbitCameraTest, public ::testing::WithParamInterface<SConstructionCase>
{
};

// The bounds show as where the pitch stops when the mouse is flung down, then up.
TEST_P(OrbitConstructionTest, ClampsDistanceAndPitchAndDerivesPitchBounds)
{
	const SConstructionCase& c = GetParam();
	SOrbitSettings setup = kestrova::camera::Orbit;
	setup.Distance = c.Distance;
	setup.Pitch = c.Pitch;
	setup.MinViewElevation = c.MinViewElevation;
	setup.MaxViewElevation = c.MaxViewElevation;
	// Half a window of travel now asks for 500 degrees, enough to hit either bound in one frame
	// from any starting pitch.
	setup.MouseSpeed = 1000.f;
	attach(setup);

	frame();
	EXPECT_NEAR(orbit().Distance, c.StartDistance, 1e-3f);
	EXPECT_NEAR(orbit().Pitch, c.StartPitch, 1e-3f);

	Cursor.moveTo(0.5f, 1.f);
	frame();
	EXPECT_NEAR(orbit().Pitch, c.MaxPitch, 1e-3f);

	Cursor.moveTo(0.5f, 0.f);
	frame();
	EXPECT_NEAR(orbit().Pitch, c.MinPitch, 1e-3f);
}

// Pitch bounds are the view elevations negated and swapped: -45 to 89 gives -89 to 45. Limits of
// 30 and 10 would give -10 to -30, so the upper bound becomes one degree above the lower, -9, and
// the starting pitch of 0 is pulled down to it. Distance is held between 20 and 200.
INSTANTIATE_TEST_SUITE_P(Limits, OrbitConstructionTest, ::testing::Values(
	SConstructionCase{300.f, 40.f, -45.f, 89.f, 200.f, 40.f, -89.f, 45.f},
	SConstructionCase{5.f, -95.f, -45.f, 89.f, 20.f, -89.f, -89.f, 45.f},
	SConstructionCase{150.f, 60.f, -45.f, 89.f, 150.f, 45.f, -89.f, 45.f},
	SConstructionCase{100.f, 0.f, 30.f, 10.f, 100.f, -9.f, -10.f, -9.f},
	SConstructionCase{100.f, 0.f, -100.f, 100.f, 100.f, 0.f, -89.f, 89.f},
	// Inverted limits at the top bound: the pitch still stops short of straight down.
	SConstructionCase{100.f, 0.f, 0.f, -100.f, 100.f, 89.f, 89.f, 89.f}));

struct SMouseCase
{
	f32 Yaw, Pitch, CursorX, CursorY;
	f32 NewYaw, NewPitch;
};

void PrintTo(const SMouseCase& c, std::ostream* os)
{
	*os << "yaw " << c.Yaw << " pitch " << c.Pitch << " cursor " << c.CursorX << "," << c.CursorY;
}

class OrbitMouseTest : public OrbitCameraTest, public ::testing::WithParamInterface<SMouseCase>
{
};

TEST_P(OrbitMouseTest, TurnsWrapsYawOnceAndClampsPitch)
{
	const SMouseCase& c = GetParam();
	SOrbitSettings setup = kestrova::camera::Orbit;
	setup.Yaw = c.Yaw;
	setup.Pitch = c.Pitch;
	attach(setup);

	Cursor.moveTo(c.CursorX, c.CursorY);
	frame();

	EXPECT_NEAR(orbit().Yaw, c.NewYaw, 1e-4f);
	EXPECT_NEAR(orbit().Pitch, c.NewPitch, 1e-3f);
	EXPECT_EQ(Cursor.Placed.back(), core::position2df(0.5f, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Cursor, OrbitMouseTest, ::testing::Values(
	SMouseCase{100.f, 10.f, 0.5f, 0.5f, 100.f, 10.f},
	SMouseCase{100.f, 10.f, 0.6f, 0.4f, 107.5f, 2.5f},
	SMouseCase{355.f, 0.f, 0.6f, 0.5f, 2.5f, 0.f},
	SMouseCase{360.f, 0.f, 0.5f, 0.5f, 360.f, 0.f},
	SMouseCase{5.f, 0.f, 0.4f, 0.5f, 357.5f, 0.f},
	SMouseCase{730.f, 0.f, 0.5f, 0.5f, 370.f, 0.f},
	SMouseCase{100.f, 40.f, 0.5f, 0.6f, 100.f, 45.f},
	SMouseCase{100.f, -85.f, 0.5f, 0.4f, 100.f, -89.f}));

//! Events handed to the animator, or to the camera node, before the frames that follow them.
struct SZoomStep
{
	std::vector<SEvent> Events;
	u32 Frames;
	// Sends the events through the camera node, which passes events on only to animators that
	// declare themselves event receivers.
	bool ToCamera = false;
};

struct SZoomCase
{
	// Also used as the test's name suffix, so it must be unique and made of letters and digits.
	const char* Name;
	f32 Distance;
	std::vector<SZoomStep> Steps;
	//! Whether the animator took the last event it was handed.
	bool LastTaken;
	f32 NewDistance;
};

void PrintTo(const SZoomCase& c, std::ostream* os) { *os << c.Name; }

class OrbitZoomTest : public OrbitCameraTest, public ::testing::WithParamInterface<SZoomCase>
{
};

// The zoom keys step the distance each frame while exactly one of them is held, within its bounds; the
// animator takes those keys alone, and only from the demo: the camera does not hand them on a second time.
TEST_P(OrbitZoomTest, StepsWhileExactlyOneZoomKeyIsHeld)
{
	const SZoomCase& c = GetParam();
	SOrbitSettings setup = kestrova::camera::Orbit;
	setup.Distance = c.Distance;
	COrbitCameraAnimator* animator = attach(setup);
	// Keeps the answer for the last event given to the animator directly, and stays false when
	// there was none or when the events went to the camera.
	bool taken = false;
	for (const SZoomStep& step : c.Steps)
	{
		for (const SEvent& event : step.Events)
			if (step.ToCamera)
				Camera->OnEvent(event);
			else
				taken = animator->OnEvent(event);
		for (u32 f = 0; f < step.Frames; ++f)
			frame();
	}
	EXPECT_EQ(taken, c.LastTaken);
	EXPECT_NEAR(orbit().Distance, c.NewDistance, 1e-3f);
}

// A held key moves the distance by 4 a frame, stopping at 20 and 200: from 21, one step in ends at
// 20, not 17. Events only change which keys are held, so a press and release before the same frame
// moves nothing. With both keys held the distance rests at 100; releasing one then gives two steps
// out, 108.
INSTANTIATE_TEST_SUITE_P(Keys, OrbitZoomTest, ::testing::Values(
	SZoomCase{"InFromTheFarthest", 200.f, {{{keyEvent(KEY_ADD, true)}, 1}}, true, 196.f},
	SZoomCase{"InStopsAtTheNearest", 21.f, {{{keyEvent(KEY_ADD, true)}, 1}}, true, 20.f},
	SZoomCase{"InAtTheNearest", 20.f, {{{keyEvent(KEY_ADD, true)}, 1}}, true, 20.f},
	SZoomCase{"Out", 100.f, {{{keyEvent(KEY_SUBTRACT, true)}, 1}}, true, 104.f},
	SZoomCase{"OutStopsAtTheFarthest", 198.f, {{{keyEvent(KEY_SUBTRACT, true)}, 1}}, true, 200.f},
	SZoomCase{"BothHeld", 100.f, {{{keyEvent(KEY_ADD, true), keyEvent(KEY_SUBTRACT, true)}, 1}}, true, 100.f},
	SZoomCase{"NoneHeld", 100.f, {{{}, 1}}, false, 100.f},
	SZoomCase{"ReleasingOneOfBothZoomsTheOtherWay", 100.f,
		{{{keyEvent(KEY_ADD, true), keyEvent(KEY_SUBTRACT, true)}, 1}, {{keyEvent(KEY_ADD, false)}, 2}}, true, 108.f},
	SZoomCase{"InWithShiftAndControl", 100.f, {{{keyEvent(KEY_ADD, true, true, true)}, 1}}, true, 96.f},
	SZoomCase{"InReleased", 100.f, {{{keyEvent(KEY_ADD, true), keyEvent(KEY_ADD, false)}, 1}}, true, 100.f},
	SZoomCase{"MainKeyboardPlus", 100.f, {{{keyEvent(KEY_PLUS, true)}, 1}}, false, 100.f},
	SZoomCase{"ArrowKey", 100.f, {{{keyEvent(KEY_UP, true)}, 1}}, false, 100.f},
	// The mouse's Y shares its place with a key event's key code.
	SZoomCase{"MouseMove", 100.f, {{{mouseMoveEvent(KEY_ADD, KEY_ADD)}, 1}}, false, 100.f},
	// The demo hands every event to the animator itself.
	SZoomCase{"ThroughTheCameraNode", 100.f, {{{keyEvent(KEY_ADD, true)}, 1, true}}, false, 100.f}),
	[](const ::testing::TestParamInfo<SZoomCase>& info) { return std::string(info.param.Name); });

TEST_F(OrbitCameraTest, DoesNothingWhileAnotherCameraIsActiveAndResumesWithHeldKeys)
{
	SOrbitSettings setup = kestrova::camera::Orbit;
	setup.Distance = 100.f;
	setup.Yaw = 0.f;
	setup.Pitch = 0.f;
	COrbitCameraAnimator* animator = attach(setup);
	// Adding a second camera takes the active role from the first, which is what idles the
	// animator.
	scene::ICameraSceneNode* other = SceneManager->addCameraSceneNode();
	ASSERT_EQ(SceneManager->getActiveCamera(), other);

	// Arbitrary values that the orbit would not produce, so that any write by the idle animator
	// shows.
	const core::vector3df cameraAt(1.f, 2.f, 3.f);
	const core::vector3df lookingAt(4.f, 5.f, 6.f);
	const core::vector3df figureTurn(7.f, 8.f, 9.f);
	Camera->setPosition(cameraAt);
	Camera->setTarget(lookingAt);
	Figure->setRotation(figureTurn);
	animator->OnEvent(keyEvent(KEY_ADD, true));
	Cursor.moveTo(0.6f, 0.4f);

	frame();
	frame();

	EXPECT_EQ(Camera->getPosition(), cameraAt);
	EXPECT_EQ(Camera->getTarget(), lookingAt);
	EXPECT_EQ(Figure->getRotation(), figureTurn);
	EXPECT_EQ(Cursor.Placed.size(), 1u) << "only the constructor centred the cursor";

	SceneManager->setActiveCamera(Camera);
	frame();
	// One step only, 100 to 96: the key pressed while idle is remembered, but the idle frames are
	// not made up for. The cursor's move was left unread too, so it now counts as 7.5 degrees each
	// way.
	EXPECT_NEAR(orbit().Distance, 96.f, 1e-3f);
	EXPECT_NEAR(orbit().Yaw, 7.5f, 1e-4f);
	EXPECT_NEAR(orbit().Pitch, -7.5f, 1e-3f);
	EXPECT_EQ(Cursor.Placed.size(), 2u);
}

// Cloning the camera node clones its animator; the copy carries on exactly where the original stands.
TEST_F(OrbitCameraTest, CloneKeepsAnglesBoundsAndHeldKeys)
{
	SOrbitSettings setup = kestrova::camera::Orbit;
	setup.Distance = 100.f;
	setup.Yaw = 10.f;
	setup.Pitch = 0.f;
	// Inverted limits give the narrow bounds -10 to -9, so a copy that lost them would stop at
	// another pitch.
	setup.MinViewElevation = 30.f;
	setup.MaxViewElevation = 10.f;
	COrbitCameraAnimator* animator = attach(setup);
	animator->OnEvent(keyEvent(KEY_ADD, true));

	scene::ICameraSceneNode* copy = static_cast<scene::ICameraSceneNode*>(Camera->clone());
	ASSERT_EQ(copy->getAnimators().size(), 1u);
	// The copy must own a separate animator, held by its node alone; a shared one would already
	// have turned and zoomed when the copy's frame runs.
	EXPECT_NE(*copy->getAnimators().begin(), animator);
	EXPECT_EQ((*copy->getAnimators().begin())->getReferenceCount(), 1);

	Cursor.moveTo(0.6f, 0.f);
	frame();
	const SOrbit original = orbit();
	EXPECT_NEAR(original.Yaw, 17.5f, 1e-4f);
	EXPECT_NEAR(original.Pitch, -10.f, 1e-3f);
	EXPECT_NEAR(original.Distance, 96.f, 1e-3f);

	SceneManager->setActiveCamera(copy);
	// The original's frame put the cursor back in the middle, so the same move is made again.
	// Starting from the state at cloning, the copy must also reach yaw 17.5 and distance 96; had
	// it shared the original's progress, it would go on to 25 and 92.
	Cursor.moveTo(0.6f, 0.f);
	frame(copy);
	EXPECT_VECTOR_NEAR(copy->getPosition(), Camera->getPosition(), 1e-4f);
	EXPECT_NEAR(orbit(copy).Yaw, original.Yaw, 1e-4f);
}

} // namespace
