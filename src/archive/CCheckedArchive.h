#pragma once

#include "CEntryChecker.h"

#include <irrlicht.h>

#include <cstring>
#include <vector>

//! The media archive as the engine reads it, less the entries that would lead its loaders astray: an
//! entry is read whole and checked against what the loader its name picks relies on (CEntryChecker); one
//! that fails is treated as missing. One that passes is handed over from memory, so it is inflated once.
//! Anything shorter than the TGA loader's footer (which its content probe reads from the end of every
//! image it is offered) is refused before it is read.
class CCheckedArchive : public irr::io::IFileArchive
{
public:
	//! Bytes that the TGA loader reads from the end of every image it probes.
	static const long MinimumSize = 26;

	//! Takes a reference of its own on the archive; the file system, which holds this archive, makes the
	//! memory files handed out.
	CCheckedArchive(irr::io::IFileArchive* archive, irr::io::IFileSystem* fileSystem) :
		Archive(archive), FileSystem(fileSystem)
	{
		Archive->grab();
	}

	~CCheckedArchive() override
	{
		Archive->drop();
	}

	irr::io::IReadFile* createAndOpenFile(const irr::io::path& filename) override
	{
		const irr::s32 index = Archive->getFileList()->findFile(filename);
		return index < 0 ? 0 : createAndOpenFile(irr::u32(index));
	}

	irr::io::IReadFile* createAndOpenFile(irr::u32 index) override
	{
		const irr::io::IFileList* files = Archive->getFileList();
		if (index >= files->getFileCount() || files->isDirectory(index) ||
			long(files->getFileSize(index)) < MinimumSize)
			return 0;
		irr::io::IReadFile* file = Archive->createAndOpenFile(index);
		if (!file)
			return 0;
		std::vector<unsigned char> data(std::size_t(file->getSize()));
		const bool read = file->read(data.data(), irr::u32(data.size())) == irr::s32(data.size());
		const irr::io::path name = file->getFileName();
		file->drop();
		if (!read || !CEntryChecker::check(name, data, FileSystem))
			return 0;
		unsigned char* copy = new unsigned char[data.size()];
		std::memcpy(copy, data.data(), data.size());
		return FileSystem->createMemoryReadFile(copy, irr::s32(data.size()), name, true);
	}

	const irr::io::IFileList* getFileList() const override
	{
		return Archive->getFileList();
	}

	irr::io::E_FILE_ARCHIVE_TYPE getType() const override
	{
		return Archive->getType();
	}

	//! Mounts the zip archive of that name as the menu and the demo do (ignoring case and folders), behind
	//! these checks. Returns false when there is no such archive.
	static bool mount(irr::io::IFileSystem* fileSystem, const irr::io::path& filename)
	{
		irr::io::IFileArchive* archive = 0;
		if (!fileSystem->addFileArchive(filename, true, true, irr::io::EFAT_ZIP, "", &archive) || !archive)
			return false;
		// The file system holds the engine archive's only reference until the checked archive takes one.
		// It keeps the checked archive's creation reference as its own: in 1.8.5 adding an archive
		// object takes no reference, and removing or shutting down drops one.
		CCheckedArchive* checked = new CCheckedArchive(archive, fileSystem);
		fileSystem->removeFileArchive(archive);
		fileSystem->addFileArchive(checked);
		return true;
	}

private:
	irr::io::IFileArchive* Archive;
	irr::io::IFileSystem* FileSystem;
};
