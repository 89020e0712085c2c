#include "CCityRandom.h"
#include "CityLayout.h"
#include "CityPaint.h"
#include "CityTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace irr;
using namespace citypaint;
using core::rectf;

namespace
{
//! The ground kinds are drawn for pictures of this size, and the props' cells in this size shrunk
//! to PropCell.
const u32 RegionSize = CityRunPictureSize;
//! The cobbles' picture has twice the texels, for setts of about ten centimetres.
const u32 SquareSize = 512;
//! The props' atlas: three rows of six slots, each a cell padded by 16 texels of its own repetition.
//! Slots start at multiples of 32 texels, so down to the mip level where a cell is four texels wide no
//! texel mixes two cells.
const u32 PropCell = 128;
const u32 PropGutter = 16;
const u32 PropSlot = PropCell + 2 * PropGutter;
const u32 PropColumns = 6;
const u32 PropWidth = 1024, PropHeight = 512;

//! How much wear a picture gets, and the noise's seed.
struct SWear
{
	f64 Amount;
	u32 Seed;
};

//! Wear and dirt; the noise repeats over the surface, so a repeating picture keeps repeating.
void wear(cairo_surface_t* surface, const SWear& wear)
{
	if (wear.Amount > 0.0)
		grain(surface, 0, 0, u32(cairo_image_surface_get_width(surface)), u32(cairo_image_surface_get_height(surface)),
			wear.Amount, 4, wear.Seed, 5);
}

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
	// The dash lies inside the picture, so the repetition joins in the gap between dashes.
	fillRect(cr, 80.0, 124.0, 96.0, 8.0, paint);
	fillRect(cr, 0, 7.0, RegionSize, 5.0, paint, 0.9);
	fillRect(cr, 0, RegionSize - 12.0, RegionSize, 5.0, paint, 0.9);
}

//! Square setts in rows of half-shifted joints over the whole picture; a stone cut by the picture's
//! edge is drawn at both edges, in the same colour.
void setts(cairo_t* cr, f64 size, const SRgb& base, u32 seed)
{
	fillRect(cr, 0, 0, RegionSize, RegionSize, base * 0.55);
	const u32 perRow = u32(RegionSize / size);
	for (u32 row = 0; row < perRow; ++row)
		for (u32 i = 0; i <= perRow; ++i)
		{
			const f64 x = i * size - (row % 2) * size / 2.0;
			const u32 stone = i % perRow;
			const f64 k = 0.80 + 0.35 * hashUnit(row, stone, seed);
			const SRgb tint = hashUnit(row, stone, seed + 1) < 0.2 ? SRgb{base.R * 1.08, base.G, base.B * 0.9} : base;
			fillRect(cr, x + 1.0, row * size + 1.0, size - 2.0, size - 2.0, tint * k);
		}
}

void track(cairo_t* cr)
{
	// Across: 200 units on 256 pixels; rails' inner edges 28.7 units either side of the middle.
	const f64 scale = RegionSize / 200.0;
	setts(cr, 8.0, {0.50, 0.49, 0.47}, 31);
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
	for (f64 x = 32.0; x < RegionSize; x += 64.0)
		line(cr, x + 0.5, 0, x + 0.5, 20.0, 1.0, {0.45, 0.45, 0.45});
	fillRect(cr, 0, 0, RegionSize, 3.0, {0.35, 0.35, 0.35});
}



//! Granite setts of about ten centimetres (eight texels) in rows, each row's joints falling at
//! random, so nothing but the picture's own repetition (every 6.4 m) forms a pattern. Each stone is
//! a little domed; the joints are sand, not much darker than the stones, and the wear spreads over
//! metres, so the far mip levels, which lose the setts, keep the near ones' brightness and much of
//! their variation.
void cobbles(cairo_surface_t* surface)
{
	const u32 rowHeight = 8;
	const u32 rows = SquareSize / rowHeight;
	// Each row's stones: widths of 6 to 11 texels that add up to the picture's width.
	std::vector<std::vector<u32>> starts(rows);
	for (u32 row = 0; row < rows; ++row)
	{
		CCityRandom random(5000 + row);
		u32 x = random.below(rowHeight);
		const u32 first = x;
		while (x + 6 < first + SquareSize)
		{
			starts[row].push_back(x);
			x += std::min(6 + random.below(6), first + SquareSize - x);
			if (first + SquareSize - x < 6)
				x = first + SquareSize;
		}
	}
	// Rows start half a row down, so the picture's edge runs through stones, not along a joint.
	const auto texel = [&](u32 x, u32 picturey) {
		const u32 y = (picturey + rowHeight / 2) % SquareSize;
		const u32 row = y / rowHeight;
		const std::vector<u32>& s = starts[row];
		// The stone whose span holds x, counting on past the picture's edge.
		u32 k = 0;
		const u32 wrapped = x < s[0] ? x + SquareSize : x;
		while (k + 1 < s.size() && s[k + 1] <= wrapped)
			++k;
		const u32 end = k + 1 < s.size() ? s[k + 1] : s[0] + SquareSize;
		const f64 fx = (f64(wrapped) + 0.5 - s[k]) / f64(end - s[k]), fy = (f64(y % rowHeight) + 0.5) / rowHeight;
		const f64 pick = hashUnit(row, k, 7);
		SRgb c = pick < 0.18 ? SRgb{0.60, 0.55, 0.49} : (pick < 0.36 ? SRgb{0.50, 0.51, 0.53} : SRgb{0.57, 0.56, 0.54});
		c = c * (0.90 + 0.14 * hashUnit(row, k, 8));
		const u32 px = wrapped - s[k];
		if (px == 0 || y % rowHeight == 0)
			return SRgb{0.52, 0.50, 0.47};
		const f64 dome = 1.03 - 0.25 * ((fx - 0.55) * (fx - 0.55) + (fy - 0.55) * (fy - 0.55));
		return c * dome;
	};
	eachPixel(surface, 0, 0, SquareSize, texel);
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
		cairo_arc(cr, x, y, random.range(2.f, 5.f), 0, 2 * core::PI64);
		cairo_fill(cr);
		setColour(cr, base * 0.3, 0.35);
		cairo_arc(cr, x + 2.0, y + 2.5, random.range(1.f, 3.f), 0, 2 * core::PI64);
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
			cairo_line_to(cr, x, y + 3.0 * std::sin(x / RegionSize * 4.0 * core::PI64 + i));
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
	cairo_arc(cr, 192, 64, 56, 0, 2 * core::PI64);
	cairo_fill(cr);
	setColour(cr, {0.10, 0.50, 0.25});
	cairo_set_line_width(cr, 5.0);
	cairo_arc(cr, 192, 64, 56, 0, 2 * core::PI64);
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

}

