#include "CityTextures.h"

#include "CBakery.h"
#include "CCityRandom.h"
#include "CityPaint.h"

using namespace irr;
using namespace citypaint;
using core::rectf;

namespace
{
const u32 RoofSize = 512;
const u32 RoofBandHeight = RoofSize / 4;
//! Each band repeats along U over the picture's width; above and below it, half a band of its own
//! repetition, so down to the mip level where a band is one texel tall no texel mixes two bands.
const u32 RoofGutter = RoofBandHeight / 2;
const u32 RoofSlot = RoofBandHeight + 2 * RoofGutter;

// Roofs: four bands that tile along U, each one strip of slope tall.

//! Every band repeats across the texture's width, and strip on strip up the slope: a row holds a
//! whole number of tiles, each tile's shade depends on its place in the row only, and the rows start
//! half a row down, the last one running on over the band's top.
void roofBand(cairo_t* cr, u32 band)
{
	const f64 w = RoofSize, h = RoofBandHeight;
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
	for (s32 course = -1; course <= s32(rows); ++course)
	{
		const u32 row = u32((course + s32(rows)) % s32(rows));
		const f64 y = (course + 0.5) * rowHeight;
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

}

cairo_surface_t* citypaint::paintRoofs()
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, RoofSize, 4 * RoofSlot);
	for (u32 band = 0; band < 4; ++band)
	{
		cairo_surface_t* cell = paintCell(RoofSize, RoofBandHeight, [&](cairo_t* cr) { roofBand(cr, band); });
		grain(cell, 0, 0, RoofSize, RoofBandHeight, 0.12, 8, 21 + band);
		padCell(surface, cell, 0, band * RoofSlot + RoofGutter, 0, RoofGutter);
		cairo_surface_destroy(cell);
	}
	return surface;
}

core::vector2df cityRoofBand(u32 covering)
{
	const rectf band = pixelRect(0, covering * RoofSlot + RoofGutter, RoofSize, RoofBandHeight, RoofSize, 4 * RoofSlot);
	return core::vector2df(band.UpperLeftCorner.Y, band.LowerRightCorner.Y);
}

const char* cityPictureFile(ECityPicture picture)
{
	using namespace kestrova::media;
	static const char* const files[ECP_COUNT] = {CityFacades, CityFacadesLower, CityRoofs, CityProps, CityAsphalt, CitySquare,
		CityLawn, CityPath, CityLane, CityCrossing, CityTrack, CityPavement, CityPlatform};
	return files[picture];
}

void bakeCityTextures(CBakery& bakery)
{
	for (u32 p = 0; p < ECP_COUNT; ++p)
	{
		const ECityPicture picture = ECityPicture(p);
		cairo_surface_t* surface = picture == ECP_FACADES || picture == ECP_FACADES_LOWER ? paintFacades(picture == ECP_FACADES_LOWER)
			: picture == ECP_ROOFS ? paintRoofs()
			: picture == ECP_PROPS ? paintProps()
			: paintGroundPicture(picture);
		bakery.addSurface(cityPictureFile(picture), surface);
		cairo_surface_destroy(surface);
	}
}
