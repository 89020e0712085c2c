/*
 * Paints the car's body and wheel pictures with cairo and defines the colours of its shading
 * ramps. Each painter enters one picture, draws in the units the layout gives it, lays broad
 * ground colours first and trim or glass over them, then restores the context. Many of the flat
 * colours come from rampColour, which is also handed to paintTexture with the layout, so that a
 * painted area can match geometry coloured from a ramp. Grounds reach a little past the picture's
 * edges to leave no half-covered pixels there.
 */
#include "CarLayout.h"

#include <cmath>

using namespace irr;
using video::SColorf;

using namespace vehiclepaint;

namespace car
{
namespace
{
void paintCabinSide(cairo_t* cr)
{
	enterPicture(cr, CabinSide);
	// Outside 60 to 240 the gradient keeps its end colours, cairo's default for gradients.
	// Brightness climbs through 0.3, 0.43 and 0.56.
	cairo_pattern_t* body = cairo_pattern_create_linear(0, 60, 0, 240);
	for (f32 k : {0.f, 0.5f, 1.f})
		paint::addColourStop(body, k, rampColour(ERAMP_PAINT, 0.3f + 0.26f * k));
	cairo_set_source(cr, body);
	cairo_rectangle(cr, -130, 50, 320, 300);
	cairo_fill(cr);
	cairo_pattern_destroy(body);

	fillBand(cr, -130, 190, 237, 314, rampColour(ERAMP_PAINT, 0.52f));
	fillBand(cr, -130, 190, 314, 345, rampColour(ERAMP_ROOF, 0.6f));
	line(cr, -130, 312.5, 190, 312.5, 2.2, chrome(0.8f));
	fillBand(cr, -130, 190, 50, 73, rampColour(ERAMP_PAINT, 0.17f));
	fillBand(cr, -130, 190, 228, 237, rampColour(ERAMP_BLACK, 0.6f));
	// Runs along the middle of the black band, (228 + 237) / 2 = 232.5, so it has to follow that
	// band.
	line(cr, -130, 232.5, 190, 232.5, 1.3, rampColour(ERAMP_CREAM, 0.8f));
	line(cr, -118, 92, 180, 92, 1.0, rampColour(ERAMP_CREAM, 0.75f));

	// Door: a shadowed seam with a lit edge beside it.
	const SColorf seam = rampColour(ERAMP_PAINT, 0.1f);
	roundedRectangle(cr, -98, 75, 8, 311, 6);
	setColour(cr, seam);
	cairo_set_line_width(cr, 1.4);
	cairo_stroke(cr);
	// Both upright edges move 1.2 towards the back (-98 to -96.8, 8 to 9.2), while top and bottom
	// move inwards. The light thus falls on the same side of both upright seams.
	roundedRectangle(cr, -96.8, 76.2, 9.2, 309.8, 6);
	setColour(cr, rampColour(ERAMP_PAINT, 0.75f), 0.5);
	cairo_set_line_width(cr, 0.7);
	cairo_stroke(cr);

	framedPane(cr, -89, 246, -5, 304, 4, 1, chrome(0.85f), 1.6);

	// Rear quarter window with its rounded back corner.
	cairo_new_sub_path(cr);
	cairo_move_to(cr, 17, 246);
	cairo_line_to(cr, 124, 246);
	cairo_line_to(cr, 124, 280);
	// A quarter turn from (124, 280) to (100, 304). It begins where the last line ended, so cairo
	// adds no joining piece.
	cairo_arc(cr, 100, 280, 24, 0, core::PI64 / 2);
	cairo_line_to(cr, 17, 304);
	cairo_close_path(cr);
	// The path serves twice, for the glass and for its chrome edge. The copy is in user
	// coordinates, so the transform must stay the same until it is appended, and it needs its own
	// destroy.
	cairo_path_t* quarter = cairo_copy_path(cr);
	glass(cr, 246, 304, 17, 124, 0.9f);
	cairo_append_path(cr, quarter);
	setColour(cr, chrome(0.85f));
	cairo_stroke(cr);
	cairo_path_destroy(quarter);

	// Handle and hinges.
	roundedRectangle(cr, -20, 212, -2, 217.5, 2.5);
	setColour(cr, chrome(0.9f));
	cairo_fill(cr);
	cairo_arc(cr, -3.5, 214.7, 3.2, 0, 2 * core::PI64);
	setColour(cr, chrome(0.3f));
	cairo_fill(cr);
	// The hinges reach from -102 to -95, across the door's front seam at -98.
	for (double y : {120.0, 205.0})
	{
		roundedRectangle(cr, -102, y, -95, y + 11, 1.5);
		setColour(cr, chrome(0.7f));
		cairo_fill(cr);
	}

	// The sides round off towards the front and back.
	cairo_pattern_t* edges = cairo_pattern_create_linear(-125, 0, 185, 0);
	cairo_pattern_add_color_stop_rgba(edges, 0, 0, 0, 0, 0.35);
	cairo_pattern_add_color_stop_rgba(edges, 0.06, 0, 0, 0, 0);
	cairo_pattern_add_color_stop_rgba(edges, 0.9, 0, 0, 0, 0);
	cairo_pattern_add_color_stop_rgba(edges, 1, 0, 0, 0, 0.35);
	cairo_set_source(cr, edges);
	cairo_rectangle(cr, -130, 50, 320, 300);
	cairo_fill(cr);
	cairo_pattern_destroy(edges);
	cairo_restore(cr);
}

void paintHoodSide(cairo_t* cr)
{
	enterPicture(cr, HoodSide);
	cairo_pattern_t* body = cairo_pattern_create_linear(0, 100, 0, 262);
	paint::addColourStop(body, 0, rampColour(ERAMP_PAINT, 0.36f));
	paint::addColourStop(body, 1, rampColour(ERAMP_PAINT, 0.6f));
	cairo_set_source(cr, body);
	cairo_rectangle(cr, -340, 95, 240, 170);
	cairo_fill(cr);
	cairo_pattern_destroy(body);

	fillBand(cr, -340, -100, 95, 105, rampColour(ERAMP_BLACK, 0.3f));
	line(cr, -340, 224, -100, 224, 1.4, chrome(0.85f));
	line(cr, -117, 100, -117, 262, 1.2, rampColour(ERAMP_PAINT, 0.1f));
	for (int k = 0; k < 18; ++k)
	{
		// Each louvre is 4.2 wide in a step of 8.2, leaving 4 units of paint for the lit line at x
		// + 4.8. The last one starts at -298 + 17 * 8.2 = -158.6, well ahead of the seam at -117.
		const double x = -298 + k * 8.2;
		roundedRectangle(cr, x, 148, x + 4.2, 214, 2);
		setColour(cr, SColorf(0.05f, 0.03f, 0.03f));
		cairo_fill(cr);
		line(cr, x + 0.4, 214.6, x + 4.6, 214.6, 1.0, rampColour(ERAMP_PAINT, 0.9f));
		line(cr, x + 4.8, 148, x + 4.8, 214, 0.7, rampColour(ERAMP_PAINT, 0.7f), 0.7f);
	}
	cairo_restore(cr);
}

void paintGrille(cairo_t* cr)
{
	enterPicture(cr, Grille);
	// From here Z counts from the car's middle, so shapes can be given symmetrically about 0.
	cairo_translate(cr, MiddleZ, 0);
	cairo_pattern_t* shell = cairo_pattern_create_linear(0, 258, 0, 82);
	// Offsets run from the top down. Brightness eases from 0.95 to 0.725, drops to 0.5 within a
	// twentieth of the height, then fades to 0.35: the sharp step reads as a horizon mirrored in
	// chrome.
	for (f32 k : {0.f, 0.45f, 0.5f, 1.f})
		paint::addColourStop(shell, k, chrome(k < 0.47f ? 0.95f - k * 0.5f : 0.5f - (k - 0.5f) * 0.3f));
	cairo_set_source(cr, shell);
	cairo_rectangle(cr, -60, 70, 120, 200);
	cairo_fill(cr);
	cairo_pattern_destroy(shell);

	// The core behind the shell's opening, with its vertical bars.
	roundedRectangle(cr, -40, 91, 40, 249, 15);
	cairo_save(cr);
	// The clip trims the bars to the rounded opening, and preserving the path lets the same
	// outline be filled. The outline is stroked after the restore, since the clip would cut off
	// the outer half of its width.
	cairo_clip_preserve(cr);
	setColour(cr, SColorf(0.04f, 0.04f, 0.045f));
	cairo_fill(cr);
	for (double z = -39; z <= 39; z += 3.3)
		line(cr, z, 90, z, 250, 1.3, chrome(0.62f));
	fillBand(cr, -2.2, 2.2, 90, 250, chrome(0.9f));
	cairo_restore(cr);
	roundedRectangle(cr, -40, 91, 40, 249, 15);
	setColour(cr, chrome(0.2f));
	cairo_set_line_width(cr, 1.5);
	cairo_stroke(cr);

	// An oval badge below the cap.
	cairo_save(cr);
	cairo_translate(cr, 0, 236);
	cairo_scale(cr, 13, 5.5);
	cairo_arc(cr, 0, 0, 1, 0, 2 * core::PI64);
	// Restoring keeps the path, whose points are already transformed, but drops the uneven scale.
	// Otherwise the 1.2 outline would be stretched by 13 one way and 5.5 the other.
	cairo_restore(cr);
	setColour(cr, SColorf(0.1f, 0.2f, 0.55f));
	cairo_fill_preserve(cr);
	setColour(cr, rampColour(ERAMP_CREAM, 0.9f));
	cairo_set_line_width(cr, 1.2);
	cairo_stroke(cr);
	cairo_restore(cr);
}

void paintWindscreen(cairo_t* cr)
{
	enterPicture(cr, Windscreen);
	cairo_translate(cr, MiddleZ, 0);
	fillBand(cr, -70, 70, 250, 340, rampColour(ERAMP_PAINT, 0.78f));
	framedPane(cr, -53, 267, 53, 323, 3, 1.05f, chrome(0.9f), 1.6);
	// Both strokes lean the same way and hang from just under the pane's top at 323.
	line(cr, -24, 321, -4, 296, 1.1, SColorf(0.05f, 0.05f, 0.05f));
	line(cr, 24, 321, 44, 296, 1.1, SColorf(0.05f, 0.05f, 0.05f));
	cairo_restore(cr);
}

void paintCabinBack(cairo_t* cr)
{
	enterPicture(cr, CabinBack);
	cairo_translate(cr, MiddleZ, 0);
	fillBand(cr, -70, 70, 50, 345, rampColour(ERAMP_PAINT, 0.42f));
	fillBand(cr, -70, 70, 312, 345, rampColour(ERAMP_ROOF, 0.55f));
	// The bottom band, the belt and the cream lines repeat the heights used in paintCabinSide, so
	// that they meet at the cabin's corners. Change them in both places.
	fillBand(cr, -70, 70, 50, 73, rampColour(ERAMP_PAINT, 0.15f));
	fillBand(cr, -70, 70, 228, 237, rampColour(ERAMP_BLACK, 0.5f));
	line(cr, -70, 232.5, 70, 232.5, 1.3, rampColour(ERAMP_CREAM, 0.75f));
	line(cr, -70, 92, 70, 92, 1.0, rampColour(ERAMP_CREAM, 0.7f));
	framedPane(cr, -28, 262, 28, 292, 7, 0.7f, chrome(0.85f), 1.6);
	cairo_restore(cr);
}

void paintLens(cairo_t* cr)
{
	enterPicture(cr, Lens);
	// The bright centre sits slightly above the middle. Past radius 1 the last colour continues,
	// which fills the corners of the square.
	cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0.1, 0, 0, 0, 1);
	cairo_pattern_add_color_stop_rgb(glow, 0, 1, 0.99, 0.9);
	cairo_pattern_add_color_stop_rgb(glow, 0.5, 0.93, 0.91, 0.82);
	cairo_pattern_add_color_stop_rgb(glow, 1, 0.62, 0.62, 0.6);
	cairo_set_source(cr, glow);
	cairo_rectangle(cr, -1.2, -1.2, 2.4, 2.4);
	cairo_fill(cr);
	cairo_pattern_destroy(glow);
	cairo_set_line_width(cr, 0.025);
	for (double r : {0.22, 0.4, 0.56, 0.7, 0.82})
	{
		cairo_arc(cr, 0, 0, r, 0, 2 * core::PI64);
		cairo_set_source_rgba(cr, 0.45, 0.45, 0.42, 0.45);
		cairo_stroke(cr);
	}
	// A width of 0.1 about 0.95 covers 0.9 to 1, so the rim ends exactly at the disc's edge.
	cairo_arc(cr, 0, 0, 0.95, 0, 2 * core::PI64);
	setColour(cr, chrome(0.85f));
	cairo_set_line_width(cr, 0.1);
	cairo_stroke(cr);
	cairo_restore(cr);
}

void paintWheelDisc(cairo_t* cr)
{
	enterPicture(cr, WheelDisc);
	cairo_pattern_t* inside = cairo_pattern_create_radial(0, 0, 0, 0, 0, HubRadius);
	cairo_pattern_add_color_stop_rgb(inside, 0, 0.02, 0.02, 0.02);
	cairo_pattern_add_color_stop_rgb(inside, 1, 0.09, 0.085, 0.08);
	cairo_set_source(cr, inside);
	cairo_rectangle(cr, -70, -70, 140, 140);
	cairo_fill(cr);
	cairo_pattern_destroy(inside);

	// Thirty-two wire spokes, laced tangentially from two hub flanges.
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
	// The first pass lays down the wide dark outlines, the second the narrower light wires. In a
	// single pass, the outline of a later spoke would cut across wires already drawn.
	for (int pass = 0; pass < 2; ++pass)
		for (int k = 0; k < 32; ++k)
		{
			const double a = k * 2 * core::PI64 / 32;
			// Even spokes start at 18.5 and turn back by 0.42 radians, odd ones start at 15.5 and
			// turn forward, which makes neighbours cross. The inner ends lie under the hub plate
			// of radius 20.5, the outer ones at 56 under the rim, so both are drawn later.
			const double hub = k % 2 ? 15.5 : 18.5;
			const double b = a + (k % 2 ? 0.42 : -0.42);
			cairo_move_to(cr, hub * std::cos(a), hub * std::sin(a));
			cairo_line_to(cr, 56 * std::cos(b), 56 * std::sin(b));
			if (pass == 0)
			{
				cairo_set_source_rgb(cr, 0.01, 0.01, 0.01);
				cairo_set_line_width(cr, 2.8);
			}
			else
			{
				setColour(cr, rampColour(ERAMP_CREAM, k % 2 ? 0.62f : 0.76f));
				cairo_set_line_width(cr, 1.5);
			}
			cairo_stroke(cr);
		}

	// The ring covers 58.5 - 3.75 = 54.75 to 62.25, just beyond HubRadius, so no dark ground shows
	// at the edge.
	cairo_set_line_width(cr, 7.5);
	cairo_arc(cr, 0, 0, 58.5, 0, 2 * core::PI64);
	setColour(cr, rampColour(ERAMP_CREAM, 0.7f));
	cairo_stroke(cr);
	cairo_set_line_width(cr, 0.8);
	for (double r : {55.0, 61.8})
	{
		cairo_arc(cr, 0, 0, r, 0, 2 * core::PI64);
		setColour(cr, rampColour(ERAMP_CREAM, 0.25f));
		cairo_stroke(cr);
	}

	cairo_arc(cr, 0, 0, 20.5, 0, 2 * core::PI64);
	setColour(cr, chrome(0.75f));
	cairo_fill(cr);
	// Filling used up the path, so the circle is built again for its outline.
	cairo_arc(cr, 0, 0, 20.5, 0, 2 * core::PI64);
	setColour(cr, chrome(0.2f));
	cairo_set_line_width(cr, 1);
	cairo_stroke(cr);
	for (int k = 0; k < 6; ++k)
	{
		const double a = k * core::PI64 / 3;
		cairo_arc(cr, 17 * std::cos(a), 17 * std::sin(a), 1.6, 0, 2 * core::PI64);
		setColour(cr, chrome(0.35f));
		cairo_fill(cr);
	}
	cairo_restore(cr);
}
}

