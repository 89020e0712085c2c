#pragma once

#include <vector>

//! Whether a sound entry is the kind our decoder is given: a RIFF WAVE file whose chunks, walked as the
//! decoder walks them to the file's end, each lie inside the file (a list's entries inside the list), with
//! one format chunk before one data chunk, 16-bit PCM in one or two channels at 8 to 48 kHz, and a length
//! within SWorkLimits. Its "RIFF" tag also keeps it
//! from every image loader's look at its content, should a mesh name it as a texture.
class CWavChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);
};
