// What the archive's checks add to start-up: mounts the archive and loads every entry, meshes with
// getMesh and pictures with getTexture on the null device (which decodes them as the real drivers do),
// once through the engine's own zip reader and once behind CCheckedArchive, in turn for a number of
// rounds, and prints the median time of each and their ratio.
// Usage: kestrova_loadtime ARCHIVE [ROUNDS]
#include "BenchClock.h"
#include "CCheckedArchive.h"

#include <irrlicht.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace irr;

namespace
{
//! Seconds to mount the archive and load all its entries in a fresh device.
double loadAll(const char* archive, bool checked)
{
	const CBenchClock::time_point start = CBenchClock::now();
	IrrlichtDevice* device = createDevice(video::EDT_NULL);
	device->getLogger()->setLogLevel(ELL_NONE);
	io::IFileSystem* fileSystem = device->getFileSystem();
	const bool mounted = checked ? CCheckedArchive::mount(fileSystem, archive)
		: fileSystem->addFileArchive(archive, true, true, io::EFAT_ZIP);
	if (!mounted)
	{
		std::fprintf(stderr, "cannot mount %s\n", archive);
		std::exit(1);
	}
	const io::IFileList* files = fileSystem->getFileArchive(0)->getFileList();
	for (u32 i = 0; i < files->getFileCount(); ++i)
	{
		const io::path& name = files->getFileName(i);
		if (core::hasFileExtension(name, "3ds", "x", "ms3d"))
			device->getSceneManager()->getMesh(name);
		else
			device->getVideoDriver()->getTexture(name);
	}
	device->drop();
	return secondsSince(start);
}
}

int main(int argc, char** argv)
{
	if (argc < 2)
	{
		std::fprintf(stderr, "usage: kestrova_loadtime ARCHIVE [ROUNDS]\n");
		return 2;
	}
	const int rounds = argc > 2 ? std::atoi(argv[2]) : 11;
	std::vector<double> plain;
	std::vector<double> checked;
	for (int round = 0; round < rounds; ++round)
	{
		plain.push_back(loadAll(argv[1], false));
		checked.push_back(loadAll(argv[1], true));
	}
	std::printf("rounds %d: engine's zip reader %.3f s, checked archive %.3f s (median), ratio %.3f\n", rounds,
		median(plain), median(checked), median(checked) / median(plain));
	return 0;
}
