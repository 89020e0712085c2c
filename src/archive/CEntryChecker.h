#pragma once

#include <irrlicht.h>

#include <vector>

//! Whether an archive entry can be handed to the engine's loader that its name picks, and to whatever
//! else the engine does with it: an image that its own loader refuses is offered to every other loader
//! whose look at its content takes it, and a font is read as XML first. Entries of any other kind are
//! refused, since a mesh may name any entry as its texture. The file system gives the engine's XML reader.
class CEntryChecker
{
public:
	static bool check(const irr::io::path& name, const std::vector<unsigned char>& data,
		irr::io::IFileSystem* fileSystem);
};
