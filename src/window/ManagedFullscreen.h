#pragma once

#include <irrlicht.h>

//! On Xwayland, hands the engine's full-screen window to the window manager: the engine maps it
//! override-redirect with the keyboard grabbed, which a Wayland compositor neither focuses nor sends its
//! keyboard's keys to. Mapped again as a managed window that asks for _NET_WM_STATE_FULLSCREEN, it gets the
//! focus and covers the output, where Xwayland scales the video mode the engine switched to; the engine
//! switches back when it closes the window. Elsewhere, and without an X window, nothing changes.
void manageFullscreenOnXwayland(const irr::video::SExposedVideoData& video);
