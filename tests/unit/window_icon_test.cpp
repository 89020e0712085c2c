// The icon the program's windows carry: taken from the archive through its checks, at the size docks draw,
// its rounded corners clear so that a dock's background shows through them; no archive, no icon.
#include "CCheckedArchive.h"
#include "DesktopWindow.h"
#include "NullDeviceTest.h"
#include "kestrovaMedia.h"

using namespace irr;

TEST(WindowIcon, ComesFromTheArchiveWithClearCorners)
{
	IrrlichtDevice* device = createQuietNullDevice();
	EXPECT_EQ(createWindowIcon(device), nullptr);

	ASSERT_TRUE(CCheckedArchive::mount(device->getFileSystem(), KESTROVA_ARCHIVE));
	video::IImage* icon = createWindowIcon(device);
	ASSERT_NE(icon, nullptr);
	EXPECT_EQ(icon->getDimension(), core::dimension2du(64, 64));
	EXPECT_EQ(icon->getPixel(0, 0).getAlpha(), 0u);
	EXPECT_EQ(icon->getPixel(63, 63).getAlpha(), 0u);
	EXPECT_EQ(icon->getPixel(32, 32).getAlpha(), 255u);
	icon->drop();
	device->drop();
}
