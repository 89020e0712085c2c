/*
 * Turns outlines into textured triangles in a mesh record. Turned profiles and lofted rings become
 * a grid() of quads, while caps and box faces go through triangle(); both roads meet in emit(),
 * which asks the caller's map for each corner's texture coordinates and has vertex() store or
 * reuse the corner. The transform is applied before emit(), so maps receive transformed positions
 * and normals, not local ones. The free functions at the end make such maps, and the frames and
 * cross-sections that the shapes are built from.
 */
#include "CShapeBuilder.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using core::vector2df;
using core::vector3df;

namespace
{
// Any axis other than 0 or 1 reads Z.
f32 component(const vector3df& v, int axis)
{
	return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z;
}

// The mean of the corners, not of the area, so closely set corners pull it their way. The size is
// the divisor: the list must not be empty.
vector3df centroid(const std::vector<vector3df>& points)
{
	vector3df sum;
	for (const vector3df& p : points)
		sum += p;
	return sum / f32(points.size());
}
}

CShapeBuilder::CShapeBuilder(SMeshRecord& mesh, u32 material)
	: Mesh(mesh), Material(material)
{
}

// Corners match only when all five floats are equal. The material is not in the key, so a vertex
// made under one material is reused under the next.
u32 CShapeBuilder::vertex(const vector3df& pos, const vector2df& tcoords)
{
	const auto key = std::make_tuple(pos.X, pos.Y, pos.Z, tcoords.X, tcoords.Y);
	const auto found = Shared.find(key);
	if (found != Shared.end())
		return found->second;
	return Shared[key] = Mesh.addVertex(pos, tcoords);
}

void CShapeBuilder::emit(const vector3df (&pos)[3], const vector3df (&normal)[3], const FUvMap& uv)
{
	// The length is twice the triangle's area. It is tested before vertex() runs, so a dropped
	// sliver leaves no stray vertex, and before normalize(), which changes `face` in place.
	vector3df face = (pos[1] - pos[0]).crossProduct(pos[2] - pos[0]);
	// Slivers left by collapsed rows (a lathe's pole, a ring's tip) add nothing.
	if (face.getLength() < 1e-6f)
		return;
	const SShapeFace shapeFace{face.normalize(), (pos[0] + pos[1] + pos[2]) / 3};
	u32 corners[3];
	for (int k = 0; k < 3; ++k)
		corners[k] = vertex(pos[k], uv(pos[k], normal[k], shapeFace));
	Mesh.addTriangle(corners[0], corners[1], corners[2], Material);
}

void CShapeBuilder::triangle(vector3df a, vector3df b, vector3df c, const vector3df& facing, const FUvMap& uv)
{
	Transform.transformVect(a);
	Transform.transformVect(b);
	Transform.transformVect(c);
	// A direction is rotated but not moved. Only the sign of the dot product counts, so `facing`
	// need be neither of unit length nor exactly square to the triangle.
	vector3df towards = facing;
	Transform.rotateVect(towards);
	vector3df face = (b - a).crossProduct(c - a);
	if (face.dotProduct(towards) < 0)
		std::swap(b, c);
	// Taken again because a swap of b and c reverses it. All three corners get this flat normal,
	// so nothing is smoothed across the edges.
	face = (b - a).crossProduct(c - a).normalize();
	const vector3df pos[3] = {a, b, c};
	const vector3df normal[3] = {face, face, face};
	emit(pos, normal, uv);
}

