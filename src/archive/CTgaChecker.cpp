/*
 * Walks a TGA image from its header through the identification field and colour map to the pixels,
 * refusing it at the first thing that does not fit. Run-length pixels are unpacked on the way, so
 * that colour-map indices can be tested at the end in one place for both storage forms. The footer
 * test stands apart: check() neither calls it nor needs a footer.
 */
#include "CTgaChecker.h"

#include "CByteReader.h"
#include "SImageLimits.h"

#include <cstring>

namespace
{
const std::size_t HeaderSize = 18;
}

bool CTgaChecker::hasFooter(const std::vector<unsigned char>& data)
{
	static const char signature[] = "TRUEVISION-XFILE.";
	// The array's size counts its closing zero, so the file must end in 17 characters and a zero
	// byte.
	return data.size() >= sizeof(signature) &&
		std::memcmp(data.data() + data.size() - sizeof(signature), signature, sizeof(signature)) == 0;
}

bool CTgaChecker::check(const std::vector<unsigned char>& data)
{
	CByteReader in(data);
	const unsigned idLength = in.u8();
	const unsigned colorMapType = in.u8();
	const unsigned imageType = in.u8();
	in.skip(2);
	const unsigned colorMapLength = in.u16();
	const unsigned colorMapEntrySize = in.u8();
	in.skip(4);
	const unsigned width = in.u16();
	const unsigned height = in.u16();
	const unsigned depth = in.u8();
	in.skip(1);
	if (!in.ok() || !SImageLimits::fits(width, height))
		return false;
	if (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 10)
		return false;
	if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
		return false;
	in.skip(idLength);
	if (colorMapType != 0)
		in.skip(std::size_t(colorMapEntrySize / 8) * colorMapLength);
	if (!in.ok())
		return false;

	// 8-bit pixels of any type but grey index a colour map when there is one.
	const bool indexed = depth == 8 && imageType != 3 && colorMapType != 0;
	const std::size_t bytesPerPixel = depth / 8;
	const std::size_t imageSize = std::size_t(width) * height * bytesPerPixel;
	std::vector<unsigned char> pixels;
	if (imageType != 10)
	{
		if (!in.need(imageSize))
			return false;
		// Only the index test below reads these bytes, so other uncompressed pictures are not
		// copied.
		if (indexed)
			pixels.assign(in.here(), in.here() + imageSize);
	}
	else
	{
		// Every packet must fit the image: the decoder writes whole packets without a bound.
		pixels.resize(imageSize);
		std::size_t current = 0;
		while (current < imageSize)
		{
			unsigned header = in.u8();
			if (!in.ok())
				return false;
			// Header 3 means four literal pixels, header 131 one pixel repeated four times.
			const std::size_t count = header < 128 ? header + 1 : header - 127;
			if (current + count * bytesPerPixel > imageSize)
				return false;
			const std::size_t literal = header < 128 ? count * bytesPerPixel : bytesPerPixel;
			if (!in.need(literal))
				return false;
			for (std::size_t i = 0; i < count * bytesPerPixel; ++i)
				pixels[current + i] = in.here()[header < 128 ? i : i % bytesPerPixel];
			in.skip(literal);
			current += count * bytesPerPixel;
		}
	}
	// With a map of 16 entries, index 15 passes and 16 is refused.
	if (indexed)
		for (unsigned char index : pixels)
			if (index >= colorMapLength)
				return false;
	return true;
}
