#pragma once

#include <cmath>

//! Floats that the mesh loaders turn into integers without looking: a value that is not a number, or past
//! what an integer holds then, makes that conversion undefined. Each limit lies far inside an integer.
struct SFloatLimits
{
	//! A colour's component (and a 3DS transparency), taken times 255. Colours are near 0 to 1; a million
	//! leaves room for any exporter's.
	static constexpr float MaxColourComponent = 1.0e6f;
	//! An animation's frame: the skinned mesh counts its frames from the frame of the last key. A million
	//! frames last eleven hours at 25 frames a second, far beyond any animation.
	static constexpr float MaxFrame = 1.0e6f;

	static bool fits(float value, float limit) { return std::isfinite(value) && std::fabs(value) <= limit; }
};
