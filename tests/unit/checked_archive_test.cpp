#include "CCheckedArchive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace irr;

namespace
{
struct SEntry
{
	const char* Name;
	std::vector<unsigned char> Bytes;
};

//! Some bytes, and whether a structural check should find them whole.
struct SWholeCase
{
	const char* What;
	std::vector<unsigned char> Bytes;
	bool Whole;
};

class CheckedArchiveTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Device = createDevice(video::EDT_NULL, core::dimension2d<u32>(64, 64));
		ASSERT_NE(Device, nullptr);
		FileSystem = Device->getFileSystem();

		// Real pictures, and short or cut copies of them.
		Picture = encode("picture.bmp");
		Photo = encode("photo.jpg");
		writeZip({{"Folder/Picture.BMP", Picture},
			{"edge.bmp", prefix(Picture, 26)},
			{"short.tga", prefix(Picture, 25)},
			{"empty.png", {}},
			{"photo.jpg", Photo},
			{"cut.jpg", prefix(Photo, Photo.size() / 2)},
			{"scene.3ds", Scene},
			{"cut.3ds", prefix(Scene, Scene.size() / 2)}});
	}

	// A 3DS file: the main chunk holding the editor chunk with its mesh version and a chunk of padding
	// that the loader skips.
	static std::vector<unsigned char> make3ds()
	{
		std::vector<unsigned char> bytes;
		auto chunk = [&bytes](unsigned id, unsigned length) {
			for (unsigned value : {id & 0xFF, id >> 8, length & 0xFF, length >> 8 & 0xFF, length >> 16 & 0xFF, 0u})
				bytes.push_back((unsigned char)(value));
		};
		chunk(0x4D4D, 6 + 6 + 10 + 46);
		chunk(0x3D3D, 6 + 10 + 46);
		chunk(0x3D3E, 10);
		bytes.insert(bytes.end(), {3, 0, 0, 0});
		chunk(0x7777, 46);
		bytes.resize(bytes.size() + 40);
		return bytes;
	}

	// A 16 x 16 picture in the format that the name's extension asks for.
	std::vector<unsigned char> encode(const char* name)
	{
		video::IVideoDriver* driver = Device->getVideoDriver();
		video::IImage* image = driver->createImage(video::ECF_R8G8B8, core::dimension2d<u32>(16, 16));
		for (u32 y = 0; y < 16; ++y)
			for (u32 x = 0; x < 16; ++x)
				image->setPixel(x, y, video::SColor(255, x * 16, y * 16, 90));
		std::vector<unsigned char> bytes(65536);
		io::IWriteFile* file = FileSystem->createMemoryWriteFile(bytes.data(), bytes.size(), name);
		const bool written = driver->writeImageToFile(image, file);
		bytes.resize(written ? file->getPos() : 0);
		file->drop();
		image->drop();
		return bytes;
	}

	static std::vector<unsigned char> prefix(const std::vector<unsigned char>& bytes, std::size_t count)
	{
		return std::vector<unsigned char>(bytes.begin(), bytes.begin() + count);
	}

	void TearDown() override
	{
		if (Device)
			Device->drop();
		std::filesystem::remove(Archive);
	}

	void writeZip(const std::vector<SEntry>& entries)
	{
		zip_t* zip = zip_open(Archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, 0);
		ASSERT_NE(zip, nullptr);
		for (const SEntry& entry : entries)
		{
			zip_source_t* source = zip_source_buffer(zip, entry.Bytes.data(), entry.Bytes.size(), 0);
			ASSERT_GE(zip_file_add(zip, entry.Name, source, ZIP_FL_OVERWRITE), 0);
		}
		ASSERT_EQ(zip_close(zip), 0);
	}

	// The process id keeps test programs that run side by side apart.
	const std::string Archive = (std::filesystem::temp_directory_path() /
		("kestrova-" + std::to_string(getpid()) + "-checked.zip")).string();
	IrrlichtDevice* Device = nullptr;
	io::IFileSystem* FileSystem = nullptr;
	std::vector<unsigned char> Picture;
	std::vector<unsigned char> Photo;
	const std::vector<unsigned char> Scene = make3ds();
};

