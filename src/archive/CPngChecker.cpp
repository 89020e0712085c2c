#include "CPngChecker.h"

#include "SImageLimits.h"

#include <cstring>

bool CPngChecker::check(const std::vector<unsigned char>& data)
{
	static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	static const unsigned char header[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
	if (data.size() < 33 || std::memcmp(data.data(), signature, 8) != 0 || std::memcmp(data.data() + 8, header, 8) != 0)
		return false;
	auto word = [&data](std::size_t at) {
		return static_cast<unsigned long>(data[at]) << 24 | static_cast<unsigned long>(data[at + 1]) << 16 |
			static_cast<unsigned long>(data[at + 2]) << 8 | data[at + 3];
	};
	return SImageLimits::fits(word(16), word(20));
}