SColorf rampColour(ERamp r, f32 s)
{
	switch (r)
	{
	case ERAMP_PAINT: return gloss(0.46f, 0.06f, 0.09f, s, 0.45f);
	case ERAMP_BLACK: return gloss(0.075f, 0.075f, 0.085f, s, 0.4f);
	case ERAMP_CHROME: return chrome(s);
	case ERAMP_ROOF: return scaled(0.12f, 0.115f, 0.11f, 0.45f + 0.75f * s);
	case ERAMP_RUBBER: return scaled(0.085f, 0.085f, 0.09f, 0.45f + 0.85f * s);
	case ERAMP_DARK: return scaled(0.06f, 0.06f, 0.065f, 0.5f + 0.7f * s);
	case ERAMP_CREAM: return scaled(0.93f, 0.86f, 0.64f, 0.45f + 0.6f * s);
	// Above 0.85 a fixed amount is added in one step, giving a hard-edged highlight.
	case ERAMP_RED: return plus(scaled(0.8f, 0.08f, 0.06f, 0.5f + 0.6f * s), s > 0.85f ? 0.3f : 0);
	// Naming the count instead of writing a default lets compilers warn when a new ramp has no
	// colour here. Values without a case fall through to UnknownRamp.
	case ERAMP_COUNT: break;
	}
	return UnknownRamp;
}

cairo_surface_t* paintBodyTexture()
{
	// The six pictures occupy separate rectangles of the layout, so their order here is free.
	return paintTexture(BodyTexture, 0.3, rampColour, [](cairo_t* cr) {
		paintCabinSide(cr);
		paintHoodSide(cr);
		paintGrille(cr);
		paintWindscreen(cr);
		paintCabinBack(cr);
		paintLens(cr);
	});
}

cairo_surface_t* paintWheelTexture()
{
	return paintTexture(WheelTexture, 0.05, rampColour, paintWheelDisc);
}
}
