#pragma once

#include <irrlicht.h>

#include <vector>

//! Whether the engine's XML reader gets through a file safely. The GUI environment reads every font file
//! as XML before it loads it as a picture, and that reader scans for the end of a tag, a definition or a
//! comment without stopping at the end of its text; it would also take a font element of the bitmap type
//! for an XML font description. A picture passes when, read as XML up to the first zero byte (where the
//! reader stops), every construct ends inside the file, and then when the engine's own reader, from the
//! file system, finds no such element where the GUI environment looks for it.
class CFontXmlChecker
{
public:
	static bool check(const std::vector<unsigned char>& data, irr::io::IFileSystem* fileSystem);
};
