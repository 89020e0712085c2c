// The icon the program's windows carry: taken from the archive through its checks, at the size docks draw,
// its rounded corners clear so that a dock's background shows through them; no archive, no icon, and none
// from a picture too large for the window's property.
#include "CCheckedArchive.h"
#include "DesktopWindow.h"
#include "NullDeviceTest.h"
#include "kestrovaMedia.h"

#include <filesystem>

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

TEST(WindowIcon, NoneFromAPictureTooLargeForTheWindow)
{
	IrrlichtDevice* device = createQuietNullDevice();
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrova-large-icon";
	std::filesystem::create_directories(folder);
	video::IVideoDriver* driver = device->getVideoDriver();
	video::IImage* large = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(257, 16));
	large->fill(video::SColor(255, 40, 80, 120));
	ASSERT_TRUE(driver->writeImageToFile(large, (folder / kestrova::media::WindowIcon).c_str()));
	large->drop();

	ASSERT_TRUE(device->getFileSystem()->addFileArchive(folder.c_str(), true, true, io::EFAT_FOLDER));
	EXPECT_EQ(createWindowIcon(device), nullptr);
	device->drop();
	std::filesystem::remove_all(folder);
}
