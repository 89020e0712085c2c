#pragma once

#include <cairo.h>

//! The program's icon: the start menu's skyline under a dusk sky, with a tram crossing in front, in a
//! rounded square of PIXELS x PIXELS. The caller destroys the surface.
cairo_surface_t* paintIcon(int pixels);
