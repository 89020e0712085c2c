#include "CityTextures.h"

#include "CBakery.h"
#include "CCityRandom.h"
#include "CityLayout.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

using namespace irr;
using core::rectf;

namespace
{
const u32 AtlasSize = 1024;
const u32 RoofSize = 512;
const f64 Pi = 3.14159265358979323846;

// Facade atlas: six styles of 512 x 288 pixels (a row of four upper cells over a row of
// four ground cells), two abreast, then one row of special cells.
const u32 CellWidth = 128;
const u32 UpperHeight = 128;
const u32 GroundHeight = 160;
const u32 StyleWidth = 4 * CellWidth;
const u32 StyleHeight = UpperHeight + GroundHeight;
const u32 SpecialTop = 3 * StyleHeight;
const u32 RegionSize = 256;

struct SRgb
{
	f64 R, G, B;
	SRgb operator*(f64 k) const { return {R * k, G * k, B * k}; }
	SRgb mix(const SRgb& o, f64 t) const { return {R + (o.R - R) * t, G + (o.G - G) * t, B + (o.B - B) * t}; }
};

void setColour(cairo_t* cr, const SRgb& c, f64 alpha = 1.0)
{
	cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

void fillRect(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, const SRgb& c, f64 alpha = 1.0)
{
	setColour(cr, c, alpha);
	cairo_rectangle(cr, x, y, w, h);
	cairo_fill(cr);
}

void line(cairo_t* cr, f64 x0, f64 y0, f64 x1, f64 y1, f64 width, const SRgb& c, f64 alpha = 1.0)
{
	setColour(cr, c, alpha);
	cairo_set_line_width(cr, width);
	cairo_move_to(cr, x0, y0);
	cairo_line_to(cr, x1, y1);
	cairo_stroke(cr);
}

//! Smooth value noise that repeats every `period` lattice steps, so tiles join seamlessly.
class CTileNoise
{
public:
	explicit CTileNoise(u32 seed) : Seed(seed) {}

	f64 at(f64 x, f64 y, s32 period) const
	{
		const f64 fx = std::floor(x), fy = std::floor(y);
		const s32 ix = s32(fx), iy = s32(fy);
		const f64 tx = smooth(x - fx), ty = smooth(y - fy);
		const f64 a = lattice(ix, iy, period), b = lattice(ix + 1, iy, period);
		const f64 c = lattice(ix, iy + 1, period), d = lattice(ix + 1, iy + 1, period);
		return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
	}

	//! Octaves from `period` lattice steps per tile upwards; about -1 to 1.
	f64 fractal(f64 x, f64 y, s32 period, u32 octaves) const
	{
		f64 sum = 0.0, weight = 1.0, total = 0.0;
		for (u32 i = 0; i < octaves; ++i)
		{
			sum += weight * at(x * period, y * period, period);
			total += weight;
			weight *= 0.5;
			period *= 2;
			x += 0.37;
		}
		return sum / total;
	}

private:
	static f64 smooth(f64 t) { return t * t * (3.0 - 2.0 * t); }

	f64 lattice(s32 x, s32 y, s32 period) const
	{
		x = ((x % period) + period) % period;
		y = ((y % period) + period) % period;
		std::uint64_t h = std::uint64_t(u32(x)) * 0x9E3779B1u ^ std::uint64_t(u32(y)) * 0x85EBCA77u ^ Seed * 0xC2B2AE3Du;
		h ^= h >> 15;
		h *= 0x2C1B3C6Dull;
		h ^= h >> 12;
		h *= 0x297A2D39ull;
		h ^= h >> 15;
		return f64(h & 0xFFFF) / 32767.5 - 1.0;
	}

	u32 Seed;
};

//! Multiplies a rectangle of the surface by 1 + amplitude x noise; the noise repeats
//! over the rectangle, so a tiling region keeps tiling.
void grain(cairo_surface_t* surface, u32 x0, u32 y0, u32 w, u32 h, f64 amplitude, s32 period, u32 seed, u32 octaves = 3)
{
	cairo_surface_flush(surface);
	unsigned char* data = cairo_image_surface_get_data(surface);
	const int stride = cairo_image_surface_get_stride(surface);
	const CTileNoise noise(seed);
	for (u32 y = 0; y < h; ++y)
	{
		u32* row = reinterpret_cast<u32*>(data + (y0 + y) * stride) + x0;
		for (u32 x = 0; x < w; ++x)
		{
			const f64 k = 1.0 + amplitude * noise.fractal(f64(x) / w, f64(y) / h, period, octaves);
			const u32 p = row[x];
			const auto channel = [&](u32 shift) {
				const f64 c = f64((p >> shift) & 0xFF) * k;
				return u32(c < 0.0 ? 0.0 : (c > 255.0 ? 255.0 : c + 0.5)) << shift;
			};
			row[x] = (p & 0xFF000000u) | channel(16) | channel(8) | channel(0);
		}
	}
	cairo_surface_mark_dirty(surface);
}

rectf pixelRect(u32 x, u32 y, u32 w, u32 h, u32 width, u32 height)
{
	// Half a texel in from the edges, so filtering stays inside the cell.
	return rectf((x + 0.5f) / width, (y + 0.5f) / height, (x + w - 0.5f) / width, (y + h - 0.5f) / height);
}

// ---------------------------------------------------------------------------------------
// Facades

enum EHead
{
	EH_FLAT,
	EH_CORNICE,
	EH_PEDIMENT,
	EH_SEGMENT,
	EH_ROUND
};

struct SStyle
{
	SRgb Wall, Trim, Plinth, Accent;
	EHead Head, FineHead;
	bool Shutters, Bricks, Ashlar, Balcony, Rusticated;
};

const SStyle Styles[CityFacadeStyles] = {
	// ochre plaster, green shutters
	{{0.85, 0.66, 0.36}, {0.96, 0.93, 0.85}, {0.52, 0.48, 0.42}, {0.22, 0.40, 0.28}, EH_FLAT, EH_CORNICE, true, false, false, false, false},
	// cream stucco of the eighteen-nineties
	{{0.90, 0.84, 0.70}, {0.98, 0.96, 0.90}, {0.60, 0.56, 0.50}, {0.45, 0.20, 0.18}, EH_CORNICE, EH_PEDIMENT, false, false, false, false, true},
	// red brick, white dressings
	{{0.58, 0.27, 0.19}, {0.92, 0.89, 0.82}, {0.34, 0.32, 0.31}, {0.18, 0.26, 0.40}, EH_SEGMENT, EH_SEGMENT, false, true, false, true, false},
	// blue-grey plaster
	{{0.64, 0.71, 0.75}, {0.95, 0.95, 0.93}, {0.42, 0.45, 0.48}, {0.55, 0.28, 0.20}, EH_FLAT, EH_CORNICE, false, false, false, true, false},
	// rose plaster, round-headed windows
	{{0.82, 0.55, 0.48}, {0.96, 0.90, 0.80}, {0.50, 0.42, 0.40}, {0.20, 0.35, 0.45}, EH_ROUND, EH_ROUND, false, false, false, false, true},
	// sandstone ashlar for public buildings
	{{0.77, 0.69, 0.54}, {0.86, 0.80, 0.66}, {0.50, 0.46, 0.40}, {0.30, 0.25, 0.20}, EH_CORNICE, EH_PEDIMENT, false, false, true, false, true},
};

const SRgb Stone{0.76, 0.69, 0.56};
const SRgb Dark{0.12, 0.12, 0.13};
const SRgb Wood{0.36, 0.22, 0.14};

void wall(cairo_t* cr, const SStyle& style, f64 w, f64 h)
{
	fillRect(cr, 0, 0, w, h, style.Wall);
	if (style.Bricks)
	{
		const SRgb mortar = style.Wall.mix({0.85, 0.80, 0.72}, 0.55);
		for (f64 y = 0; y < h; y += 5.0)
		{
			line(cr, 0, y + 0.5, w, y + 0.5, 1.0, mortar, 0.8);
			const f64 shift = (s32(y / 5.0) % 2) * 6.0;
			for (f64 x = shift; x < w; x += 12.0)
				line(cr, x + 0.5, y, x + 0.5, y + 5.0, 1.0, mortar, 0.7);
		}
	}
	if (style.Ashlar)
	{
		const SRgb joint = style.Wall * 0.82;
		for (f64 y = 0; y < h; y += 24.0)
		{
			line(cr, 0, y + 0.5, w, y + 0.5, 1.0, joint);
			const f64 shift = (s32(y / 24.0) % 2) * 32.0;
			for (f64 x = shift; x < w; x += 64.0)
				line(cr, x + 0.5, y, x + 0.5, y + 24.0, 1.0, joint);
		}
	}
}

//! Glass with the sky reflected in its upper part; `curtain` draws drawn-back curtains.
void glass(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, bool curtain)
{
	cairo_pattern_t* sky = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
	cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.60, 0.68, 0.76);
	cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.30, 0.36, 0.44);
	cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.14, 0.16, 0.20);
	cairo_set_source(cr, sky);
	cairo_rectangle(cr, x, y, w, h);
	cairo_fill(cr);
	cairo_pattern_destroy(sky);
	if (curtain)
	{
		setColour(cr, {0.92, 0.90, 0.84}, 0.55);
		cairo_move_to(cr, x, y);
		cairo_line_to(cr, x + w * 0.3, y);
		cairo_curve_to(cr, x + w * 0.2, y + h * 0.4, x + w * 0.05, y + h * 0.7, x, y + h * 0.75);
		cairo_close_path(cr);
		cairo_move_to(cr, x + w, y);
		cairo_line_to(cr, x + w * 0.7, y);
		cairo_curve_to(cr, x + w * 0.8, y + h * 0.4, x + w * 0.95, y + h * 0.7, x + w, y + h * 0.75);
		cairo_close_path(cr);
		cairo_fill(cr);
	}
	// A streak of light across the pane.
	setColour(cr, {1, 1, 1}, 0.12);
	cairo_move_to(cr, x + w * 0.15, y + h);
	cairo_line_to(cr, x + w * 0.55, y + h);
	cairo_line_to(cr, x + w, y + h * 0.35);
	cairo_line_to(cr, x + w, y + h * 0.05);
	cairo_close_path(cr);
	cairo_fill(cr);
}

