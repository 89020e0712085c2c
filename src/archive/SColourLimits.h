#pragma once

#include <cmath>

//! The mesh loaders turn a colour's float components (and a 3DS transparency) into integers, times 255,
//! without looking: a component that is not a number, or past what an integer holds then, makes that
//! conversion undefined.
//! Colours are near 0 to 1; a million leaves room for any exporter's and stays far from both ends.
struct SColourLimits
{
	static constexpr float MaxComponent = 1.0e6f;

	static bool fits(float component) { return std::isfinite(component) && std::fabs(component) <= MaxComponent; }
};
