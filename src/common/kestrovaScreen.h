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
//! Where the demo's window says "Laden..." while the scene is built; the baked font's letters fit it.
const irr::core::recti LoadingText(1, 1, 150, 50);
//! The part of the map picture that TAB lays over the top-left corner of the demo's window.
const irr::core::dimension2du MapSize(800, 600);
} // namespace demo
} // namespace kestrova
