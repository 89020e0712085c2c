/*
 * Turns a named file into 16-bit samples: the file is read whole into memory, then libsndfile
 * decodes it through callbacks that act on that memory and a shared read position. The bytes must
 * outlive the decoder, since the callbacks hold only a reference to them.
 */
#include "SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace
{
//! The bytes libsndfile reads through its virtual file calls.
struct SMemoryFile
{
	const std::vector<unsigned char>& Bytes;
	sf_count_t At;
};

sf_count_t lengthOf(void* file)
{
	return sf_count_t(static_cast<SMemoryFile*>(file)->Bytes.size());
}

sf_count_t seekIn(sf_count_t offset, int whence, void* data)
{
	SMemoryFile& file = *static_cast<SMemoryFile*>(data);
	const sf_count_t size = sf_count_t(file.Bytes.size());
	const sf_count_t from = whence == SEEK_CUR ? file.At : whence == SEEK_END ? size : 0;
	// Clamping keeps the position within the bytes, which readFrom relies on for a count that is
	// not negative. In 100 bytes, -8 from the end gives 92, and 10 past the end gives 100.
	file.At = std::clamp<sf_count_t>(from + offset, 0, size);
	return file.At;
}

sf_count_t readFrom(void* to, sf_count_t count, void* data)
{
	SMemoryFile& file = *static_cast<SMemoryFile*>(data);
	count = std::min(count, sf_count_t(file.Bytes.size()) - file.At);
	std::memcpy(to, file.Bytes.data() + file.At, std::size_t(count));
	file.At += count;
	return count;
}

sf_count_t writeNothing(const void*, sf_count_t, void*)
{
	return 0;
}

sf_count_t tellIn(void* data)
{
	return static_cast<SMemoryFile*>(data)->At;
}
}

bool decodeSound(const std::vector<unsigned char>& bytes, SDecodedSound& sound)
{
	SF_VIRTUAL_IO calls = {lengthOf, seekIn, readFrom, writeNothing, tellIn};
	SMemoryFile file = {bytes, 0};
	// libsndfile wants the format field zero when it opens a file for reading and has to detect
	// the format itself.
	SF_INFO info = {};
	SNDFILE* decoder = sf_open_virtual(&calls, SFM_READ, &info, &file);
	if (!decoder)
		return false;
	sound.Channels = unsigned(info.channels);
	sound.Rate = unsigned(info.samplerate);
	sound.Samples.assign(std::size_t(info.frames) * std::size_t(info.channels), 0);
	const sf_count_t read = sf_readf_short(decoder, sound.Samples.data(), info.frames);
	sf_close(decoder);
	// Cuts the samples to the frames really decoded: 1000 stereo frames announced but 900 read
	// leaves 1800 of 2000 values. A negative count leaves none, which is reported as failure.
	sound.Samples.resize(std::size_t(std::max<sf_count_t>(read, 0)) * sound.Channels);
	return !sound.Samples.empty();
}

bool loadSound(irr::io::IFileSystem* fileSystem, const char* name, SDecodedSound& sound)
{
	irr::io::IReadFile* file = fileSystem->createAndOpenFile(name);
	if (!file)
		return false;
	std::vector<unsigned char> bytes(std::size_t(file->getSize()));
	// A short read counts as failure, so a truncated entry never reaches the decoder.
	const bool read = file->read(bytes.data(), irr::u32(bytes.size())) == irr::s32(bytes.size());
	file->drop();
	return read && decodeSound(bytes, sound);
}
