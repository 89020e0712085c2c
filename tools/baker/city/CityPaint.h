#pragma once

#include "CityTextures.h"
#include "paint/Paint.h"

#include <irrlicht.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>

// Painting helpers shared by the city's textures.
namespace citypaint
{
using irr::f64;
using irr::s32;
using irr::u32;

const u32 AtlasSize = 1024;

//! The city paints with the baker's shared colour record and drawing steps.
using paint::SRgb;
using paint::fillRect;
using paint::line;
using paint::setColour;

const SRgb Stone{0.76, 0.69, 0.56};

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
void grain(cairo_surface_t* surface, u32 x0, u32 y0, u32 w, u32 h, f64 amplitude, s32 period, u32 seed, u32 octaves = 3);

//! Sets the region's pixels one by one from `colour(x, y)`.
template <typename F>
void eachPixel(cairo_surface_t* surface, u32 x0, u32 y0, u32 size, F colour)
{
	cairo_surface_flush(surface);
	unsigned char* data = cairo_image_surface_get_data(surface);
	const int stride = cairo_image_surface_get_stride(surface);
	const auto byte = [](f64 c) { return u32(irr::core::clamp(c, 0.0, 1.0) * 255.0 + 0.5); };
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

//! A repeatable number in [0, 1) for a pair of whole numbers.
f64 hashUnit(u32 a, u32 b, u32 seed);

//! Half a texel in from the edges, so filtering stays inside the cell.
irr::core::rectf pixelRect(u32 x, u32 y, u32 w, u32 h, u32 width, u32 height);

//! Copies a cell painted on a surface of its own into the atlas, its top-left texel at (x, y), and
//! pads it with `gutterX` texels left and right and `gutterY` above and below from its opposite
//! edges, the texels that would follow if the cell repeated. A mip level whose texels cover no more
//! than the cell's slot (cell and gutters, aligned to the texel) then sees only this cell.
void padCell(cairo_surface_t* atlas, cairo_surface_t* cell, u32 x, u32 y, u32 gutterX, u32 gutterY);

//! A surface of the given size painted by `draw(cr)`; the caller destroys it.
template <typename F>
cairo_surface_t* paintCell(u32 w, u32 h, F draw)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w), int(h));
	cairo_t* cr = cairo_create(surface);
	draw(cr);
	cairo_destroy(cr);
	return surface;
}

//! Glass with the sky reflected in its upper part; `curtain` draws drawn-back curtains.
void glass(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, bool curtain);

//! Sandstone blocks.
void ashlar(cairo_t* cr, f64 w, f64 h);

//! The pictures; the callers destroy the surfaces.
cairo_surface_t* paintFacades(bool lower);
cairo_surface_t* paintRoofs();
cairo_surface_t* paintProps();
//! A ground kind's picture, one of ECP_ASPHALT to ECP_PLATFORM.
cairo_surface_t* paintGroundPicture(ECityPicture picture);
}