//! The opening's outline, for clipping and for the frame.
void openingPath(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, EHead head)
{
	if (head == EH_ROUND)
	{
		const f64 r = w / 2.0;
		cairo_move_to(cr, x, y + h);
		cairo_line_to(cr, x, y + r);
		cairo_arc(cr, x + r, y + r, r, Pi, 2.0 * Pi);
		cairo_line_to(cr, x + w, y + h);
		cairo_close_path(cr);
	}
	else if (head == EH_SEGMENT)
	{
		const f64 rise = w * 0.18;
		cairo_move_to(cr, x, y + h);
		cairo_line_to(cr, x, y + rise);
		cairo_curve_to(cr, x + w * 0.25, y, x + w * 0.75, y, x + w, y + rise);
		cairo_line_to(cr, x + w, y + h);
		cairo_close_path(cr);
	}
	else
		cairo_rectangle(cr, x, y, w, h);
}

//! A casement window: dressing round the opening, glass, frame and sill.
void window(cairo_t* cr, const SStyle& style, f64 x, f64 y, f64 w, f64 h, EHead head, bool curtain, bool shutters)
{
	const SRgb shadow = style.Wall * 0.55;
	if (shutters)
		for (f64 side : {x - w / 2.0 - 3.0, x + w + 3.0})
		{
			fillRect(cr, side, y, w / 2.0, h, style.Accent);
			for (f64 slat = y + 4.0; slat < y + h - 2.0; slat += 5.0)
				line(cr, side + 2.0, slat, side + w / 2.0 - 2.0, slat, 1.2, style.Accent * 0.6);
		}
	// Architrave.
	setColour(cr, style.Trim);
	openingPath(cr, x - 6.0, y - 6.0, w + 12.0, h + 6.0, head);
	cairo_fill(cr);
	if (style.Bricks && head == EH_SEGMENT)
	{
		// Brick arch with a white keystone.
		setColour(cr, style.Wall * 0.8);
		openingPath(cr, x - 6.0, y - 8.0, w + 12.0, 14.0, EH_SEGMENT);
		cairo_fill(cr);
		fillRect(cr, x + w / 2.0 - 5.0, y - 9.0, 10.0, 12.0, style.Trim);
	}
	// Reveal: the wall's thickness in shadow at the top and left.
	setColour(cr, shadow);
	openingPath(cr, x, y, w, h, head);
	cairo_fill(cr);
	cairo_save(cr);
	openingPath(cr, x + 3.0, y + 4.0, w - 4.0, h - 4.0, head);
	cairo_clip(cr);
	glass(cr, x + 3.0, y + 4.0, w - 4.0, h - 4.0, curtain);
	// Frame: a mullion and a transom.
	const SRgb frame{0.93, 0.92, 0.88};
	line(cr, x + w / 2.0 + 0.5, y, x + w / 2.0 + 0.5, y + h, 3.0, frame);
	line(cr, x, y + h * 0.32, x + w, y + h * 0.32, 3.0, frame);
	cairo_restore(cr);
	setColour(cr, frame);
	cairo_set_line_width(cr, 2.5);
	openingPath(cr, x + 3.0, y + 4.0, w - 4.0, h - 4.0, head);
	cairo_stroke(cr);
	// Sill with its shadow.
	fillRect(cr, x - 8.0, y + h, w + 16.0, 5.0, style.Trim);
	fillRect(cr, x - 7.0, y + h + 5.0, w + 14.0, 3.0, shadow, 0.5);

	if (head == EH_CORNICE || head == EH_PEDIMENT)
	{
		fillRect(cr, x - 10.0, y - 12.0, w + 20.0, 6.0, style.Trim);
		fillRect(cr, x - 9.0, y - 6.0, w + 18.0, 2.0, shadow, 0.6);
	}
	if (head == EH_PEDIMENT)
	{
		setColour(cr, style.Trim);
		cairo_move_to(cr, x - 10.0, y - 12.0);
		cairo_line_to(cr, x + w / 2.0, y - 22.0);
		cairo_line_to(cr, x + w + 10.0, y - 12.0);
		cairo_close_path(cr);
		cairo_fill(cr);
		line(cr, x - 10.0, y - 12.0, x + w / 2.0, y - 22.0, 1.0, shadow, 0.5);
		line(cr, x + w / 2.0, y - 22.0, x + w + 10.0, y - 12.0, 1.0, shadow, 0.5);
	}
}

