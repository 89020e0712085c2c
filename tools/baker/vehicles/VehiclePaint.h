#pragma once

#include "CShapeBuilder.h"

#include <cairo.h>

#include <functional>

//! Painting helpers that the vehicles' textures share: pictures drawn in body units,
//! shading ramps, glass, chrome and gloss.
namespace paint
{
//! A rectangle of texture pixels and the stretch of the body it shows.
struct SPicture
{
	int X0, Y0, X1, Y1;
	irr::f32 U0, U1; //!< body units at the picture's left and right edge
	irr::f32 V0, V1; //!< body units at its top and bottom edge
};

//! Rows of a texture, each a ramp from dark (left) to bright (right).
struct SRampRows
{
	int X0, X1, Y0, RowHeight;
	int TextureWidth, TextureHeight;

	//! The middle of row `row`, kept clear of its ends, where filtering mixes in the neighbours.
	SUvRect row(int row) const;
	//! Paints `rows` rows; `colour` gives row r's colour at brightness s.
	void paint(cairo_t* cr, int rows, const std::function<irr::video::SColorf(int r, irr::f32 s)>& colour) const;
};

//! The picture's texture region, half a texel inside its edges.
SUvRect pictureRegion(const SPicture& picture, int textureWidth, int textureHeight);

//! Maps a plane of the body onto the picture: u along `uAxis`, v along `vAxis` (0 = X, 1 = Y, 2 = Z).
FUvMap pictureMap(const SPicture& picture, int textureWidth, int textureHeight, int uAxis, int vAxis);

irr::video::SColorf scaled(irr::f32 r, irr::f32 g, irr::f32 b, irr::f32 k);
irr::video::SColorf plus(const irr::video::SColorf& c, irr::f32 white);
//! Glossy paint: a broad falloff and a small bright highlight near the light.
irr::video::SColorf gloss(irr::f32 r, irr::f32 g, irr::f32 b, irr::f32 s, irr::f32 shine);
//! Chrome mirrors a dark ground below a bright sky, with a sharp horizon between.
irr::video::SColorf chrome(irr::f32 s);

void setColour(cairo_t* cr, const irr::video::SColorf& c, irr::f32 alpha = 1);
//! Draws in the picture's body units from here on, clipped to it. Undone by cairo_restore.
void enterPicture(cairo_t* cr, const SPicture& picture);
void roundedRectangle(cairo_t* cr, double x0, double y0, double x1, double y1, double r);
void fillBand(cairo_t* cr, double x0, double x1, double y0, double y1, const irr::video::SColorf& c);
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const irr::video::SColorf& c,
	irr::f32 alpha = 1);
//! Glass that mirrors the sky above a dark street, with two soft streaks of light.
//! The current path is the pane (in units with Y up); it is consumed.
void glass(cairo_t* cr, double yBottom, double yTop, double xLeft, double xRight, irr::f32 darkness);
}
