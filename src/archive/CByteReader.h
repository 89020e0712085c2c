#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

//! Reads little-endian values (and, where a format says so, big-endian ones) from an entry's bytes the way
//! a loader walks them, but never past the end: a read that does not fit marks the reader as failed and
//! yields zero, and a failed reader stays so.
class CByteReader
{
public:
	explicit CByteReader(const std::vector<unsigned char>& data, std::size_t at = 0) :
		Data(data.data()), Size(data.size()), At(at), Failed(at > data.size())
	{
	}

	bool ok() const { return !Failed; }
	std::size_t pos() const { return At; }
	std::size_t size() const { return Size; }
	std::size_t left() const { return Failed ? 0 : Size - At; }
	const unsigned char* here() const { return Data + At; }

	//! Fails when fewer than count bytes are left.
	bool need(std::size_t count)
	{
		if (!Failed && count > Size - At)
			Failed = true;
		return !Failed;
	}

	bool skip(std::size_t count)
	{
		if (need(count))
			At += count;
		return !Failed;
	}

	//! Moves to an absolute position inside the data (its end included).
	bool seek(std::size_t at)
	{
		if (at > Size)
			Failed = true;
		else if (!Failed)
			At = at;
		return !Failed;
	}

	std::uint32_t u8() { return unsigned(take(1)); }
	std::uint32_t u16() { return unsigned(take(2)); }
	std::uint32_t u32() { return std::uint32_t(take(4)); }
	std::int32_t s32() { return std::int32_t(std::uint32_t(take(4))); }
	std::uint32_t u16be() { return unsigned(take(2, true)); }
	std::uint32_t u32be() { return std::uint32_t(take(4, true)); }
	float f32()
	{
		const std::uint32_t bits = u32();
		float value;
		std::memcpy(&value, &bits, sizeof value);
		return value;
	}

	//! True when a zero byte ends a string within the next count bytes (all of which must be there).
	bool hasTerminator(std::size_t count) const
	{
		if (Failed || count > Size - At)
			return false;
		for (std::size_t i = 0; i < count; ++i)
			if (Data[At + i] == 0)
				return true;
		return false;
	}

private:
	std::uint64_t take(std::size_t count, bool bigEndian = false)
	{
		if (!need(count))
			return 0;
		std::uint64_t value = 0;
		for (std::size_t i = 0; i < count; ++i)
			value |= std::uint64_t(Data[At + i]) << (8 * (bigEndian ? count - 1 - i : i));
		At += count;
		return value;
	}

	const unsigned char* Data;
	std::size_t Size;
	std::size_t At;
	bool Failed;
};
