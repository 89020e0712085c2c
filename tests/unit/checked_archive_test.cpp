#include "C3dsChecker.h"
#include "BakedEntries.h"
#include "CCheckedArchive.h"
#include "CEntryChecker.h"
#include "CJpegChecker.h"
#include "CWavChecker.h"
#include "SoundDecoder.h"
#include "SWorkLimits.h"
#include "WavBytes.h"
#include "kestrovaMedia.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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
			{"edge.tga", Edge},
			{"short.tga", prefix(Picture, 25)},
			{"empty.png", {}},
			{"cut.bmp", prefix(Picture, 26)},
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

	// A TGA file of the shortest length the checks take: a header and two pixels of 32 bits.
	static std::vector<unsigned char> makeEdgeTga()
	{
		std::vector<unsigned char> bytes(26, 0x80);
		const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0};
		std::copy(header, header + 18, bytes.begin());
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
	const std::vector<unsigned char> Edge = makeEdgeTga();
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
	EXPECT_EQ(mounted->getFileList()->getFileCount(), 9u);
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
		{"edge.tga", true}, // just long enough
		{"cut.bmp", false},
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
		{"not a JPEG", Picture, false},
		{"nothing", {}, false},
		{"only the start marker", prefix(Photo, 2), false},
		{"cut in the headers", prefix(Photo, 40), false},
		{"cut in the scan", prefix(Photo, Photo.size() / 2), false},
		{"end marker cut in two", prefix(Photo, Photo.size() - 1), false},
		{"segment longer than the data", longSegment, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(CJpegChecker::check(c.Bytes), c.Whole) << c.What;
}

