// The check before any window opens: is the media archive in the working directory, and does the
// engine open it as a zip archive?

#include "MediaArchiveCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
enum EArchiveState
{
	EAS_MISSING,
	EAS_EMPTY,
	EAS_NOT_A_ZIP,
	EAS_FOLDER,
	EAS_WHOLE,
	EAS_CUT_IN_HALF
};

struct SArchiveCase
{
	const char* What;
	EArchiveState State;
	bool Readable;
};

//! Runs each case in a fresh folder of its own as the working directory.
class MediaArchiveCheck : public ::testing::TestWithParam<SArchiveCase>
{
protected:
	void SetUp() override
	{
		Before = fs::current_path();
		Folder = fs::temp_directory_path() / ("kestrova-media-" + std::to_string(::getpid()));
		fs::remove_all(Folder);
		fs::create_directories(Folder);
		fs::current_path(Folder);
	}

	void TearDown() override
	{
		fs::current_path(Before);
		fs::remove_all(Folder);
	}

	//! Puts the archive into the working directory as the case wants it.
	static void prepare(EArchiveState state)
	{
		const std::string baked = KESTROVA_ARCHIVE;
		switch (state)
		{
		case EAS_MISSING:
			break;
		case EAS_EMPTY:
			std::ofstream{kestrova::media::Archive};
			break;
		case EAS_NOT_A_ZIP:
			std::ofstream(kestrova::media::Archive) << "Not a zip archive, but a line of text of some length.\n";
			break;
		case EAS_FOLDER:
			fs::create_directory(kestrova::media::Archive);
			break;
		case EAS_WHOLE:
			fs::copy_file(baked, kestrova::media::Archive);
			break;
		case EAS_CUT_IN_HALF:
			fs::copy_file(baked, kestrova::media::Archive);
			fs::resize_file(kestrova::media::Archive, fs::file_size(baked) / 2);
			break;
		}
	}

	fs::path Before;
	fs::path Folder;
};
}

TEST_P(MediaArchiveCheck, SaysInOneLineWhatIsWrongWithTheArchive)
{
	const SArchiveCase& c = GetParam();
	prepare(c.State);

	::testing::internal::CaptureStderr();
	const bool readable = checkMediaArchive();
	const std::string said = ::testing::internal::GetCapturedStderr();

	EXPECT_EQ(readable, c.Readable);
	const std::string folder = fs::current_path().string();
	if (c.Readable)
		EXPECT_EQ(said, "");
	else if (c.State == EAS_MISSING)
		EXPECT_EQ(said, "kestrova: Kestrova.zip not found in " + folder + "\n");
	else
		EXPECT_EQ(said, "kestrova: Kestrova.zip in " + folder + " is not a readable zip archive\n");
}

// A zip cut short still lists the entries before the cut; those that then fail to load leave their part
// of the demo out, as a damaged entry in a whole archive does.
INSTANTIATE_TEST_SUITE_P(Archives, MediaArchiveCheck,
	::testing::Values(SArchiveCase{"missing", EAS_MISSING, false}, SArchiveCase{"empty", EAS_EMPTY, false},
		SArchiveCase{"not a zip", EAS_NOT_A_ZIP, false}, SArchiveCase{"a folder", EAS_FOLDER, false},
		SArchiveCase{"whole", EAS_WHOLE, true}, SArchiveCase{"cut in half", EAS_CUT_IN_HALF, true}),
	[](const ::testing::TestParamInfo<SArchiveCase>& info) {
		std::string name = info.param.What;
		for (char& c : name)
			if (c == ' ')
				c = '_';
		return name;
	});
