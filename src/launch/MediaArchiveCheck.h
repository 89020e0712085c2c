#pragma once

#include "CCheckedArchive.h"
#include "kestrovaMedia.h"

#include <irrlicht.h>

#include <cstdio>

//! Tells whether the media archive is in the working directory and opens as a zip archive, before any
//! window is opened. If not, says so in one line on standard error, naming the file and the folder.
inline bool checkMediaArchive()
{
	irr::SIrrlichtCreationParameters parameters;
	parameters.DriverType = irr::video::EDT_NULL;
	// The null device opens no window; quiet, so that the line below is all the user reads.
	parameters.LoggingLevel = irr::ELL_NONE;
	irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
	irr::io::IFileSystem* files = device->getFileSystem();
	const char* const archive = kestrova::media::Archive;
	const bool mounted = CCheckedArchive::mount(files, archive);
	if (!mounted)
	{
		const irr::io::path folder = files->getWorkingDirectory();
		if (files->existFile(archive))
			std::fprintf(stderr, "kestrova: %s in %s is not a readable zip archive\n", archive, folder.c_str());
		else
			std::fprintf(stderr, "kestrova: %s not found in %s\n", archive, folder.c_str());
	}
	device->drop();
	return mounted;
}
