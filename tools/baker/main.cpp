/*
 * Collects the names to leave out, runs the bakers one after another on a shared CBakery and
 * writes the zip last, so a baker that throws leaves writeZip uncalled.
 */
#include "Bakers.h"
#include "CBakery.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

// Bakes Kestrova.zip: kestrova_baker OUTPUT.zip [--without NAME]...
int main(int argc, char** argv)
{
	if (argc < 2)
	{
		std::fprintf(stderr, "usage: %s OUTPUT.zip [--without NAME]...\n", argv[0]);
		// Bad usage exits with 2, a failed bake or write with 1.
		return 2;
	}
	std::vector<std::string> leftOut;
	// Options come in pairs; the bound keeps argv[i + 1] within the arguments.
	for (int i = 2; i + 1 < argc; i += 2)
		if (std::string(argv[i]) == "--without")
			leftOut.push_back(argv[i + 1]);

	try
	{
		CBakery bakery;
		bakeCity(bakery);
		bakeCityMap(bakery);
		bakeFigure(bakery);
		bakeTram(bakery);
		bakeCar(bakery);
		bakeSkyBox(bakery);
		bakeMenuPicture(bakery);
		bakeFonts(bakery);
		bakeSounds(bakery);
		bakeWindowIcon(bakery);
		if (!bakery.writeZip(argv[1], leftOut))
		{
			std::fprintf(stderr, "could not write %s\n", argv[1]);
			return 1;
		}
	}
	catch (const std::exception& e)
	{
		std::fprintf(stderr, "baking failed: %s\n", e.what());
		return 1;
	}
	return 0;
}
