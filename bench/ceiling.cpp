// The frame rate ceiling: opens a window with the demo's driver, size, depth and stencil buffer and draws
// empty frames (the demo's white clear, an empty scene) for a while, then prints the median and the lowest
// of the engine's frame rate readings, one a second after a second of warming up.
// Usage: kestrova_ceiling DRIVER WIDTHxHEIGHT SECONDS   (DRIVER: opengl, burnings or software)
#include "BenchDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace irr;

int main(int argc, char** argv)
{
	SBenchDevice wanted;
	const int seconds = argc == 4 ? std::atoi(argv[3]) : 0;
	if (argc != 4 || !wanted.parse(argv[1], argv[2]) || seconds < 3)
	{
		std::fprintf(stderr, "usage: %s opengl|burnings|software WIDTHxHEIGHT SECONDS(>=3)\n", argv[0]);
		return 2;
	}

	IrrlichtDevice* device = createDevice(wanted.Driver, wanted.Size, 32, false, true, false, 0);
	if (!device)
	{
		std::fprintf(stderr, "no device for %s %s\n", argv[1], argv[2]);
		return 1;
	}
	device->setWindowCaption(L"Kestrova ceiling");
	video::IVideoDriver* driver = device->getVideoDriver();
	scene::ISceneManager* smgr = device->getSceneManager();
	ITimer* timer = device->getTimer();

	std::vector<s32> readings;
	const u32 start = timer->getRealTime();
	u32 nextReading = start + 2000;
	while (device->run() && timer->getRealTime() - start < u32(seconds) * 1000)
	{
		driver->beginScene(true, true, video::SColor(255, 255, 255, 255));
		smgr->drawAll();
		driver->endScene();
		if (timer->getRealTime() >= nextReading)
		{
			readings.push_back(driver->getFPS());
			nextReading += 1000;
		}
	}
	device->drop();

	if (readings.empty())
		return 1;
	std::sort(readings.begin(), readings.end());
	std::printf("median %d min %d\n", readings[readings.size() / 2], readings.front());
	return 0;
}
