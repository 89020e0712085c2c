/*
 * Ties the pixel layout of a vehicle's texture to the coordinates a mesh samples it with, and
 * supplies the colours and glass painted into it. The UV methods and the painting code read the
 * same pixel rectangles, so a body shows the right paint only while both are given the same
 * layout. Colours are worked out per brightness, one ramp column at a time. Pictures are drawn
 * after enterPicture() has switched cairo to body units, and a cairo_restore must follow each.
 */
#include "VehiclePaint.h"

#include "kestrovaWorld.h"

#include <cmath>

using namespace irr;
using video::SColorf;

namespace vehiclepaint
{
SUvRect STextureLayout::ramp(int r) const
{
	// Both v values are equal, so the region is a line through the row's middle. With RampY0 0,
	// RampHeight 8 and Height 256, row 1 gives v = 12 / 256.
	const f32 v = (f32(RampY0 + r * RampHeight) + RampHeight / 2.f) / f32(Height);
	return {(RampX0 + 2.f) / f32(Width), v, (RampX1 - 2.f) / f32(Width), v};
}

SUvRect STextureLayout::picture(const SPicture& p) const
{
	return {(p.X0 + 0.5f) / f32(Width), (p.Y0 + 0.5f) / f32(Height), (p.X1 - 0.5f) / f32(Width),
		(p.Y1 - 0.5f) / f32(Height)};
}

FUvMap STextureLayout::pictureMap(const SPicture& p, int uAxis, int vAxis) const
{
	return planarMap(picture(p), uAxis, p.U0, p.U1, vAxis, p.V0, p.V1);
}

void STextureLayout::paintRamps(cairo_t* cr, int rows, const FRampColour& colour) const
{
	for (int r = 0; r < rows; ++r)
		for (int x = RampX0; x < RampX1; ++x)
		{
			// Brightness is taken at the column's centre: a ramp 64 pixels wide runs from 0.5 / 64
			// to 63.5 / 64 and reaches neither 0 nor 1.
			setColour(cr, colour(r, (f32(x - RampX0) + 0.5f) / f32(RampX1 - RampX0)));
			cairo_rectangle(cr, x, RampY0 + r * RampHeight, 1, RampHeight);
			cairo_fill(cr);
		}
}

f32 turningShade(const core::vector3df& normal)
{
	using kestrova::sun::brightnessTurning;
	const f32 underside = brightnessTurning(core::vector3df(0.f, -1.f, 0.f));
	return (brightnessTurning(normal) - underside) / (1.f - underside);
}

SColorf scaled(f32 r, f32 g, f32 b, f32 k)
{
	return SColorf(r * k, g * k, b * k);
}

SColorf plus(const SColorf& c, f32 white)
{
	return SColorf(core::min_(1.f, c.r + white), core::min_(1.f, c.g + white), core::min_(1.f, c.b + white));
}

SColorf gloss(f32 r, f32 g, f32 b, f32 s, f32 shine)
{
	// The highlight starts at s = 0.82 and grows with the square: s = 0.91 is halfway and adds a
	// quarter of `shine`. The base colour reaches 1.3 times its value at s = 1, so plus() has to
	// cap it.
	const f32 highlight = std::pow(core::clamp((s - 0.82f) / 0.18f, 0.f, 1.f), 2.f) * shine;
	return plus(scaled(r, g, b, 0.25f + 1.05f * s), highlight);
}

SColorf chrome(f32 s)
{
	if (s < 0.48f)
	{
		const f32 k = s / 0.48f;
		return SColorf(0.16f + 0.22f * k, 0.15f + 0.19f * k, 0.14f + 0.16f * k);
	}
	if (s < 0.54f)
		return SColorf(0.12f, 0.12f, 0.13f);
	const f32 k = (s - 0.54f) / 0.46f;
	return SColorf(0.58f + 0.4f * k, 0.66f + 0.32f * k, 0.78f + 0.21f * k);
}

void enterPicture(cairo_t* cr, const SPicture& p)
{
	cairo_save(cr);
	cairo_rectangle(cr, p.X0, p.Y0, p.X1 - p.X0, p.Y1 - p.Y0);
	// The clip is set while coordinates are still pixels; after the transform the same numbers
	// would mean body units.
	cairo_clip(cr);
	const double xx = double(p.X1 - p.X0) / (p.U1 - p.U0);
	const double yy = double(p.Y1 - p.Y0) / (p.V1 - p.V0);
	cairo_matrix_t m;
	// Sends U0 to X0 and U1 to X1, and V likewise. X from 10 to 110 showing U from -50 to 50 gives
	// scale 1 and offset 60. V0 above V1 makes yy negative, which turns Y upwards. Neither stretch
	// may be zero.
	cairo_matrix_init(&m, xx, 0, 0, yy, p.X0 - p.U0 * xx, p.Y0 - p.V0 * yy);
	cairo_transform(cr, &m);
}

void fillBand(cairo_t* cr, double x0, double x1, double y0, double y1, const SRgb& c)
{
	paint::fillRect(cr, x0, y0, x1 - x0, y1 - y0, c);
}

void glass(cairo_t* cr, double yBottom, double yTop, double xLeft, double xRight, f32 darkness)
{
	cairo_save(cr);
	// Keeps the path for the sky's fill, while the clip holds the slanted streaks inside the pane.
	cairo_clip_preserve(cr);
	cairo_pattern_t* sky = cairo_pattern_create_linear(0, yTop, 0, yBottom);
	cairo_pattern_add_color_stop_rgb(sky, 0, 0.72 * darkness, 0.8 * darkness, 0.9 * darkness);
	cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.42 * darkness, 0.48 * darkness, 0.56 * darkness);
	cairo_pattern_add_color_stop_rgb(sky, 1, 0.16, 0.18, 0.22);
	cairo_set_source(cr, sky);
	cairo_fill(cr);
	cairo_pattern_destroy(sky);
	const double w = xRight - xLeft, h = yTop - yBottom;
	for (double at : {0.2, 0.62})
	{
		cairo_move_to(cr, xLeft + w * at, yTop);
		cairo_line_to(cr, xLeft + w * (at + 0.14), yTop);
		cairo_line_to(cr, xLeft + w * (at + 0.14) - h * 0.6, yBottom);
		cairo_line_to(cr, xLeft + w * at - h * 0.6, yBottom);
		cairo_close_path(cr);
		cairo_set_source_rgba(cr, 1, 1, 1, at < 0.5 ? 0.16 : 0.1);
		cairo_fill(cr);
	}
	cairo_restore(cr);
}

void framedPane(cairo_t* cr, double x0, double y0, double x1, double y1, double radius, f32 darkness,
	const SRgb& frame, double frameWidth)
{
	roundedRectangle(cr, x0, y0, x1, y1, radius);
	glass(cr, y0, y1, x0, x1, darkness);
	// glass() has used up the path, so the outline is built again; half the frame's width falls
	// outside it.
	roundedRectangle(cr, x0, y0, x1, y1, radius);
	setColour(cr, frame);
	cairo_set_line_width(cr, frameWidth);
	cairo_stroke(cr);
}
}
