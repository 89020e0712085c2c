#pragma once

#include "CByteReader.h"
#include "SWorkLimits.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

//! Whether the engine's 3DS loader stays inside a file and ends. It walks the chunks keeping its own count
//! of what it read, which can differ from where the file stands, and trusts every length: a chunk shorter
//! than its header makes it seek backwards (for ever, at length 0), a name without its zero runs on, a
//! vertex or texture-coordinate count that disagrees with its chunk leaves the array unread but counted,
//! and a material group may name faces that do not exist. This walk follows the loader's, chunk for chunk
//! and byte for byte, and fails where the loader would leave the file, read a name past its end, seek
//! backwards, allocate a negative size, index past its arrays, leak an array given twice, or nest deeper
//! than any exporter does. It also asks that every chunk lie inside the one that holds it, and keeps the
//! mesh buffers, the look-ups of materials and the length of names within SWorkLimits.
class C3dsChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);

private:
	//! A chunk as the loader keeps it: its header and the bytes it counts as read.
	struct SChunk
	{
		unsigned Id = 0;
		std::int64_t Length = 0;
		std::int64_t Read = 0;
	};

	explicit C3dsChecker(const std::vector<unsigned char>& data) : File(data) {}

	bool header(SChunk& chunk, const SChunk* parent);
	bool skipRest(SChunk& chunk);
	//! A record of a size the loader reads whatever the chunk's length.
	bool readFixed(SChunk& chunk, std::size_t size);
	//! A 16-bit count, counted as read in the chunk.
	unsigned readCount(SChunk& chunk);
	//! An array after its 16-bit count, which the loader keeps until the object is composed.
	bool readCountedArray(SChunk& chunk, bool& given, std::size_t elementSize);
	bool readString(SChunk& chunk);
	bool readName(SChunk& chunk, std::int64_t count);
	//! Reads the chunks inside parent, as the loader does, up to the length it counts; read(chunk) reads
	//! one after its header and says whether that went well.
	template <class FRead>
	bool readChildren(SChunk& parent, FRead read);
	bool readChunk(SChunk& parent);
	bool readMaterialChunk(SChunk& parent);
	//! A value's id and size, and how many floats it starts with that the loader makes integers of
	//! (a colour's components, and a percentage that may become a transparency).
	struct SValue
	{
		unsigned Id;
		std::size_t Size;
		unsigned Floats = 0;
	};

	//! A colour or percentage inside its parent: the loader reads a value of a size its id gives, and
	//! skips the chunk under any other id, which fails where unknown is not allowed.
	bool readValueChunk(SChunk& parent, std::initializer_list<SValue> values, bool unknownAllowed);
	//! A percentage; the loader leaves a transparency unset, not the value it had, under an unknown id.
	bool readPercentageChunk(SChunk& parent, bool unknownAllowed);
	bool readColorChunk(SChunk& parent);
	bool readFrameChunk(SChunk& parent);
	bool readStaleFrameChunk(SChunk& parent, const SChunk& chunk);
	bool readObjectChunk(SChunk& parent, int depth);
	bool composeObject();

	CByteReader File;
	// What the loader holds of the object being read, until it composes it.
	bool HasVertices = false;
	bool HasFaces = false;
	bool HasCoords = false;
	bool HasSmoothing = false;
	unsigned FaceCount = 0;
	unsigned LargestGroupFace = 0;
	bool HasGroupFaces = false;
	unsigned GroupCount = 0;
	// What the loader holds of the whole file.
	std::uint32_t MaterialCount = 0;
	std::uint32_t BufferCount = 0;
	CComparisonCount Comparisons;
};
