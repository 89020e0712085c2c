#pragma once

#include "CShapeBuilder.h"
#include "paint/Paint.h"

#include <cairo.h>

#include <functional>

//! What the car's and the tram's textures share: pictures drawn in body units, shading ramps, glass,
//! chrome and gloss, and the one way each texture is laid down.
namespace vehiclepaint
{
using paint::SRgb;
using paint::line;
using paint::roundedRectangle;
using paint::setColour;

//! A rectangle of texture pixels and the stretch of the body it shows.
struct SPicture
{
	int X0, Y0, X1, Y1;
	irr::f32 U0, U1; //!< body units at the picture's left and right edge
	irr::f32 V0, V1; //!< body units at its top and bottom edge
};

//! Row r's colour at brightness s.
using FRampColour = std::function<irr::video::SColorf(int r, irr::f32 s)>;

//! Where things lie in one of a vehicle's textures: its size, and the rows of shading ramps, each a
//! ramp from dark (left) to bright (right), that share it with the pictures.
struct STextureLayout
{
	int Width, Height;
	int RampX0, RampX1; //!< the ramps' left and right end
	int RampY0, RampHeight; //!< the first ramp's top, and the height of each

	//! The middle of ramp row r, kept clear of its ends, where filtering mixes in the neighbours.
	SUvRect ramp(int r) const;
	//! The picture's texture region, half a texel inside its edges.
	SUvRect picture(const SPicture& picture) const;
	//! Maps a plane of the body onto the picture: u along `uAxis`, v along `vAxis` (0 = X, 1 = Y, 2 = Z).
	FUvMap pictureMap(const SPicture& picture, int uAxis, int vAxis) const;
	//! Paints the first `rows` ramp rows.
	void paintRamps(cairo_t* cr, int rows, const FRampColour& colour) const;
};

//! What a vehicle's rampColour gives for a ramp it does not know: a colour no vehicle wears, so the
//! mistake shows.
const irr::video::SColorf UnknownRamp(1, 0, 1);

//! A vehicle's texture as `layout` lays it out: a grey ground of brightness `ground`, the ramps of
//! an enumeration that ends in ERAMP_COUNT in the colours `rampColour` gives them, and over them the
//! pictures that `paintPictures` draws. The caller destroys the surface.
template <typename ERampKind>
cairo_surface_t* paintTexture(const STextureLayout& layout, irr::f64 ground,
	irr::video::SColorf (*rampColour)(ERampKind, irr::f32), const std::function<void(cairo_t*)>& paintPictures)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.Width, layout.Height);
	cairo_t* cr = cairo_create(surface);
	cairo_set_source_rgb(cr, ground, ground, ground);
	cairo_paint(cr);
	layout.paintRamps(cr, ERampKind::ERAMP_COUNT, [rampColour](int r, irr::f32 s) { return rampColour(ERampKind(r), s); });
	paintPictures(cr);
	cairo_destroy(cr);
	return surface;
}

//! The light baked into a body that turns, so that it cannot face the sun one way: the sun's light taken over
//! every way the body may face, from 0 for an underside to 1 for a top; `normal` is a unit vector with Y up.
irr::f32 turningShade(const irr::core::vector3df& normal);

irr::video::SColorf scaled(irr::f32 r, irr::f32 g, irr::f32 b, irr::f32 k);
irr::video::SColorf plus(const irr::video::SColorf& c, irr::f32 white);
//! Glossy paint: a broad falloff and a small bright highlight near the light.
irr::video::SColorf gloss(irr::f32 r, irr::f32 g, irr::f32 b, irr::f32 s, irr::f32 shine);
//! Chrome mirrors a dark ground below a bright sky, with a sharp horizon between.
irr::video::SColorf chrome(irr::f32 s);

//! Draws in the picture's body units from here on, clipped to it. Undone by cairo_restore.
void enterPicture(cairo_t* cr, const SPicture& picture);
void fillBand(cairo_t* cr, double x0, double x1, double y0, double y1, const SRgb& c);
//! Glass that mirrors the sky above a dark street, with two soft streaks of light.
//! The current path is the pane (in units with Y up); it is consumed.
void glass(cairo_t* cr, double yBottom, double yTop, double xLeft, double xRight, irr::f32 darkness);
//! A pane of glass between (x0, y0) and (x1, y1), in units with Y up, its corners rounded to
//! `radius`, in a frame of the given colour and width.
void framedPane(cairo_t* cr, double x0, double y0, double x1, double y1, double radius, irr::f32 darkness,
	const SRgb& frame, double frameWidth);
}
