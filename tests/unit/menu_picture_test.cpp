// The start menu's background picture in the baked archive, read by the engine.

#include "TextLines.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>

using namespace irr;

namespace
{
class MenuPicture : public ::testing::Test
{
protected:
	MenuPicture() : Device(createDevice(video::EDT_NULL)), Picture(nullptr)
	{
		Device->getLogger()->setLogLevel(ELL_NONE);
		Device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true);
		Picture = Device->getVideoDriver()->createImageFromFile(kestrova::media::MenuPicture);
	}

	~MenuPicture() override
	{
		if (Picture)
			Picture->drop();
		Device->drop();
	}

	f32 luminance(s32 x, s32 y) const { return Picture->getPixel(u32(x), u32(y)).getLuminance(); }

	IrrlichtDevice* Device;
	video::IImage* Picture;
};

struct SWidget
{
	const char* Name;
	core::recti Area;
};

// The start menu's widgets (the lists draw no background of their own).
const SWidget Widgets[] = {
	{"driver list", kestrova::menu::DriverList},
	{"resolution list", kestrova::menu::ResolutionList},
	{"fullscreen box", kestrova::menu::FullscreenBox},
	{"stencil box", kestrova::menu::StencilBox},
	{"start button", kestrova::menu::StartButton},
	{"quit button", kestrova::menu::QuitButton},
};
}

TEST_F(MenuPicture, FillsTheMenuWindow)
{
	ASSERT_NE(Picture, nullptr);
	EXPECT_EQ(Picture->getDimension(), kestrova::menu::Size);
}

// Dark text goes on top of these areas: under them the picture stays light and even.
TEST_F(MenuPicture, StaysLightAndCalmUnderTheWidgets)
{
	ASSERT_NE(Picture, nullptr);
	for (const SWidget& widget : Widgets)
	{
		f32 darkest = 255.f, sum = 0.f;
		const core::recti& a = widget.Area;
		for (s32 y = a.UpperLeftCorner.Y; y < a.LowerRightCorner.Y; ++y)
			for (s32 x = a.UpperLeftCorner.X; x < a.LowerRightCorner.X; ++x)
			{
				darkest = std::min(darkest, luminance(x, y));
				sum += luminance(x, y);
			}
		EXPECT_GE(sum / f32(a.getArea()), 225.f) << widget.Name;
		EXPECT_GE(darkest, 200.f) << widget.Name;
	}
}

TEST_F(MenuPicture, CarriesItsTitleAboveTheWidgets)
{
	ASSERT_NE(Picture, nullptr);
	u32 ink = 0;
	for (s32 y = 0; y < 100; ++y)
		for (s32 x = 0; x < 800; ++x)
			ink += luminance(x, y) < 100.f ? 1 : 0;
	EXPECT_GT(ink, 500u);
}

// The keys panel below the card: dark text in its three columns (a heading and seven keys, a heading and
// six pad controls, seven actions), where the picture would show only the pale skyline.
TEST_F(MenuPicture, TellsTheDemosKeysBelowTheCard)
{
	ASSERT_NE(Picture, nullptr);
	struct SColumn
	{
		const char* Name;
		core::recti Area;
		u32 Lines;
	};
	const SColumn columns[] = {
		{"keys", {172, 310, 345, 520}, 8},
		{"pad controls", {345, 310, 452, 520}, 7},
		{"actions", {452, 310, 678, 520}, 7},
	};
	for (const SColumn& column : columns)
	{
		const SInk ink = findInk(Picture, column.Area, [](video::SColor c) { return c.getLuminance() < 130.f; });
		EXPECT_GT(ink.Pixels, 300u) << column.Name;
		EXPECT_EQ(ink.Lines, column.Lines) << column.Name;
	}
}
