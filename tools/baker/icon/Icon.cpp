#include "Icon.h"

#include "Bakers.h"
#include "CBakery.h"
#include "kestrovaMedia.h"
#include "menu/MenuSkyline.h"
#include "paint/Paint.h"

#include <initializer_list>

namespace
{
//! The icon is drawn on a canvas of this many units a side and scaled to the size asked for.
const int Size = 256;

//! The icon's outline: the canvas inset on every side, its corners rounded.
void roundedSquare(cairo_t* cr, double inset, double radius)
{
	paint::roundedRectangle(cr, inset, inset, Size - inset, Size - inset, radius);
}

void paintSky(cairo_t* cr)
{
	cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, Size);
	cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.17, 0.27, 0.47);
	cairo_pattern_add_color_stop_rgb(sky, 0.75, 0.96, 0.78, 0.58);
	cairo_set_source(cr, sky);
	cairo_paint(cr);
	cairo_pattern_destroy(sky);
}

//! A two-section tram seen from the side, its roof line at top.
void paintTram(cairo_t* cr, double left, double top)
{
	const double length = 200, height = 50;
	paint::fillRect(cr, left, top, length, height, {0.86, 0.20, 0.16});
	paint::fillRect(cr, left, top + height * 0.55, length, height * 0.12, {0.98, 0.90, 0.62});
	cairo_set_source_rgb(cr, 0.20, 0.26, 0.36);
	for (int i = 0; i < 7; ++i)
		cairo_rectangle(cr, left + 8 + i * 27.5, top + 8, 20, 17);
	cairo_fill(cr);
	// Bogies under both ends and the middle.
	cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
	for (double x : {left + 30, left + 100, left + 170})
	{
		cairo_new_sub_path(cr);
		cairo_arc(cr, x - 9, top + height + 3, 6, 0, 2 * irr::core::PI64);
		cairo_new_sub_path(cr);
		cairo_arc(cr, x + 9, top + height + 3, 6, 0, 2 * irr::core::PI64);
	}
	cairo_fill(cr);
	// Pantograph.
	cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
	cairo_set_line_width(cr, 2.5);
	cairo_move_to(cr, left + 80, top);
	cairo_line_to(cr, left + 100, top - 18);
	cairo_line_to(cr, left + 120, top);
	cairo_move_to(cr, left + 88, top - 18);
	cairo_line_to(cr, left + 112, top - 18);
	cairo_stroke(cr);
}
}

cairo_surface_t* paintIcon(int pixels)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
	cairo_t* cr = cairo_create(surface);
	cairo_scale(cr, double(pixels) / Size, double(pixels) / Size);

	roundedSquare(cr, 8, 40);
	cairo_clip(cr);
	paintSky(cr);
	// The menu's skyline is drawn for a window of 800 pixels; half of it fills the icon.
	cairo_save(cr);
	cairo_scale(cr, 0.5, 0.5);
	paintSkyline(cr, 2 * Size, 2 * 196);
	cairo_restore(cr);
	paint::fillRect(cr, 0, 196, Size, Size - 196, {0.33, 0.33, 0.36});
	paint::fillRect(cr, 0, 198, Size, 3, {0.72, 0.72, 0.74});
	paintTram(cr, 28, 140);

	cairo_reset_clip(cr);
	roundedSquare(cr, 8.5, 40);
	cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
	cairo_set_line_width(cr, 1);
	cairo_stroke(cr);

	cairo_destroy(cr);
	return surface;
}

void bakeWindowIcon(CBakery& bakery)
{
	// The size that docks and window switchers draw an icon at, or scale it from.
	cairo_surface_t* icon = paintIcon(64);
	bakery.addSurface(kestrova::media::WindowIcon, icon);
	cairo_surface_destroy(icon);
}