void CShapeBuilder::polygon(const std::vector<vector3df>& points, const vector3df& facing, const FUvMap& uv)
{
	// The way the corners go round.
	vector3df turn;
	// The sum is twice the area as a vector along the polygon's normal, wherever the origin lies:
	// the unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2 along Z. Later tests
	// compare against it, so they work for either direction of turning.
	for (size_t k = 0; k < points.size(); ++k)
		turn += points[k].crossProduct(points[(k + 1) % points.size()]);
	const auto convex = [&](const vector3df& before, const vector3df& at, const vector3df& after) {
		return (at - before).crossProduct(after - at).dotProduct(turn) > 0.f;
	};
	// A fan from the middle, when every side is seen from there going round the same way.
	const vector3df middle = centroid(points);
	bool fan = true;
	for (size_t k = 0; k < points.size(); ++k)
		fan = fan && (points[k] - middle).crossProduct(points[(k + 1) % points.size()] - middle).dotProduct(turn) > 0.f;
	if (fan)
	{
		for (size_t k = 0; k < points.size(); ++k)
			triangle(middle, points[k], points[(k + 1) % points.size()], facing, uv);
		return;
	}
	// Elsewhere a fan would fold over itself: ears are cut off instead, corners whose triangle holds no
	// other corner.
	const auto inside = [&](const vector3df& p, const vector3df& a, const vector3df& b, const vector3df& c) {
		// Strictly inside: a corner lying on one of the triangle's edges does not stop the ear
		// from being cut.
		return convex(a, b, p) && convex(b, c, p) && convex(c, a, p);
	};
	std::vector<size_t> left(points.size());
	for (size_t k = 0; k < left.size(); ++k)
		left[k] = k;
	bool cut = true;
	// Each pass cuts one ear and starts again from the first corner, since the cut changes its
	// neighbours. A pass that finds none leaves `cut` false and ends the loop.
	while (left.size() > 3 && cut)
	{
		cut = false;
		for (size_t i = 0; i < left.size() && !cut; ++i)
		{
			// Adding the size before taking 1 keeps the unsigned index from dropping below zero:
			// with five left and i = 0, a is 4.
			const size_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
			if (!convex(points[a], points[b], points[c]))
				continue;
			bool ear = true;
			for (size_t other : left)
				ear = ear && (other == a || other == b || other == c || !inside(points[other], points[a], points[b], points[c]));
			if (!ear)
				continue;
			triangle(points[a], points[b], points[c], facing, uv);
			left.erase(left.begin() + std::ptrdiff_t(i));
			cut = true;
		}
	}
	if (left.size() == 3)
		triangle(points[left[0]], points[left[1]], points[left[2]], facing, uv);
}

void CShapeBuilder::grid(const std::vector<std::vector<vector3df>>& points, bool closedJ, const FUvMap& uv)
{
	const size_t rows = points.size();
	const size_t columns = points.front().size();
	std::vector<std::vector<vector3df>> p(rows, std::vector<vector3df>(columns));
	for (size_t i = 0; i < rows; ++i)
		for (size_t j = 0; j < columns; ++j)
			Transform.transformVect(p[i][j], points[i][j]);

	// Corner normals: the area-weighted normals of the quads around each corner.
	std::vector<std::vector<vector3df>> n(rows, std::vector<vector3df>(columns));
	// A closed grid has one more quad per row, from the last column back to the first, so callers
	// must not repeat the first column at the end.
	const size_t quadColumns = closedJ ? columns : columns - 1;
	for (size_t i = 0; i + 1 < rows; ++i)
		for (size_t j = 0; j < quadColumns; ++j)
		{
			const size_t k = (j + 1) % columns;
			// The product of the quad's diagonals is twice its area along the outside, so larger
			// quads weigh more. It still gives a normal when one row has collapsed to a point,
			// where two edges of the quad are gone.
			const vector3df face = (p[i + 1][k] - p[i][j]).crossProduct(p[i + 1][j] - p[i][k]);
			n[i][j] += face;
			n[i][k] += face;
			n[i + 1][j] += face;
			n[i + 1][k] += face;
		}
	for (auto& row : n)
		for (vector3df& normal : row)
			normal.normalize();

	for (size_t i = 0; i + 1 < rows; ++i)
		for (size_t j = 0; j < quadColumns; ++j)
		{
			const size_t k = (j + 1) % columns;
			// Both halves keep the grid's outside. At a pole one of them has two equal corners,
			// and emit() drops it.
			const vector3df first[3] = {p[i][j], p[i][k], p[i + 1][k]};
			const vector3df firstNormal[3] = {n[i][j], n[i][k], n[i + 1][k]};
			emit(first, firstNormal, uv);
			const vector3df second[3] = {p[i][j], p[i + 1][k], p[i + 1][j]};
			const vector3df secondNormal[3] = {n[i][j], n[i + 1][k], n[i + 1][j]};
			emit(second, secondNormal, uv);
		}
}

