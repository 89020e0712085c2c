#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

//! How the glyphs' edges reach the sheet.
enum E_GLYPH_EDGES
{
	//! Hinted one-bit glyphs. The software renderer stores textures with one bit of
	//! alpha and multiplies the text colour into the glyph, so it cuts any smooth edge
	//! at half coverage; the hinter makes that cut far better.
	EGE_MONO,
	//! Coverage as alpha, for drivers that blend with the texture's whole alpha channel.
	EGE_SMOOTH
};

struct SFontStyle
{
	std::string FacePath;
	irr::u32 PixelSize; //!< em size in pixels
	E_GLYPH_EDGES Edges;
};

//! An A8R8G8B8 picture, rows from the top.
struct SFontSheet
{
	irr::u32 Width;
	irr::u32 Height;
	std::vector<irr::u32> Pixels;
};

//! The characters a sheet holds, one cell each, in this order.
const wchar_t FontFirstCharacter = 32;
const wchar_t FontLastCharacter = 255;

//! Lays the glyphs out the way the engine's bitmap font reader parses an image:
//! pixel (0,0) gives the colour of the cells' top-left markers, (1,0) that of their
//! lower-right markers and (2,0) the background, which the reader makes transparent.
//! The reader numbers the cells in the order of their top-left markers, row by row,
//! from the space upward, and draws each glyph as the cell between its two markers
//! (lower-right exclusive), advancing by the cell's width. Glyphs are white with
//! their coverage as alpha, so the text colour tints them.
SFontSheet rasteriseFont(const SFontStyle& style);

//! A 32-bit BMP: the engine's reader keeps its fourth byte as alpha, while the
//! engine's own writer writes 24 bits only.
std::vector<unsigned char> encodeBmp32(const SFontSheet& sheet);
