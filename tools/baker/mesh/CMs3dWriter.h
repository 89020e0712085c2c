#pragma once

#include "mesh/SMeshRecord.h"

#include <vector>

//! Writes a mesh record as a MilkShape 3D (version 4) file without joints: one group and
//! one material per record material, whose diffuse colour the loader gives every vertex.
//! The engine's loader mirrors Z and reads each triangle's corners backwards; the writer
//! does the same in advance, so the loaded mesh equals the record. Normals are the record
//! vertices' averaged face normals.
std::vector<unsigned char> writeMs3d(const SMeshRecord& mesh);
