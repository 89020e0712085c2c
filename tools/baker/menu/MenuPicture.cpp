#include "Bakers.h"
#include "CBakery.h"
#include "CCairoFont.h"
#include "kestrovaKeys.h"
#include "MenuSkyline.h"
#include "fonts/FontFiles.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"
#include "paint/Paint.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

using namespace irr;

namespace
{
// The picture fills the menu's window, and labels the widgets that the menu puts on it.
const int Width = int(kestrova::menu::Size.Width), Height = int(kestrova::menu::Size.Height);
using kestrova::menu::DriverList;
using kestrova::menu::FullscreenBox;
using kestrova::menu::ResolutionList;

// Where the list boxes put their items' text, from their left edge.
const int ItemIndent = 6;

//! The card that carries the controls: the widgets, their labels and a margin.
const core::recti Card(172, 60, 678, 308);
//! The smaller card below it that tells the demo's keys, in two columns: the first baseline 49 pixels below
//! its top, one every 22 pixels, and 13 pixels below the last.
const int KeysFirstBaseline = 49, KeysLineStep = 22;
const int KeysRows = (kestrova::keys::EDA_COUNT + 1) / 2;
const core::recti KeysCard(172, 326, 678, 326 + KeysFirstBaseline + (KeysRows - 1) * KeysLineStep + 13);

using paint::SRgb;
using paint::roundedRectangle;
using paint::setColour;

const SRgb SkyTop{0.875, 0.914, 0.949};
const SRgb Paper{0.969, 0.957, 0.929};
const SRgb CardPaper{0.988, 0.984, 0.969};
const SRgb CardEdge{0.835, 0.812, 0.757};
const SRgb Ink{0.173, 0.227, 0.306};
const SRgb Accent{0.490, 0.392, 0.227};

void paintBackground(cairo_t* cr)
{
	cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, Height);
	paint::addColourStop(sky, 0.0, SkyTop);
	paint::addColourStop(sky, 0.62, Paper);
	cairo_set_source(cr, sky);
	cairo_paint(cr);
	cairo_pattern_destroy(sky);
}

void paintCard(cairo_t* cr, const core::recti& card)
{
	const double x0 = card.UpperLeftCorner.X, y0 = card.UpperLeftCorner.Y;
	const double x1 = card.LowerRightCorner.X, y1 = card.LowerRightCorner.Y;
	// A soft shadow from a few widening, faint outlines.
	for (int i = 6; i >= 1; --i)
	{
		const double grow = i * 0.5;
		roundedRectangle(cr, x0 - grow, y0 - grow + 2, x1 + grow, y1 + grow + 2, 7 + grow);
		cairo_set_source_rgba(cr, 0.25, 0.30, 0.38, 0.012 * (7 - i));
		cairo_fill(cr);
	}
	roundedRectangle(cr, x0 + 0.5, y0 + 0.5, x1 - 0.5, y1 - 0.5, 6);
	setColour(cr, CardPaper);
	cairo_fill_preserve(cr);
	setColour(cr, CardEdge);
	cairo_set_line_width(cr, 1);
	cairo_stroke(cr);
}

//! Text from its left end, with extra room between the letters.
void showTracked(cairo_t* cr, const char* utf8, double x, double y, double tracking)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
	while (*p)
	{
		// One UTF-8 sequence.
		int length = *p < 0x80 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
		char letter[5] = {};
		for (int i = 0; i < length && p[i]; ++i)
			letter[i] = char(p[i]);
		cairo_move_to(cr, x, y);
		cairo_show_text(cr, letter);
		cairo_text_extents_t extents;
		cairo_text_extents(cr, letter, &extents);
		x += extents.x_advance + tracking;
		p += length;
	}
}

double trackedWidth(cairo_t* cr, const char* utf8, double tracking)
{
	cairo_text_extents_t extents;
	cairo_text_extents(cr, utf8, &extents);
	int letters = 0;
	for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p)
		letters += (*p & 0xC0) != 0x80;
	return extents.x_advance + tracking * (letters - 1);
}

void paintTitle(cairo_t* cr, const CCairoFont& roman)
{
	cairo_set_font_face(cr, roman.getFace());
	cairo_set_font_size(cr, 34);
	const char* title = "Devozir Kestrova";
	const double tracking = 2.0;
	const double centre = Card.getCenter().X;
	const double width = trackedWidth(cr, title, tracking);
	setColour(cr, Ink);
	showTracked(cr, title, centre - width / 2, 44, tracking);

	// Two fine rules at mid height frame the name.
	setColour(cr, Accent, 0.7);
	cairo_set_line_width(cr, 1);
	for (const double side : {-1.0, 1.0})
	{
		const double inner = centre + side * (width / 2 + 18);
		cairo_move_to(cr, inner, 32.5);
		cairo_line_to(cr, inner + side * 60, 32.5);
	}
	cairo_stroke(cr);
}

