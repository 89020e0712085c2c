#pragma once

#include "SMeshRecord.h"

#include <vector>

//! Writes a mesh record as a 3D Studio file that the engine's 3DS loader reads back
//! into the same positions, texture coordinates, windings and materials.
//! The loader swaps a file's Y and Z, reverses every face's corners and flips V;
//! the writer does the opposite. A 3DS object counts its vertices and faces in
//! 16 bits, so a big mesh goes out as several objects.
class C3dsWriter
{
public:
	//! The most vertices, and the most faces, one object holds.
	static const irr::u32 MaxObjectSize = 0xFFFF;

	//! The file's bytes. Throws std::runtime_error for a record the format cannot hold
	//! (a corner or material index out of range).
	std::vector<unsigned char> write(const SMeshRecord& mesh) const;
};
