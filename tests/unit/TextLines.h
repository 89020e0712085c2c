#pragma once

// Finds text in a baked picture: how much ink there is, and in how many lines.

#include <irrlicht.h>

struct SInk
{
	irr::u32 Pixels = 0;
	irr::u32 Lines = 0;
};

//! The pixels in the area that isInk picks, and the lines they form: runs of rows holding ink, at least
//! five rows apart (closer, they are a line's dots and descenders).
template <typename FIsInk>
SInk findInk(const irr::video::IImage* image, const irr::core::recti& area, FIsInk isInk)
{
	SInk ink;
	irr::s32 blankRows = 5;
	for (irr::s32 y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; ++y)
	{
		irr::u32 inRow = 0;
		for (irr::s32 x = area.UpperLeftCorner.X; x < area.LowerRightCorner.X; ++x)
			inRow += isInk(image->getPixel(irr::u32(x), irr::u32(y))) ? 1 : 0;
		ink.Pixels += inRow;
		if (inRow > 0 && blankRows >= 5)
			++ink.Lines;
		blankRows = inRow > 0 ? 0 : blankRows + 1;
	}
	return ink;
}