void railing(cairo_t* cr, f64 x, f64 y, f64 w, f64 h)
{
	const SRgb iron{0.10, 0.11, 0.12};
	fillRect(cr, x - 2.0, y + h, w + 4.0, 5.0, {0.80, 0.78, 0.74});
	line(cr, x, y, x + w, y, 2.5, iron);
	line(cr, x, y + h * 0.5, x + w, y + h * 0.5, 1.2, iron);
	for (f64 bar = x; bar <= x + w + 0.1; bar += 5.0)
		line(cr, bar, y, bar, y + h, 1.2, iron);
}

void stringCourse(cairo_t* cr, const SStyle& style, f64 w)
{
	fillRect(cr, 0, 0, w, 7.0, style.Trim);
	fillRect(cr, 0, 7.0, w, 2.0, style.Wall * 0.6, 0.6);
}

void upperCell(cairo_t* cr, const SStyle& style, ECityFacadeCell cell, u32 seed)
{
	const f64 w = CellWidth, h = UpperHeight;
	wall(cr, style, w, h);
	if (cell == ECF_WALL)
		return;
	if (cell == ECF_WINDOW_TOP)
	{
		window(cr, style, 46.0, 40.0, 36.0, 40.0, EH_FLAT, false, false);
		return;
	}
	const bool fine = cell == ECF_WINDOW_FINE;
	const EHead head = fine ? style.FineHead : style.Head;
	const f64 top = head == EH_PEDIMENT ? 28.0 : 22.0;
	const f64 bottom = fine && style.Balcony ? 112.0 : 98.0;
	window(cr, style, 40.0, top, 48.0, bottom - top, head, seed % 3 == 1, style.Shutters);
	if (fine && style.Balcony)
		railing(cr, 26.0, 92.0, 76.0, 20.0);
	else if (fine && style.Shutters)
	{
		// A flower box under the window.
		fillRect(cr, 34.0, 103.0, 60.0, 9.0, Wood);
		for (u32 i = 0; i < 9; ++i)
		{
			setColour(cr, i % 2 ? SRgb{0.85, 0.15, 0.18} : SRgb{0.25, 0.50, 0.22});
			cairo_arc(cr, 37.0 + i * 6.5, 101.0, 4.0, 0, 2 * Pi);
			cairo_fill(cr);
		}
	}
	else if (fine && head == EH_ROUND)
		railing(cr, 34.0, 86.0, 60.0, 12.0);
}

void plinth(cairo_t* cr, const SStyle& style, f64 w, f64 h)
{
	fillRect(cr, 0, h - 18.0, w, 18.0, style.Plinth);
	line(cr, 0, h - 18.0, w, h - 18.0, 2.0, style.Plinth * 0.7);
}

void groundCell(cairo_t* cr, const SStyle& style, ECityFacadeCell cell)
{
	const f64 w = CellWidth, h = GroundHeight;
	wall(cr, style, w, h);
	if (style.Rusticated)
		for (f64 y = 22.0; y < h - 18.0; y += 16.0)
			line(cr, 0, y, w, y, 2.0, style.Wall * 0.78);
	switch (cell)
	{
	case ECF_SHOP:
	{
		// Sign board, awning, shop window and a glazed door.
		fillRect(cr, 4.0, 14.0, w - 8.0, 20.0, style.Accent);
		for (f64 x = 16.0; x < w - 20.0; x += 11.0)
			fillRect(cr, x, 20.0, 7.0, 8.0, {0.95, 0.92, 0.80});
		fillRect(cr, 6.0, 38.0, w - 12.0, h - 56.0, Dark);
		glass(cr, 9.0, 52.0, 74.0, h - 76.0, false);
		glass(cr, 89.0, 52.0, 30.0, h - 58.0, false);
		line(cr, 86.0, 52.0, 86.0, h, 4.0, Dark);
		fillRect(cr, 9.0, h - 26.0, 74.0, 8.0, style.Plinth);
		for (u32 i = 0; i < 8; ++i)
			fillRect(cr, 6.0 + i * 14.5, 36.0, 14.5, 14.0, i % 2 ? SRgb{0.95, 0.94, 0.90} : style.Accent);
		fillRect(cr, 6.0, 50.0, w - 12.0, 3.0, Dark, 0.35);
		break;
	}
	case ECF_DOOR:
	{
		setColour(cr, style.Trim);
		openingPath(cr, 32.0, 20.0, 64.0, h - 20.0, EH_ROUND);
		cairo_fill(cr);
		setColour(cr, Dark);
		openingPath(cr, 38.0, 26.0, 52.0, h - 26.0, EH_ROUND);
		cairo_fill(cr);
		cairo_save(cr);
		openingPath(cr, 40.0, 28.0, 48.0, 30.0, EH_ROUND);
		cairo_clip(cr);
		glass(cr, 40.0, 28.0, 48.0, 30.0, false);
		cairo_restore(cr);
		for (f64 leaf : {40.0, 65.0})
		{
			fillRect(cr, leaf, 62.0, 23.0, h - 68.0, Wood);
			fillRect(cr, leaf + 4.0, 68.0, 15.0, 36.0, Wood * 0.75);
			fillRect(cr, leaf + 4.0, 110.0, 15.0, 28.0, Wood * 0.75);
		}
		fillRect(cr, 61.0, 98.0, 3.0, 8.0, {0.80, 0.70, 0.35});
		fillRect(cr, 28.0, h - 6.0, 72.0, 6.0, {0.70, 0.68, 0.64});
		break;
	}
	case ECF_WINDOW_LOW:
		window(cr, style, 40.0, 40.0, 48.0, 76.0, style.Head == EH_ROUND ? EH_ROUND : EH_FLAT, false, style.Shutters);
		break;
	case ECF_GATE:
	{
		setColour(cr, style.Trim);
		openingPath(cr, 16.0, 24.0, 96.0, h - 24.0, EH_ROUND);
		cairo_fill(cr);
		setColour(cr, Wood * 0.8);
		openingPath(cr, 22.0, 30.0, 84.0, h - 30.0, EH_ROUND);
		cairo_fill(cr);
		for (f64 x = 26.0; x < 106.0; x += 8.0)
			line(cr, x, 40.0, x, h, 1.5, Wood * 0.55);
		line(cr, 64.0, 30.0, 64.0, h, 3.0, Wood * 0.45);
		for (f64 y : {80.0, 130.0})
			line(cr, 24.0, y, 104.0, y, 3.0, {0.15, 0.15, 0.15});
		break;
	}
	default:
		break;
	}
	stringCourse(cr, style, w);
	if (cell != ECF_DOOR && cell != ECF_GATE)
		plinth(cr, style, w, h);
}

