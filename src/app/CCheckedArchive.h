#pragma once

#include <irrlicht.h>

#include <algorithm>
#include <vector>

//! The media archive as the engine reads it, less the entries that would lead its loaders to read past
//! the end of a file or to run on without end; such an entry is treated as missing. Three kinds are known:
//! - Too short: an image that no loader takes by its name is offered to each loader by content, and the
//!   TGA loader reads the last 26 bytes of the file for its footer; of a shorter file it reads from
//!   before the file's start. No image or mesh that the program reads is that short.
//! - A JPEG (it starts with the SOI marker) whose markers do not lead to its end marker inside the
//!   file, as when it is cut short: the engine's JPEG source feeds libjpeg no end of data, and libjpeg
//!   then reads on past the buffer.
//! - A 3DS file whose main chunk claims more bytes than the file holds: past the end the 3DS loader
//!   takes chunk headers that it never read for real, and may loop for ever.
class CCheckedArchive : public irr::io::IFileArchive
{
public:
	//! Bytes that the TGA loader reads from the end of every image it probes.
	static const long MinimumSize = 26;

	//! Takes a reference of its own on the archive.
	explicit CCheckedArchive(irr::io::IFileArchive* archive) : Archive(archive)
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
		if (file && !isWhole(file))
		{
			file->drop();
			return 0;
		}
		return file;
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
		CCheckedArchive* checked = new CCheckedArchive(archive);
		fileSystem->removeFileArchive(archive);
		fileSystem->addFileArchive(checked);
		return true;
	}

	//! False for a JPEG whose walk from marker to marker, as libjpeg takes it, leaves the data before
	//! reaching the end-of-image marker. True for anything else, which libjpeg refuses at once.
	static bool isWholeJpeg(const std::vector<unsigned char>& data)
	{
		const std::size_t size = data.size();
		if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
			return true;
		std::size_t at = 2;
		while (true)
		{
			// libjpeg skips whatever stands before a marker, and the fill bytes of its prefix.
			while (at < size && data[at] != 0xFF)
				++at;
			while (at < size && data[at] == 0xFF)
				++at;
			if (at >= size)
				return false;
			const unsigned char marker = data[at++];
			if (marker == 0xD9)
				return true;
			if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
				continue;
			if (at + 2 > size)
				return false;
			const std::size_t length = std::size_t(data[at]) << 8 | data[at + 1];
			if (length < 2 || at + length > size)
				return false;
			at += length;
			if (marker == 0xDA)
			{
				// Entropy-coded data runs to the next marker other than a restart: FF 00 is a data byte.
				while (at + 1 < size && !(data[at] == 0xFF && data[at + 1] != 0x00 &&
					!(data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7)))
					++at;
				if (at + 1 >= size)
					return false;
			}
		}
	}

	//! False for a 3DS file (it starts with the main chunk's id) whose main chunk is longer than the file.
	//! head holds the first bytes of the file, at least six of them if the file has six.
	static bool isWhole3ds(const std::vector<unsigned char>& head, long fileSize)
	{
		if (head.size() < 6 || head[0] != 0x4D || head[1] != 0x4D)
			return true;
		const unsigned long length = head[2] | head[3] << 8 | head[4] << 16 | (unsigned long)(head[5]) << 24;
		return length <= (unsigned long)(fileSize);
	}

private:
	//! Reads as much of the file as the checks for its kind need, and leaves it at its start.
	static bool isWhole(irr::io::IReadFile* file)
	{
		std::vector<unsigned char> data(6);
		data.resize(std::size_t(std::max(file->read(data.data(), irr::u32(data.size())), 0)));
		bool whole = true;
		if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8)
		{
			data.resize(std::size_t(file->getSize()));
			file->seek(0);
			whole = file->read(data.data(), irr::u32(data.size())) == irr::s32(data.size()) && isWholeJpeg(data);
		}
		else if (irr::core::hasFileExtension(file->getFileName(), "3ds"))
			whole = isWhole3ds(data, file->getSize());
		file->seek(0);
		return whole;
	}

	irr::io::IFileArchive* Archive;
};
