#pragma once

#include <irrlicht.h>

#include <cmath>

//! Whether every coordinate is a finite number: meshes may hold corners whose sums, centres or spans are not.
inline bool isFinite(const irr::core::vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}