void ashlar(cairo_t* cr, f64 w, f64 h)
{
	fillRect(cr, 0, 0, w, h, Stone);
	for (f64 y = 0; y < h; y += 20.0)
	{
		line(cr, 0, y + 0.5, w, y + 0.5, 1.0, Stone * 0.8);
		const f64 shift = (s32(y / 20.0) % 2) * 24.0;
		for (f64 x = shift; x < w; x += 48.0)
			line(cr, x + 0.5, y, x + 0.5, y + 20.0, 1.0, Stone * 0.8);
	}
}

void pointedArch(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, f64 rise)
{
	cairo_move_to(cr, x, y + h);
	cairo_line_to(cr, x, y + rise);
	cairo_curve_to(cr, x, y + rise * 0.4, x + w * 0.3, y, x + w / 2.0, y);
	cairo_curve_to(cr, x + w * 0.7, y, x + w, y + rise * 0.4, x + w, y + rise);
	cairo_line_to(cr, x + w, y + h);
	cairo_close_path(cr);
}

void specialCell(cairo_t* cr, ECitySpecialCell cell)
{
	const f64 w = CellWidth, h = GroundHeight;
	ashlar(cr, w, h);
	const SRgb trim = Stone * 1.12;
	switch (cell)
	{
	case ECS_LANCET:
	{
		// Stretched 2.4 times in height on the nave, so the arch is drawn low.
		setColour(cr, trim);
		pointedArch(cr, 38.0, 8.0, 52.0, 146.0, 22.0);
		cairo_fill(cr);
		cairo_save(cr);
		pointedArch(cr, 44.0, 14.0, 40.0, 134.0, 18.0);
		cairo_clip(cr);
		fillRect(cr, 44.0, 14.0, 40.0, 134.0, {0.10, 0.14, 0.30});
		const SRgb panes[] = {{0.55, 0.12, 0.14}, {0.80, 0.65, 0.20}, {0.20, 0.35, 0.60}, {0.25, 0.45, 0.25}};
		for (u32 row = 0; row < 14; ++row)
			for (u32 col = 0; col < 4; ++col)
				fillRect(cr, 45.0 + col * 10.0, 16.0 + row * 10.0, 8.0, 3.5, panes[(row * 3 + col) % 4], 0.7);
		line(cr, 64.0, 14.0, 64.0, 148.0, 2.0, trim);
		for (f64 y = 40.0; y < 148.0; y += 26.0)
			line(cr, 44.0, y, 84.0, y, 1.5, {0.15, 0.15, 0.15});
		cairo_restore(cr);
		fillRect(cr, 34.0, 148.0, 60.0, 6.0, trim);
		break;
	}
	case ECS_CLOCK:
	{
		// Across 256 units and one storey: squeezed to half width, stretched by 1.25.
		cairo_save(cr);
		cairo_translate(cr, 64.0, 80.0);
		cairo_scale(cr, 0.5, 1.25);
		setColour(cr, trim);
		cairo_arc(cr, 0, 0, 54.0, 0, 2 * Pi);
		cairo_fill(cr);
		setColour(cr, {0.14, 0.20, 0.30});
		cairo_arc(cr, 0, 0, 48.0, 0, 2 * Pi);
		cairo_fill(cr);
		const SRgb gold{0.85, 0.70, 0.30};
		for (u32 i = 0; i < 12; ++i)
		{
			const f64 a = i * Pi / 6.0;
			line(cr, 38.0 * std::cos(a), 38.0 * std::sin(a), 45.0 * std::cos(a), 45.0 * std::sin(a), 4.0, gold);
		}
		line(cr, 0, 0, 20.0 * std::cos(-Pi / 2 - 0.52), 20.0 * std::sin(-Pi / 2 - 0.52), 5.0, gold);
		line(cr, 0, 0, 34.0 * std::cos(-Pi / 2 + 1.05), 34.0 * std::sin(-Pi / 2 + 1.05), 3.0, gold);
		cairo_restore(cr);
		break;
	}
	case ECS_BELFRY:
	{
		setColour(cr, trim);
		openingPath(cr, 30.0, 18.0, 68.0, 134.0, EH_ROUND);
		cairo_fill(cr);
		setColour(cr, {0.08, 0.08, 0.09});
		openingPath(cr, 36.0, 24.0, 56.0, 128.0, EH_ROUND);
		cairo_fill(cr);
		for (f64 y = 60.0; y < 150.0; y += 9.0)
			line(cr, 36.0, y, 92.0, y + 4.0, 4.0, {0.40, 0.33, 0.26});
		fillRect(cr, 26.0, 150.0, 76.0, 6.0, trim);
		break;
	}
	case ECS_SLIT:
		fillRect(cr, 56.0, 48.0, 16.0, 76.0, trim);
		fillRect(cr, 60.0, 52.0, 8.0, 68.0, {0.08, 0.08, 0.10});
		break;
	case ECS_PORTAL:
	{
		// Across 256 units: squeezed to half width.
		setColour(cr, trim);
		pointedArch(cr, 36.0, 28.0, 56.0, 132.0, 30.0);
		cairo_fill(cr);
		setColour(cr, Stone * 0.7);
		pointedArch(cr, 40.0, 34.0, 48.0, 126.0, 26.0);
		cairo_fill(cr);
		setColour(cr, Wood * 0.8);
		pointedArch(cr, 44.0, 42.0, 40.0, 118.0, 22.0);
		cairo_fill(cr);
		line(cr, 64.0, 42.0, 64.0, 160.0, 1.5, Wood * 0.4);
		for (f64 y : {80.0, 120.0})
			line(cr, 44.0, y, 84.0, y, 2.5, {0.15, 0.15, 0.15});
		break;
	}
	case ECS_CORNICE:
	{
		const SRgb light{0.92, 0.90, 0.85};
		fillRect(cr, 0, 0, w, h, light);
		fillRect(cr, 0, 0, w, 4.0, light * 1.05);
		cairo_pattern_t* cyma = cairo_pattern_create_linear(0, 4.0, 0, 12.0);
		cairo_pattern_add_color_stop_rgb(cyma, 0.0, 0.95, 0.93, 0.88);
		cairo_pattern_add_color_stop_rgb(cyma, 1.0, 0.62, 0.60, 0.56);
		cairo_set_source(cr, cyma);
		cairo_rectangle(cr, 0, 4.0, w, 8.0);
		cairo_fill(cr);
		cairo_pattern_destroy(cyma);
		fillRect(cr, 0, 12.0, w, 8.0, light * 0.9);
		for (f64 x = 1.0; x < w; x += 8.0)
			fillRect(cr, x, 12.0, 5.0, 6.0, light);
		fillRect(cr, 0, 20.0, w, 4.0, light * 0.6);
		break;
	}
	case ECS_STONE:
		break;
	case ECS_CHIMNEY:
	{
		const SStyle& brick = Styles[2];
		wall(cr, brick, w, h);
		fillRect(cr, 0, 0, w, 14.0, {0.45, 0.45, 0.45});
		break;
	}
	}
}

