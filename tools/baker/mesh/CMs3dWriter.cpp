/*
 * Turns a mesh record into the bytes of a MilkShape file, front to back. writeMs3d checks the
 * sizes, works out a normal for each vertex, then sends header, vertices, triangles, groups and
 * materials through a CByteSink, which appends to the returned vector. Nothing pads or labels the
 * fields, so the order and width of the puts are the file layout.
 */
#include "CMs3dWriter.h"

#include <cstring>
#include <string>
#include <stdexcept>

using namespace irr;

namespace
{
class CByteSink
{
public:
	explicit CByteSink(std::vector<unsigned char>& bytes) : Bytes(bytes) {}

	// T sets the field's width: put<u8>(0) appends one byte, where a bare put(0) would append
	// four.
	template <typename T> void put(T value) { raw(&value, sizeof(T)); }

	void raw(const void* data, size_t size)
	{
		const size_t at = Bytes.size();
		Bytes.resize(at + size);
		std::memcpy(Bytes.data() + at, data, size);
	}

	//! A zero-padded text field of a fixed size, always ending in a zero.
	void text(const std::string& value, size_t size)
	{
		// An equal length is already too long, as one byte must stay zero: a 32-byte field takes
		// at most 31 characters.
		if (value.size() >= size)
			throw std::runtime_error("MilkShape name too long: " + value);
		raw(value.data(), value.size());
		Bytes.resize(Bytes.size() + size - value.size(), 0);
	}

	void colour(f32 r, f32 g, f32 b, f32 a)
	{
		put(r);
		put(g);
		put(b);
		put(a);
	}

private:
	std::vector<unsigned char>& Bytes;
};
}

std::vector<unsigned char> writeMs3d(const SMeshRecord& mesh)
{
	// Counts and vertex indices go out in 16 bits and a material index in 8, so these limits keep
	// the casts of the counts below from wrapping.
	if (mesh.Vertices.size() > 0xffff || mesh.Triangles.size() > 0xffff || mesh.Materials.size() > 255)
		throw std::runtime_error("too big a mesh for MilkShape");

	std::vector<core::vector3df> normals(mesh.Vertices.size());
	for (const SMeshTriangle& t : mesh.Triangles)
	{
		const core::vector3df& a = mesh.Vertices[t.Corners[0]].Pos;
		// The cross product keeps its length, twice the triangle's area, so larger faces pull
		// harder on a shared vertex's normal.
		const core::vector3df face =
			(mesh.Vertices[t.Corners[1]].Pos - a).crossProduct(mesh.Vertices[t.Corners[2]].Pos - a);
		for (u32 corner : t.Corners)
			normals[corner] += face;
	}
	for (core::vector3df& n : normals)
		n.normalize();

	std::vector<unsigned char> bytes;
	CByteSink out(bytes);
	out.raw("MS3D000000", 10);
	out.put<s32>(4);

	// Positions are stored mirrored in Z.
	out.put<u16>(u16(mesh.Vertices.size()));
	for (const SMeshVertex& v : mesh.Vertices)
	{
		out.put<u8>(0);
		out.put(v.Pos.X);
		out.put(v.Pos.Y);
		out.put(-v.Pos.Z);
		out.put<s8>(-1);
		out.put<u8>(0);
	}

	// The loader expects each group's triangles together, in group order.
	std::vector<std::vector<u16>> groups(mesh.Materials.size());
	out.put<u16>(u16(mesh.Triangles.size()));
	u16 written = 0;
	for (u32 m = 0; m < mesh.Materials.size(); ++m)
		for (const SMeshTriangle& t : mesh.Triangles)
		{
			if (t.Material != m)
				continue;
			// Stored as (a, c, b): the loader reads the corners backwards.
			const u32 corners[3] = {t.Corners[0], t.Corners[2], t.Corners[1]};
			out.put<u16>(0);
			for (u32 c : corners)
				out.put<u16>(u16(c));
			for (u32 c : corners)
			{
				out.put(normals[c].X);
				out.put(normals[c].Y);
				out.put(-normals[c].Z);
			}
			for (u32 c : corners)
				out.put(mesh.Vertices[c].TCoords.X);
			for (u32 c : corners)
				out.put(mesh.Vertices[c].TCoords.Y);
			out.put<u8>(1);
			out.put<u8>(u8(m));
			// A group lists positions in the file, not in the record: triangles with materials 1,
			// 0, 1 give group 0 the index 0 and group 1 the indices 1 and 2.
			groups[m].push_back(written++);
		}

	out.put<u16>(u16(groups.size()));
	for (u32 m = 0; m < groups.size(); ++m)
	{
		out.put<u8>(0);
		out.text(mesh.Materials[m].Name, 32);
		out.put<u16>(u16(groups[m].size()));
		for (u16 t : groups[m])
			out.put<u16>(t);
		out.put<u8>(u8(m));
	}

	out.put<u16>(u16(mesh.Materials.size()));
	for (const SMeshMaterial& material : mesh.Materials)
	{
		const video::SColorf diffuse(material.Diffuse);
		out.text(material.Name, 32);
		// Ambient, diffuse, specular and emissive colours, in that order, then shininess and
		// transparency.
		out.colour(diffuse.r * 0.6f, diffuse.g * 0.6f, diffuse.b * 0.6f, 1);
		out.colour(diffuse.r, diffuse.g, diffuse.b, 1);
		out.colour(0, 0, 0, 1);
		out.colour(0, 0, 0, 1);
		out.put<f32>(0);
		out.put<f32>(1);
		out.put<u8>(0);
		out.text(material.TextureFile, 128);
		out.text("", 128);
	}

	out.put<f32>(24); // frames per second
	out.put<f32>(0);  // current time
	out.put<s32>(1);  // frame count
	out.put<u16>(0);  // joints
	return bytes;
}
