// Looks at the baked media with the real engine and writes screenshots, to judge them by eye:
//   kestrova_viewer city ARCHIVE OUTDIR [NAME X Y Z TX TY TZ]...
//   kestrova_viewer figure ARCHIVE OUTDIR
//   kestrova_viewer vehicles ARCHIVE OUTDIR [WHEEL_TURN_DEGREES]
// A development aid, not a test.
#include "CViewer.h"

#include <cstdio>
#include <string>

using namespace irr;

namespace
{
struct SMode
{
	const char* Name;
	core::dimension2du Size;
	int (*View)(CViewer&, int, char**);
};

const SMode Modes[] = {
	{"city", {800, 600}, viewCity},
	{"figure", {512, 512}, viewFigure},
	{"vehicles", {1024, 768}, viewVehicles},
};
}

int main(int argc, char** argv)
{
	for (const SMode& mode : Modes)
		if (argc >= 4 && mode.Name == std::string(argv[1]))
		{
			CViewer viewer(argv[2], argv[3], mode.Size);
			if (!viewer.isOpen())
				return 1;
			// The mode sees its own arguments after the output folder.
			return mode.View(viewer, argc - 4, argv + 4);
		}
	std::fprintf(stderr, "usage: %s city|figure|vehicles ARCHIVE OUTDIR [...]\n", argv[0]);
	return 2;
}