cairo_surface_t* paintFacades()
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, AtlasSize, AtlasSize);
	cairo_t* cr = cairo_create(surface);
	fillRect(cr, 0, 0, AtlasSize, AtlasSize, {0.5, 0.5, 0.5});
	const auto inCell = [&](u32 x, u32 y, u32 w, u32 h, auto&& draw) {
		cairo_save(cr);
		cairo_rectangle(cr, x, y, w, h);
		cairo_clip(cr);
		cairo_translate(cr, x, y);
		draw();
		cairo_restore(cr);
	};
	for (u32 s = 0; s < CityFacadeStyles; ++s)
	{
		for (u32 c = 0; c < 4; ++c)
		{
			const rectf uv = cityFacadeCell(s, ECityFacadeCell(c));
			inCell(u32(uv.UpperLeftCorner.X * AtlasSize), u32(uv.UpperLeftCorner.Y * AtlasSize), CellWidth, UpperHeight,
				[&] { upperCell(cr, Styles[s], ECityFacadeCell(c), s + c); });
			const rectf ground = cityFacadeCell(s, ECityFacadeCell(c + 4));
			inCell(u32(ground.UpperLeftCorner.X * AtlasSize), u32(ground.UpperLeftCorner.Y * AtlasSize), CellWidth, GroundHeight,
				[&] { groundCell(cr, Styles[s], ECityFacadeCell(c + 4)); });
		}
	}
	for (u32 c = 0; c <= ECS_CHIMNEY; ++c)
		inCell(c * CellWidth, SpecialTop, CellWidth, GroundHeight, [&] { specialCell(cr, ECitySpecialCell(c)); });
	cairo_destroy(cr);
	// Weathering: plaster and stone are never quite even.
	grain(surface, 0, 0, AtlasSize, AtlasSize, 0.07, 32, 11, 4);
	return surface;
}

// ---------------------------------------------------------------------------------------
// Roofs: four bands that tile along U, each one strip of slope tall.

//! Every band repeats across the texture's width: a row holds a whole number of
//! tiles, and each tile's shade depends on its place in the row only.
void roofBand(cairo_t* cr, u32 band)
{
	const f64 w = RoofSize, h = RoofSize / 4.0;
	if (band == CityFlatRoofBand)
	{
		CCityRandom random(100 + band);
		fillRect(cr, 0, 0, w, h, {0.46, 0.45, 0.43});
		for (u32 i = 0; i < 1400; ++i)
		{
			const f64 g = random.range(0.30f, 0.65f);
			fillRect(cr, random.range(0.f, f32(w - 2.0)), random.range(0.f, f32(h)), 2.0, 2.0, {g, g, g * 0.97});
		}
		return;
	}
	static const SRgb colours[] = {{0.66, 0.28, 0.17}, {0.34, 0.22, 0.19}, {0.33, 0.36, 0.41}};
	const SRgb base = colours[band];
	fillRect(cr, 0, 0, w, h, base * 0.5);
	const u32 rows = 10;
	const u32 perRow = band == 2 ? 24 : 32;
	const f64 rowHeight = h / rows;
	const f64 tileWidth = w / perRow;
	for (u32 row = 0; row < rows; ++row)
	{
		const f64 y = row * rowHeight;
		const f64 shift = (row % 2) * tileWidth / 2.0;
		for (s32 i = -1; i <= s32(perRow); ++i)
		{
			CCityRandom random(band * 1000 + row * perRow + u32((i + perRow) % perRow));
			const SRgb tile = base * random.range(0.82f, 1.12f);
			const f64 x = i * tileWidth + shift;
			setColour(cr, tile);
			if (band == 0)
			{
				// Plain tiles with rounded tails.
				const f64 left = x + 0.8, right = x + tileWidth - 0.8;
				cairo_move_to(cr, left, y - 2.0);
				cairo_line_to(cr, right, y - 2.0);
				cairo_line_to(cr, right, y + rowHeight - 3.0);
				cairo_curve_to(cr, right, y + rowHeight + 1.5, left, y + rowHeight + 1.5, left, y + rowHeight - 3.0);
				cairo_close_path(cr);
			}
			else
				cairo_rectangle(cr, x + 0.7, y - 1.0, tileWidth - 1.4, rowHeight);
			cairo_fill(cr);
			if (band == 1)
				line(cr, x + tileWidth * 0.3, y, x + tileWidth * 0.3, y + rowHeight, 3.0, tile * 1.2, 0.6);
		}
		// The row above overlaps this one and shades its top.
		cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + rowHeight * 0.5);
		cairo_pattern_add_color_stop_rgba(shade, 0.0, 0, 0, 0, 0.45);
		cairo_pattern_add_color_stop_rgba(shade, 1.0, 0, 0, 0, 0.0);
		cairo_set_source(cr, shade);
		cairo_rectangle(cr, 0, y, w, rowHeight * 0.5);
		cairo_fill(cr);
		cairo_pattern_destroy(shade);
	}
}

