// A libFuzzer target for one entry of the media archive. One device serves the whole process, with one
// archive mounted behind CCheckedArchive as the program mounts its own; that archive's only entry is each
// input in turn, handed over from memory, and is loaded and used as the program does (loadEntry.h), which
// runs the real decoders on the null device. Built by tests/fuzz/run.sh, once per format, with
// KESTROVA_FUZZ_ENTRY naming the entry's constant.
#include "FuzzHarness.h"
#include "loadEntry.h"

#include <irrlicht.h>

#include <cstddef>
#include <cstdint>

using namespace irr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	SFuzzEngine& fuzz = engine();
	fuzz.Input->setInput(data, size);
	limitTime(MaxSeconds);
	loadEntry(fuzz.Device, KESTROVA_FUZZ_ENTRY);
	limitTime(0);
	return 0;
}
