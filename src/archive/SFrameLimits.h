#pragma once

#include <cmath>

//! The skinned mesh counts an animation's frames as an integer, from the frame of its last key, without
//! looking: a key's frame past what an integer holds makes that conversion undefined. A million frames
//! last eleven hours at 25 frames a second, far beyond any animation, and far inside an integer.
struct SFrameLimits
{
	static constexpr float MaxFrame = 1.0e6f;

	static bool fits(float frame) { return std::isfinite(frame) && std::fabs(frame) <= MaxFrame; }
};
