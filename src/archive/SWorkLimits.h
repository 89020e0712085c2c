#pragma once

#include <cstdint>

//! Bounds on the work an entry may ask of its loader, beside the bounds on memory (SImageLimits): each
//! lies far above what any entry of ours, or any model or picture the program could sensibly show, asks,
//! and far below where a loader's time runs into seconds or its recursion into the end of the stack.
struct SWorkLimits
{
	//! Levels of blocks that a loader recurses into, one call per level (.x frames, 3DS mesh chunks), and
	//! of a skeleton's joints, which the skinned mesh walks recursively; skeletons and exporters nest a few
	//! dozen at most.
	static const int MaxNesting = 128;

	//! Mesh buffers of one mesh: one per material, which a 3DS file makes again for every object that
	//! follows a new material and a .x file copies for every reference to a shared material. The loaders
	//! and every frame drawn walk them all.
	static const std::uint32_t MaxMeshBuffers = 4096;

	//! Comparisons a loader makes where it looks each of some things up among others, one by one: a
	//! MilkShape triangle corner among the vertices of its buffer so far, a 3DS material group among the
	//! materials by name, a .x frame's name among the joints so far, a .x reference among the shared
	//! materials, a MilkShape joint's parent among the joints, and every joint among all joints' children
	//! when the skinned mesh looks for its roots. At a few nanoseconds each this is about a second; the car
	//! body asks for 38 million.
	static const std::uint64_t MaxComparisons = std::uint64_t(1) << 28;

	//! Scans of one JPEG picture: each is a pass over the whole picture, and libjpeg's own progressions
	//! use at most a dozen.
	static const unsigned MaxScans = 32;

	//! Glyphs of a bitmap font. The font loader takes every pixel in the colour of its picture's first
	//! for a glyph's upper left corner and every one in that of its second for a lower right one, and
	//! keeps a sprite, an area and a character (the next from the space on) for each: a picture within
	//! SImageLimits could hold millions. A font of every character of Unicode's basic plane has this many.
	static const unsigned MaxGlyphs = 0x10000 - 32;

	//! Bytes of one string that a loader reads a byte at a time (a word or quoted string of a .x file, a
	//! 3DS name): it grows its copy by each byte into a new allocation, so a string costs the square of
	//! its length. Names run to a few dozen bytes, and this is the longest path Windows allows.
	static const unsigned MaxStringLength = 260;

	//! Frames of one sound, which the player decodes whole into memory: a minute at the highest rate, seven
	//! times our longest loop, and at most 11 MB in stereo.
	static const std::uint32_t MaxSoundFrames = 48000 * 60;
	//! The rates a sound may have, those of telephones to those of films.
	static const std::uint32_t MinSoundRate = 8000;
	static const std::uint32_t MaxSoundRate = 48000;
};

//! Counts the comparisons of a loader's look-ups in one entry against SWorkLimits::MaxComparisons.
class CComparisonCount
{
public:
	//! Adds count comparisons; false once the entry asks for more than the limit.
	bool add(std::uint64_t count)
	{
		Count = count > SWorkLimits::MaxComparisons ? SWorkLimits::MaxComparisons + 1 : Count + count;
		return Count <= SWorkLimits::MaxComparisons;
	}

private:
	std::uint64_t Count = 0;
};
