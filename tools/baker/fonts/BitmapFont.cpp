#include "BitmapFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

using namespace irr;

namespace
{
const u32 TopLeftMarker = 0xFFFF0000;
const u32 LowerRightMarker = 0xFF0000FF;
const u32 Background = 0x00000000;

struct SGlyph
{
	s32 Advance;
	s32 Left; //!< ink's offset from the pen, right positive
	s32 Top;  //!< ink's rows above the baseline
	u32 Width;
	u32 Rows;
	std::vector<u8> Coverage;
};

//! One face at one pixel size; releases FreeType with it.
class CFace
{
public:
	CFace(const std::string& path, u32 pixelSize)
	{
		if (FT_Init_FreeType(&Library))
			throw std::runtime_error("FreeType could not start");
		if (FT_New_Face(Library, path.c_str(), 0, &Face) || FT_Set_Pixel_Sizes(Face, 0, pixelSize))
		{
			FT_Done_FreeType(Library);
			throw std::runtime_error("FreeType could not open " + path);
		}
	}

	~CFace() { FT_Done_FreeType(Library); }

	CFace(const CFace&) = delete;
	CFace& operator=(const CFace&) = delete;

	//! A character without a glyph (the C1 controls, say) becomes an empty one pixel wide.
	SGlyph render(wchar_t character, E_GLYPH_EDGES edges) const
	{
		const FT_UInt index = FT_Get_Char_Index(Face, FT_ULong(character));
		if (!index)
			return SGlyph{1, 0, 0, 0, 0, {}};
		const FT_Int32 flags = FT_LOAD_RENDER |
			(edges == EGE_MONO ? FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME : FT_LOAD_TARGET_LIGHT);
		if (FT_Load_Glyph(Face, index, flags))
			throw std::runtime_error("FreeType could not render a glyph");

		const FT_GlyphSlot slot = Face->glyph;
		const FT_Bitmap& bitmap = slot->bitmap;
		SGlyph glyph{s32((slot->advance.x + 32) >> 6), slot->bitmap_left, slot->bitmap_top,
			bitmap.width, bitmap.rows, std::vector<u8>(bitmap.width * bitmap.rows)};
		for (u32 y = 0; y < bitmap.rows; ++y)
		{
			const unsigned char* row = bitmap.buffer + s32(y) * bitmap.pitch;
			for (u32 x = 0; x < bitmap.width; ++x)
				glyph.Coverage[y * bitmap.width + x] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
					? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
					: row[x];
		}
		return glyph;
	}

private:
	FT_Library Library;
	FT_Face Face;
};

u32 nextPowerOfTwo(u32 value)
{
	u32 power = 1;
	while (power < value)
		power <<= 1;
	return power;
}

//! Places the cells on a sheet `width` wide; returns the height used, or 0 when a cell does not fit.
u32 layOut(const std::vector<SGlyph>& glyphs, s32 ascent, u32 cellHeight, u32 width, SFontSheet* sheet)
{
	u32 x = 0, y = 0;
	for (size_t i = 0; i < glyphs.size(); ++i)
	{
		const SGlyph& glyph = glyphs[i];
		// The reader draws nothing outside a cell and advances by its width. Ink that
		// sticks out of the advance (italic overhangs, a j's hook) is shifted into the
		// cell, which widens only for ink broader than the advance; so the spacing
		// stays the face's own. The first cell carries the three key pixels.
		const s32 cellWidth = std::max({i == 0 ? 3 : 1, glyph.Advance, s32(glyph.Width)});
		const s32 inkLeft = core::clamp(glyph.Left, 0, cellWidth - s32(glyph.Width));
		if (u32(cellWidth) + 1 > width)
			return 0;
		// The lower-right marker sits one column right of the cell.
		if (x + u32(cellWidth) + 1 > width)
		{
			x = 0;
			y += cellHeight + 1;
		}
		if (sheet)
		{
			sheet->Pixels[y * width + x] = TopLeftMarker;
			sheet->Pixels[(y + cellHeight) * width + x + u32(cellWidth)] = LowerRightMarker;
			// The first row stays clear, so a marker never covers ink.
			const u32 inkX = x + u32(inkLeft);
			const u32 inkY = y + 1 + u32(ascent - glyph.Top);
			for (u32 row = 0; row < glyph.Rows; ++row)
				for (u32 column = 0; column < glyph.Width; ++column)
				{
					const u32 alpha = glyph.Coverage[row * glyph.Width + column];
					if (alpha)
						sheet->Pixels[(inkY + row) * width + inkX + column] = (alpha << 24) | 0x00FFFFFF;
				}
		}
		x += u32(cellWidth);
	}
	return y + cellHeight + 1;
}
}

SFontSheet rasteriseFont(const SFontStyle& style)
{
	const CFace face(style.FacePath, style.PixelSize);
	std::vector<SGlyph> glyphs;
	s32 ascent = 0, descent = 0;
	for (wchar_t c = FontFirstCharacter; c <= FontLastCharacter; ++c)
	{
		glyphs.push_back(face.render(c, style.Edges));
		const SGlyph& glyph = glyphs.back();
		if (glyph.Rows)
		{
			ascent = std::max(ascent, glyph.Top);
			descent = std::max(descent, s32(glyph.Rows) - glyph.Top);
		}
	}
	const u32 cellHeight = u32(1 + ascent + descent);

	// The narrowest power-of-two sheet that is not taller than wide.
	u32 width = 64, height = 0;
	for (;; width *= 2)
	{
		const u32 used = layOut(glyphs, ascent, cellHeight, width, nullptr);
		height = nextPowerOfTwo(used);
		if (used && height <= width)
			break;
	}
	SFontSheet sheet{width, height, std::vector<u32>(width * height, Background)};
	layOut(glyphs, ascent, cellHeight, width, &sheet);
	sheet.Pixels[1] = LowerRightMarker;
	sheet.Pixels[2] = Background;
	return sheet;
}

std::vector<unsigned char> encodeBmp32(const SFontSheet& sheet)
{
	const u32 headerSize = 14 + 40;
	const u32 dataSize = sheet.Width * sheet.Height * 4;
	std::vector<unsigned char> bytes;
	bytes.reserve(headerSize + dataSize);
	auto put = [&bytes](u32 value, int size) {
		for (int i = 0; i < size; ++i)
			bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
	};
	put('B' | ('M' << 8), 2);
	put(headerSize + dataSize, 4);
	put(0, 4);
	put(headerSize, 4);
	put(40, 4);
	put(sheet.Width, 4);
	put(sheet.Height, 4); // positive: rows run from the bottom up
	put(1, 2);
	put(32, 2);
	put(0, 4); // uncompressed
	put(dataSize, 4);
	put(2835, 4); // 72 dpi
	put(2835, 4);
	put(0, 4);
	put(0, 4);
	for (u32 y = sheet.Height; y-- > 0;)
		for (u32 x = 0; x < sheet.Width; ++x)
			put(sheet.Pixels[y * sheet.Width + x], 4); // B, G, R, A
	return bytes;
}
