#pragma once

#include <vector>

//! Whether the engine's MilkShape 3D loader stays inside a file. It reads its records straight from the
//! file's bytes, each count before it checks that the records fit, and indexes without bounds: so every
//! count and record must lie inside the file, names must end inside their fields, comment lengths must
//! not be negative, and triangles must name vertices and groups that exist, their groups materials that
//! exist, and the groups no more triangles than there are. Versions 3 and 4 (MilkShape 1.3 to 1.8) pass.
class CMs3dChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);
};
