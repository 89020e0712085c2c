#pragma once

#include <vector>

//! Whether libjpeg, fed by the engine's JPEG loader, stays inside a file: the loader's source hands libjpeg
//! no end of data, so the walk from marker to marker, as libjpeg takes it, must reach the end-of-image
//! marker inside the file; one frame header of a kind libjpeg decodes must come before the first scan,
//! with a picture within SImageLimits (a frame wider than the loader's 16-bit row span overruns it), no
//! more scans than SWorkLimits allows, and nothing but the end after a sequential image's only scan.
class CJpegChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);
};
