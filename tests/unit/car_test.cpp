/*
 * Checks how key presses, speed and heading show in a car's scene nodes, with plain cubes standing
 * in for its body and wheels. Each test first calls build, which makes the car over the fixture's
 * nodes, then drives it by key events or direct calls and reads the nodes back. Steering tests
 * compare one frame's travel with travelAt, within a tolerance. The frame test uses fixed numbers
 * instead, worked out with the car's own degree factor, so it can be far stricter.
 */
#include "CCar.h"
#include "ControllerTestSupport.h"
#include "kestrovaWorld.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace irr;

namespace
{

const core::vector3df CarStart = kestrova::world::CarSpawn;

class CarTest : public NullSceneTest
{
protected:
	// GoogleTest runs SetUp only after construction, so the scene manager must already exist when
	// the base class constructor returns.
	CarTest() : Body(SceneManager->addCubeSceneNode())
	{
		for (scene::ISceneNode*& wheel : Wheels)
			wheel = SceneManager->addCubeSceneNode();
	}

	// Must run before a test touches Car, which is null until then.
	void build(f32 headingOffset, f32 speed, const core::vector3df& position = CarStart)
	{
		Car.reset(new CCar(Body, Wheels[0], Wheels[1], Wheels[2], Wheels[3], position, headingOffset, speed));
	}

	//! Drives one frame at the given speed and reports where the car went.
	core::vector3df travel(f32 speed)
	{
		// A copy is needed: Irrlicht's getPosition returns a reference to the node's own position,
		// which update changes, so the difference would come out as zero.
		const core::vector3df before = Body->getPosition();
		Car->setSpeed(speed);
		Car->update();
		return Body->getPosition() - before;
	}

