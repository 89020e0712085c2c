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

//! A list chunk: its entries, walked as libsndfile walks them, fill it exactly. libsndfile adds an entry's
//! size to what it has read in 32 bits, so that a size reaching past the list can take it back to where it
//! was, for ever. Its "INFO" and "adtl" markers have no size; four zero bytes end the walk; it steps out
//! of the list at a "data" marker and reads an "exif" entry by rules of its own, neither of which our
//! sounds have.
bool listFits(CByteReader in, std::size_t end)
{
	// Up to eight bytes, libsndfile reads one marker and skips the rest.
	if (end - in.pos() <= 8)
		return true;
	while (in.ok() && in.pos() < end)
	{
		if (end - in.pos() < 4)
			return false;
		const unsigned char* marker = in.here();
		in.skip(4);
		if (std::memcmp(marker, "INFO", 4) == 0 || std::memcmp(marker, "adtl", 4) == 0)
			continue;
		if (std::memcmp(marker, "\0\0\0\0", 4) == 0)
			return true;
		if (std::memcmp(marker, "data", 4) == 0 || std::memcmp(marker, "exif", 4) == 0)
			return false;
		const std::uint64_t size = in.u32();
		if (!in.ok() || in.pos() > end || size + (size & 1) > end - in.pos())
			return false;
		in.skip(std::size_t(size + (size & 1)));
	}
	return in.ok();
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
	// libsndfile walks chunks to the file's end, past where the RIFF header says its chunk ends.
	const std::size_t end = in.size();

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
		if (std::memcmp(in.here() - 8, "LIST", 4) == 0 && !listFits(in, in.pos() + size))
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
