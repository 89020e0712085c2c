#pragma once

#include <vector>

//! Whether the engine's TGA loader stays inside a file and its allocations: a type it decodes
//! (colour-mapped, true-colour or grey, or run-length true-colour) at a depth it converts, the
//! identification field, colour map and pixels inside the file, runs inside the image, colour-map indices
//! inside the map, and a picture within SImageLimits. A file it would refuse is refused here too, since
//! the engine then offers it to every other loader.
class CTgaChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);

	//! Whether the TGA loader's content probe takes the file: its last 18 bytes name TRUEVISION-XFILE.
	static bool hasFooter(const std::vector<unsigned char>& data);
};
