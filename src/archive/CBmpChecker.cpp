#include "CBmpChecker.h"

#include "CByteReader.h"
#include "SImageLimits.h"
#include "SWorkLimits.h"

#include <irrlicht.h>

#include <algorithm>
#include <cstdint>

namespace
{
const std::size_t HeaderSize = 54;

//! Follows the loader's run-length decoder over input bytes [0, size) into lineBytes * height output
//! bytes, with its quirks: in 4-bit absolute runs it increments the input byte instead of moving on.
//! Fails where the decoder would read past its input or write past its output, or where a pixel's palette
//! index, written or left as it was allocated, may lie outside a palette that there is. Leaves what the
//! decoder writes, per output byte, in out, and which pixels (nibbles of 4-bit ones) it writes in written.
bool checkRle(std::vector<unsigned char> in, std::size_t size, bool fourBit, std::size_t width,
	std::size_t lineBytes, std::size_t height, std::size_t paletteSize, std::vector<unsigned char>& out,
	std::vector<bool>& written)
{
	const std::size_t outSize = lineBytes * height;
	out.assign(outSize, 0);
	written.assign(outSize * 2, false);
	std::size_t p = 0;
	std::size_t d = 0;
	std::size_t line = 0;
	int shift = 4;
	auto at = [&](std::size_t i, unsigned& value) {
		if (i >= size)
			return false;
		value = in[i];
		return true;
	};
	auto put = [&](unsigned value) {
		if (d >= outSize)
			return false;
		if (fourBit)
		{
			const unsigned mask = 0x0Fu << shift;
			out[d] = (unsigned char)((out[d] & ~mask) | ((value << shift) & mask));
			written[2 * d + (shift == 4 ? 0 : 1)] = true;
			shift -= 4;
			if (shift < 0)
			{
				shift = 4;
				++d;
			}
		}
		else
		{
			out[d] = (unsigned char)(value);
			written[2 * d++] = true;
		}
		return true;
	};
	bool ended = false;
	while (d < outSize && !ended)
	{
		unsigned first = 0;
		unsigned second = 0;
		if (!at(p, first) || !at(p + 1, second))
			return false;
		if (first == 0)
		{
			p += 2;
			if (second == 0)
			{
				d = ++line * lineBytes;
				shift = 4;
			}
			else if (second == 1)
				ended = true;
			else if (second == 2)
			{
				unsigned x = 0;
				unsigned y = 0;
				if (!at(p, x) || !at(p + 1, y))
					return false;
				p += 2;
				d += (fourBit ? x / 2 : x) + y * lineBytes;
				if (fourBit)
					shift = x % 2 == 0 ? 4 : 0;
			}
			else
			{
				const unsigned count = second;
				int readShift = 4;
				for (unsigned i = 0; i < count; ++i)
				{
					unsigned value = 0;
					if (!at(p, value))
						return false;
					if (fourBit)
					{
						value = (value >> readShift) & 0x0F;
						readShift -= 4;
						if (readShift < 0)
						{
							++in[p];
							readShift = 4;
						}
					}
					else
						++p;
					if (!put(value))
						return false;
				}
				p += (2 - count % 2) % 2;
			}
		}
		else
		{
			p += 2;
			for (unsigned i = 0; i < first; ++i)
				if (!put(fourBit ? (shift == 0 ? second & 0x0F : second >> 4) : second))
					return false;
		}
	}
	// Without a palette the conversion reads none; with one, it reads palette[index] for every pixel.
	if (paletteSize == 0 || paletteSize >= (fourBit ? 16u : 256u))
		return true;
	for (std::size_t y = 0; y < height; ++y)
		for (std::size_t x = 0; x < width; ++x)
		{
			const std::size_t at = y * lineBytes + (fourBit ? x / 2 : x);
			const bool low = fourBit && x % 2 == 1;
			const unsigned index = !fourBit ? out[at] : low ? out[at] & 0x0F : out[at] >> 4;
			if (!written[2 * at + (low ? 1 : 0)] || index >= paletteSize)
				return false;
		}
	return true;
}

//! A picture's pixels as the loader leaves them, before it turns them upside down: rows of Stride bytes
//! from the bottom one up, and for run-length data which pixels the decoder wrote.
struct SPixels
{
	const unsigned char* Bytes;
	std::size_t Stride;
	unsigned Bpp;
	std::size_t Width;
	std::size_t Height;
	const std::vector<bool>* Written;
	std::vector<std::uint32_t> Palette;

	static const std::int64_t Undefined = -1;

