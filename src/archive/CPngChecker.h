#pragma once

#include <vector>

//! Whether a file is a PNG whose picture fits SImageLimits and whose chunks lie inside it: libpng checks
//! the rest itself and the engine's PNG loader cleans up after its errors, but the loader allocates the
//! picture the header asks for, and libpng a chunk as long as its length says.
class CPngChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);
};