cairo_surface_t* paintRoofs()
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, RoofSize, RoofSize);
	cairo_t* cr = cairo_create(surface);
	for (u32 band = 0; band < 4; ++band)
	{
		cairo_save(cr);
		cairo_rectangle(cr, 0, band * RoofSize / 4.0, RoofSize, RoofSize / 4.0);
		cairo_clip(cr);
		cairo_translate(cr, 0, band * RoofSize / 4.0);
		roofBand(cr, band);
		cairo_restore(cr);
	}
	cairo_destroy(cr);
	for (u32 band = 0; band < 4; ++band)
		grain(surface, 0, band * RoofSize / 4, RoofSize, RoofSize / 4, 0.12, 8, 21 + band);
	return surface;
}

// ---------------------------------------------------------------------------------------
// Ground and props: sixteen regions of 256 x 256 pixels.

void asphalt(cairo_t* cr)
{
	fillRect(cr, 0, 0, RegionSize, RegionSize, {0.27, 0.27, 0.28});
}

void zebra(cairo_t* cr)
{
	asphalt(cr);
	const f64 stripe = RegionSize / 12.0;
	for (u32 i = 1; i < 12; i += 2)
		fillRect(cr, 0, i * stripe, RegionSize, stripe, {0.86, 0.86, 0.84});
}

void lane(cairo_t* cr)
{
	asphalt(cr);
	const SRgb paint{0.88, 0.88, 0.85};
	fillRect(cr, 0, 124.0, 96.0, 8.0, paint);
	fillRect(cr, 0, 7.0, RegionSize, 5.0, paint, 0.9);
	fillRect(cr, 0, RegionSize - 12.0, RegionSize, 5.0, paint, 0.9);
}

void setts(cairo_t* cr, f64 size, const SRgb& base, u32 seed, f64 x0, f64 y0, f64 w, f64 h)
{
	CCityRandom random(seed);
	fillRect(cr, x0, y0, w, h, base * 0.55);
	for (f64 y = y0; y < y0 + h; y += size)
		for (f64 x = x0; x < x0 + w; x += size)
		{
			const f64 k = random.range(0.80f, 1.15f);
			const SRgb tint = random.chance(0.2f) ? SRgb{base.R * 1.08, base.G, base.B * 0.9} : base;
			fillRect(cr, x + 1.0, y + 1.0, size - 2.0, size - 2.0, tint * k);
		}
}

void track(cairo_t* cr)
{
	// Across: 200 units on 256 pixels; rails' inner edges 28.7 units either side of the middle.
	const f64 scale = RegionSize / 200.0;
	setts(cr, 16.0, {0.50, 0.49, 0.47}, 31, 0, 0, RegionSize, RegionSize);
	for (f64 side : {-1.0, 1.0})
	{
		const f64 inner = 128.0 + side * CityRailGauge / 2.0 * scale;
		const f64 outer = inner + side * CityRailWidth * scale;
		const f64 low = std::min(inner, outer) - 4.0, high = std::max(inner, outer) + 4.0;
		fillRect(cr, 0, low, RegionSize, high - low, {0.30, 0.29, 0.28});
		fillRect(cr, 0, std::min(inner, outer), RegionSize, std::fabs(outer - inner), {0.62, 0.62, 0.64});
		fillRect(cr, 0, side < 0 ? high - 3.0 : low, RegionSize, 3.0, {0.08, 0.08, 0.08});
	}
}

void pavement(cairo_t* cr)
{
	const SRgb slab{0.64, 0.61, 0.57};
	fillRect(cr, 0, 0, RegionSize, RegionSize, slab * 0.7);
	CCityRandom random(41);
	for (f64 y = 20.0; y < RegionSize; y += 32.0)
		for (f64 x = 0; x < RegionSize; x += 32.0)
			fillRect(cr, x + 1.0, y + 1.0, 30.0, 30.0, slab * random.range(0.9f, 1.06f));
	// The kerb on the region's top edge, then the gutter's shadow.
	fillRect(cr, 0, 0, RegionSize, 20.0, {0.72, 0.72, 0.71});
	for (f64 x = 0; x < RegionSize; x += 64.0)
		line(cr, x + 0.5, 0, x + 0.5, 20.0, 1.0, {0.45, 0.45, 0.45});
	fillRect(cr, 0, 0, RegionSize, 3.0, {0.35, 0.35, 0.35});
}

//! Sets the region's pixels one by one from `colour(x, y)`.
template <typename F>
void eachPixel(cairo_surface_t* surface, u32 x0, u32 y0, u32 size, F colour)
{
	cairo_surface_flush(surface);
	unsigned char* data = cairo_image_surface_get_data(surface);
	const int stride = cairo_image_surface_get_stride(surface);
	const auto byte = [](f64 c) { return u32(c <= 0.0 ? 0.0 : (c >= 1.0 ? 255.0 : c * 255.0 + 0.5)); };
	for (u32 y = 0; y < size; ++y)
	{
		u32* row = reinterpret_cast<u32*>(data + (y0 + y) * stride) + x0;
		for (u32 x = 0; x < size; ++x)
		{
			const SRgb c = colour(x, y);
			row[x] = 0xFF000000u | byte(c.R) << 16 | byte(c.G) << 8 | byte(c.B);
		}
	}
	cairo_surface_mark_dirty(surface);
}

f64 hashUnit(u32 a, u32 b, u32 seed)
{
	CCityRandom random((std::uint64_t(a) << 32 | b) ^ (std::uint64_t(seed) << 48));
	return random.unit();
}

//! Granite setts laid in segmental arcs, the old squares' pattern.
SRgb arcSetts(u32 x, u32 y)
{
	const f64 stone = 8.0, arcWidth = 128.0, sag = 24.0;
	const f64 across = (std::fmod(f64(x), arcWidth) - arcWidth / 2.0) / (arcWidth / 2.0);
	const f64 t = y + sag * (1.0 - across * across);
	const f64 rowF = t / stone;
	const s32 row = s32(std::floor(rowF));
	const f64 shifted = x + (row % 2) * stone / 2.0;
	const s32 column = s32(std::floor(shifted / stone));
	const f64 fy = rowF - row, fx = shifted / stone - column;
	const u32 wrappedRow = u32((row % 32 + 32) % 32), wrappedColumn = u32((column % 32 + 32) % 32);
	const f64 pick = hashUnit(wrappedRow, wrappedColumn, 5);
	SRgb c = pick < 0.15 ? SRgb{0.62, 0.55, 0.48} : (pick < 0.3 ? SRgb{0.50, 0.50, 0.52} : SRgb{0.58, 0.57, 0.55});
	c = c * (0.85 + 0.25 * hashUnit(wrappedRow, wrappedColumn, 6));
	if (fy < 0.14 || fx < 0.14)
		return c * 0.55;
	if (fy < 0.3 || fx < 0.3)
		return c * 1.08;
	return c;
}

