#pragma once

#include <irrlicht.h>

#include <vector>

//! A sound decoded whole: 16-bit samples, channels interleaved.
struct SDecodedSound
{
	std::vector<short> Samples;
	unsigned Channels = 0;
	unsigned Rate = 0;

	unsigned frames() const { return Channels ? unsigned(Samples.size() / Channels) : 0; }
};

//! Decodes a sound file's bytes with libsndfile. False when it refuses them or they hold nothing.
bool decodeSound(const std::vector<unsigned char>& bytes, SDecodedSound& sound);

//! Reads the entry of that name through the file system (the archive's checks refuse a damaged one) and
//! decodes it. False when it is missing, refused or undecodable.
bool loadSound(irr::io::IFileSystem* fileSystem, const char* name, SDecodedSound& sound);
