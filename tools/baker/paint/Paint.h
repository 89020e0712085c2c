#pragma once

#include <irrlicht.h>

#include <cairo.h>

//! The colour record and the drawing steps that every picture the baker paints with cairo shares:
//! the city's textures and map, the vehicles' textures, the start menu's picture and the icon.
namespace paint
{
using irr::f64;

//! A colour as cairo takes it, each channel from 0 to 1. Double precision, so that shades worked
//! out from a colour reach cairo as they were worked out.
struct SRgb
{
	SRgb(f64 r, f64 g, f64 b) : R(r), G(g), B(b) {}
	//! The engine's colour converts without loss: the vehicles work out their shades in its f32.
	SRgb(const irr::video::SColorf& c) : R(c.r), G(c.g), B(c.b) {}

	SRgb operator*(f64 k) const { return {R * k, G * k, B * k}; }
	SRgb mix(const SRgb& o, f64 t) const { return {R + (o.R - R) * t, G + (o.G - G) * t, B + (o.B - B) * t}; }

	f64 R, G, B;
};

void setColour(cairo_t* cr, const SRgb& c, f64 alpha = 1.0);
//! A stop of a gradient, `offset` from 0 (its start) to 1 (its end).
void addColourStop(cairo_pattern_t* gradient, f64 offset, const SRgb& c);
void fillRect(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, const SRgb& c, f64 alpha = 1.0);
void line(cairo_t* cr, f64 x0, f64 y0, f64 x1, f64 y1, f64 width, const SRgb& c, f64 alpha = 1.0);
//! A rectangle between the corners (x0, y0) and (x1, y1) with its corners rounded to radius r, as a
//! sub-path of its own, for the caller to fill, stroke or clip.
void roundedRectangle(cairo_t* cr, f64 x0, f64 y0, f64 x1, f64 y1, f64 r);
}
