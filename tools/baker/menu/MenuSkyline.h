#pragma once

#include <cairo.h>

//! Kestrova's roofs and towers along the bottom of the picture, in three layers
//! that pale with distance.
void paintSkyline(cairo_t* cr, int width, int height);
