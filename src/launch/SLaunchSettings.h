#pragma once

#include <irrlicht.h>

//! The user's choices from the start menu, handed on to the demo.
struct SLaunchSettings
{
	bool Fullscreen = false;
	bool StencilBuffer = false;
	irr::core::dimension2d<irr::s32> WindowSize{0, 0};
	irr::video::E_DRIVER_TYPE DriverType = irr::video::EDT_DIRECT3D9;
};
