#pragma once

#include <irrlicht.h>

// What the windows show where, in pixels from the top-left corner.

namespace kestrova
{
namespace menu
{
//! The start menu's window, which its background picture fills.
const irr::core::dimension2du Size(800, 600);

//! The menu's widgets; the picture leaves them light and puts its labels above them.
const irr::core::recti ResolutionList(200, 100, 400, 200);
const irr::core::recti DriverList(450, 100, 650, 200);
const irr::core::recti FullscreenBox(450, 220, 650, 250);
const irr::core::recti StencilBox(450, 260, 650, 290);
const irr::core::recti StartButton(200, 220, 280, 250);
const irr::core::recti QuitButton(290, 220, 370, 250);
} // namespace menu

namespace demo
{
//! What the demo clears its window to before each frame, the loading frame too.
const irr::video::SColor ClearColour(255, 255, 255, 255);
//! The demo's window when the menu hands it no size (a display that lists no video modes).
const irr::core::dimension2du FallbackSize(800, 600);
//! Where the demo's window says "Laden..." while the scene is built; the baked font's letters fit it.
const irr::core::recti LoadingText(1, 1, 150, 50);
//! The part of the map picture that TAB lays over the top-left corner of the demo's window.
const irr::core::dimension2du MapSize(800, 600);
//! How opaque the map lies over the scene, out of 255: the streets below still show through.
const irr::u32 MapAlpha = 100;
} // namespace demo
} // namespace kestrova