// A sound passes when the decoder gets what the player takes, every chunk inside the file; the decoder
// reads each one that passes.
TEST_F(CheckedArchiveTest, WavChunksLieInsideTheFileAndHoldWhatThePlayerTakes)
{
	const std::vector<unsigned char> mono = wavBytes({});
	std::vector<unsigned char> longer = mono;
	longer.resize(longer.size() + 10);
	std::vector<unsigned char> riffPastEnd = mono;
	riffPastEnd[4] += 2;
	std::vector<unsigned char> dataPastEnd = mono;
	dataPastEnd[40] += 2;
	// A list of text entries after the data, as other tools write one.
	std::vector<unsigned char> listed = mono;
	putChunk(listed, "LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'a', 'b', 0, 0});
	for (unsigned i = 0; i < 4; ++i)
		listed[4 + i] = (unsigned char)((listed.size() - 8) >> (8 * i));
	std::vector<unsigned char> notWave = mono;
	notWave[8] = 'X';
	std::vector<unsigned char> byteRate = mono;
	byteRate[28] ^= 1;
	std::vector<unsigned char> dataFirst = mono;
	// The format and data chunks swapped: the data comes before its format.
	std::vector<unsigned char> swapped(dataFirst.begin(), dataFirst.begin() + 12);
	swapped.insert(swapped.end(), dataFirst.begin() + 36, dataFirst.end());
	swapped.insert(swapped.end(), dataFirst.begin() + 12, dataFirst.begin() + 36);
	SWavShape stereo;
	stereo.Channels = 2;
	stereo.Rate = SWorkLimits::MaxSoundRate;
	stereo.ListChunk = true;
	SWavShape slowest, tooSlow, tooFast, threeChannels, eightBits, floats, empty;
	slowest.Rate = SWorkLimits::MinSoundRate;
	tooSlow.Rate = SWorkLimits::MinSoundRate - 1;
	tooFast.Rate = SWorkLimits::MaxSoundRate + 1;
	threeChannels.Channels = 3;
	eightBits.Bits = 8;
	floats.Format = 3;
	floats.Bits = 32;
	empty.Frames = 0;
	const SWholeCase cases[] = {
		{"mono", mono, true},
		{"stereo at the highest rate, after a chunk of odd length", wavBytes(stereo), true},
		{"at the lowest rate", wavBytes(slowest), true},
		{"bytes after the RIFF chunk", longer, true},
		{"a list of text entries", listed, true},
		{"not a WAV file", Picture, false},
		{"cut", prefix(mono, mono.size() - 1), false},
		{"only the RIFF header", prefix(mono, 12), false},
		{"RIFF chunk past the end", riffPastEnd, false},
		{"data chunk past the end", dataPastEnd, false},
		{"not WAVE", notWave, false},
		{"bytes a second disagreeing", byteRate, false},
		{"data before its format", swapped, false},
		{"below the lowest rate", wavBytes(tooSlow), false},
		{"above the highest rate", wavBytes(tooFast), false},
		{"three channels", wavBytes(threeChannels), false},
		{"8 bits", wavBytes(eightBits), false},
		{"floating point", wavBytes(floats), false},
		{"no frames", wavBytes(empty), false},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(CWavChecker::check(c.Bytes), c.Whole) << c.What;
		SDecodedSound sound;
		EXPECT_TRUE(!c.Whole || (decodeSound(c.Bytes, sound) && sound.Samples.size() >= 100)) << c.What;
	}
}

TEST_F(CheckedArchiveTest, MainChunkOfA3dsFileLiesInsideTheFile)
{
	std::vector<unsigned char> longer = Scene;
	longer.resize(longer.size() + 10);
	const SWholeCase cases[] = {
		{"whole", Scene, true},
		{"bytes after the main chunk", longer, true},
		{"not a 3DS file", Picture, false},
		{"cut", prefix(Scene, Scene.size() - 1), false},
		{"only the main chunk's header", prefix(Scene, 6), false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(C3dsChecker::check(c.Bytes), c.Whole) << c.What;
}
}

namespace
{
std::vector<unsigned char> readFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> fixtures(const char* folder)
{
	std::vector<std::filesystem::path> paths;
	for (const auto& entry : std::filesystem::directory_iterator(std::string(KESTROVA_FIXTURES) + "/" + folder))
		if (entry.is_regular_file())
			paths.push_back(entry.path());
	EXPECT_FALSE(paths.empty()) << folder;
	return paths;
}

// Seconds that mounting an archive of one fixture and loading it may take: each takes a fraction of a
// second, while a fixture that makes the engine hang keeps it busy for minutes unless it is turned away.
const double MaxLoadSeconds = 5.0;

double secondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fixture "what-went-wrong.ENTRY" stands in for the program's entry ENTRY.
std::string entryName(const std::filesystem::path& fixture)
{
	const std::string name = fixture.filename().string();
	return name.substr(name.find('.') + 1);
}

}

// Every shape of damage found so far, as a small file standing in for the entry it damaged: the checks
// turn each away, and the program's loader call on it finds the entry missing (in the sanitizer build,
// without a report), within MaxLoadSeconds also where the damage would make the loader hang.
TEST_F(CheckedArchiveTest, DamagedFixturesAreTurnedAwayAndLoadAsMissing)
{
	for (const std::filesystem::path& fixture : fixtures("archive-damaged"))
	{
		const std::string entry = entryName(fixture);
		const std::vector<unsigned char> bytes = readFile(fixture);
		EXPECT_FALSE(CEntryChecker::check(entry.c_str(), bytes, FileSystem)) << fixture.filename();

		writeZip({{entry.c_str(), bytes}});
		const auto start = std::chrono::steady_clock::now();
		ASSERT_TRUE(CCheckedArchive::mount(FileSystem, Archive.c_str()));
		const io::path name = entry.c_str();
		if (core::hasFileExtension(name, "3ds", "x", "ms3d"))
			EXPECT_EQ(Device->getSceneManager()->getMesh(name), nullptr) << fixture.filename();
		else if (entry == kestrova::media::MenuFont || entry == kestrova::media::LoadingFont)
			EXPECT_EQ(Device->getGUIEnvironment()->getFont(name), nullptr) << fixture.filename();
		else if (core::hasFileExtension(name, "wav"))
		{
			SDecodedSound sound;
			EXPECT_FALSE(loadSound(FileSystem, entry.c_str(), sound)) << fixture.filename();
		}
		else
			EXPECT_EQ(Device->getVideoDriver()->getTexture(name), nullptr) << fixture.filename();
		EXPECT_LT(secondsSince(start), MaxLoadSeconds) << fixture.filename();
		FileSystem->removeFileArchive(u32(0));
	}
}

// Well-formed files in the common variants of other tools pass: palette, monochrome and run-length BMPs,
// colour-mapped, grey and run-length TGAs, progressive and grey JPEGs, palette, grey and 16-bit PNGs, a 3DS
// file laid out as other exporters write it (colours given twice, a texture map with its strength, point
// flags, smoothing groups, a keyframer), a text .x file with templates, comments, a template material, skin
// weights and animation keys of every kind, and a MilkShape 1.8 model with joints, comments and weights.
// Each loads, within MaxLoadSeconds.
TEST_F(CheckedArchiveTest, VariantsOfOtherToolsPassAndLoad)
{
	const std::vector<std::filesystem::path> paths = fixtures("archive-good");
	std::vector<std::string> names;
	for (const std::filesystem::path& path : paths)
		names.push_back(path.filename().string());
	std::vector<SEntry> entries;
	for (std::size_t i = 0; i < paths.size(); ++i)
		entries.push_back({names[i].c_str(), readFile(paths[i])});
	for (const SEntry& entry : entries)
		EXPECT_TRUE(CEntryChecker::check(entry.Name, entry.Bytes, FileSystem)) << entry.Name;

	writeZip(entries);
	ASSERT_TRUE(CCheckedArchive::mount(FileSystem, Archive.c_str()));
	for (const std::string& name : names)
	{
		const auto start = std::chrono::steady_clock::now();
		if (core::hasFileExtension(name.c_str(), "3ds", "x", "ms3d"))
		{
			scene::IAnimatedMesh* mesh = Device->getSceneManager()->getMesh(name.c_str());
			ASSERT_NE(mesh, nullptr) << name;
			EXPECT_GT(mesh->getMesh(0)->getMeshBuffer(0)->getIndexCount(), 0u) << name;
			EXPECT_LT(secondsSince(start), MaxLoadSeconds) << name;
			continue;
		}
		video::IImage* image = Device->getVideoDriver()->createImageFromFile(name.c_str());
		ASSERT_NE(image, nullptr) << name;
		EXPECT_EQ(image->getDimension(), core::dimension2d<u32>(13, 7)) << name;
		image->drop();
		EXPECT_LT(secondsSince(start), MaxLoadSeconds) << name;
	}
}

// Every entry the baker writes passes the checks, whole.
TEST(CheckedBakedArchive, EveryEntryOpens)
{
	IrrlichtDevice* device = createDevice(video::EDT_NULL);
	ASSERT_NE(device, nullptr);
	ASSERT_TRUE(CCheckedArchive::mount(device->getFileSystem(), KESTROVA_ARCHIVE));
	io::IFileArchive* archive = device->getFileSystem()->getFileArchive(0);
	const io::IFileList* files = archive->getFileList();
	for (const char* name : bakedEntries())
	{
		const s32 index = files->findFile(name);
		ASSERT_GE(index, 0) << name;
		io::IReadFile* file = archive->createAndOpenFile(u32(index));
		EXPECT_NE(file, nullptr) << name;
		if (file)
		{
			EXPECT_EQ(file->getSize(), long(files->getFileSize(u32(index)))) << name;
			file->drop();
		}
	}
	device->drop();
}