void paintLabels(cairo_t* cr, const CCairoFont& italic)
{
	cairo_set_font_face(cr, italic.getFace());
	cairo_set_font_size(cr, 17);
	setColour(cr, Accent);
	struct SLabel
	{
		const char* Text;
		core::recti Widget;
		int Baseline;
	};
	// Above each list, and in the gap above the tick boxes.
	const SLabel labels[] = {
		{"Auflösung", ResolutionList, ResolutionList.UpperLeftCorner.Y - 9},
		{"Grafiktreiber", DriverList, DriverList.UpperLeftCorner.Y - 9},
		{"Optionen", FullscreenBox, FullscreenBox.UpperLeftCorner.Y - 5},
	};
	for (const SLabel& label : labels)
		showTracked(cr, label.Text, label.Widget.UpperLeftCorner.X + ItemIndent, label.Baseline, 0.3);
}

//! Width of a line of text as cairo sets it, kerned.
double textWidth(cairo_t* cr, const char* utf8)
{
	cairo_text_extents_t extents;
	cairo_text_extents(cr, utf8, &extents);
	return extents.x_advance;
}

void showText(cairo_t* cr, const char* utf8, double x, double y)
{
	cairo_move_to(cr, x, y);
	cairo_show_text(cr, utf8);
}

//! The demo's keys and what they do, in two columns under the lists' labels: the key upright, its
//! action in italics, the actions of a column lined up.
void paintKeys(cairo_t* cr, const CCairoFont& roman, const CCairoFont& italic)
{
	paintCard(cr, KeysCard);
	const int top = KeysCard.UpperLeftCorner.Y;
	cairo_set_font_face(cr, italic.getFace());
	cairo_set_font_size(cr, 17);
	setColour(cr, Accent);
	showTracked(cr, kestrova::keys::Heading, ResolutionList.UpperLeftCorner.X + ItemIndent, top + 25, 0.3);

	// The first half of the keys on the left, the rest on the right.
	const unsigned count = kestrova::keys::EDA_COUNT, rows = KeysRows;
	const int lefts[2] = {ResolutionList.UpperLeftCorner.X + ItemIndent, DriverList.UpperLeftCorner.X + ItemIndent};
	cairo_set_font_size(cr, 15);
	setColour(cr, Ink);
	for (unsigned column = 0; column < 2; ++column)
	{
		const unsigned first = column * rows, end = std::min(first + rows, count);
		cairo_set_font_face(cr, roman.getFace());
		double keyWidth = 0;
		for (unsigned i = first; i < end; ++i)
			keyWidth = std::max(keyWidth, textWidth(cr, kestrova::keys::Rows[i].Label));
		for (unsigned i = first; i < end; ++i)
		{
			const double baseline = top + KeysFirstBaseline + (i - first) * KeysLineStep;
			cairo_set_font_face(cr, roman.getFace());
			showText(cr, kestrova::keys::Rows[i].Label, lefts[column], baseline);
			cairo_set_font_face(cr, italic.getFace());
			showText(cr, kestrova::keys::Rows[i].Meaning, lefts[column] + keyWidth + 12, baseline);
		}
	}
}

//! A faint grain: the menu's software renderer shows five bits a channel, and
//! without it the gentle gradients would fall into bands.
void addGrain(cairo_surface_t* surface)
{
	cairo_surface_flush(surface);
	unsigned char* data = cairo_image_surface_get_data(surface);
	const int stride = cairo_image_surface_get_stride(surface);
	uint32_t state = 12345;
	for (int y = 0; y < Height; ++y)
	{
		uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
		for (int x = 0; x < Width; ++x)
		{
			state = state * 1664525u + 1013904223u;
			const int offset = int((state >> 24) % 7) - 3;
			uint32_t pixel = row[x];
			uint32_t result = pixel & 0xFF000000u;
			for (int shift = 0; shift < 24; shift += 8)
			{
				const int value = int((pixel >> shift) & 0xFF) + offset;
				result |= uint32_t(core::clamp(value, 0, 255)) << shift;
			}
			row[x] = result;
		}
	}
	cairo_surface_mark_dirty(surface);
}
}

void bakeMenuPicture(CBakery& bakery)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
	cairo_t* cr = cairo_create(surface);
	paintBackground(cr);
	paintSkyline(cr, Width, Height);
	paintCard(cr, Card);
	const CCairoFont roman(fontPath(EFontFace::Serif));
	const CCairoFont italic(fontPath(EFontFace::SerifItalic));
	paintTitle(cr, roman);
	paintLabels(cr, italic);
	paintKeys(cr, roman, italic);
	cairo_destroy(cr);
	addGrain(surface);
	bakery.addSurface(kestrova::media::MenuPicture, surface, 92);
	cairo_surface_destroy(surface);
}
