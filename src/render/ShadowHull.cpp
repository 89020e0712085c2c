#include "ShadowHull.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using core::vector3df;

namespace
{
// The hull's top keeps this share of a cell above its floor even where nothing stands: faces lying on
// each other would mislead the shadow volume's search for each face's neighbours.
const f32 Thickness = 0.02f;

// Heights over the grid, in the hull's own axes: u and v across, h up.
class CHeightGrid
{
public:
	CHeightGrid(const std::vector<SShadowPart>& parts, const vector3df& up, u32 cells)
		: Up(vector3df(up).normalize())
	{
		U = Up.crossProduct(std::fabs(Up.X) < 0.9f ? vector3df(1.f, 0.f, 0.f) : vector3df(0.f, 1.f, 0.f)).normalize();
		V = Up.crossProduct(U).normalize();
		bool first = true;
		forEachTriangle(parts, [&](const vector3df (&p)[3]) {
			for (const vector3df& corner : p)
			{
				if (first)
					Bounds.reset(corner);
				Bounds.addInternalPoint(corner);
				first = false;
			}
		});
		const vector3df extent = Bounds.getExtent();
		Cell = core::max_(extent.X, extent.Y) / f32(cells);
		Columns = core::max_(1u, u32(std::ceil(extent.X / Cell)));
		Rows = core::max_(1u, u32(std::ceil(extent.Y / Cell)));
		Tops.assign(Columns * Rows, Bounds.MinEdge.Z);
		Filled.assign(Columns * Rows, false);
		// Points across each triangle no further apart than half a cell, so that large faces fill
		// every cell they cover.
		forEachTriangle(parts, [this](const vector3df (&p)[3]) {
			const f32 longest = core::max_(p[0].getDistanceFrom(p[1]), p[1].getDistanceFrom(p[2]), p[2].getDistanceFrom(p[0]));
			const u32 steps = core::max_(1u, u32(std::ceil(2.f * longest / Cell)));
			for (u32 i = 0; i <= steps; ++i)
				for (u32 j = 0; i + j <= steps; ++j)
					raise(p[0] + (p[1] - p[0]) * (f32(i) / f32(steps)) + (p[2] - p[0]) * (f32(j) / f32(steps)));
		});
	}

	//! The height of the top at a corner of the grid: the highest of the cells around it.
	f32 cornerHeight(u32 column, u32 row) const
	{
		f32 top = Bounds.MinEdge.Z;
		for (u32 c = column > 0 ? column - 1 : 0; c <= column && c < Columns; ++c)
			for (u32 r = row > 0 ? row - 1 : 0; r <= row && r < Rows; ++r)
				if (Filled[r * Columns + c])
					top = core::max_(top, Tops[r * Columns + c]);
		return core::max_(top, floorHeight() + Thickness * Cell);
	}

	//! Half a square below the lowest point, which stands on the street: a floor, or a top where nothing
	//! stands, in the street's plane would fight it for the depth test, and its shadow would stripe.
	f32 floorHeight() const { return Bounds.MinEdge.Z - 0.5f * Cell; }

	//! A point of the hull's space from the grid's column and row lines and a height.
	vector3df point(u32 column, u32 row, f32 height) const
	{
		return U * (Bounds.MinEdge.X + f32(column) * Cell) + V * (Bounds.MinEdge.Y + f32(row) * Cell) + Up * height;
	}

	u32 Columns = 0, Rows = 0;
	vector3df U, V, Up;

private:
	template <typename F>
	void forEachTriangle(const std::vector<SShadowPart>& parts, F visit) const
	{
		for (const SShadowPart& part : parts)
			for (u32 b = 0; b < part.Mesh->getMeshBufferCount(); ++b)
			{
				const scene::IMeshBuffer* buffer = part.Mesh->getMeshBuffer(b);
				const u16* indices = buffer->getIndices();
				for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
				{
					vector3df p[3];
					for (u32 k = 0; k < 3; ++k)
					{
						vector3df at = buffer->getPosition(indices[i + k]);
						part.Transform.transformVect(at);
						p[k].set(at.dotProduct(U), at.dotProduct(V), at.dotProduct(Up));
					}
					visit(p);
				}
			}
	}

