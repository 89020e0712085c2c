/*
 * Thin cairo helpers: the colour and line width they set stay on the context, while filling and
 * stroking use up its current path, including whatever the caller left there.
 */
#include "Paint.h"

using namespace irr;

namespace paint
{
void setColour(cairo_t* cr, const SRgb& c, f64 alpha)
{
	cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

void addColourStop(cairo_pattern_t* gradient, f64 offset, const SRgb& c)
{
	cairo_pattern_add_color_stop_rgb(gradient, offset, c.R, c.G, c.B);
}

void fillRect(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, const SRgb& c, f64 alpha)
{
	setColour(cr, c, alpha);
	cairo_rectangle(cr, x, y, w, h);
	cairo_fill(cr);
}

void line(cairo_t* cr, f64 x0, f64 y0, f64 x1, f64 y1, f64 width, const SRgb& c, f64 alpha)
{
	setColour(cr, c, alpha);
	cairo_set_line_width(cr, width);
	cairo_move_to(cr, x0, y0);
	cairo_line_to(cr, x1, y1);
	cairo_stroke(cr);
}

void roundedRectangle(cairo_t* cr, f64 x0, f64 y0, f64 x1, f64 y1, f64 r)
{
	// Without a new sub-path, cairo would join the caller's current point to the first arc.
	cairo_new_sub_path(cr);
	// The arcs run clockwise from the top right, with Y pointing down, and cairo links each to the
	// next with a straight side.
	cairo_arc(cr, x1 - r, y0 + r, r, -core::PI64 / 2, 0);
	cairo_arc(cr, x1 - r, y1 - r, r, 0, core::PI64 / 2);
	cairo_arc(cr, x0 + r, y1 - r, r, core::PI64 / 2, core::PI64);
	cairo_arc(cr, x0 + r, y0 + r, r, core::PI64, 3 * core::PI64 / 2);
	cairo_close_path(cr);
}
}
