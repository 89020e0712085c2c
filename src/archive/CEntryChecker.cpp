#include "CEntryChecker.h"

#include "C3dsChecker.h"
#include "CBmpChecker.h"
#include "CFontXmlChecker.h"
#include "CJpegChecker.h"
#include "CMs3dChecker.h"
#include "CPngChecker.h"
#include "CTgaChecker.h"
#include "CWavChecker.h"
#include "CXChecker.h"
#include "kestrovaMedia.h"

using irr::core::hasFileExtension;

namespace
{
//! Whether the program loads the entry of that name as a bitmap font.
bool isFont(irr::io::path name)
{
	irr::core::deletePathFromFilename(name);
	return name.equals_ignore_case(kestrova::media::MenuFont) ||
		name.equals_ignore_case(kestrova::media::LoadingFont);
}
}

bool CEntryChecker::check(const irr::io::path& name, const std::vector<unsigned char>& data,
	irr::io::IFileSystem* fileSystem)
{
	// The TGA loader's probe reads a footer from the end of any file offered to it by content.
	if (!hasFileExtension(name, "tga") && CTgaChecker::hasFooter(data))
		return false;
	if (hasFileExtension(name, "3ds"))
		return C3dsChecker::check(data);
	if (hasFileExtension(name, "x"))
		return CXChecker::check(data);
	if (hasFileExtension(name, "ms3d"))
		return CMs3dChecker::check(data);
	if (hasFileExtension(name, "wav"))
		return CWavChecker::check(data);
	if (!CFontXmlChecker::check(data, fileSystem))
		return false;
	if (hasFileExtension(name, "bmp"))
		return CBmpChecker::check(data, isFont(name));
	if (hasFileExtension(name, "tga"))
		return CTgaChecker::check(data);
	if (hasFileExtension(name, "jpg", "jpeg"))
		return CJpegChecker::check(data);
	if (hasFileExtension(name, "png"))
		return CPngChecker::check(data);
	return false;
}
