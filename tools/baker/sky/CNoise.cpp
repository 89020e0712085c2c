/*
 * Makes gradient noise from a shuffled table of 0 to 255. The constructor shuffles it by seed,
 * at() blends the slopes of a cell's four corners, and octaves() sums at() over doubling
 * frequencies.
 */
#include "CNoise.h"

#include <algorithm>
#include <cmath>

using namespace irr;

namespace
{
f32 ease(f32 t)
{
	// Slope and curvature are zero at 0 and 1, so neighbouring cells meet without a crease.
	return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}
}

CNoise::CNoise(u32 seed)
{
	for (u32 i = 0; i < 256; ++i)
		Permutation[i] = u8(i);
	u32 state = seed;
	for (u32 i = 255; i > 0; --i)
	{
		state = state * 1664525u + 1013904223u;
		std::swap(Permutation[i], Permutation[(state >> 8) % (i + 1)]);
	}
	// The copy saves wrapping the index in at(), whose largest is 255 + 255 + 1 = 511.
	for (u32 i = 0; i < 256; ++i)
		Permutation[256 + i] = Permutation[i];
}

f32 CNoise::at(f32 x, f32 y) const
{
	// Sixteen gradient directions around the circle.
	static const f32 Step = 2.f * core::PI / 16.f;
	const f32 cellX = std::floor(x), cellY = std::floor(y);
	// The mask also wraps negatives, -1 to 255, so the pattern repeats every 256 units.
	const s32 ix = s32(cellX) & 255, iy = s32(cellY) & 255;
	const f32 dx = x - cellX, dy = y - cellY;
	auto corner = [&](s32 cx, s32 cy) {
		const u8 hash = Permutation[Permutation[ix + cx] + iy + cy];
		const f32 angle = f32(hash & 15) * Step;
		return std::cos(angle) * (dx - f32(cx)) + std::sin(angle) * (dy - f32(cy));
	};
	const f32 u = ease(dx), v = ease(dy);
	const f32 bottom = core::lerp(corner(0, 0), corner(1, 0), u);
	const f32 top = core::lerp(corner(0, 1), corner(1, 1), u);
	return core::lerp(bottom, top, v);
}

f32 CNoise::octaves(f32 x, f32 y, u32 count, f32 frequency, f32 footprint) const
{
	f32 sum = 0.f, weight = 0.f, amplitude = 1.f;
	for (u32 i = 0; i < count; ++i)
	{
		const f32 keep = 1.f - smoothStep(0.25f, 0.5f, frequency * footprint);
		// Each octave is shifted, so their lattices do not line up.
		sum += amplitude * keep * at(x * frequency + 17.3f * f32(i), y * frequency - 9.1f * f32(i));
		// Faded octaves still count, so fading lowers the contrast instead of boosting the coarse
		// ones. count must be at least 1.
		weight += amplitude;
		amplitude *= 0.5f;
		frequency *= 2.f;
	}
	return sum / weight * 1.6f;
}
