#include "FontFiles.h"

#include <fstream>
#include <stdexcept>

std::string urwFontPath(const std::string& fileName)
{
	const std::string path = "/usr/share/fonts/opentype/urw-base35/" + fileName;
	if (!std::ifstream(path))
		throw std::runtime_error(path + " is missing: install fonts-urw-base35");
	return path;
}
