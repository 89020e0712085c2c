/*
 * Serialises a mesh record into the bytes of a 3DS file, a tree of chunks that each start with an
 * identifier and a length. The record is checked first, because the later steps index its arrays
 * without tests. Materials are written next, then the triangles, split into objects small enough
 * for the limit and each with its own vertex list. CChunkStream carries the bytes through all of
 * this, and its begin and end calls must pair up like brackets.
 */
#include "C3dsWriter.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

using namespace irr;

namespace
{
// Chunk identifiers, as the engine's loader knows them.
enum E3dsChunk : u16
{
	C3DS_MAIN = 0x4D4D,
	C3DS_VERSION = 0x0002,
	C3DS_EDIT = 0x3D3D,
	C3DS_MESH_VERSION = 0x3D3E,
	C3DS_MATERIAL = 0xAFFF,
	C3DS_MAT_NAME = 0xA000,
	C3DS_MAT_DIFFUSE = 0xA020,
	C3DS_MAT_TRANSPARENCY = 0xA050,
	C3DS_MAT_TEXMAP = 0xA200,
	C3DS_MAT_MAPFILE = 0xA300,
	C3DS_COLOR_24 = 0x0011,
	C3DS_PERCENT_INT = 0x0030,
	C3DS_PERCENT_FLOAT = 0x0031,
	C3DS_OBJECT = 0x4000,
	C3DS_TRIMESH = 0x4100,
	C3DS_VERTICES = 0x4110,
	C3DS_FACES = 0x4120,
	C3DS_FACE_MATERIAL = 0x4130,
	C3DS_TEXCOORDS = 0x4140
};

//! Little-endian output with nested chunks whose lengths are patched when they close.
class CChunkStream
{
public:
	void begin(u16 id)
	{
		putU16(id);
		// Remembers where the length field starts; the zero written there holds the place until
		// end() knows the size.
		Open.push_back(Bytes.size());
		putU32(0);
	}

	void end()
	{
		const size_t at = Open.back();
		Open.pop_back();
		// The length counts the whole chunk, header included: the bytes from the length field
		// onward plus 2 for the identifier before it. A chunk holding one u16 gets 4 + 2 + 2 = 8.
		// Nested chunks close first, so their bytes are already counted.
		const u32 length = u32(Bytes.size() - at + 2);
		std::memcpy(&Bytes[at], &length, 4);
	}

	void putU16(u16 value) { put(&value, 2); }
	void putU32(u32 value) { put(&value, 4); }
	void putF32(f32 value) { put(&value, 4); }
	// The extra byte is the terminating zero, which marks the string's end in the file.
	void putString(const std::string& text) { put(text.c_str(), text.size() + 1); }
	void putU8(u8 value) { Bytes.push_back(value); }

	// Moves the bytes out, so this comes last, after every chunk has been closed.
	std::vector<unsigned char> take() { return std::move(Bytes); }

private:
	void put(const void* data, size_t size)
	{
		const unsigned char* bytes = static_cast<const unsigned char*>(data);
		Bytes.insert(Bytes.end(), bytes, bytes + size);
	}