void platform(cairo_t* cr)
{
	const SRgb concrete{0.70, 0.69, 0.67};
	fillRect(cr, 0, 0, RegionSize, RegionSize, concrete * 0.8);
	for (f64 y = 0; y < RegionSize; y += 64.0)
		for (f64 x = 0; x < RegionSize; x += 64.0)
			fillRect(cr, x + 1.0, y + 1.0, 62.0, 62.0, concrete);
	for (f64 edge : {10.0, RegionSize - 30.0})
	{
		fillRect(cr, 0, edge, RegionSize, 20.0, {0.92, 0.92, 0.88});
		for (f64 x = 3.0; x < RegionSize; x += 8.0)
			line(cr, x, edge + 3.0, x, edge + 17.0, 2.0, {0.80, 0.80, 0.76});
	}
}

void speckles(cairo_t* cr, const SRgb& base, u32 count, f64 size, f64 spread, u32 seed)
{
	CCityRandom random(seed);
	for (u32 i = 0; i < count; ++i)
	{
		const f64 x = random.range(0.f, f32(RegionSize)), y = random.range(0.f, f32(RegionSize));
		const SRgb c = base * random.range(f32(1.0 - spread), f32(1.0 + spread));
		for (f64 dx : {-f64(RegionSize), 0.0, f64(RegionSize)})
			for (f64 dy : {-f64(RegionSize), 0.0, f64(RegionSize)})
				fillRect(cr, x + dx, y + dy, size, size, c);
	}
}

void lawn(cairo_t* cr)
{
	fillRect(cr, 0, 0, RegionSize, RegionSize, {0.30, 0.46, 0.20});
	speckles(cr, {0.36, 0.54, 0.22}, 2500, 2.0, 0.25, 61);
}

void gravel(cairo_t* cr)
{
	fillRect(cr, 0, 0, RegionSize, RegionSize, {0.70, 0.64, 0.52});
	speckles(cr, {0.66, 0.60, 0.50}, 3000, 2.0, 0.3, 71);
}

void bark(cairo_t* cr)
{
	fillRect(cr, 0, 0, RegionSize, RegionSize, {0.33, 0.28, 0.23});
	CCityRandom random(81);
	for (u32 i = 0; i < 60; ++i)
	{
		const f64 x = random.range(0.f, f32(RegionSize));
		line(cr, x, 0, x + random.range(-6.f, 6.f), RegionSize, random.range(1.f, 4.f), {0.22, 0.19, 0.16}, 0.8);
	}
}

//! Leaves, lit from the region's left and top: the mesh picks U by how much a crown's
//! surface faces the sun and V by its height.
void foliage(cairo_t* cr, const SRgb& base, u32 seed)
{
	cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, RegionSize, RegionSize * 0.5);
	cairo_pattern_add_color_stop_rgb(light, 0.0, base.R * 1.35, base.G * 1.3, base.B * 1.1);
	cairo_pattern_add_color_stop_rgb(light, 1.0, base.R * 0.45, base.G * 0.5, base.B * 0.55);
	cairo_set_source(cr, light);
	cairo_paint(cr);
	cairo_pattern_destroy(light);
	CCityRandom random(seed);
	for (u32 i = 0; i < 900; ++i)
	{
		const f64 x = random.range(0.f, f32(RegionSize)), y = random.range(0.f, f32(RegionSize));
		const f64 lit = 1.25 - 0.75 * (x / RegionSize);
		setColour(cr, base * (lit * random.range(0.7f, 1.1f)), 0.8);
		cairo_arc(cr, x, y, random.range(2.f, 5.f), 0, 2 * Pi);
		cairo_fill(cr);
		setColour(cr, base * 0.3, 0.35);
		cairo_arc(cr, x + 2.0, y + 2.5, random.range(1.f, 3.f), 0, 2 * Pi);
		cairo_fill(cr);
	}
}

void metal(cairo_t* cr)
{
	// Left: painted cast iron; right: bright rail steel.
	cairo_pattern_t* paint = cairo_pattern_create_linear(0, 0, 128.0, 0);
	cairo_pattern_add_color_stop_rgb(paint, 0.0, 0.16, 0.20, 0.18);
	cairo_pattern_add_color_stop_rgb(paint, 0.5, 0.30, 0.36, 0.33);
	cairo_pattern_add_color_stop_rgb(paint, 1.0, 0.14, 0.17, 0.16);
	cairo_set_source(cr, paint);
	cairo_rectangle(cr, 0, 0, 128.0, RegionSize);
	cairo_fill(cr);
	cairo_pattern_destroy(paint);
	fillRect(cr, 128.0, 0, 128.0, RegionSize, {0.70, 0.71, 0.74});
	fillRect(cr, 128.0, 0, 128.0, 40.0, {0.85, 0.86, 0.88});
	fillRect(cr, 128.0, 200.0, 128.0, 56.0, {0.42, 0.36, 0.30});
}

//! Water above; posters for the advertising columns and a market awning's stripes below.
void water(cairo_t* cr)
{
	fillRect(cr, 0, 0, RegionSize, RegionSize / 2, {0.20, 0.42, 0.48});
	for (u32 i = 0; i < 8; ++i)
	{
		const f64 y = i * 16.0 + 4.0;
		setColour(cr, {0.55, 0.75, 0.80}, 0.35);
		cairo_set_line_width(cr, 2.0);
		cairo_move_to(cr, 0, y);
		for (f64 x = 0; x <= RegionSize; x += 8.0)
			cairo_line_to(cr, x, y + 3.0 * std::sin(x / RegionSize * 4.0 * Pi + i));
		cairo_stroke(cr);
	}
	CCityRandom random(111);
	const SRgb posters[] = {{0.85, 0.20, 0.15}, {0.95, 0.80, 0.20}, {0.20, 0.45, 0.70}, {0.95, 0.95, 0.90}, {0.25, 0.55, 0.30}, {0.55, 0.25, 0.50}};
	for (u32 i = 0; i < 4; ++i)
	{
		const f64 x = i * 32.0;
		fillRect(cr, x, 128, 32, 128, posters[i]);
		fillRect(cr, x + 3, 140, 26, 20, posters[(i + 3) % 6]);
		for (f64 y = 170; y < 240; y += 9)
			fillRect(cr, x + 4, y, random.range(12.f, 24.f), 4, posters[(i + 2) % 6], 0.8);
		line(cr, x + 0.5, 128, x + 0.5, 256, 1.0, {0.2, 0.2, 0.2}, 0.6);
	}
	for (u32 i = 0; i < 8; ++i)
		fillRect(cr, 128 + i * 16.0, 128, 16, 128, i % 2 ? SRgb{0.95, 0.94, 0.88} : SRgb{0.80, 0.12, 0.14});
}

