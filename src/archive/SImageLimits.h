#pragma once

//! The largest picture side the archive hands to the engine's image loaders. No baked picture comes near
//! it (the largest is 1024), and it keeps every header from asking for more than 64 MiB of pixels.
struct SImageLimits
{
	static const unsigned MaxSide = 4096;

	static bool fits(unsigned long width, unsigned long height)
	{
		return width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide;
	}
};
