#pragma once

#include "kestrovaMedia.h"

#include <irrlicht.h>

//! What the town sounds like this frame depends on: where the camera hears from and where what sounds
//! stands, in world units. The demo fills it in from its scene each frame.
struct SSoundFrame
{
	irr::core::vector3df ListenerAt;
	irr::core::vector3df ListenerFront;
	irr::core::vector3df ListenerUp;

	bool HasFigure = false;
	irr::core::vector3df FigureAt;
	//! The figure's frame of animation; its steps sound as it passes a foot's contact in the walking loop.
	irr::f32 FigureFrame = 0.f;
	bool Walking = false;
	kestrova::media::E_GROUND_SOUND Ground = kestrova::media::EGS_COBBLES;

	bool HasCar = false;
	irr::core::vector3df CarAt;
	//! World units a frame, negative backwards.
	irr::f32 CarSpeed = 0.f;

	bool HasTram = false;
	irr::core::vector3df TramAt;
};
