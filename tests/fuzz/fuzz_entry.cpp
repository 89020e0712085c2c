// A libFuzzer target for one entry of the media archive: the input becomes that entry of an archive of
// its own, which is mounted and loaded exactly as the program does (CCheckedArchive::mount, then getMesh,
// getTexture or getFont on the null device, which runs the real decoders). Built by tests/fuzz/run.sh,
// once per format, with KESTROVA_FUZZ_ENTRY naming the entry's constant and KESTROVA_FUZZ_LOAD the call.
#include "CCheckedArchive.h"
#include "kestrovaMedia.h"

#include <irrlicht.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

using namespace irr;

namespace
{
enum ELoad
{
	ELOAD_MESH,
	ELOAD_TEXTURE,
	ELOAD_FONT
};

bool writeArchive(const std::string& path, const std::uint8_t* data, std::size_t size)
{
	zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, 0);
	if (!zip)
		return false;
	zip_source_t* source = zip_source_buffer(zip, data, size, 0);
	const zip_int64_t index = zip_file_add(zip, KESTROVA_FUZZ_ENTRY, source, ZIP_FL_OVERWRITE);
	// Stored, not deflated: the engine's zip reader is not what is fuzzed here.
	if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
	{
		zip_discard(zip);
		return false;
	}
	return zip_close(zip) == 0;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	static const std::string archive = "/tmp/kestrova-fuzz-" + std::to_string(getpid()) + ".zip";
	if (!writeArchive(archive, data, size))
		return 0;
	// A device per input: the engine caches meshes, textures and fonts by name.
	IrrlichtDevice* device = createDevice(video::EDT_NULL);
	device->getLogger()->setLogLevel(ELL_NONE);
	if (CCheckedArchive::mount(device->getFileSystem(), archive.c_str()))
	{
		switch (KESTROVA_FUZZ_LOAD)
		{
		case ELOAD_MESH:
			device->getSceneManager()->getMesh(KESTROVA_FUZZ_ENTRY);
			break;
		case ELOAD_TEXTURE:
			device->getVideoDriver()->getTexture(KESTROVA_FUZZ_ENTRY);
			break;
		case ELOAD_FONT:
			device->getGUIEnvironment()->getFont(KESTROVA_FUZZ_ENTRY);
			break;
		}
	}
	device->drop();
	return 0;
}
