#include "CCityDemo.h"

#include <cmath>

using namespace irr;

void CCityDemo::createScene() {}

f64 angleBetween(const core::vector3df& a, const core::vector3df& b)
{
	const f64 dot = f64(a.X) * b.X + f64(a.Y) * b.Y + f64(a.Z) * b.Z;
	const f64 lengths = (f64(a.X) * a.X + f64(a.Y) * a.Y + f64(a.Z) * a.Z) *
		(f64(b.X) * b.X + f64(b.Y) * b.Y + f64(b.Z) * b.Z);
	return std::acos(dot / std::sqrt(lengths)) * 57.296;
}
