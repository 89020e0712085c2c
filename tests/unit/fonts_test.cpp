// The two bitmap fonts in the baked archive, read by the engine's own font reader.

#include "kestrovaMedia.h"
#include "kestrovaScreen.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <ostream>
#include <set>
#include <string>

using namespace irr;

namespace
{
struct SFontCase
{
	const char* File;
	const wchar_t* Text;
	//! The text must fit this box; Palatino12's box is the menu's 80 x 30 button, with room to spare.
	u32 MaxWidth, MaxHeight;
	//! ... and be at least this wide, so that a wrong size shows.
	u32 MinWidth;
	//! The menu's software renderer keeps one bit of alpha, the demo's driver all eight.
	bool SmoothEdges;
};

void PrintTo(const SFontCase& font, std::ostream* out)
{
	*out << font.File;
}

const SFontCase Fonts[] = {
	{kestrova::media::MenuFont, L"Starten", 70, 26, 40, false},
	{kestrova::media::LoadingFont, L"Laden...", u32(kestrova::demo::LoadingText.getWidth()),
		u32(kestrova::demo::LoadingText.getHeight()), 90, true},
};

class BakedFont : public ::testing::TestWithParam<SFontCase>
{
protected:
	BakedFont() : Device(createDevice(video::EDT_NULL))
	{
		Device->getLogger()->setLogLevel(ELL_NONE);
		Device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true);
	}

	~BakedFont() override { Device->drop(); }

	gui::IGUIFontBitmap* font()
	{
		gui::IGUIFont* font = Device->getGUIEnvironment()->getFont(GetParam().File);
		return font && font->getType() == gui::EGFT_BITMAP ? static_cast<gui::IGUIFontBitmap*>(font) : nullptr;
	}

	IrrlichtDevice* Device;
};
}

TEST_P(BakedFont, HoldsEveryCharacterFromTheSpaceToLatin1sEnd)
{
	gui::IGUIFontBitmap* bitmapFont = font();
	ASSERT_NE(bitmapFont, nullptr);
	ASSERT_EQ(bitmapFont->getSpriteBank()->getSprites().size(), 224u);
	// The reader gives the n-th cell to character 32 + n; anything beyond falls back to the space.
	for (wchar_t c = 32; c <= 255; ++c)
		EXPECT_EQ(bitmapFont->getSpriteNoFromChar(&c), u32(c - 32)) << int(c);
	const wchar_t beyond = 0x20AC;
	EXPECT_EQ(bitmapFont->getSpriteNoFromChar(&beyond), 0u);
}

TEST_P(BakedFont, MeasuresItsTextToFitItsPlace)
{
	gui::IGUIFontBitmap* bitmapFont = font();
	ASSERT_NE(bitmapFont, nullptr);
	const core::dimension2du size = bitmapFont->getDimension(GetParam().Text);
	EXPECT_GE(size.Width, GetParam().MinWidth);
	EXPECT_LE(size.Width, GetParam().MaxWidth);
	EXPECT_LE(size.Height, GetParam().MaxHeight);
	EXPECT_GT(bitmapFont->getDimension(L"W").Width, bitmapFont->getDimension(L"i").Width);
	EXPECT_EQ(bitmapFont->getDimension(L"\u00f6").Width, bitmapFont->getDimension(L"o").Width);
}

// The reader draws nothing outside the cells between its markers: every inked pixel must lie in one,
// and the edges carry as many alpha levels as the driver that draws the font keeps.
TEST_P(BakedFont, KeepsAllInkInsideTheCellsWithTheRightEdges)
{
	gui::IGUIFontBitmap* bitmapFont = font();
	ASSERT_NE(bitmapFont, nullptr);
	video::IImage* sheet = Device->getVideoDriver()->createImageFromFile(GetParam().File);
	ASSERT_NE(sheet, nullptr);
	ASSERT_EQ(sheet->getColorFormat(), video::ECF_A8R8G8B8);

	const core::array<core::rect<s32>>& cells = bitmapFont->getSpriteBank()->getPositions();
	video::SColor topLeft = sheet->getPixel(0, 0);
	topLeft.setAlpha(255);
	const video::SColor lowerRight = sheet->getPixel(1, 0);
	const video::SColor background = sheet->getPixel(2, 0);
	std::set<u32> alphas;
	u32 outside = 0;
	const core::dimension2du size = sheet->getDimension();
	for (u32 y = 0; y < size.Height; ++y)
		for (u32 x = 0; x < size.Width; ++x)
		{
			const video::SColor c = sheet->getPixel(x, y);
			if ((x < 3 && y == 0) || c == topLeft || c == lowerRight || c == background)
				continue;
			alphas.insert(c.getAlpha());
			bool inside = false;
			for (u32 i = 0; i < cells.size() && !inside; ++i)
				inside = s32(x) >= cells[i].UpperLeftCorner.X && s32(x) < cells[i].LowerRightCorner.X &&
					s32(y) >= cells[i].UpperLeftCorner.Y && s32(y) < cells[i].LowerRightCorner.Y;
			outside += inside ? 0 : 1;
		}
	sheet->drop();

	EXPECT_EQ(outside, 0u);
	ASSERT_FALSE(alphas.empty());
	if (GetParam().SmoothEdges)
		EXPECT_GT(alphas.size(), 100u);
	else
		EXPECT_EQ(alphas, std::set<u32>{255});
}

INSTANTIATE_TEST_SUITE_P(Archive, BakedFont, ::testing::ValuesIn(Fonts),
	[](const ::testing::TestParamInfo<SFontCase>& info) {
		return std::string(info.param.File).substr(0, std::string(info.param.File).find('.'));
	});
