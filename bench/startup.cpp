// What start-up costs on the real OpenGL driver: opens the demo's window as the demo does (800 x 600, a
// stencil buffer), mounts the checked archive, builds the city scene and draws its first frame, a number of
// rounds, and prints the median time of each step. Run it under a profiler to see where the steps go.
// Usage: kestrova_startup ARCHIVE [ROUNDS]
#include "BenchClock.h"
#include "CCheckedArchive.h"
#include "CCityScene.h"
#include "CLoadingHeap.h"
#include "kestrovaScreen.h"

#include <irrlicht.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

using namespace irr;

int main(int argc, char** argv)
{
	if (argc < 2)
	{
		std::fprintf(stderr, "usage: kestrova_startup ARCHIVE [ROUNDS]\n");
		return 2;
	}
	const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
	// As the demo finds it after the menu.
	CLoadingHeap heap;
	heap.wait();
	const char* const steps[] = {"window", "mount", "scene", "first frame", "all"};
	std::vector<double> times[std::size(steps)];
	for (int round = 0; round < rounds; ++round)
	{
		const CBenchClock::time_point start = CBenchClock::now();
		CBenchClock::time_point step = start;
		IrrlichtDevice* device =
			createDevice(video::EDT_OPENGL, kestrova::demo::FallbackSize, 32, false, true, false, 0);
		if (!device)
			return 1;
		device->getLogger()->setLogLevel(ELL_NONE);
		times[0].push_back(secondsSince(step));
		step = CBenchClock::now();
		if (!CCheckedArchive::mount(device->getFileSystem(), argv[1]))
			return 1;
		times[1].push_back(secondsSince(step));
		step = CBenchClock::now();
		{
			// As the demo builds it with "Stencil Buffer" ticked, shadows and all.
			CCityScene scene(device, true);
			times[2].push_back(secondsSince(step));
			step = CBenchClock::now();
			scene.drawFrame();
			times[3].push_back(secondsSince(step));
		}
		times[4].push_back(secondsSince(start));
		device->drop();
	}
	std::printf("%d rounds, median seconds:", rounds);
	for (std::size_t i = 0; i < std::size(steps); ++i)
		std::printf(" %s %.3f%s", steps[i], median(times[i]), i + 1 < std::size(steps) ? "," : "\n");
	return 0;
}
