/*
 * Paints the tram's sides and cab front with cairo and defines the colours and light of its
 * shading ramps. Both side painters start from paintBands, which fixes the heights of skirt, waist
 * and glass, and then set pillars, doors and joints on top, so the bands must come first.
 * Coordinates are the mesh's lengths with Z up. paintTexture joins the three pictures with the
 * ramps, whose colours come from the same rampColour that tints much of the pictures.
 */
#include "TramLayout.h"
#include "fonts/FontFiles.h"
#include "menu/CCairoFont.h"

#include <cmath>

using namespace irr;
using video::SColorf;
using namespace vehiclepaint;

namespace tram
{
namespace
{
const SColorf Yellow(0.98f, 0.74f, 0.12f);

//! The bands every side shares: skirt, teal waist with its yellow line, glass, a roof line.
void paintBands(cairo_t* cr, f32 from, f32 to)
{
	// Ivory covers the full height and the later bands overpaint it, leaving it visible between
	// 5.6 and 9.3 and above the glass. One extra unit at either end keeps the picture's edges
	// covered.
	fillBand(cr, from - 1, to + 1, -3, 28, rampColour(ERAMP_IVORY, 0.5f));
	fillBand(cr, from - 1, to + 1, -3, 2.3, rampColour(ERAMP_SKIRT, 0.5f));
	fillBand(cr, from - 1, to + 1, 2.3, 5.6, rampColour(ERAMP_TEAL, 0.5f));
	line(cr, from - 1, 6, to + 1, 6, 0.35, Yellow);
	line(cr, from - 1, 22.2, to + 1, 22.2, 0.3, rampColour(ERAMP_TEAL, 0.5f));
	// This path is what glass works on. Its top, 9.3 + 11.1 = 20.4, has to agree with the heights
	// passed on and with the pillars.
	cairo_rectangle(cr, from - 1, 9.3, to - from + 2, 11.1);
	glass(cr, 9.3, 20.4, from, to, 0.85f);
	for (f32 z : {9.3f, 20.4f})
		line(cr, from - 1, z, to + 1, z, 0.25, SColorf(0.55f, 0.57f, 0.58f));
}

void pillar(cairo_t* cr, f32 x)
{
	fillBand(cr, x - 0.35, x + 0.35, 9.3, 20.4, SColorf(0.1f, 0.11f, 0.12f));
}

//! A double sliding door between a and b, with tall windows and a push button beside it.
void door(cairo_t* cr, f32 a, f32 b)
{
	fillBand(cr, a, b, BodyBottom, 21.2, SColorf(0.3f, 0.31f, 0.32f));
	const f32 m = (a + b) / 2;
	// The dark frame shows through the 0.16 gap as the seam between the leaves. For a door from
	// -84 to -72 they span -83.7 to -78.08 and -77.92 to -72.3.
	const f32 leaves[2][2] = {{a + 0.3f, m - 0.08f}, {m + 0.08f, b - 0.3f}};
	for (const auto& leaf : leaves)
	{
		const f32 l = leaf[0], r = leaf[1];
		fillBand(cr, l, r, BodyBottom + 0.2, 21, rampColour(ERAMP_TEAL, 0.45f));
		roundedRectangle(cr, l + 0.8, 4.2, r - 0.8, 19.8, 0.5);
		glass(cr, 4.2, 19.8, l + 0.8, r - 0.8, 0.8f);
	}
	// The button lies outside the frame, on the waist between the yellow line at 6 and the glass
	// at 9.3.
	cairo_arc(cr, b + 0.8, 7.6, 0.42, 0, 2 * core::PI64);
	cairo_set_source_rgb(cr, 0.2, 0.75, 0.3);
	cairo_fill(cr);
}

void paintEndSide(cairo_t* cr)
{
	enterPicture(cr, EndSide);
	paintBands(cr, -NoseX, -JointX);
	// The teal sweeps up to the glass at the cab.
	cairo_move_to(cr, -NoseX - 1, 2.3);
	cairo_line_to(cr, -90, 2.3);
	cairo_line_to(cr, -90, 5.6);
	cairo_curve_to(cr, -94, 5.6, -95, 9.3, -98, 9.3);
	cairo_line_to(cr, -NoseX - 1, 9.3);
	cairo_close_path(cr);
	setColour(cr, rampColour(ERAMP_TEAL, 0.5f));
	cairo_fill(cr);
	// The rising teal hides the straight yellow line, so a curved one takes over. It starts on the
	// straight line at (-90, 6) and keeps about 0.4 from the teal's edge up to the glass.
	cairo_move_to(cr, -90, 6);
	cairo_curve_to(cr, -93.6, 6, -94.6, 9.3, -97.6, 9.3);
	setColour(cr, Yellow);
	cairo_set_line_width(cr, 0.35);
	cairo_stroke(cr);

	for (f32 x : {-98.f, -60.f})
		pillar(cr, x);
	door(cr, -84, -72);
	door(cr, -46, -34);
	cairo_arc(cr, -100.5, 7.3, 0.35, 0, 2 * core::PI64);
	setColour(cr, Yellow);
	cairo_fill(cr);

	// The city's emblem: a wave in a ring.
	cairo_arc(cr, -58, 7.6, 1.3, 0, 2 * core::PI64);
	setColour(cr, rampColour(ERAMP_TEAL, 0.5f));
	cairo_set_line_width(cr, 0.3);
	cairo_stroke(cr);
	cairo_move_to(cr, -59, 7.4);
	cairo_curve_to(cr, -58.5, 8.2, -57.9, 6.8, -57, 7.8);
	cairo_stroke(cr);

	// Darkens the last half unit before the joint, as paintMiddleSide does at both its ends.
	fillBand(cr, -JointX - 0.5, -JointX + 1, -3, 28, SColorf(0.2f, 0.2f, 0.2f));
	cairo_restore(cr);
}

void paintMiddleSide(cairo_t* cr)
{
	enterPicture(cr, MiddleSide);
	paintBands(cr, -MiddleHalfLength, MiddleHalfLength);
	for (f32 x : {-16.f, 16.f})
		pillar(cr, x);
	door(cr, -6, 6);
	for (f32 x : {-MiddleHalfLength, MiddleHalfLength})
		fillBand(cr, x - 0.5, x + 0.5, -3, 28, SColorf(0.2f, 0.2f, 0.2f));
	cairo_restore(cr);
}

void paintFront(cairo_t* cr)
{
	enterPicture(cr, Front);
	fillBand(cr, -11, 11, -3, 28, rampColour(ERAMP_TEAL, 0.64f));
	fillBand(cr, -11, 11, -3, 2.6, rampColour(ERAMP_SKIRT, 0.6f));
	roundedRectangle(cr, -2.4, 1.3, 2.4, 3.6, 0.6);
	cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
	cairo_fill(cr);
	line(cr, -11, 6, 11, 6, 0.35, Yellow);

	for (f32 side : {-1.f, 1.f})
	{
		// On the negative side the outer edge is the smaller number, -7 against -4.2, hence the
		// min and max below. The lamp's glow is centred halfway, at 5.6.
		const f32 inner = side * 4.2f, outer = side * 7;
		roundedRectangle(cr, std::min(inner, outer), 3.9, std::max(inner, outer), 5.3, 0.5);
		cairo_pattern_t* lamp = cairo_pattern_create_radial(side * 5.6, 4.6, 0.1, side * 5.6, 4.6, 1.8);
		cairo_pattern_add_color_stop_rgb(lamp, 0, 1, 1, 0.95);
		cairo_pattern_add_color_stop_rgb(lamp, 1, 0.75, 0.78, 0.8);
		cairo_set_source(cr, lamp);
		cairo_fill(cr);
		cairo_pattern_destroy(lamp);
		roundedRectangle(cr, std::min(side * 7.4f, side * 8.2f), 4.1, std::max(side * 7.4f, side * 8.2f), 5.1, 0.3);
		cairo_set_source_rgb(cr, 0.85, 0.1, 0.08);
		cairo_fill(cr);
	}

	framedPane(cr, -8.6, 9.3, 8.6, 21.8, 1.5, 0.9f, {0.05, 0.05, 0.05}, 0.35);
	for (f32 x : {-3.f, 3.f})
		line(cr, x, 9.6, x - 4.5, 17.2, 0.18, SColorf(0.04f, 0.04f, 0.04f));

	// Destination display: amber letters on black. The picture runs Z up, text runs down.
	fillBand(cr, -6.8, 6.8, 22.1, 24.3, SColorf(0.03f, 0.03f, 0.03f));
	// Font face and size belong to the saved state, so the restore drops them while the font
	// object still exists.
	cairo_save(cr);
	const CCairoFont face(fontPath(EFontFace::SansBold));
	cairo_set_font_face(cr, face.getFace());
	cairo_set_font_size(cr, 1.55);
	cairo_text_extents_t extents;
	const char* destination = "7  Altstadt";
	cairo_text_extents(cr, destination, &extents);
	// Moving to the baseline comes before the flip. The other way round, 22.65 would itself be
	// negated and the text would land far below the display.
	cairo_translate(cr, 0, 22.65);
	cairo_scale(cr, 1, -1);
	// Centres the visible ink, not the advance: with a width of 8 and a bearing of 0.1 the pen
	// starts at -4.1 and the ink spans -4 to 4.
	cairo_move_to(cr, -extents.width / 2 - extents.x_bearing, 0);
	cairo_set_source_rgb(cr, 1, 0.66, 0.1);
	cairo_show_text(cr, destination);
	cairo_restore(cr);
	cairo_restore(cr);
}
}

SColorf rampColour(ERamp r, f32 s)
{
	switch (r)
	{
	case ERAMP_IVORY: return gloss(0.93f, 0.92f, 0.87f, s, 0.15f);
	case ERAMP_TEAL: return gloss(0.02f, 0.42f, 0.52f, s, 0.25f);
	case ERAMP_ROOF: return scaled(0.7f, 0.71f, 0.72f, 0.45f + 0.6f * s);
	case ERAMP_EQUIPMENT: return scaled(0.52f, 0.54f, 0.56f, 0.45f + 0.65f * s);
	case ERAMP_INSULATOR: return gloss(0.55f, 0.25f, 0.15f, s, 0.3f);
	// Steel has the widest range of the scaled ramps, with factors from 0.4 to 1.3.
	case ERAMP_STEEL: return scaled(0.45f, 0.45f, 0.46f, 0.4f + 0.9f * s);
	case ERAMP_METAL: return scaled(0.2f, 0.21f, 0.22f, 0.45f + 0.8f * s);
	case ERAMP_SKIRT: return scaled(0.24f, 0.25f, 0.26f, 0.5f + 0.7f * s);
	case ERAMP_BELLOWS: return scaled(0.12f, 0.12f, 0.13f, 0.45f + 0.8f * s);
	case ERAMP_COUNT: break;
	}
	return UnknownRamp;
}

f32 shade(const core::vector3df& normal)
{
	// Swaps Y and Z, so the tram's up vector (0, 0, 1) arrives as (0, 1, 0).
	return turningShade(core::vector3df(normal.X, normal.Z, normal.Y));
}

cairo_surface_t* paintTexture()
{
	// The qualified name picks the shared painter that takes a layout, not this function.
	return vehiclepaint::paintTexture(Texture, 0.5, rampColour, [](cairo_t* cr) {
		paintEndSide(cr);
		paintMiddleSide(cr);
		paintFront(cr);
	});
}
}
