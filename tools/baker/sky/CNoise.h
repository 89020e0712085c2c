#pragma once

#include <irrlicht.h>

//! 0 below edge0, 1 above edge1, a smooth S between.
inline irr::f32 smoothStep(irr::f32 edge0, irr::f32 edge1, irr::f32 x)
{
	const irr::f32 t = irr::core::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
	return t * t * (3.f - 2.f * t);
}

//! Two-dimensional gradient noise from a fixed seed, so every bake is alike.
class CNoise
{
public:
	explicit CNoise(irr::u32 seed);

	//! Smooth noise with features about one unit apart, within about -0.7 to 0.7.
	irr::f32 at(irr::f32 x, irr::f32 y) const;

	//! Octaves of at(), from `frequency` upward, each twice as fine and half as strong.
	//! Octaves finer than half a cycle per `footprint` (the length one pixel covers)
	//! fade out, so distant, squeezed patterns do not alias. Scaled back to about -0.7 to 0.7.
	irr::f32 octaves(irr::f32 x, irr::f32 y, irr::u32 count, irr::f32 frequency, irr::f32 footprint) const;

private:
	irr::u8 Permutation[512];
};
