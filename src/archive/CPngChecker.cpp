#include "CPngChecker.h"

#include "CByteReader.h"
#include "SImageLimits.h"

#include <cstring>

bool CPngChecker::check(const std::vector<unsigned char>& data)
{
	static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	static const unsigned char header[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
	if (data.size() < 33 || std::memcmp(data.data(), signature, 8) != 0 || std::memcmp(data.data() + 8, header, 8) != 0)
		return false;
	CByteReader size(data, 16);
	const unsigned long width = size.u32be();
	if (!SImageLimits::fits(width, size.u32be()))
		return false;
	// libpng allocates a chunk it keeps (text, for one) as long as its header says before reading it, and
	// past its own limit only warns: every chunk up to the end marker must lie inside the file.
	for (std::size_t at = 8; at < data.size();)
	{
		const std::size_t rest = data.size() - at;
		const std::size_t length = CByteReader(data, at).u32be();
		if (rest < 12 || length > rest - 12)
			return false;
		if (std::memcmp(data.data() + at + 4, "IEND", 4) == 0)
			break;
		at += 12 + length;
	}
	return true;
}
