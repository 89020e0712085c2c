#pragma once

#include <string>

//! Full path of a face from Debian's fonts-urw-base35 (for instance "P052-Roman.otf");
//! throws when the package is not installed.
std::string urwFontPath(const std::string& fileName);
