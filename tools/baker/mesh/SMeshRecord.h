#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

//! A material of a baked mesh: one texture, one colour.
struct SMeshMaterial
{
	//! Unique within its mesh.
	std::string Name;
	//! File name of the texture as the archive holds it; empty for none.
	std::string TextureFile;
	//! The 3DS loader makes this every vertex's colour; with lighting off it tints the texture.
	irr::video::SColor Diffuse = irr::video::SColor(255, 255, 255, 255);
	//! Below 255 the loader blends the material by this vertex alpha; 0 and 255 are solid.
	irr::u8 Alpha = 255;
};

struct SMeshVertex
{
	irr::core::vector3df Pos;
	//! Texture coordinates as the engine uses them: (0, 0) is the image's top-left corner.
	irr::core::vector2df TCoords;
};

struct SMeshTriangle
{
	irr::u32 Corners[3];
	irr::u32 Material;
};

//! A triangle mesh as the engine holds it once loaded: positions in the mesh's own
//! space, triangles wound clockwise as seen from their front side (the engine's
//! convention, whose face normal is (b - a) x (c - a)). The writers convert from here
//! into their file's conventions, so a test can compare a loaded mesh with its record.
struct SMeshRecord
{
	std::vector<SMeshMaterial> Materials;
	std::vector<SMeshVertex> Vertices;
	std::vector<SMeshTriangle> Triangles;

	//! Returns the new material's index.
	irr::u32 addMaterial(const SMeshMaterial& material)
	{
		Materials.push_back(material);
		return irr::u32(Materials.size() - 1);
	}

	//! Returns the new vertex's index.
	irr::u32 addVertex(const irr::core::vector3df& pos, const irr::core::vector2df& tcoords)
	{
		Vertices.push_back({pos, tcoords});
		return irr::u32(Vertices.size() - 1);
	}

	void addTriangle(irr::u32 a, irr::u32 b, irr::u32 c, irr::u32 material)
	{
		Triangles.push_back({{a, b, c}, material});
	}

	//! A quad of four vertices a, b, c, d in clockwise order seen from its front.
	void addQuad(irr::u32 a, irr::u32 b, irr::u32 c, irr::u32 d, irr::u32 material)
	{
		addTriangle(a, b, c, material);
		addTriangle(a, c, d, material);
	}
};
