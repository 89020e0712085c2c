#include "CCityRandom.h"
#include "CityLayout.h"
#include "CityPaint.h"
#include "CityTextures.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using namespace citypaint;
using core::rectf;

namespace
{
const u32 RegionSize = 256;
//! The streets' texture holds one band a street kind, each a region tall.
const u32 StreetBands = ECST_PLATFORM + 1;

//! How much wear a region gets, and the noise's seed.
struct SWear
{
	f64 Amount;
	u32 Seed;
};

//! Wear and dirt on one square; the noise tiles, so the square keeps tiling.
void wearSquare(cairo_surface_t* surface, u32 x, u32 y, const SWear& wear)
{
	if (wear.Amount > 0.0)
		grain(surface, x, y, RegionSize, RegionSize, wear.Amount, 4, wear.Seed, 5);
}

u32 regionX(ECityGroundRegion region)
{
	return (region % 4) * RegionSize;
}

u32 regionY(ECityGroundRegion region)
{
	return (region / 4) * RegionSize;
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
	fillRect(cr, 0, 124.0, 96.0, 8.0, paint);
	fillRect(cr, 0, 7.0, RegionSize, 5.0, paint, 0.9);
	fillRect(cr, 0, RegionSize - 12.0, RegionSize, 5.0, paint, 0.9);
}

void setts(cairo_t* cr, f64 size, const SRgb& base, u32 seed, f64 x0, f64 y0, f64 w, f64 h)
{
	CCityRandom random(seed);
	fillRect(cr, x0, y0, w, h, base * 0.55);
	for (f64 y = y0; y < y0 + h; y += size)
		for (f64 x = x0 - (s32((y - y0) / size) % 2) * size / 2.0; x < x0 + w; x += size)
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
	setts(cr, 8.0, {0.50, 0.49, 0.47}, 31, 0, 0, RegionSize, RegionSize);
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

}

cairo_surface_t* citypaint::paintGround()
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, AtlasSize, AtlasSize);
	cairo_t* cr = cairo_create(surface);
	const auto inRegion = [&](ECityGroundRegion region, auto&& draw) { inRect(cr, regionX(region), regionY(region), RegionSize, RegionSize, draw); };
	inRegion(ECR_ASPHALT, [&] { asphalt(cr); });
	inRegion(ECR_CROSSING, [&] { zebra(cr); });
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
	eachPixel(surface, regionX(ECR_SQUARE), regionY(ECR_SQUARE), RegionSize, arcSetts);
	const SWear wear[] = {{0.16, 200}, {0.12, 202}, {0.10, 205}, {0.18, 207}, {0.12, 208}, {0.15, 209},
		{0.0, 0}, {0.0, 0}, {0.05, 212}, {0.08, 213}, {0.10, 214}, {0.0, 0}};
	for (u32 r = 0; r <= ECR_SIGNS; ++r)
		wearSquare(surface, regionX(ECityGroundRegion(r)), regionY(ECityGroundRegion(r)), wear[r]);
	return surface;
}

cairo_surface_t* citypaint::paintStreets()
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, RegionSize, StreetBands * RegionSize);
	cairo_t* cr = cairo_create(surface);
	const auto inBand = [&](ECityStreet street, auto&& draw) { inRect(cr, 0, street * RegionSize, RegionSize, RegionSize, draw); };
	inBand(ECST_LANE, [&] { lane(cr); });
	inBand(ECST_TRACK, [&] { track(cr); });
	inBand(ECST_PAVEMENT, [&] { pavement(cr); });
	inBand(ECST_PLATFORM, [&] { platform(cr); });
	cairo_destroy(cr);
	const SWear wear[] = {{0.14, 201}, {0.10, 203}, {0.10, 204}, {0.08, 206}};
	for (u32 b = 0; b < StreetBands; ++b)
		wearSquare(surface, 0, b * RegionSize, wear[b]);
	return surface;
}

rectf cityGroundRegion(ECityGroundRegion region)
{
	return pixelRect(regionX(region), regionY(region), RegionSize, RegionSize, AtlasSize, AtlasSize);
}

rectf cityGroundQuarter(ECityGroundRegion region, u32 quarter)
{
	const u32 half = RegionSize / 2;
	return pixelRect(regionX(region) + (quarter % 2) * half, regionY(region) + (quarter / 2) * half, half, half, AtlasSize, AtlasSize);
}

core::vector2df cityStreetBand(ECityStreet street)
{
	const rectf band = pixelRect(0, street * RegionSize, RegionSize, RegionSize, RegionSize, StreetBands * RegionSize);
	return core::vector2df(band.UpperLeftCorner.Y, band.LowerRightCorner.Y);
}
