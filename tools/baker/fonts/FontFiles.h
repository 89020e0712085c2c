#pragma once

#include <string>

//! The faces the baker draws text with. All come from Debian's fonts-texgyre, under the GUST Font License,
//! which lets us ship the glyphs we render from them: TeX Gyre Pagella is Palatino's metric twin, TeX Gyre
//! Heros Helvetica's.
enum class EFontFace
{
	Serif,
	SerifItalic,
	SansBold,
	SansBoldItalic
};

//! Full path of the face's font file; throws when fonts-texgyre is not installed.
std::string fontPath(EFontFace face);
