#pragma once

#include <irrlicht.h>

#include <vector>

//! Encodes pictures as 8-bit RGBA PNG files whose rows are all filtered by their left neighbour ("Sub"):
//! libpng decodes such a file in well under half the instructions its adaptive choice costs on our
//! textures, which start-up waits for. The engine's own writer offers no choice of filter.
class CPngEncoder
{
public:
	//! The whole file, or nothing when libpng fails.
	static std::vector<unsigned char> encode(irr::video::IImage* image);
};