void CShapeBuilder::lathe(const std::vector<vector2df>& profile, u32 segments, const FUvMap& uv)
{
	std::vector<std::vector<vector3df>> points(profile.size(), std::vector<vector3df>(segments));
	for (size_t i = 0; i < profile.size(); ++i)
		for (u32 j = 0; j < segments; ++j)
		{
			// The angle stops one step short of a full turn, as the closed grid joins the last
			// column to the first.
			const f32 angle = core::PI * 2 * f32(j) / f32(segments);
			points[i][j].set(profile[i].X * std::cos(angle), profile[i].X * std::sin(angle), profile[i].Y);
		}
	grid(points, true, uv);
}

void CShapeBuilder::lathe(const vector3df& origin, const vector3df& axis, const std::vector<vector2df>& profile,
	u32 segments, const FUvMap& uv)
{
	// axisFrame() needs an up direction that is not parallel to the axis. Within about 26 degrees
	// of Y (cosine 0.9) X is used instead.
	const bool upright = std::fabs(vector3df(axis).normalize().Y) > 0.9f;
	const core::matrix4 outer = Transform;
	// The frame acts first and the outer transform after it. The outer one is put back below, so
	// the call leaves later shapes unaffected.
	Transform = outer * axisFrame(origin, axis, upright ? vector3df(1, 0, 0) : vector3df(0, 1, 0));
	lathe(profile, segments, uv);
	Transform = outer;
}

void CShapeBuilder::rod(const vector3df& from, const vector3df& to, f32 radius, const FUvMap& uv)
{
	const f32 length = (to - from).getLength();
	// The profile runs out from the axis, up the side and back in, so the first and last rows
	// collapse to points and close the ends.
	lathe(from, to - from, {{0, 0}, {radius, 0}, {radius, length}, {0, length}}, 10, uv);
}

void CShapeBuilder::loft(const std::vector<std::vector<vector3df>>& rings, bool capStart, bool capEnd,
	const FUvMap& uv)
{
	// Turn the rings so that the grid's outside points away from each ring's middle.
	f32 outwards = 0;
	const vector3df middle = centroid(rings[0]);
	const size_t columns = rings[0].size();
	// Adds up how far the first band of quads faces away from the middle; the sum settles the sign
	// even if a hollow ring has some quads facing in. This needs at least two rings.
	for (size_t j = 0; j < columns; ++j)
	{
		const vector3df along = rings[0][(j + 1) % columns] - rings[0][j];
		const vector3df face = along.crossProduct(rings[1][j] - rings[0][j]);
		outwards += face.dotProduct(rings[0][j] - middle);
	}
	std::vector<std::vector<vector3df>> turned = rings;
	// All rings are reversed together, so column j still joins the same points from ring to ring.
	if (outwards < 0)
		for (auto& ring : turned)
			std::reverse(ring.begin(), ring.end());
	grid(turned, true, uv);

	// A cap faces from the neighbouring ring's middle towards its own, that is, away from the
	// body.
	if (capStart)
		polygon(turned.front(), centroid(turned[0]) - centroid(turned[1]), uv);
	if (capEnd)
	{
		const size_t last = turned.size() - 1;
		polygon(turned.back(), centroid(turned[last]) - centroid(turned[last - 1]), uv);
	}
}

