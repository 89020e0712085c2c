#include "CJpegChecker.h"

#include "CByteReader.h"
#include "SImageLimits.h"
#include "SWorkLimits.h"

namespace
{
bool isFrame(unsigned marker)
{
	return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

//! Frames of the baseline, extended and progressive processes, Huffman or arithmetic coded.
bool isDecodedFrame(unsigned marker)
{
	return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}
}

bool CJpegChecker::check(const std::vector<unsigned char>& data)
{
	const std::size_t size = data.size();
	if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
		return false;
	std::size_t at = 2;
	bool framed = false;
	unsigned frameComponents = 0;
	bool progressive = false;
	bool singleScan = false;
	unsigned scans = 0;
	while (true)
	{
		// libjpeg skips whatever stands before a marker, and the fill bytes of its prefix.
		while (at < size && data[at] != 0xFF)
			++at;
		while (at < size && data[at] == 0xFF)
			++at;
		if (at >= size)
			return false;
		const unsigned marker = data[at++];
		// Between segments libjpeg takes FF 00 for a stuffed zero, passes over it and looks on.
		if (marker == 0x00)
			continue;
		if (marker == 0xD9)
			return framed;
		// A sequential image whose first scan holds every component is decoded while the loader reads
		// its rows, into the picture it has allocated, and libjpeg reads what follows only when the loader
		// finishes: a table or a second scan there fails after that allocation, which then leaks.
		if (singleScan)
			return false;
		if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
			continue;
		if (at + 2 > size)
			return false;
		const std::size_t length = CByteReader(data, at).u16be();
		if (length < 2 || at + length > size)
			return false;
		if (isFrame(marker))
		{
			if (framed || !isDecodedFrame(marker) || length < 8)
				return false;
			CByteReader frame(data, at + 3);
			const unsigned height = frame.u16be();
			const unsigned width = frame.u16be();
			const unsigned components = data[at + 7];
			if (!SImageLimits::fits(width, height) || components < 1 || components > 4 ||
				length != 8 + 3 * components)
				return false;
			framed = true;
			frameComponents = components;
			progressive = marker == 0xC2 || marker == 0xCA;
		}
		if (marker == 0xDA)
		{
			if (!framed || ++scans > SWorkLimits::MaxScans || length < 3)
				return false;
			singleScan = !progressive && data[at + 2] == frameComponents;
		}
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
