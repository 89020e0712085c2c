// Replays kept inputs against Debian's own library, the program's as built: each file "what.ENTRY" becomes
// the entry ENTRY of an archive of its own, mounted behind the archive's checks (or, with --unchecked,
// through the engine's zip reader alone, to show what the input does to the engine), and loaded and used
// as the program does (loadEntry.h). Built and run by tests/fuzz/replay.sh.
// Usage: kestrova_replay [--unchecked] FILE
#include "CCheckedArchive.h"
#include "loadEntry.h"

#include <irrlicht.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace irr;

int main(int argc, char** argv)
{
	const bool unchecked = argc == 3 && std::strcmp(argv[1], "--unchecked") == 0;
	if (argc != 2 && !unchecked)
	{
		std::fprintf(stderr, "usage: kestrova_replay [--unchecked] FILE\n");
		return 2;
	}
	const std::string path = argv[argc - 1];
	std::ifstream in(path, std::ios::binary);
	const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
	const std::string file = path.substr(path.find_last_of('/') + 1);
	const std::string entry = file.substr(file.find('.') + 1);

	const std::string archive = "/tmp/kestrova-replay-" + std::to_string(getpid()) + ".zip";
	zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, 0);
	zip_file_add(zip, entry.c_str(), zip_source_buffer(zip, bytes.data(), bytes.size(), 0), ZIP_FL_OVERWRITE);
	zip_close(zip);

	IrrlichtDevice* device = createDevice(video::EDT_NULL);
	device->getLogger()->setLogLevel(ELL_NONE);
	io::IFileSystem* fileSystem = device->getFileSystem();
	if (unchecked)
		fileSystem->addFileArchive(archive.c_str(), true, true, io::EFAT_ZIP);
	else
		CCheckedArchive::mount(fileSystem, archive.c_str());
	const bool loaded = loadEntry(device, entry.c_str());
	device->drop();
	unlink(archive.c_str());
	std::printf("%s\n", loaded ? "loaded" : "missing");
	return 0;
}
