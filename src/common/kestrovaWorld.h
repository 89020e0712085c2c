#pragma once

#include <irrlicht.h>

// Where the scene puts things and how it plays and sizes them, in world units (about 40 to the
// metre, +Y up). The baker builds the city, the figure and the car around these same values.

namespace kestrova
{
namespace world
{
//! Where the figure and the car start, and the two ends of the tram's run; all stand 10 units above
//! the street, where the figure's collision ellipsoid touches it.
const irr::core::vector3df FigureSpawn(-676.f, 15.f, 16.f);
const irr::core::vector3df CarSpawn(-976.f, 15.f, 16.f);
const irr::core::vector3df TramStart(-691.f, 15.f, 761.f);
const irr::core::vector3df TramEnd(9878.f, 15.f, 7383.f);

//! The fountains, where they stand on the ground and the radius of their basins: in the park and on the
//! two squares. The baker builds them there and the program plays their water there.
struct SFountain
{
	irr::f32 X, Z, Radius;
};
const SFountain Fountains[] = {{3473.3f, 4963.23f, 110.f}, {-620.51f, -669.92f, 160.f}, {9990.73f, 5978.55f, 140.f}};

//! The rotation of the city's node: the mesh is stored with Z up.
const irr::core::vector3df CityRotation(270.f, 180.f, 0.f);
} // namespace world

namespace figure
{
//! The scene's scale for the figure's mesh, and the radii of its collision ellipsoid, whose
//! bottom is the ground under the figure's node.
const irr::f32 Scale = 25.f;
const irr::core::vector3df Ellipsoid(30.f, 10.f, 30.f);

//! The two frame loops, first and last frame, and the frames a second each is played at.
const irr::s32 StandFirst = 2, StandLast = 20;
const irr::f32 StandSpeed = 20.f;
const irr::s32 WalkFirst = 25, WalkLast = 45;
const irr::f32 WalkSpeed = 25.f;
//! How far the walker moves the figure, in world units a millisecond; the running loop's strides
//! are baked to cover that distance.
const irr::f32 WalkerSpeed = 0.3f;
//! The walking loop holds two gait cycles, each foot set down once in each. A foot is set down this far
//! into its cycle, counted from when it stands under the hip: the baker plants it there, and the program
//! plays a footstep there.
const irr::u32 WalkCycles = 2;
constexpr irr::f32 TouchDown = 0.9f;
//! The frames of the walking loop where a foot is set down: the right foot's cycle runs half a cycle
//! behind the left one's.
constexpr irr::f32 footContact(irr::u32 cycle, irr::u32 side)
{
	return WalkFirst + irr::f32(WalkLast - WalkFirst) / WalkCycles * (cycle + TouchDown - 0.5f * side);
}
const irr::f32 FootContacts[2 * WalkCycles] = {footContact(0, 1), footContact(0, 0), footContact(1, 1),
	footContact(1, 0)};
} // namespace figure

namespace car
{
//! The scene's scale for the car's meshes.
const irr::f32 Scale = 0.3f;
//! Where the body's wheel nodes sit, in the body's own units: front towards -X, the left wheels at
//! LeftWheelZ.
const irr::f32 FrontAxleX = -241.7f;
const irr::f32 RearAxleX = 181.29f;
const irr::f32 AxleY = 67.78f;
const irr::f32 LeftWheelZ = -87.29f;
const irr::f32 RightWheelZ = 93.704f;
} // namespace car

namespace camera
{
//! The orbit camera's start and bounds, angles in degrees. The elevation limits are those of the line of
//! sight, camera towards the orbit centre, whose elevation is minus the pitch.
struct SOrbitSettings
{
	//! From the orbit centre, clamped into MinDistance to MaxDistance.
	irr::f32 Distance;
	irr::f32 Yaw;
	irr::f32 Pitch;
	//! The orbit centre, from the figure's node: a little above its head.
	irr::core::vector3df TargetOffset;
	irr::f32 MinDistance;
	irr::f32 MaxDistance;
	irr::f32 MinViewElevation;
	irr::f32 MaxViewElevation;
	//! Degrees a frame for each window width (or height) the pointer has travelled from the middle.
	irr::f32 MouseSpeed;
	//! World units a frame while a zoom key is held.
	irr::f32 ZoomStep;
};

//! The demo's camera: it starts behind the figure, looking down on it at 40 degrees, from as far as the
//! distance allows.
const SOrbitSettings Orbit = {300.f, -90.f, 40.f, {0.f, 50.f, -5.f}, 20.f, 200.f, -45.f, 89.f, 75.f, 4.f};
//! How far the camera sees: the whole city and the sky box around it.
const irr::f32 FarValue = 10000.f;
} // namespace camera

namespace tram
{
//! The scene's scale for the tram's mesh.
const irr::f32 Scale = 5.f;
} // namespace tram

namespace sun
{
//! Towards the sun, a unit vector: 35 degrees up, behind the camera's first view and a little to its
//! left, so the square is lit over the onlooker's shoulder and what stands on it throws a shadow half as
//! long again as it is tall, away and to the right. The two sides of the plan's blocks that face it are
//! lit unequally, so house corners show. The sky paints its sun there.
const irr::core::vector3df Direction = irr::core::vector3df(0.320f, 0.574f, 0.754f).normalize();

//! The light a surface gets, as shares of what a level top in full sun gets: from all around, from the
//! open sky above it and from the sun.
const irr::f32 AroundLight = 0.40f;
const irr::f32 SkyLight = 0.25f;
const irr::f32 SunLight = 0.50f;

//! How bright a surface facing the unit vector `normal` is, from 0 to 1 for a level top in full sun;
//! `sunShare` is the part of the sun it sees, 0 in a shadow. A wall half sees the sky.
inline irr::f32 brightness(const irr::core::vector3df& normal, irr::f32 sunShare = 1.f)
{
	const irr::f32 top = AroundLight + SkyLight + SunLight * Direction.Y;
	const irr::f32 facing = irr::core::max_(0.f, normal.dotProduct(Direction));
	return (AroundLight + SkyLight * 0.5f * (1.f + normal.Y) + SunLight * sunShare * facing) / top;
}

//! How bright a surface facing the unit vector `normal` is on something that turns about the vertical (the
//! figure, the car, the tram), from 0 to 1 for a top: the sun's light taken over every way it may face, so
//! tops are brightest, sides alike all round and undersides darkest.
inline irr::f32 brightnessTurning(const irr::core::vector3df& normal)
{
	const irr::u32 Ways = 36;
	irr::f32 sum = 0.f;
	for (irr::u32 i = 0; i < Ways; ++i)
	{
		irr::core::vector3df turned = normal;
		turned.rotateXZBy(360.0 * i / Ways);
		sum += brightness(turned);
	}
	return sum / irr::f32(Ways);
}

//! What a shadow laid over the picture of sunlit ground leaves of it: its alpha darkens the ground to the
//! brightness of ground in shade.
inline irr::video::SColor shadowColour()
{
	const irr::f32 shade = brightness(irr::core::vector3df(0.f, 1.f, 0.f), 0.f);
	return irr::video::SColor(irr::u32(irr::core::round_(255.f * (1.f - shade))), 0, 0, 0);
}
} // namespace sun
} // namespace kestrova
