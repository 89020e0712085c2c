/*
 * Paints the grain, glass, stonework and cell padding the city's textures are made of, on cairo
 * surfaces. Grain and padding work on 32-bit pixels in the surface's memory, so they flush cairo's
 * pending drawing first and mark what they wrote dirty afterwards. Glass and stonework draw
 * through a context instead.
 */
#include "CityPaint.h"

#include "CCityRandom.h"

#include <cstdint>

using namespace irr;

namespace citypaint
{
void grain(cairo_surface_t* surface, u32 x0, u32 y0, u32 w, u32 h, f64 amplitude, s32 period, u32 seed, u32 octaves)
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
			// x / w stays below 1 and the noise repeats at 1, so the last texel runs on into the
			// first. One factor serves all three channels, which keeps the hue until a channel
			// clamps: 200 times 1.5 is 300, stored as 255.
			const f64 k = 1.0 + amplitude * noise.fractal(f64(x) / w, f64(y) / h, period, octaves);
			const u32 p = row[x];
			const auto channel = [&](u32 shift) {
				const f64 c = f64((p >> shift) & 0xFF) * k;
				return u32(core::clamp(c, 0.0, 255.0) + 0.5) << shift;
			};
			row[x] = (p & 0xFF000000u) | channel(16) | channel(8) | channel(0);
		}
	}
	cairo_surface_mark_dirty(surface);
}

f64 hashUnit(u32 a, u32 b, u32 seed)
{
	// A new generator each time, so the result depends on the arguments and not on earlier calls.
	// Only the seed's low 16 bits survive the shift; they fall on the upper half of a.
	CCityRandom random((std::uint64_t(a) << 32 | b) ^ (std::uint64_t(seed) << 48));
	return random.unit();
}

irr::core::rectf pixelRect(u32 x, u32 y, u32 w, u32 h, u32 width, u32 height)
{
	return irr::core::rectf((x + 0.5f) / width, (y + 0.5f) / height, (x + w - 0.5f) / width, (y + h - 0.5f) / height);
}

void padCell(cairo_surface_t* atlas, cairo_surface_t* cell, u32 x, u32 y, u32 gutterX, u32 gutterY)
{
	cairo_surface_flush(atlas);
	cairo_surface_flush(cell);
	const s32 w = cairo_image_surface_get_width(cell), h = cairo_image_surface_get_height(cell);
	const unsigned char* from = cairo_image_surface_get_data(cell);
	const int fromStride = cairo_image_surface_get_stride(cell);
	unsigned char* to = cairo_image_surface_get_data(atlas);
	const int toStride = cairo_image_surface_get_stride(atlas);
	for (s32 dy = -s32(gutterY); dy < h + s32(gutterY); ++dy)
	{
		// A remainder keeps its sign in C++, hence the second modulo: in a cell 160 high, dy = -1
		// gives row 159. The atlas must have room for the gutters on every side, as nothing here
		// checks.
		const u32* source = reinterpret_cast<const u32*>(from + ((dy % h + h) % h) * fromStride);
		u32* target = reinterpret_cast<u32*>(to + (s32(y) + dy) * toStride);
		for (s32 dx = -s32(gutterX); dx < w + s32(gutterX); ++dx)
			target[s32(x) + dx] = source[(dx % w + w) % w];
	}
	cairo_surface_mark_dirty(atlas);
}

void glass(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, bool curtain)
{
	cairo_pattern_t* sky = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
	cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.60, 0.68, 0.76);
	cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.30, 0.36, 0.44);
	cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.14, 0.16, 0.20);
	cairo_set_source(cr, sky);
	cairo_rectangle(cr, x, y, w, h);
	cairo_fill(cr);
	// The context holds its own reference to the pattern, so this one can go.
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

void ashlar(cairo_t* cr, f64 w, f64 h)
{
	// Courses of 20 and blocks of 64 texels, so the cells of 128 by 160 repeat without a break in the
	// bond; no joint on the cell's edges, where the repetition would double it.
	fillRect(cr, 0, 0, w, h, Stone);
	for (f64 y = 10.0; y < h; y += 20.0)
	{
		line(cr, 0, y + 0.5, w, y + 0.5, 1.0, Stone * 0.8);
		const f64 shift = (s32(y / 20.0) % 2) * 32.0;
		for (f64 x = 16.0 + shift; x < w; x += 64.0)
			line(cr, x + 0.5, y, x + 0.5, y + 20.0, 1.0, Stone * 0.8);
		// The strip above the first joint ends the course begun at y = 150 in the cell above. That
		// course is shifted by 32, so its joints stand at 48 and 112, as here.
		if (y < 20.0)
			for (f64 x = 48.0; x < w; x += 64.0)
				line(cr, x + 0.5, 0, x + 0.5, y, 1.0, Stone * 0.8);
	}
}
}
