#pragma once

// WAV files built byte by byte, to try what the archive's checks and the decoder make of them.

#include <cstdint>
#include <string>
#include <vector>

//! The fields of a WAV file's format chunk and how many frames of silence follow in its data chunk.
struct SWavShape
{
	std::uint16_t Format = 1;
	std::uint16_t Channels = 1;
	std::uint32_t Rate = 22050;
	std::uint16_t Bits = 16;
	std::uint32_t Frames = 100;
	//! A chunk of another kind, odd in length, before the format chunk.
	bool ListChunk = false;
};

inline void putLittle(std::vector<unsigned char>& bytes, std::uint32_t value, unsigned count)
{
	for (unsigned i = 0; i < count; ++i)
		bytes.push_back((unsigned char)(value >> (8 * i)));
}

inline void putChunk(std::vector<unsigned char>& bytes, const char* tag, const std::vector<unsigned char>& body)
{
	bytes.insert(bytes.end(), tag, tag + 4);
	putLittle(bytes, std::uint32_t(body.size()), 4);
	bytes.insert(bytes.end(), body.begin(), body.end());
	if (body.size() % 2)
		bytes.push_back(0);
}

inline std::vector<unsigned char> wavBytes(const SWavShape& shape)
{
	const std::uint32_t blockAlign = shape.Channels * shape.Bits / 8u;
	std::vector<unsigned char> format;
	putLittle(format, shape.Format, 2);
	putLittle(format, shape.Channels, 2);
	putLittle(format, shape.Rate, 4);
	putLittle(format, shape.Rate * blockAlign, 4);
	putLittle(format, blockAlign, 2);
	putLittle(format, shape.Bits, 2);
	std::vector<unsigned char> body = {'W', 'A', 'V', 'E'};
	if (shape.ListChunk)
		putChunk(body, "LIST", {'I', 'N', 'F', 'O', 'x'});
	putChunk(body, "fmt ", format);
	putChunk(body, "data", std::vector<unsigned char>(std::size_t(shape.Frames) * blockAlign, 0));
	std::vector<unsigned char> bytes = {'R', 'I', 'F', 'F'};
	putLittle(bytes, std::uint32_t(body.size()), 4);
	bytes.insert(bytes.end(), body.begin(), body.end());
	return bytes;
}
