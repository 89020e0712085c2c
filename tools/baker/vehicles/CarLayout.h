#pragma once

#include "VehiclePaint.h"
#include "kestrovaWorld.h"

//! Where the car's geometry and its two textures meet. Lengths are in the body's own units
//! (the scene draws the body at 0.3): front towards -X, +Y up, ground at Y = -33.3.
namespace car
{
//! The wheel positions that the car's controller gives its wheel nodes.
using kestrova::car::FrontAxleX;
using kestrova::car::RearAxleX;
using kestrova::car::AxleY;
using kestrova::car::LeftWheelZ;
using kestrova::car::RightWheelZ;
//! The body's middle lies halfway between the two wheel tracks.
const irr::f32 MiddleZ = (LeftWheelZ + RightWheelZ) / 2;
//! The wheel reaches the street (10 world units under the body's origin, at the scene's scale).
const irr::f32 TyreRadius = AxleY + 10 / kestrova::car::Scale;
const irr::f32 HubRadius = 62; //!< radius of the spoked disc inside the tyre

using vehiclepaint::SPicture;
using vehiclepaint::STextureLayout;

//! The body's texture: the pictures that follow, and the ramps in the rows under the cabin side.
const STextureLayout BodyTexture{1024, 1024, 0, 512, 640, 48};
//! Cabin side, front to the left: X along, Y up.
const SPicture CabinSide{0, 0, 640, 576, -125, 185, 340, 60};
//! Bonnet side with its louvres: X along, Y up.
const SPicture HoodSide{640, 0, 1024, 256, -335, -105, 262, 100};
//! Radiator front: Z across, Y up.
const SPicture Grille{640, 256, 800, 528, MiddleZ - 48, MiddleZ + 48, 258, 82};
//! Windscreen between its pillars: Z across, Y up.
const SPicture Windscreen{800, 256, 1024, 384, MiddleZ - 62, MiddleZ + 62, 336, 256};
//! Back of the cabin with its small window: Z across, Y up.
const SPicture CabinBack{800, 384, 1024, 640, MiddleZ - 62, MiddleZ + 62, 340, 60};
//! Headlamp glass, a disc of radius 1 about its middle.
const SPicture Lens{640, 528, 768, 656, -1, 1, 1, -1};

//! The wheel's texture: the disc on the left, the ramps on the right.
const STextureLayout WheelTexture{1024, 512, 512, 1024, 0, 48};
//! The spoked disc, HubRadius about its middle.
const SPicture WheelDisc{0, 0, 512, 512, -HubRadius, HubRadius, HubRadius, -HubRadius};

//! Shading ramps: a row of the texture running from dark to bright.
enum ERamp
{
	// Neighbouring rows blur into each other far away: alike colours sit together.
	ERAMP_PAINT,
	ERAMP_RED,
	ERAMP_CREAM,
	ERAMP_CHROME,
	ERAMP_ROOF,
	ERAMP_BLACK,
	ERAMP_RUBBER,
	ERAMP_DARK,
	ERAMP_COUNT
};

//! Colour of a ramp at brightness s in [0, 1].
irr::video::SColorf rampColour(ERamp ramp, irr::f32 s);

//! The two textures; the caller destroys the surfaces.
cairo_surface_t* paintBodyTexture();
cairo_surface_t* paintWheelTexture();
}
