/*
 * Tells what ground lies under a point by laying the city's near-level faces flat and sorting them
 * into square cells. The constructor does the whole build in world space, skipping textures that
 * have no ground sound; soundAt then finds the point's cell and tests only the triangles listed
 * there. Look-ups change nothing.
 */
#include "CGroundSounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace irr;
namespace media = kestrova::media;

namespace
{
//! World units a side: a few dozen faces of ground each.
const f32 CellSize = 256.f;

//! The sound of a buffer's ground texture; EGS_COUNT for any other texture.
media::E_GROUND_SOUND soundOf(const video::SMaterial& material)
{
	const video::ITexture* texture = material.getTexture(0);
	if (!texture)
		return media::EGS_COUNT;
	io::path name = texture->getName().getPath();
	core::deletePathFromFilename(name);
	for (const media::SGroundSound& ground : media::GroundSounds)
		if (name.equals_ignore_case(ground.Texture))
			return ground.Sound;
	return media::EGS_COUNT;
}

//! Twice the signed area of the triangle a, b, p: its sign tells on which side of a-b the point lies.
f32 side(const core::vector2df& a, const core::vector2df& b, const core::vector2df& p)
{
	// With a (0,0) and b (1,0), p (0,1) gives 1, p (0,-1) gives -1 and a point on the line gives
	// 0.
	return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
}
}

CGroundSounds::CGroundSounds(scene::IMesh* city, const core::matrix4& toWorld)
{
	bool first = true;
	for (u32 b = 0; city && b < city->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = city->getMeshBuffer(b);
		const media::E_GROUND_SOUND sound = soundOf(buffer->getMaterial());
		if (sound == media::EGS_COUNT)
			continue;
		for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
		{
			// The normal's Y counts without its sign, so either winding passes; below 0.5 the face
			// tilts more than 60 degrees from level.
			core::vector3df corners[3];
			for (u32 k = 0; k < 3; ++k)
				toWorld.transformVect(corners[k], buffer->getPosition(buffer->getIndices()[i + k]));
			// Kerbs and steps stand on edge, seen from above they cover nothing.
			if (std::fabs(core::triangle3df(corners[0], corners[1], corners[2]).getNormal().normalize().Y) < 0.5f)
				continue;
			Triangles.push_back({{corners[0].X, corners[0].Z}, {corners[1].X, corners[1].Z},
				{corners[2].X, corners[2].Z}, sound});
			for (const core::vector3df& c : corners)
			{
				// The first corner seeds the box, which would otherwise also take in the origin.
				if (first)
					Bounds = core::rectf(c.X, c.Z, c.X, c.Z);
				Bounds.addInternalPoint(c.X, c.Z);
				first = false;
			}
		}
	}
	if (Triangles.empty())
		return;
	// The extra column keeps the far edge inside: a width of 512 gives 3 columns, and a point at
	// 512 falls in column 2.
	Columns = s32(std::ceil(Bounds.getWidth() / CellSize)) + 1;
	Rows = s32(std::ceil(Bounds.getHeight() / CellSize)) + 1;
	Cells.resize(std::size_t(Columns) * std::size_t(Rows));
	for (u32 t = 0; t < Triangles.size(); ++t)
	{
		const SFlatTriangle& f = Triangles[t];
		const s32 x0 = s32((std::min({f.A.X, f.B.X, f.C.X}) - Bounds.UpperLeftCorner.X) / CellSize);
		const s32 x1 = s32((std::max({f.A.X, f.B.X, f.C.X}) - Bounds.UpperLeftCorner.X) / CellSize);
		const s32 z0 = s32((std::min({f.A.Y, f.B.Y, f.C.Y}) - Bounds.UpperLeftCorner.Y) / CellSize);
		const s32 z1 = s32((std::max({f.A.Y, f.B.Y, f.C.Y}) - Bounds.UpperLeftCorner.Y) / CellSize);
		// Listed in every cell its box touches, a triangle is found from whichever cell the point
		// is in.
		for (s32 z = z0; z <= z1; ++z)
			for (s32 x = x0; x <= x1; ++x)
				Cells[std::size_t(z) * Columns + x].push_back(t);
	}
}

s32 CGroundSounds::cellOf(f32 x, f32 z) const
{
	if (Cells.empty() || !Bounds.isPointInside(core::vector2df(x, z)))
		return -1;
	// Row by row: with 3 columns, a point 300 across and 600 along from the corner is in cell 2 *
	// 3 + 1 = 7.
	return s32((z - Bounds.UpperLeftCorner.Y) / CellSize) * Columns + s32((x - Bounds.UpperLeftCorner.X) / CellSize);
}

media::E_GROUND_SOUND CGroundSounds::soundAt(const core::vector3df& at, media::E_GROUND_SOUND otherwise) const
{
	const s32 cell = cellOf(at.X, at.Z);
	if (cell < 0)
		return otherwise;
	const core::vector2df p(at.X, at.Z);
	// Height plays no part: where faces overlap, the one earliest in the mesh wins.
	for (u32 t : Cells[std::size_t(cell)])
	{
		const SFlatTriangle& f = Triangles[t];
		const f32 ab = side(f.A, f.B, p), bc = side(f.B, f.C, p), ca = side(f.C, f.A, p);
		if ((ab >= 0.f && bc >= 0.f && ca >= 0.f) || (ab <= 0.f && bc <= 0.f && ca <= 0.f))
			return f.Sound;
	}
	return otherwise;
}
