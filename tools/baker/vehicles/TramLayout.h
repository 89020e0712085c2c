#pragma once

#include "VehiclePaint.h"

//! Where the tram's geometry and its texture meet. Lengths are in the mesh's own units as the
//! engine loads it (the scene draws it at 5): -X ahead, +Y to the left, +Z up; the origin lies
//! on the track's line, the rails' top 2 units below it.
namespace tram
{
using vehiclepaint::SPicture;
using vehiclepaint::STextureLayout;

const irr::f32 RailZ = -2;
const irr::f32 HalfWidth = 9.6f;
const irr::f32 BodyBottom = 1.2f;
const irr::f32 Sill = 8;
const irr::f32 RoofTop = 25.2f;
//! The end sections reach from their nose to the articulation; the middle one is centred.
const irr::f32 NoseX = 106;
const irr::f32 JointX = 26;
const irr::f32 MiddleHalfLength = 24;

//! The texture: the pictures that follow, and the ramps in the rows under the middle side.
const STextureLayout Texture{1024, 1024, 0, 640, 512, 48};
//! Side of the front section, nose to the left: X along, Z up. The back section shows it mirrored.
const SPicture EndSide{0, 0, 1024, 256, -NoseX, -JointX, 27, -2};
const SPicture EndSideMirrored{0, 0, 1024, 256, NoseX, JointX, 27, -2};
//! Side of the middle section: X along, Z up.
const SPicture MiddleSide{0, 256, 640, 512, -MiddleHalfLength, MiddleHalfLength, 27, -2};
//! A cab front as seen from ahead: Y across (left of the tram to the right), Z up.
const SPicture Front{640, 256, 896, 640, -10, 10, 27, -2};
const SPicture Rear{640, 256, 896, 640, 10, -10, 27, -2};

enum ERamp
{
	ERAMP_IVORY,
	ERAMP_TEAL,
	ERAMP_ROOF,
	ERAMP_EQUIPMENT,
	ERAMP_INSULATOR,
	ERAMP_STEEL,
	ERAMP_METAL,
	ERAMP_SKIRT,
	ERAMP_BELLOWS,
	ERAMP_COUNT
};

irr::video::SColorf rampColour(ERamp ramp, irr::f32 s);

//! The light baked into the tram, whose mesh stands with Z up: from above, alike on every side.
irr::f32 shade(const irr::core::vector3df& normal);

//! The texture; the caller destroys the surface.
cairo_surface_t* paintTexture();
}
