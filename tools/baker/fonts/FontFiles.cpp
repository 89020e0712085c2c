/*
 * Maps a font face to the full path of its file and opens that file once, so a missing font ends
 * in an exception here.
 */
#include "FontFiles.h"

#include <fstream>
#include <stdexcept>

namespace
{
const char* fileName(EFontFace face)
{
	switch (face)
	{
	case EFontFace::Serif:
		return "texgyrepagella-regular.otf";
	case EFontFace::SerifItalic:
		return "texgyrepagella-italic.otf";
	case EFontFace::SansBold:
		return "texgyreheros-bold.otf";
	case EFontFace::SansBoldItalic:
		return "texgyreheros-bolditalic.otf";
	}
	// Each case returns, so only a value outside the enumerators gets here.
	throw std::invalid_argument("no such font face");
}
}

std::string fontPath(EFontFace face)
{
	const std::string path = std::string("/usr/share/texmf/fonts/opentype/public/tex-gyre/") + fileName(face);
	if (!std::ifstream(path))
		throw std::runtime_error(path + " is missing: install fonts-texgyre");
	return path;
}