TEST_F(CheckedArchiveTest, MountsTheZipInPlaceOfTheEnginesOwn)
{
	EXPECT_FALSE(CCheckedArchive::mount(FileSystem, "no-such-archive.zip"));
	EXPECT_EQ(FileSystem->getFileArchiveCount(), 0u);

	ASSERT_TRUE(CCheckedArchive::mount(FileSystem, Archive.c_str()));
	ASSERT_EQ(FileSystem->getFileArchiveCount(), 1u);
	io::IFileArchive* mounted = FileSystem->getFileArchive(0);
	EXPECT_NE(dynamic_cast<CCheckedArchive*>(mounted), nullptr);
	EXPECT_EQ(mounted->getType(), io::EFAT_ZIP);
	EXPECT_EQ(mounted->getFileList()->getFileCount(), 8u);
}

TEST_F(CheckedArchiveTest, ShortEntriesAndCutJpegsAnd3dsFilesAreMissing)
{
	ASSERT_TRUE(CCheckedArchive::mount(FileSystem, Archive.c_str()));
	const struct
	{
		const char* Name;
		bool Opens;
	} cases[] = {
		{"picture.bmp", true}, // case and folder do not matter
		{"edge.bmp", true},
		{"short.tga", false},
		{"empty.png", false},
		{"photo.jpg", true},
		{"cut.jpg", false},
		{"scene.3ds", true},
		{"cut.3ds", false},
		{"absent.bmp", false},
	};
	for (const auto& c : cases)
	{
		io::IReadFile* file = FileSystem->createAndOpenFile(c.Name);
		EXPECT_EQ(file != nullptr, c.Opens) << c.Name;
		if (file)
			file->drop();
	}
}

// Without the checks the engine's TGA probe reads before the start of the short files, and libjpeg past
// the end of the cut one (a crash in a normal build too).
TEST_F(CheckedArchiveTest, DamagedImagesLoadAsMissingTextures)
{
	ASSERT_TRUE(CCheckedArchive::mount(FileSystem, Archive.c_str()));
	video::IVideoDriver* driver = Device->getVideoDriver();
	for (const char* name : {"empty.png", "short.tga", "cut.jpg"})
		EXPECT_EQ(driver->getTexture(name), nullptr) << name;
	// The whole ones load, the JPEG from its start after its walk.
	for (const char* name : {"picture.bmp", "photo.jpg"})
	{
		video::IImage* image = driver->createImageFromFile(name);
		ASSERT_NE(image, nullptr) << name;
		EXPECT_EQ(image->getDimension(), core::dimension2d<u32>(16, 16)) << name;
		image->drop();
	}
}

TEST_F(CheckedArchiveTest, JpegWalkEndsAtTheEndMarkerInsideTheData)
{
	ASSERT_GT(Photo.size(), 100u);
	std::vector<unsigned char> longSegment = Photo;
	longSegment[4] = 0xFF; // the first segment's length now runs past the end marker and the end
	std::vector<unsigned char> trailing = Photo;
	trailing.insert(trailing.end(), {0x12, 0x34});
	const SWholeCase cases[] = {
		{"whole", Photo, true},
		{"bytes after the end marker", trailing, true},
		{"not a JPEG", Picture, true},
		{"nothing", {}, true},
		{"only the start marker", prefix(Photo, 2), false},
		{"cut in the headers", prefix(Photo, 40), false},
		{"cut in the scan", prefix(Photo, Photo.size() / 2), false},
		{"end marker cut in two", prefix(Photo, Photo.size() - 1), false},
		{"segment longer than the data", longSegment, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(CCheckedArchive::isWholeJpeg(c.Bytes), c.Whole) << c.What;
}

TEST_F(CheckedArchiveTest, MainChunkOfA3dsFileLiesInsideTheFile)
{
	std::vector<unsigned char> longer = Scene;
	longer.resize(longer.size() + 10);
	const SWholeCase cases[] = {
		{"whole", Scene, true},
		{"bytes after the main chunk", longer, true},
		{"not a 3DS file", Picture, true},
		{"cut", prefix(Scene, Scene.size() - 1), false},
		{"only the main chunk's header", prefix(Scene, 6), false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(CCheckedArchive::isWhole3ds(c.Bytes, long(c.Bytes.size())), c.Whole) << c.What;
}
}
