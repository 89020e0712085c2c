#include "CWavChecker.h"

#include "CByteReader.h"
#include "SWorkLimits.h"

#include <cstring>

namespace
{
bool tagIs(CByteReader& in, const char* tag)
{
	const bool same = in.need(4) && std::memcmp(in.here(), tag, 4) == 0;
	in.skip(4);
	return same;
}

//! The format chunk: plain PCM, 16 bits, the channels and rate the player takes, its sizes agreeing.
bool formatFits(CByteReader in, std::uint32_t size, std::uint32_t& blockAlign)
{
	if (size < 16)
		return false;
	const std::uint32_t format = in.u16();
	const std::uint32_t channels = in.u16();
	const std::uint32_t rate = in.u32();
	const std::uint32_t byteRate = in.u32();
	blockAlign = in.u16();
	const std::uint32_t bits = in.u16();
	return in.ok() && format == 1 && (channels == 1 || channels == 2) && rate >= SWorkLimits::MinSoundRate &&
		rate <= SWorkLimits::MaxSoundRate && bits == 16 && blockAlign == 2 * channels && byteRate == rate * blockAlign;
}
}

bool CWavChecker::check(const std::vector<unsigned char>& data)
{
	CByteReader in(data);
	if (!tagIs(in, "RIFF"))
		return false;
	const std::uint32_t riffSize = in.u32();
	if (!tagIs(in, "WAVE") || riffSize < 4 || riffSize > in.size() - 8)
		return false;
	const std::size_t end = 8 + std::size_t(riffSize);

	std::uint32_t blockAlign = 0;
	bool formatSeen = false, dataSeen = false;
	while (in.ok() && in.pos() + 8 <= end)
	{
		const bool isFormat = tagIs(in, "fmt ");
		in.seek(in.pos() - 4);
		const bool isData = tagIs(in, "data");
		const std::uint32_t size = in.u32();
		if (!in.ok() || size > end - in.pos())
			return false;
		if (isFormat && (formatSeen || dataSeen || !formatFits(in, size, blockAlign)))
			return false;
		if (isData && (!formatSeen || dataSeen || size == 0 || size % blockAlign != 0 ||
						  size / blockAlign > SWorkLimits::MaxSoundFrames))
			return false;
		formatSeen = formatSeen || isFormat;
		dataSeen = dataSeen || isData;
		// Chunks start on even bytes; the last one's pad byte may be missing.
		const std::size_t next = in.pos() + size + (size & 1);
		in.seek(next < end ? next : end);
	}
	return in.ok() && formatSeen && dataSeen;
}