	void raise(const vector3df& p)
	{
		const u32 column = core::min_(Columns - 1, u32(core::max_(0.f, (p.X - Bounds.MinEdge.X) / Cell)));
		const u32 row = core::min_(Rows - 1, u32(core::max_(0.f, (p.Y - Bounds.MinEdge.Y) / Cell)));
		f32& top = Tops[row * Columns + column];
		top = Filled[row * Columns + column] ? core::max_(top, p.Z) : p.Z;
		Filled[row * Columns + column] = true;
	}

	//! In the hull's axes: X along U, Y along V, Z up.
	core::aabbox3df Bounds;
	f32 Cell = 1.f;
	std::vector<f32> Tops;
	std::vector<bool> Filled;
};

// Two triangles over four corners, wound so that their front is seen from `outward`, a unit
// vector. The corners are judged as seen from there, flat, since a top's quad may be steep or bent.
void addQuad(scene::SMeshBuffer& buffer, const u16 (&corner)[4], const vector3df& outward)
{
	vector3df flat[3];
	for (u32 k = 0; k < 3; ++k)
	{
		const vector3df& p = buffer.Vertices[corner[k]].Pos;
		flat[k] = p - outward * p.dotProduct(outward);
	}
	const bool turned = (flat[1] - flat[0]).crossProduct(flat[2] - flat[0]).dotProduct(outward) < 0.f;
	const u16 order[6] = {0, 1, 2, 0, 2, 3};
	for (u16 k : order)
		buffer.Indices.push_back(corner[turned ? (4 - k) % 4 : k]);
}
}

scene::SMesh* createShadowHull(const std::vector<SShadowPart>& parts, const vector3df& up, u32 cells)
{
	const CHeightGrid grid(parts, up, cells);
	scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
	const u32 corners = (grid.Columns + 1) * (grid.Rows + 1);
	// The top's corners first, then the floor's.
	for (u32 floor = 0; floor < 2; ++floor)
		for (u32 row = 0; row <= grid.Rows; ++row)
			for (u32 column = 0; column <= grid.Columns; ++column)
			{
				const f32 height = floor ? grid.floorHeight() : grid.cornerHeight(column, row);
				buffer->Vertices.push_back(video::S3DVertex(grid.point(column, row, height), grid.Up,
					video::SColor(255, 255, 255, 255), core::vector2df(0.f, 0.f)));
			}
	const auto at = [&](u32 column, u32 row, u32 floor) { return u16(floor * corners + row * (grid.Columns + 1) + column); };
	for (u32 row = 0; row < grid.Rows; ++row)
		for (u32 column = 0; column < grid.Columns; ++column)
			for (u32 floor = 0; floor < 2; ++floor)
			{
				const u16 quad[4] = {at(column, row, floor), at(column + 1, row, floor), at(column + 1, row + 1, floor),
					at(column, row + 1, floor)};
				addQuad(*buffer, quad, floor ? -grid.Up : grid.Up);
			}
	// The walls round the edge.
	for (u32 column = 0; column < grid.Columns; ++column)
		for (u32 row : {0u, grid.Rows})
		{
			const u16 quad[4] = {at(column, row, 0), at(column + 1, row, 0), at(column + 1, row, 1), at(column, row, 1)};
			addQuad(*buffer, quad, row == 0 ? -grid.V : grid.V);
		}
	for (u32 row = 0; row < grid.Rows; ++row)
		for (u32 column : {0u, grid.Columns})
		{
			const u16 quad[4] = {at(column, row, 0), at(column, row + 1, 0), at(column, row + 1, 1), at(column, row, 1)};
			addQuad(*buffer, quad, column == 0 ? -grid.U : grid.U);
		}
	buffer->recalculateBoundingBox();

	scene::SMesh* hull = new scene::SMesh;
	hull->addMeshBuffer(buffer);
	buffer->drop();
	hull->recalculateBoundingBox();
	return hull;
}
