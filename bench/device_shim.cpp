// Preloaded into the program by bench/run.sh with KESTROVA_BENCH_DEVICE=DRIVER:WIDTHxHEIGHT. The first
// device is the menu's; the demo's come after it and are opened with the named driver and size instead,
// everything else as asked. The engine's createDevice makes its device through createDeviceEx too.
#include "BenchDevice.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace irr;

using FCreateDeviceEx = IrrlichtDevice* (*)(const SIrrlichtCreationParameters&);

extern "C" IrrlichtDevice* createDeviceEx(const SIrrlichtCreationParameters& asked)
{
	static const FCreateDeviceEx engineCreateDeviceEx =
		reinterpret_cast<FCreateDeviceEx>(dlsym(RTLD_NEXT, "createDeviceEx"));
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
		{
			SIrrlichtCreationParameters parameters = asked;
			parameters.DriverType = wanted.Driver;
			parameters.WindowSize = wanted.Size;
			return engineCreateDeviceEx(parameters);
		}
	}
	return engineCreateDeviceEx(asked);
}