cairo_surface_t* citypaint::paintProps()
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PropWidth, PropHeight);
	// Each cell is drawn as a region of RegionSize texels, or the quarter of one given by (qx, qy),
	// then shrunk to the cell; the metal region's halves are stretched.
	struct SSource
	{
		void (*Draw)(cairo_t*);
		f64 X, Y, W, H;
		SWear Wear;
	};
	const f64 r = RegionSize, q = RegionSize / 2.0;
	const SSource sources[ECR_COUNT] = {
		{[](cairo_t* cr) { bark(cr); }, 0, 0, r, r, {0.15, 209}},
		{[](cairo_t* cr) { foliage(cr, {0.34, 0.50, 0.18}, 91); }, 0, 0, r, r, {0.0, 0}},
		{[](cairo_t* cr) { foliage(cr, {0.20, 0.36, 0.20}, 92); }, 0, 0, r, r, {0.0, 0}},
		{[](cairo_t* cr) { metal(cr); }, 0, 0, q, r, {0.05, 212}},
		{[](cairo_t* cr) { metal(cr); }, q, 0, q, r, {0.05, 212}},
		{[](cairo_t* cr) { ashlar(cr, RegionSize, RegionSize); }, 0, 0, r, r, {0.08, 213}},
		{[](cairo_t* cr) { water(cr); }, 0, 0, r, q, {0.10, 214}},
		{[](cairo_t* cr) { water(cr); }, 0, q, q, q, {0.10, 214}},
		{[](cairo_t* cr) { water(cr); }, q, q, q, q, {0.0, 0}},
		{[](cairo_t* cr) { signs(cr); }, 0, 0, q, q, {0.0, 0}},
		{[](cairo_t* cr) { signs(cr); }, q, 0, q, q, {0.0, 0}},
		{[](cairo_t* cr) { signs(cr); }, 0, q, q, q, {0.0, 0}},
		{[](cairo_t* cr) { signs(cr); }, q, q, q, q, {0.0, 0}},
	};
	for (u32 c = 0; c < ECR_COUNT; ++c)
	{
		const SSource& source = sources[c];
		cairo_surface_t* cell = paintCell(PropCell, PropCell, [&](cairo_t* cr) {
			cairo_scale(cr, PropCell / source.W, PropCell / source.H);
			cairo_translate(cr, -source.X, -source.Y);
			source.Draw(cr);
		});
		wear(cell, source.Wear);
		padCell(surface, cell, (c % PropColumns) * PropSlot + PropGutter, (c / PropColumns) * PropSlot + PropGutter, PropGutter, PropGutter);
		cairo_surface_destroy(cell);
	}
	return surface;
}

cairo_surface_t* citypaint::paintGroundPicture(ECityPicture picture)
{
	const u32 size = picture == ECP_SQUARE ? SquareSize : RegionSize;
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(size), int(size));
	cairo_t* cr = cairo_create(surface);
	switch (picture)
	{
	case ECP_ASPHALT: asphalt(cr); break;
	case ECP_LAWN: lawn(cr); break;
	case ECP_PATH: gravel(cr); break;
	case ECP_LANE: lane(cr); break;
	case ECP_CROSSING: zebra(cr); break;
	case ECP_TRACK: track(cr); break;
	case ECP_PAVEMENT: pavement(cr); break;
	case ECP_PLATFORM: platform(cr); break;
	default: break;
	}
	cairo_destroy(cr);
	if (picture == ECP_SQUARE)
		cobbles(surface);
	static const SWear wears[] = {{0.16, 200}, {0.20, 205}, {0.18, 207}, {0.12, 208}, {0.14, 201}, {0.12, 202},
		{0.10, 203}, {0.10, 204}, {0.08, 206}};
	wear(surface, wears[picture - ECP_ASPHALT]);
	return surface;
}

rectf cityPropCell(ECityPropCell cell)
{
	return pixelRect((cell % PropColumns) * PropSlot + PropGutter, (cell / PropColumns) * PropSlot + PropGutter, PropCell, PropCell, PropWidth, PropHeight);
}