void CShapeBuilder::box(const vector3df& minimum, const vector3df& maximum, const FUvMap& uv)
{
	const vector3df& a = minimum;
	const vector3df& b = maximum;
	const std::vector<vector3df> faces[6] = {
		{{a.X, a.Y, a.Z}, {a.X, b.Y, a.Z}, {a.X, b.Y, b.Z}, {a.X, a.Y, b.Z}},
		{{b.X, a.Y, a.Z}, {b.X, b.Y, a.Z}, {b.X, b.Y, b.Z}, {b.X, a.Y, b.Z}},
		{{a.X, a.Y, a.Z}, {b.X, a.Y, a.Z}, {b.X, a.Y, b.Z}, {a.X, a.Y, b.Z}},
		{{a.X, b.Y, a.Z}, {b.X, b.Y, a.Z}, {b.X, b.Y, b.Z}, {a.X, b.Y, b.Z}},
		{{a.X, a.Y, a.Z}, {b.X, a.Y, a.Z}, {b.X, b.Y, a.Z}, {a.X, b.Y, a.Z}},
		{{a.X, a.Y, b.Z}, {b.X, a.Y, b.Z}, {b.X, b.Y, b.Z}, {a.X, b.Y, b.Z}},
	};
	// triangle() settles the winding from these, so the corners above need only go round each
	// face, in either direction.
	const vector3df facing[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
	for (int k = 0; k < 6; ++k)
	{
		// Two triangles per face; a fan from the middle would double them for nothing.
		const std::vector<vector3df>& q = faces[k];
		triangle(q[0], q[1], q[2], facing[k], uv);
		triangle(q[0], q[2], q[3], facing[k], uv);
	}
}

FUvMap planarMap(const SUvRect& region, int uAxis, f32 uFrom, f32 uTo, int vAxis, f32 vFrom, f32 vTo)
{
	// Captured by copy, so the map outlives the arguments. From may exceed To, which flips the
	// picture, but they must differ. Nothing is clamped: a position beyond the range lands outside
	// the region.
	return [=](const vector3df& pos, const vector3df&, const SShapeFace&) {
		const f32 u = (component(pos, uAxis) - uFrom) / (uTo - uFrom);
		const f32 v = (component(pos, vAxis) - vFrom) / (vTo - vFrom);
		return vector2df(region.U0 + u * (region.U1 - region.U0), region.V0 + v * (region.V1 - region.V0));
	};
}

FUvMap rampMap(const SUvRect& region, const std::function<f32(const vector3df&)>& shade)
{
	return [=](const vector3df&, const vector3df& normal, const SShapeFace&) {
		// Clamped so that a shade out of range stays on the ramp; the middle of its height keeps
		// clear of the rows above and below.
		const f32 s = core::clamp(shade(normal), 0.f, 1.f);
		return vector2df(region.U0 + s * (region.U1 - region.U0), (region.V0 + region.V1) / 2);
	};
}

core::matrix4 axisFrame(const vector3df& origin, const vector3df& axis, const vector3df& up)
{
	const vector3df a = vector3df(axis).normalize();
	// Crossing in this order makes u x v = a, a rotation without mirroring. With the axis on X and
	// up on Y, local X goes to -Z and local Y stays Y.
	const vector3df u = up.crossProduct(a).normalize();
	const vector3df v = a.crossProduct(u);
	core::matrix4 m;
	const vector3df columns[4] = {u, v, a, origin};
	for (int c = 0; c < 4; ++c)
	{
		// Irrlicht keeps each basis vector in four consecutive elements, with the translation in
		// 12 to 14. The fourth of each keeps its identity value.
		m[c * 4 + 0] = columns[c].X;
		m[c * 4 + 1] = columns[c].Y;
		m[c * 4 + 2] = columns[c].Z;
	}
	return m;
}

std::vector<vector2df> roundedSection(f32 halfWidth, f32 bottom, f32 shoulder, f32 top, f32 tuck, f32 corner, f32 crown)
{
	std::vector<vector2df> left = {{-halfWidth, bottom}, {-halfWidth, (bottom + shoulder) / 2},
		{-halfWidth, shoulder}};
	// The arc starts at -(halfWidth - tuck). For a half width of 62, tuck 5 and corner 18, cx is
	// -39 and the first point lies at -57.
	const f32 cx = -(halfWidth - tuck - corner), cy = top - corner;
	for (f32 degrees : {180.f, 150.f, 120.f, 90.f})
	{
		const f32 a = degrees * core::DEGTORAD;
		left.push_back({cx + corner * std::cos(a), cy + corner * std::sin(a)});
	}
	std::vector<vector2df> ring = left;
	ring.push_back({0, top + crown});
	// Seven points on the left, the crown and seven mirrored make 15. Walking the left side
	// backwards keeps the ring going one way round, and the bottom edge closes it.
	for (auto p = left.rbegin(); p != left.rend(); ++p)
		ring.push_back({-p->X, p->Y});
	return ring;
}