	std::vector<unsigned char> Bytes;
	std::vector<size_t> Open;
};

static_assert(sizeof(u32) == 4 && sizeof(f32) == 4, "3DS fields are 32 bits wide");

void writeMaterial(CChunkStream& out, const SMeshMaterial& material)
{
	out.begin(C3DS_MATERIAL);
	out.begin(C3DS_MAT_NAME);
	out.putString(material.Name);
	out.end();

	out.begin(C3DS_MAT_DIFFUSE);
	out.begin(C3DS_COLOR_24);
	out.putU8(u8(material.Diffuse.getRed()));
	out.putU8(u8(material.Diffuse.getGreen()));
	out.putU8(u8(material.Diffuse.getBlue()));
	out.end();
	out.end();

	// Alpha 0 and 255 both write no transparency chunk; 51, for example, is written as 0.2.
	if (material.Alpha != 0 && material.Alpha != 255)
	{
		// The loader takes this "transparency" for the vertices' alpha.
		out.begin(C3DS_MAT_TRANSPARENCY);
		out.begin(C3DS_PERCENT_FLOAT);
		out.putF32(material.Alpha / 255.f);
		out.end();
		out.end();
	}

	if (!material.TextureFile.empty())
	{
		out.begin(C3DS_MAT_TEXMAP);
		out.begin(C3DS_PERCENT_INT);
		out.putU16(100);
		out.end();
		out.begin(C3DS_MAT_MAPFILE);
		out.putString(material.TextureFile);
		out.end();
		out.end();
	}
	out.end();
}

//! One object's share of the record: its triangles and the record's vertices they use.
struct SObjectPart
{
	std::vector<u32> Triangles;
	std::vector<u32> Vertices;
	// Maps a vertex index of the record to its position in Vertices, which is the index the file's
	// faces use.
	std::unordered_map<u32, u16> Local;
};

// Fills parts greedily in triangle order, opening a new one when the next triangle would push its
// vertices or triangles past MaxObjectSize. A vertex used by several parts is repeated in each.
std::vector<SObjectPart> splitIntoObjects(const SMeshRecord& mesh)
{
	std::vector<SObjectPart> parts(1);
	for (u32 t = 0; t < mesh.Triangles.size(); ++t)
	{
		const SMeshTriangle& triangle = mesh.Triangles[t];
		SObjectPart* part = &parts.back();
		// Counts the corners this part does not hold yet. After (0, 1, 2), the triangle (2, 1, 3)
		// adds only one.
		u32 fresh = 0;
		for (u32 corner : triangle.Corners)
			fresh += part->Local.count(corner) ? 0 : 1;
		if (part->Vertices.size() + fresh > C3dsWriter::MaxObjectSize
			|| part->Triangles.size() + 1 > C3dsWriter::MaxObjectSize)
		{
			parts.emplace_back();
			// Growing the vector may move its elements, so the pointer is taken again.
			part = &parts.back();
		}
		// A new corner gets the next free position, and only then joins Vertices, so Local and
		// Vertices stay in step.
		for (u32 corner : triangle.Corners)
			if (part->Local.emplace(corner, u16(part->Vertices.size())).second)
				part->Vertices.push_back(corner);
		part->Triangles.push_back(t);
	}
	// Only a mesh without triangles leaves the first part empty; it then yields no objects.
	if (parts.back().Triangles.empty())
		parts.pop_back();
	return parts;
}

void writeObject(CChunkStream& out, const SMeshRecord& mesh, const SObjectPart& part, u32 number)
{
	out.begin(C3DS_OBJECT);
	out.putString("part" + std::to_string(number));
	out.begin(C3DS_TRIMESH);

	// The loader reads a file's (x, y, z) into (x, z, y).
	out.begin(C3DS_VERTICES);
	out.putU16(u16(part.Vertices.size()));
	for (u32 v : part.Vertices)
	{
		const core::vector3df& pos = mesh.Vertices[v].Pos;
		out.putF32(pos.X);
		out.putF32(pos.Z);
		out.putF32(pos.Y);
	}
	out.end();

	// ... and takes 1 - v for the engine's V.
	out.begin(C3DS_TEXCOORDS);
	out.putU16(u16(part.Vertices.size()));
	for (u32 v : part.Vertices)
	{
		const core::vector2df& tcoords = mesh.Vertices[v].TCoords;
		out.putF32(tcoords.X);
		out.putF32(1.f - tcoords.Y);
	}
	out.end();

	// ... and reverses each face's corners: (a, b, c) comes back as (a, c, b).
	out.begin(C3DS_FACES);
	out.putU16(u16(part.Triangles.size()));
	for (u32 t : part.Triangles)
	{
		const SMeshTriangle& triangle = mesh.Triangles[t];
		out.putU16(part.Local.at(triangle.Corners[0]));
		out.putU16(part.Local.at(triangle.Corners[2]));
		out.putU16(part.Local.at(triangle.Corners[1]));
		// Each face record ends with a 16-bit flags word.
		out.putU16(0);
	}
	// Groups the faces by material, numbered by their place in this part rather than in the
	// record. The material chunks sit inside the faces chunk, which therefore closes after them.
	std::vector<std::vector<u16>> facesOfMaterial(mesh.Materials.size());
	for (u32 f = 0; f < part.Triangles.size(); ++f)
		facesOfMaterial[mesh.Triangles[part.Triangles[f]].Material].push_back(u16(f));
	for (u32 m = 0; m < mesh.Materials.size(); ++m)
	{
		// A material that no face of this part uses gets no chunk here.
		if (facesOfMaterial[m].empty())
			continue;
		out.begin(C3DS_FACE_MATERIAL);
		out.putString(mesh.Materials[m].Name);
		out.putU16(u16(facesOfMaterial[m].size()));
		for (u16 face : facesOfMaterial[m])
			out.putU16(face);
		out.end();
	}
	out.end();

	out.end();
	out.end();
}

void check(const SMeshRecord& mesh)
{
	for (const SMeshTriangle& triangle : mesh.Triangles)
	{
		if (triangle.Material >= mesh.Materials.size())
			throw std::runtime_error("a triangle names a material the mesh does not have");
		for (u32 corner : triangle.Corners)
			if (corner >= mesh.Vertices.size())
				throw std::runtime_error("a triangle names a vertex the mesh does not have");
	}
}
}

std::vector<unsigned char> C3dsWriter::write(const SMeshRecord& mesh) const
{
	check(mesh);
	CChunkStream out;
	out.begin(C3DS_MAIN);
	out.begin(C3DS_VERSION);
	out.putU32(3);
	out.end();

	out.begin(C3DS_EDIT);
	out.begin(C3DS_MESH_VERSION);
	out.putU32(3);
	out.end();
	// Every material before the first object: the loader makes its mesh buffers
	// from the materials it has read when the first object is complete.
	for (const SMeshMaterial& material : mesh.Materials)
		writeMaterial(out, material);
	// The objects stay inside the edit chunk, beside the materials that their faces refer to by
	// name.
	const std::vector<SObjectPart> parts = splitIntoObjects(mesh);
	for (u32 i = 0; i < parts.size(); ++i)
		writeObject(out, mesh, parts[i], i);
	out.end();

	out.end();
	return out.take();
}
