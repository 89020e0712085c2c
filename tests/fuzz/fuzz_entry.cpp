// A libFuzzer target for one entry of the media archive. One device serves the whole process, with one
// archive mounted behind CCheckedArchive as the program mounts its own; that archive's only entry is each
// input in turn, handed over from memory, and is loaded and used as the program does (loadEntry.h), which
// runs the real decoders on the null device. Built by tests/fuzz/run.sh, once per format, with
// KESTROVA_FUZZ_ENTRY naming the entry's constant.
#include "CCheckedArchive.h"
#include "loadEntry.h"

#include <irrlicht.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sys/time.h>
#include <unistd.h>

using namespace irr;

namespace
{
//! Seconds of processor time an input may take; one that takes longer is a finding (a hang). The
//! process's own time, not the clock's: the machine is shared, and at the low priority the runs take,
//! an input that takes a tenth of a second can wait seconds for a processor.
const int MaxSeconds = 2;

void onHang(int)
{
	const char message[] = "==ERROR: the input took more than its processor time (a hang)\n";
	const ssize_t written = write(2, message, sizeof message - 1);
	static_cast<void>(written);
	std::abort();
}

//! Ends the process through onHang once it has taken that many seconds of processor time from now;
//! no seconds disarm it.
void limitTime(int seconds)
{
	itimerval timer = {};
	timer.it_value.tv_sec = seconds;
	setitimer(ITIMER_PROF, &timer, 0);
}

//! An archive of one entry whose bytes are the current input, which it hands out as a memory file
//! without copying: what the engine's zip reader would give for a stored entry.
class CInputArchive : public io::IFileArchive
{
public:
	CInputArchive(io::IFileSystem* fileSystem, const io::path& name) : FileSystem(fileSystem), Name(name)
	{
		setInput(0, 0);
	}

	~CInputArchive() override { Files->drop(); }

	//! The bytes must stay until the next input: libFuzzer keeps them for the run of that input.
	void setInput(const std::uint8_t* data, std::size_t size)
	{
		Data = data;
		Size = size;
		if (Files)
			Files->drop();
		Files = FileSystem->createEmptyFileList("", true, true);
		Files->addItem(Name, 0, u32(size), false, 0);
		Files->sort();
	}

	io::IReadFile* createAndOpenFile(const io::path& filename) override
	{
		return Files->findFile(filename) < 0 ? 0 : createAndOpenFile(0u);
	}

	io::IReadFile* createAndOpenFile(u32 index) override
	{
		return index != 0 ? 0 : FileSystem->createMemoryReadFile(const_cast<std::uint8_t*>(Data), s32(Size), Name);
	}

	const io::IFileList* getFileList() const override { return Files; }

	io::E_FILE_ARCHIVE_TYPE getType() const override { return io::EFAT_ZIP; }

private:
	io::IFileSystem* FileSystem;
	const io::path Name;
	io::IFileList* Files = 0;
	const std::uint8_t* Data = 0;
	std::size_t Size = 0;
};

struct SFuzzEngine
{
	IrrlichtDevice* Device;
	CInputArchive* Input;
};

//! The device and the mounted archive, made on the first input; they last as long as the process. The
//! checked archive holds the input archive's one reference, and the file system the checked archive's.
SFuzzEngine& engine()
{
	static SFuzzEngine made = [] {
		std::signal(SIGPROF, onHang);
		IrrlichtDevice* device = createDevice(video::EDT_NULL);
		device->getLogger()->setLogLevel(ELL_NONE);
		io::IFileSystem* fileSystem = device->getFileSystem();
		CInputArchive* input = new CInputArchive(fileSystem, KESTROVA_FUZZ_ENTRY);
		fileSystem->addFileArchive(new CCheckedArchive(input, fileSystem));
		input->drop();
		return SFuzzEngine{device, input};
	}();
	return made;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	SFuzzEngine& fuzz = engine();
	fuzz.Input->setInput(data, size);
	limitTime(MaxSeconds);
	loadEntry(fuzz.Device, KESTROVA_FUZZ_ENTRY);
	limitTime(0);
	return 0;
}
