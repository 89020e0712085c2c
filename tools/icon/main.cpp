// Paints the desktop icon for the hicolor theme, kestrova_icon SIZE OUTPUT.png.
#include "icon/Icon.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
	// A wrong number of arguments counts as size 0, and atoi gives 0 for text that is no number,
	// so the range test below turns both away with the usage text.
	const int pixels = argc == 3 ? std::atoi(argv[1]) : 0;
	if (pixels < 16 || pixels > 1024)
	{
		std::fprintf(stderr, "usage: %s SIZE OUTPUT.png (SIZE from 16 to 1024)\n", argv[0]);
		return 2;
	}
	const char* output = argv[2];
	cairo_surface_t* surface = paintIcon(pixels);
	const bool written = cairo_surface_write_to_png(surface, output) == CAIRO_STATUS_SUCCESS;
	cairo_surface_destroy(surface);
	if (!written)
		std::fprintf(stderr, "could not write %s\n", output);
	return written ? 0 : 1;
}
