#pragma once

#include <vector>

//! Whether a file is a PNG whose picture fits SImageLimits: libpng checks the rest itself and the engine's
//! PNG loader cleans up after its errors, but it allocates the picture the header asks for.
class CPngChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);
};
