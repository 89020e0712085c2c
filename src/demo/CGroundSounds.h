#pragma once

#include "kestrovaMedia.h"

#include <irrlicht.h>

#include <vector>

//! What the ground under a point of the city sounds like underfoot, from the textures of the city's ground:
//! its faces that look up, laid flat into a grid of cells, so that a look-up tests the few faces of one.
class CGroundSounds
{
public:
	//! `city`: the city's mesh, `toWorld` the transformation its node draws it with.
	CGroundSounds(irr::scene::IMesh* city, const irr::core::matrix4& toWorld);

	//! The ground's sound at the point's place seen from above; `otherwise` where no known ground lies.
	kestrova::media::E_GROUND_SOUND soundAt(const irr::core::vector3df& at,
		kestrova::media::E_GROUND_SOUND otherwise) const;

private:
	struct SFlatTriangle
	{
		irr::core::vector2df A, B, C;
		kestrova::media::E_GROUND_SOUND Sound;
	};

	//! The cell of a point, -1 outside the grid.
	irr::s32 cellOf(irr::f32 x, irr::f32 z) const;

	std::vector<SFlatTriangle> Triangles;
	irr::core::rectf Bounds;
	irr::s32 Columns = 0, Rows = 0;
	//! Per cell, the triangles whose bounding box reaches into it.
	std::vector<std::vector<irr::u32>> Cells;
};
