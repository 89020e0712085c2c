#include "ShadowHull.h"

#include "FiniteVector.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using core::vector3df;

namespace
{
// The hull's top keeps this share of a cell above its floor even where nothing stands: faces lying on
// each other would mislead the shadow volume's search for each face's neighbours.
const f32 Thickness = 0.02f;

// A convex polygon of the grid's plane, X and Y in cells, with its height in Z: a triangle cut by up to
// four lines has at most seven corners.
struct SPolygon
{
	vector3df Corners[8];
	u32 Count = 0;
};

// The part of the polygon on the side of the line `axis` = `at` that `below` names.
void clip(const SPolygon& polygon, SPolygon& kept, int axis, f32 at, bool below)
{
	kept.Count = 0;
	const auto inside = [&](const vector3df& p) { return below ? (&p.X)[axis] <= at : (&p.X)[axis] >= at; };
	for (u32 i = 0; i < polygon.Count; ++i)
	{
		const vector3df& a = polygon.Corners[i];
		const vector3df& b = polygon.Corners[(i + 1) % polygon.Count];
		if (inside(a))
			kept.Corners[kept.Count++] = a;
		if (inside(a) != inside(b))
		{
			const f32 t = (at - (&a.X)[axis]) / ((&b.X)[axis] - (&a.X)[axis]);
			vector3df& crossing = kept.Corners[kept.Count++];
			crossing = a + (b - a) * t;
			(&crossing.X)[axis] = at;
			crossing.Z = core::clamp(crossing.Z, core::min_(a.Z, b.Z), core::max_(a.Z, b.Z));
		}
	}
}

// Heights over the grid, in the hull's own axes: u and v across, h up.
class CHeightGrid
{
public:
	CHeightGrid(const std::vector<SShadowPart>& parts, const vector3df& up, u32 cells)
		: Up(vector3df(up).normalize())
	{
		U = Up.crossProduct(std::fabs(Up.X) < 0.9f ? vector3df(1.f, 0.f, 0.f) : vector3df(0.f, 1.f, 0.f)).normalize();
		V = Up.crossProduct(U).normalize();
		bool first = true, finite = true;
		forEachTriangle(parts, [&](const vector3df (&p)[3]) {
			for (const vector3df& corner : p)
			{
				if (first)
					Bounds.reset(corner);
				Bounds.addInternalPoint(corner);
				finite = finite && isFinite(corner);
				first = false;
			}
		});
		const vector3df extent = Bounds.getExtent();
		Cell = core::max_(extent.X, extent.Y) / f32(cells);
		// Nothing to stand on the grid, or nothing standing up from it.
		if (first || !finite || !isFinite(extent) || !(Cell > 0.f) || !std::isfinite(Cell) || !(extent.Z > 0.f))
			return;
		Columns = core::max_(1u, u32(std::ceil(extent.X / Cell)));
		Rows = core::max_(1u, u32(std::ceil(extent.Y / Cell)));
		Tops.assign(Columns * Rows, Bounds.MinEdge.Z);
		Filled.assign(Columns * Rows, false);
		forEachTriangle(parts, [&](const vector3df (&p)[3]) {
			SPolygon triangle;
			for (const vector3df& corner : p)
				triangle.Corners[triangle.Count++].set(
					(corner.X - Bounds.MinEdge.X) / Cell, (corner.Y - Bounds.MinEdge.Y) / Cell, corner.Z);
			raise(triangle);
		});
	}

	//! Whether the parts stand on the grid: they have width, height, and finite corners.
	bool isValid() const { return Columns > 0; }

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

	//! The cell of a coordinate in cells, the outermost for those past the grid.
	static u32 cellOf(f32 at, u32 count) { return core::min_(count - 1, u32(core::max_(0.f, at))); }

	//! Raises every cell the triangle, given in cells, covers to the triangle's highest point over it: that
	//! is a corner of the triangle cut to the cell, which takes a few clips a cell, however steep it is.
	void raise(const SPolygon& triangle)
	{
		core::aabbox3df box(triangle.Corners[0]);
		for (u32 k = 1; k < 3; ++k)
			box.addInternalPoint(triangle.Corners[k]);
		const u32 firstColumn = cellOf(box.MinEdge.X, Columns), lastColumn = cellOf(box.MaxEdge.X, Columns);
		const u32 firstRow = cellOf(box.MinEdge.Y, Rows), lastRow = cellOf(box.MaxEdge.Y, Rows);
		// Most triangles lie in one cell, and their highest corner is its height there.
		if (firstColumn == lastColumn && firstRow == lastRow)
			return raise(firstColumn, firstRow, box.MaxEdge.Z);
		SPolygon cut, clipped;
		const auto cutAt = [&](int axis, f32 at, bool below) {
			clip(cut, clipped, axis, at, below);
			cut = clipped;
		};
		for (u32 column = firstColumn; column <= lastColumn; ++column)
			for (u32 row = firstRow; row <= lastRow; ++row)
			{
				// The outermost cells reach past the grid, as the corners on its edge do by rounding.
				cut = triangle;
				if (column > 0)
					cutAt(0, f32(column), false);
				if (column + 1 < Columns)
					cutAt(0, f32(column + 1), true);
				if (row > 0)
					cutAt(1, f32(row), false);
				if (row + 1 < Rows)
					cutAt(1, f32(row + 1), true);
				if (cut.Count == 0)
					continue;
				f32 highest = cut.Corners[0].Z;
				for (u32 k = 1; k < cut.Count; ++k)
					highest = core::max_(highest, cut.Corners[k].Z);
				raise(column, row, highest);
			}
	}

	void raise(u32 column, u32 row, f32 height)
	{
		f32& top = Tops[row * Columns + column];
		top = Filled[row * Columns + column] ? core::max_(top, height) : height;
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
	if (!grid.isValid())
		return 0;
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
	// Parts near the end of the float range can still put the hull past it.
	if (!isFinite(buffer->getBoundingBox().MinEdge) || !isFinite(buffer->getBoundingBox().MaxEdge))
	{
		buffer->drop();
		return 0;
	}

	scene::SMesh* hull = new scene::SMesh;
	hull->addMeshBuffer(buffer);
	buffer->drop();
	hull->recalculateBoundingBox();
	return hull;
}