void signs(cairo_t* cr)
{
	// Lamp glass.
	cairo_pattern_t* glow = cairo_pattern_create_radial(64, 64, 4, 64, 64, 90);
	cairo_pattern_add_color_stop_rgb(glow, 0.0, 1.0, 0.98, 0.88);
	cairo_pattern_add_color_stop_rgb(glow, 1.0, 0.86, 0.78, 0.55);
	cairo_set_source(cr, glow);
	cairo_rectangle(cr, 0, 0, 128, 128);
	cairo_fill(cr);
	cairo_pattern_destroy(glow);
	// Stop sign: a green H on a yellow disc.
	fillRect(cr, 128, 0, 128, 128, {0.95, 0.95, 0.92});
	setColour(cr, {0.96, 0.78, 0.10});
	cairo_arc(cr, 192, 64, 56, 0, 2 * Pi);
	cairo_fill(cr);
	setColour(cr, {0.10, 0.50, 0.25});
	cairo_set_line_width(cr, 5.0);
	cairo_arc(cr, 192, 64, 56, 0, 2 * Pi);
	cairo_stroke(cr);
	fillRect(cr, 168, 30, 13, 68, {0.10, 0.50, 0.25});
	fillRect(cr, 203, 30, 13, 68, {0.10, 0.50, 0.25});
	fillRect(cr, 168, 58, 48, 12, {0.10, 0.50, 0.25});
	// Shelter glass.
	glass(cr, 0, 128, 128, 128, false);
	fillRect(cr, 0, 128, 128, 128, {0.75, 0.82, 0.86}, 0.45);
	// Buffer stop stripes.
	cairo_rectangle(cr, 128, 128, 128, 128);
	cairo_clip(cr);
	fillRect(cr, 128, 128, 128, 128, {0.92, 0.92, 0.90});
	setColour(cr, {0.78, 0.10, 0.10});
	for (f64 x = 96; x < 320; x += 32)
	{
		cairo_move_to(cr, x, 128);
		cairo_line_to(cr, x + 16, 128);
		cairo_line_to(cr, x - 112, 256);
		cairo_line_to(cr, x - 128, 256);
		cairo_close_path(cr);
	}
	cairo_fill(cr);
}

cairo_surface_t* paintGround()
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, AtlasSize, AtlasSize);
	cairo_t* cr = cairo_create(surface);
	const auto inRegion = [&](ECityGroundRegion region, auto&& draw) {
		const u32 x = (region % 4) * RegionSize, y = (region / 4) * RegionSize;
		cairo_save(cr);
		cairo_rectangle(cr, x, y, RegionSize, RegionSize);
		cairo_clip(cr);
		cairo_translate(cr, x, y);
		draw();
		cairo_restore(cr);
	};
	inRegion(ECR_ASPHALT, [&] { asphalt(cr); });
	inRegion(ECR_LANE, [&] { lane(cr); });
	inRegion(ECR_CROSSING, [&] { zebra(cr); });
	inRegion(ECR_TRACK, [&] { track(cr); });
	inRegion(ECR_PAVEMENT, [&] { pavement(cr); });
	inRegion(ECR_PLATFORM, [&] { platform(cr); });
	inRegion(ECR_LAWN, [&] { lawn(cr); });
	inRegion(ECR_PATH, [&] { gravel(cr); });
	inRegion(ECR_BARK, [&] { bark(cr); });
	inRegion(ECR_FOLIAGE, [&] { foliage(cr, {0.34, 0.50, 0.18}, 91); });
	inRegion(ECR_FOLIAGE_DARK, [&] { foliage(cr, {0.20, 0.36, 0.20}, 92); });
	inRegion(ECR_METAL, [&] { metal(cr); });
	inRegion(ECR_STONE, [&] { ashlar(cr, RegionSize, RegionSize); });
	inRegion(ECR_WATER, [&] { water(cr); });
	inRegion(ECR_SIGNS, [&] { signs(cr); });
	cairo_destroy(cr);
	eachPixel(surface, (ECR_SQUARE % 4) * RegionSize, (ECR_SQUARE / 4) * RegionSize, RegionSize, arcSetts);
	// Wear and dirt; each region tiles on its own.
	const f64 wear[] = {0.16, 0.14, 0.12, 0.10, 0.10, 0.10, 0.08, 0.18, 0.12, 0.15, 0.0, 0.0, 0.05, 0.08, 0.10, 0.0};
	for (u32 r = 0; r < 16; ++r)
		if (wear[r] > 0.0)
			grain(surface, (r % 4) * RegionSize, (r / 4) * RegionSize, RegionSize, RegionSize, wear[r], 4, 200 + r, 5);
	return surface;
}

void addSurface(CBakery& bakery, const char* name, cairo_surface_t* surface)
{
	bakery.addSurface(name, surface);
	cairo_surface_destroy(surface);
}
}

rectf cityFacadeCell(u32 style, ECityFacadeCell cell)
{
	const u32 x = (style % 2) * StyleWidth + (cell % 4) * CellWidth;
	const u32 y = (style / 2) * StyleHeight + (cell < ECF_SHOP ? 0 : UpperHeight);
	return pixelRect(x, y, CellWidth, cell < ECF_SHOP ? UpperHeight : GroundHeight, AtlasSize, AtlasSize);
}

rectf citySpecialCell(ECitySpecialCell cell)
{
	return pixelRect(cell * CellWidth, SpecialTop, CellWidth, GroundHeight, AtlasSize, AtlasSize);
}

rectf cityGroundRegion(ECityGroundRegion region)
{
	return pixelRect((region % 4) * RegionSize, (region / 4) * RegionSize, RegionSize, RegionSize, AtlasSize, AtlasSize);
}

rectf cityGroundQuarter(ECityGroundRegion region, u32 quarter)
{
	const u32 half = RegionSize / 2;
	return pixelRect((region % 4) * RegionSize + (quarter % 2) * half, (region / 4) * RegionSize + (quarter / 2) * half,
		half, half, AtlasSize, AtlasSize);
}

core::vector2df cityRoofBand(u32 covering)
{
	return core::vector2df((covering * RoofSize / 4 + 0.5f) / RoofSize, ((covering + 1) * RoofSize / 4 - 0.5f) / RoofSize);
}

void bakeCityTextures(CBakery& bakery)
{
	addSurface(bakery, CityFacadeTexture, paintFacades());
	addSurface(bakery, CityRoofTexture, paintRoofs());
	addSurface(bakery, CityGroundTexture, paintGround());
}
