#pragma once

#include <irrlicht.h>

//! Whether the X server that DISPLAY names is Xwayland. There a Wayland compositor owns the screen and gives
//! the keyboard only to the windows it manages, which the engine's full-screen window is not: it is
//! override-redirect, with the keyboard grabbed.
bool isXwayland();

//! Makes the engine's window, opened as a managed window of SIZE, full screen the way a compositor accepts:
//! switches the engine's display connection to the video mode that fits SIZE, as the engine's own full
//! screen does (Xwayland emulates it for this client alone and scales the window to the output), gives the
//! window markDesktopWindow()'s properties, ICON among them, and once the window manager has taken the
//! window on, asks it for _NET_WM_STATE_FULLSCREEN and waits until the window is shown so.
//! Nothing happens without an X window (the software renderers tell none). The mode goes with the
//! connection when the engine closes it.
void enterManagedFullscreen(
	const irr::video::SExposedVideoData& video, const irr::core::dimension2du& size, irr::video::IImage* icon);