	scene::ISceneNode* Body;
	// 0 and 1 are the front pair, on the -X side that leads at heading 0; 2 and 3 are the back
	// pair.
	scene::ISceneNode* Wheels[4];
	std::unique_ptr<CCar> Car;
};

//! One frame's travel at a heading in degrees: along -X at 0, turning towards +Z.
core::vector3df travelAt(f32 heading, f32 speed)
{
	// Uses the exact pi/180, not the car's factor: 50 degrees at speed 10 gives about (-6.4279, 0,
	// 7.6604), where the car reaches (-6.4291, 0, 7.6594).
	const f64 angle = heading * core::DEGTORAD64;
	return core::vector3df((f32)(-std::cos(angle) * speed), 0.f, (f32)(std::sin(angle) * speed));
}

// The car's degree factor, 0.01745, falls short of pi/180; a frame at 10 units lands up to 3e-3 off.
const f32 TravelTolerance = 5e-3f;

TEST_F(CarTest, HangsTheWheelsUnderTheBodyInItsOwnCoordinates)
{
	const f32 Positions[4][3] = {
		{-241.7f, 67.78f, -87.29f},
		{-241.7f, 67.78f, 93.704f},
		{181.29f, 67.78f, -87.29f},
		{181.29f, 67.78f, 93.704f},
	};

	build(0.f, 2.5f);

	EXPECT_EQ(Car->getBody(), Body);
	EXPECT_EQ(Car->getSpeed(), 2.5f);
	EXPECT_EQ(Body->getPosition(), CarStart);
	EXPECT_EQ(Body->getRotation(), core::vector3df(0.f, 0.f, 0.f));
	EXPECT_TRUE(Body->getMaterial(0).Lighting) << "the scene switches the body's lighting off itself";

	// Stops the test on a wrong count, since with fewer children the iterator below would run past
	// the end of the list.
	ASSERT_EQ(Body->getChildren().size(), 4u);
	auto child = Body->getChildren().begin();
	for (u32 i = 0; i < 4; ++i, ++child)
	{
		SCOPED_TRACE(i + 1);
		EXPECT_EQ(*child, Wheels[i]);
		EXPECT_EQ(Wheels[i]->getParent(), Body);
		EXPECT_EQ(Wheels[i]->getPosition().X, Positions[i][0]);
		EXPECT_EQ(Wheels[i]->getPosition().Y, Positions[i][1]);
		EXPECT_EQ(Wheels[i]->getPosition().Z, Positions[i][2]);
		EXPECT_FALSE(Wheels[i]->getMaterial(0).Lighting);
	}
}

struct SSpeedCase
{
	// Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
	// underscores.
	const char* Name;
	std::vector<SEvent> Events;
	f32 Speed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const SSpeedCase& c, std::ostream* os) { *os << c.Name; }

class CarSpeedTest : public CarTest, public ::testing::WithParamInterface<SSpeedCase>
{
};

TEST_P(CarSpeedTest, PressAndReleaseEachStepTheSpeed)
{
	build(0.f, 0.f);
	for (const SEvent& event : GetParam().Events)
		Car->onKeyEvent(event);
	// Every press, repeat or release of W adds 0.5 and of S takes 0.5 away, so three downs and one
	// up of W give 2. Halves are exact in f32, which allows an exact comparison.
	EXPECT_EQ(Car->getSpeed(), GetParam().Speed);
}

SEvent down(EKEY_CODE key) { return keyEvent(key, true); }
SEvent up(EKEY_CODE key) { return keyEvent(key, false); }

INSTANTIATE_TEST_SUITE_P(Keys, CarSpeedTest, ::testing::Values(
	SSpeedCase{"TapW", {down(KEY_KEY_W), up(KEY_KEY_W)}, 1.f},
	SSpeedCase{"HoldWWithTwoRepeats", {down(KEY_KEY_W), down(KEY_KEY_W), down(KEY_KEY_W), up(KEY_KEY_W)}, 2.f},
	SSpeedCase{"TapS", {down(KEY_KEY_S), up(KEY_KEY_S)}, -1.f},
	SSpeedCase{"ThreeTapsEachWay", {down(KEY_KEY_W), up(KEY_KEY_W), down(KEY_KEY_W), up(KEY_KEY_W),
		down(KEY_KEY_S), up(KEY_KEY_S), down(KEY_KEY_W), up(KEY_KEY_W), down(KEY_KEY_S), up(KEY_KEY_S),
		down(KEY_KEY_S), up(KEY_KEY_S)}, 0.f},
	SSpeedCase{"SteeringAndOtherKeys", {down(KEY_KEY_A), down(KEY_KEY_D), down(KEY_UP), down(KEY_ADD)}, 0.f},
	// The mouse's Y shares its place with a key event's key code.
	SSpeedCase{"MouseMove", {mouseMoveEvent(0, KEY_KEY_W)}, 0.f}),
	[](const ::testing::TestParamInfo<SSpeedCase>& info) { return std::string(info.param.Name); });

struct SSteerCase
{
	const char* Name;
	f32 HeadingOffset, Speed;
	std::string Keys;
	// BodyTurn includes HeadingOffset, Heading does not: two right turns at offset 180 give 190
	// and 10.
	f32 BodyTurn, Heading;
};

void PrintTo(const SSteerCase& c, std::ostream* os) { *os << c.Name; }

class CarSteerTest : public CarTest, public ::testing::WithParamInterface<SSteerCase>
{
};

// Each press turns once; the heading then shows in the direction of travel.
TEST_P(CarSteerTest, TurnsBodyAndHeading)
{
	const SSteerCase& c = GetParam();
	build(c.HeadingOffset, c.Speed);
	// Any letter other than A counts as D.
	for (char key : c.Keys)
		Car->onKeyEvent(keyEvent(key == 'A' ? KEY_KEY_A : KEY_KEY_D, true));

	EXPECT_EQ(Body->getRotation(), core::vector3df(0.f, c.BodyTurn, 0.f));
	// travel sets a forward speed first, so the reverse cases also show their heading by driving
	// forwards.
	EXPECT_VECTOR_NEAR(travel(10.f), travelAt(c.Heading, 10.f), TravelTolerance);
}

// A press turns by 5 degrees whatever the size of the speed, and reversing swaps left and right.
INSTANTIATE_TEST_SUITE_P(Keys, CarSteerTest, ::testing::Values(
	SSteerCase{"ForwardTenTimesRight", 0.f, 1.f, "DDDDDDDDDD", 50.f, 50.f},
	SSteerCase{"ForwardLeft", 0.f, 1.f, "A", -5.f, -5.f},
	SSteerCase{"ReverseRight", 0.f, -1.f, "D", -5.f, -5.f},
	SSteerCase{"ReverseLeft", 0.f, -1.f, "A", 5.f, 5.f},
	SSteerCase{"OffsetTurnsTheModelOnly", 180.f, 0.5f, "DD", 190.f, 10.f}),
	[](const ::testing::TestParamInfo<SSteerCase>& info) { return std::string(info.param.Name); });

TEST_F(CarTest, SteeringAtStandstillShowsOnlyOnceMovingAndSteeredAgain)
{
	build(0.f, 0.f);
	Car->onKeyEvent(keyEvent(KEY_KEY_D, true));
	EXPECT_EQ(Body->getRotation(), core::vector3df(0.f, 0.f, 0.f));

	// The press at standstill did change the heading, to 5, but left the body's rotation alone.
	EXPECT_VECTOR_NEAR(travel(10.f), travelAt(5.f, 10.f), TravelTolerance);
	EXPECT_EQ(Body->getRotation(), core::vector3df(0.f, 0.f, 0.f));

	// The release steers by another 5 degrees. The body then takes the whole heading, 10, and not
	// just this last step.
	Car->onKeyEvent(keyEvent(KEY_KEY_D, false));
	EXPECT_EQ(Body->getRotation(), core::vector3df(0.f, 10.f, 0.f));
}

struct SUpdateCase
{
	f32 Heading, Speed;
	core::vector3df Velocity;
	// Final Z rotations after both frames, not the amount turned.
	f32 FrontSpin, BackSpin;
};

void PrintTo(const SUpdateCase& c, std::ostream* os) { *os << "heading " << c.Heading << " speed " << c.Speed; }

class CarUpdateTest : public CarTest, public ::testing::WithParamInterface<SUpdateCase>
{
};

// Two frames from the origin, with the wheels turned askew beforehand.
TEST_P(CarUpdateTest, SpinsWheelsAndMovesAlongHeading)
{
	const SUpdateCase& c = GetParam();
	build(0.f, 1.f, core::vector3df(0.f, 0.f, 0.f));
	// Steered while the speed is still 1, because a key pressed in reverse turns the other way and
	// the heading must come out as given for speed -2 too.
	Car->steer(c.Heading);
	Car->setSpeed(c.Speed);
	// Only the Z angles of wheels 0 and 2 carry on: at speed 10 two frames take 30 to 50 and -5 to
	// 15. Wheels 1 and 3 end up with their partner's angle, losing 99 and 7, and X and Y go back
	// to zero even at speed 0.
	Wheels[0]->setRotation(core::vector3df(10.f, 20.f, 30.f));
	Wheels[1]->setRotation(core::vector3df(0.f, 0.f, 99.f));
	Wheels[2]->setRotation(core::vector3df(1.f, 2.f, -5.f));
	Wheels[3]->setRotation(core::vector3df(7.f, 7.f, 7.f));

	Car->update();
	Car->update();

	EXPECT_VECTOR_NEAR(Body->getPosition(), c.Velocity * 2.f, 1e-5f);
	const core::vector3df front(0.f, 0.f, c.FrontSpin);
	const core::vector3df back(0.f, 0.f, c.BackSpin);
	EXPECT_EQ(Wheels[0]->getRotation(), front);
	EXPECT_EQ(Wheels[1]->getRotation(), front);
	EXPECT_EQ(Wheels[2]->getRotation(), back);
	EXPECT_EQ(Wheels[3]->getRotation(), back);
}

// At 50 degrees the factor 0.01745 lands about 1e-3 away from where pi/180 would.
INSTANTIATE_TEST_SUITE_P(Frames, CarUpdateTest, ::testing::Values(
	SUpdateCase{0.f, 10.f, core::vector3df(-10.f, 0.f, 0.f), 50.f, 15.f},
	SUpdateCase{50.f, 10.f, core::vector3df(-6.4291371f, 0.f, 7.6593861f), 50.f, 15.f},
	SUpdateCase{90.f, -2.f, core::vector3df(0.00059265f, 0.f, -1.9999999f), 26.f, -9.f},
	SUpdateCase{50.f, 0.f, core::vector3df(0.f, 0.f, 0.f), 30.f, -5.f}));

} // namespace