	//! The colour of the pixel in column x of row y from the top, less alpha, as the loader converts it
	//! (palette colours cut to 5 bits a channel), or Undefined where the loader leaves it so: a pixel
	//! run-length data skips, a picture of palette indices without a palette.
	std::int64_t colour(std::size_t x, std::size_t y) const
	{
		if (x >= Width)
			return Undefined;
		const std::size_t at = (Height - 1 - y) * Stride + x * Bpp / 8;
		const bool low = Bpp == 4 && x % 2 == 1;
		if (Written && !(*Written)[2 * at + (low ? 1 : 0)])
			return Undefined;
		const unsigned char* p = Bytes + at;
		switch (Bpp)
		{
		case 1:
			return (p[0] >> (7 - x % 8)) & 1;
		case 4:
		case 8:
		{
			const unsigned index = Bpp == 8 ? p[0] : low ? p[0] & 0x0F : p[0] >> 4;
			if (index >= Palette.size())
				return Undefined;
			return irr::video::X8R8G8B8toA1R5G5B5(Palette[index]) & 0x7FFF;
		}
		case 16:
			return (p[0] | p[1] << 8) & 0x7FFF;
		default:
			// 24 and 32 bits: blue, green and red first, the alpha left out.
			return p[0] | p[1] << 8 | p[2] << 16;
		}
	}
};

//! Whether the font loader finds at most SWorkLimits::MaxGlyphs corners of each kind: pixels in the
//! colour of the top row's first pixel and of its second. Every pixel of an undefined colour counts as
//! either, so that no more are found than counted.
bool glyphCornersFit(const SPixels& pixels)
{
	const std::int64_t upperLeft = pixels.colour(0, 0);
	const std::int64_t lowerRight = pixels.colour(1, 0);
	auto matches = [](std::int64_t a, std::int64_t b) {
		return a == b || a == SPixels::Undefined || b == SPixels::Undefined;
	};
	std::size_t upperLefts = 0;
	std::size_t lowerRights = 0;
	for (std::size_t y = 0; y < pixels.Height; ++y)
		for (std::size_t x = 0; x < pixels.Width; ++x)
		{
			const std::int64_t c = pixels.colour(x, y);
			upperLefts += matches(c, upperLeft);
			lowerRights += matches(c, lowerRight);
			if (upperLefts > SWorkLimits::MaxGlyphs || lowerRights > SWorkLimits::MaxGlyphs)
				return false;
		}
	return true;
}
}

bool CBmpChecker::check(const std::vector<unsigned char>& data, bool font)
{
	CByteReader header(data);
	const unsigned id = header.u16();
	header.skip(8);
	const std::uint32_t dataOffset = header.u32();
	header.skip(4);
	const std::uint32_t width = header.u32();
	const std::uint32_t height = header.u32();
	header.skip(2);
	const unsigned bpp = header.u16();
	const std::uint32_t compression = header.u32();
	std::uint32_t dataSize = header.u32();
	if (!header.skip(16) || id != 0x4D42 || !SImageLimits::fits(width, height))
		return false;
	if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
		return false;
	// Run-length data is decoded at one depth only, whatever the header's depth says.
	if (compression > 2 || (compression == 1 && bpp != 8) || (compression == 2 && bpp != 4))
		return false;
	// The palette is what lies between the header and the pixels.
	if (dataOffset < HeaderSize || dataOffset > data.size())
		return false;
	const std::size_t paletteSize = (dataOffset - HeaderSize) / 4;

	// The loader rounds the data size up to whole words (wrapping near 4 GiB), or takes the rest of the
	// file when the header gives none, and allocates that; it reads what the file holds of it.
	dataSize += (4 - dataSize % 4) % 4;
	if (dataSize == 0)
		dataSize = std::uint32_t(data.size() - dataOffset);
	const std::size_t available = std::min<std::size_t>(dataSize, data.size() - dataOffset);
	if (dataSize > data.size() - dataOffset + 3)
		return false;

	const std::size_t rowBytes = (std::size_t(width) * bpp + 7) / 8;
	const std::size_t lineBytes = (rowBytes + 3) / 4 * 4;
	const std::size_t pad = lineBytes - rowBytes;
	// The loader reads the palette as 32-bit colours when there is any.
	SPixels pixels{0, lineBytes, bpp, width, height, 0, {}};
	for (std::size_t i = 0; i < paletteSize; ++i)
		pixels.Palette.push_back(CByteReader(data, HeaderSize + 4 * i).u32());
	if (compression != 0)
	{
		std::vector<unsigned char> in(data.begin() + dataOffset, data.begin() + dataOffset + available);
		std::vector<unsigned char> out;
		std::vector<bool> written;
		if (!checkRle(in, available, compression == 2, width, lineBytes, height, paletteSize, out, written))
			return false;
		pixels.Bytes = out.data();
		pixels.Written = &written;
		return !font || glyphCornersFit(pixels);
	}

	// Rows of 16-bit pixels are stepped by their padding counted in pixels, not bytes.
	const std::size_t stride = bpp == 16 ? rowBytes + 2 * pad : lineBytes;
	if ((height - 1) * stride + rowBytes > available)
		return false;
	if ((bpp == 4 || bpp == 8) && paletteSize > 0 && paletteSize < (1u << bpp))
		for (std::size_t y = 0; y < height; ++y)
			for (std::size_t x = 0; x < width; ++x)
			{
				const unsigned char byte = data[dataOffset + y * stride + x * bpp / 8];
				const unsigned index = bpp == 8 ? byte : (x % 2 == 0 ? byte >> 4 : byte & 0x0F);
				if (index >= paletteSize)
					return false;
			}
	pixels.Bytes = data.data() + dataOffset;
	pixels.Stride = stride;
	return !font || glyphCornersFit(pixels);
}
