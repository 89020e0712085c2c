#pragma once
// What every fuzz target shares: one null device for the process, with the current input mounted as an
// archive entry behind CCheckedArchive as the program mounts its own, and a limit on each input's time.
#include "CCheckedArchive.h"
#include "kestrovaMedia.h"

#include <irrlicht.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/time.h>
#include <unistd.h>

namespace
{
//! Seconds of processor time an input may take; one that takes longer is a finding (a hang). The
//! process's own time, not the clock's: the machine is shared, and at the low priority the runs take,
//! an input that takes a tenth of a second can wait seconds for a processor. A target that builds a whole
//! cast of the scene from its input sets more (KESTROVA_FUZZ_SECONDS).
#ifdef KESTROVA_FUZZ_SECONDS
const int MaxSeconds = KESTROVA_FUZZ_SECONDS;
#else
const int MaxSeconds = 2;
#endif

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

//! An archive whose entry `name` holds the current input, which it hands out as a memory file without
//! copying: what the engine's zip reader would give for a stored entry. Beside it, it may hold entries
//! that stay the same for every input, the parts the input's cast needs from the baked archive.
class CInputArchive : public irr::io::IFileArchive
{
public:
	CInputArchive(irr::io::IFileSystem* fileSystem, const irr::io::path& name) : FileSystem(fileSystem), Name(name)
	{
		setInput(0, 0);
	}

	~CInputArchive() override { Files->drop(); }

	//! Adds an entry of these bytes, the same for every input.
	void addFixed(const irr::io::path& name, std::vector<char> bytes)
	{
		Fixed.push_back({name, std::move(bytes)});
		setInput(Data, Size);
	}

	//! The bytes must stay until the next input: libFuzzer keeps them for the run of that input.
	void setInput(const std::uint8_t* data, std::size_t size)
	{
		Data = data;
		Size = size;
		if (Files)
			Files->drop();
		Files = FileSystem->createEmptyFileList("", true, true);
		Files->addItem(Name, 0, irr::u32(size), false, 0);
		for (irr::u32 i = 0; i < Fixed.size(); ++i)
			Files->addItem(Fixed[i].first, 0, irr::u32(Fixed[i].second.size()), false, i + 1);
		Files->sort();
	}

	irr::io::IReadFile* createAndOpenFile(const irr::io::path& filename) override
	{
		const irr::s32 index = Files->findFile(filename);
		return index < 0 ? 0 : createAndOpenFile(irr::u32(index));
	}

	irr::io::IReadFile* createAndOpenFile(irr::u32 index) override
	{
		if (index >= Files->getFileCount())
			return 0;
		const irr::u32 id = Files->getID(index);
		if (id == 0)
			return FileSystem->createMemoryReadFile(const_cast<std::uint8_t*>(Data), irr::s32(Size), Name);
		std::vector<char>& bytes = Fixed[id - 1].second;
		return FileSystem->createMemoryReadFile(bytes.data(), irr::s32(bytes.size()), Fixed[id - 1].first);
	}

	const irr::io::IFileList* getFileList() const override { return Files; }

	irr::io::E_FILE_ARCHIVE_TYPE getType() const override { return irr::io::EFAT_ZIP; }

private:
	irr::io::IFileSystem* FileSystem;
	const irr::io::path Name;
	irr::io::IFileList* Files = 0;
	const std::uint8_t* Data = 0;
	std::size_t Size = 0;
	std::vector<std::pair<irr::io::path, std::vector<char>>> Fixed;
};

struct SFuzzEngine
{
	irr::IrrlichtDevice* Device;
	CInputArchive* Input;
};

//! The device and the mounted archive, made on the first input; they last as long as the process. The
//! checked archive holds the input archive's one reference, and the file system the checked archive's.
//! The fixed entries are read from the baked archive that KESTROVA_FUZZ_ARCHIVE names.
SFuzzEngine& engine(std::vector<const char*> fixed = {})
{
	static SFuzzEngine made = [&fixed] {
		using namespace irr;
		std::signal(SIGPROF, onHang);
		IrrlichtDevice* device = createDevice(video::EDT_NULL);
		device->getLogger()->setLogLevel(ELL_NONE);
		io::IFileSystem* fileSystem = device->getFileSystem();
		CInputArchive* input = new CInputArchive(fileSystem, KESTROVA_FUZZ_ENTRY);
		if (!fixed.empty())
		{
			const char* baked = std::getenv("KESTROVA_FUZZ_ARCHIVE");
			io::IFileArchive* archive = 0;
			if (!baked || !fileSystem->addFileArchive(baked, true, true, io::EFAT_ZIP, "", &archive))
				std::abort();
			for (const char* name : fixed)
			{
				io::IReadFile* file = archive->createAndOpenFile(name);
				if (!file)
					std::abort();
				std::vector<char> bytes(file->getSize());
				file->read(bytes.data(), u32(bytes.size()));
				file->drop();
				input->addFixed(name, std::move(bytes));
			}
			fileSystem->removeFileArchive(archive);
		}
		fileSystem->addFileArchive(new CCheckedArchive(input, fileSystem));
		input->drop();
		return SFuzzEngine{device, input};
	}();
	return made;
}
}
