// Preloaded into the program by bench/run.sh with KESTROVA_BENCH_DEVICE=DRIVER:WIDTHxHEIGHT. The first
// device is the menu's; the demo's come after it and are opened with the named driver and size instead,
// everything else as asked.
#include "BenchDevice.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace irr;

using FCreateDevice = IrrlichtDevice* (*)(video::E_DRIVER_TYPE, const core::dimension2d<u32>&, u32, bool, bool,
	bool, IEventReceiver*);

extern "C" IrrlichtDevice* createDevice(video::E_DRIVER_TYPE driver, const core::dimension2d<u32>& size, u32 bits,
	bool fullscreen, bool stencil, bool vsync, IEventReceiver* receiver)
{
	static const FCreateDevice engineCreateDevice = reinterpret_cast<FCreateDevice>(dlsym(RTLD_NEXT, "createDevice"));

	static bool menuOpened = false;
	const bool demo = menuOpened;
	menuOpened = true;

	SBenchDevice wanted;
	const char* setting = std::getenv("KESTROVA_BENCH_DEVICE");
	if (demo && setting && std::strchr(setting, ':'))
	{
		const std::string text(setting);
		const std::size_t colon = text.find(':');
		if (wanted.parse(text.substr(0, colon).c_str(), text.c_str() + colon + 1))
			return engineCreateDevice(wanted.Driver, wanted.Size, bits, fullscreen, stencil, vsync, receiver);
	}
	return engineCreateDevice(driver, size, bits, fullscreen, stencil, vsync, receiver);
}
