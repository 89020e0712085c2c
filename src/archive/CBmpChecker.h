#pragma once

#include <vector>

//! Whether the engine's BMP loader (and the colour conversions behind it) stays inside a file: the header
//! must be whole and its sizes agree with the file, the palette must cover every index the pixels use,
//! run-length data must stay inside both its input and the image, and the picture must fit SImageLimits.
//! Every depth, palette size and compression the loader decodes is taken. A font's picture must also
//! hold no more glyphs than SWorkLimits allows.
class CBmpChecker
{
public:
	static bool check(const std::vector<unsigned char>& data, bool font);
};
