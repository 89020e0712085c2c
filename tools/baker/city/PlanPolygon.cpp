/*
 * Builds convex hulls and cuts a convex polygon into lit and shaded convex pieces. The cutter
 * keeps a list of still unshaded pieces and carries it from shadow to shadow: parts outside a
 * shadow's edges go on to the next one, and what remains inside them all is shaded for good. Left
 * of an edge counts as inside, so shadows must run counter-clockwise.
 */
#include "PlanPolygon.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using core::vector2df;

namespace
{
//! Pieces with less area than this, in square units, are not worth their triangles.
const f32 SliverArea = 1.f;

f32 turn(const vector2df& o, const vector2df& a, const vector2df& b)
{
	return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

f32 area(const SPlanPolygon& polygon)
{
	// Shoelace sum over triangles from the origin; an empty polygon gives 0, so the cutter treats
	// a missing side as a sliver.
	f32 twice = 0.f;
	for (size_t i = 0; i < polygon.size(); ++i)
		twice += turn(vector2df(0.f, 0.f), polygon[i], polygon[(i + 1) % polygon.size()]);
	return std::fabs(twice) / 2.f;
}

//! The parts of a convex polygon left of the line from `a` to `b` and right of it.
void splitByLine(const SPlanPolygon& polygon, const vector2df& a, const vector2df& b, SPlanPolygon& left, SPlanPolygon& right)
{
	const vector2df along = (b - a) / (b - a).getLength();
	const auto side = [&](const vector2df& p) { return turn(vector2df(0.f, 0.f), along, p - a); };
	for (size_t i = 0; i < polygon.size(); ++i)
	{
		const vector2df& p = polygon[i];
		const vector2df& q = polygon[(i + 1) % polygon.size()];
		const f32 sp = side(p), sq = side(q);
		if (sp >= 0.f)
			left.push_back(p);
		if (sp <= 0.f)
			right.push_back(p);
		if ((sp > 0.f && sq < 0.f) || (sp < 0.f && sq > 0.f))
		{
			// Signed distances place the crossing: with sp = 3 and sq = -1 it lies 3 / 4 of the
			// way from p to q.
			const vector2df cut = p + (q - p) * (sp / (sp - sq));
			left.push_back(cut);
			right.push_back(cut);
		}
	}
}

//! Whether the boxes round two polygons overlap.
bool mayMeet(const SPlanPolygon& a, const SPlanPolygon& b)
{
	const auto box = [](const SPlanPolygon& p) {
		core::rectf r(p[0], p[0]);
		for (const vector2df& corner : p)
			r.addInternalPoint(corner);
		return r;
	};
	return box(a).isRectCollided(box(b));
}
}

SPlanPolygon planHull(std::vector<vector2df> points)
{
	std::sort(points.begin(), points.end(), [](const vector2df& a, const vector2df& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
	SPlanPolygon hull;
	for (int pass = 0; pass < 2; ++pass)
	{
		const size_t start = hull.size();
		for (const vector2df& p : points)
		{
			// Popping stops at this pass's first point, so the second pass leaves the first chain
			// intact.
			while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0.f)
				hull.pop_back();
			hull.push_back(p);
		}
		// The last point starts the next chain, or after the second pass is the hull's first point
		// again.
		hull.pop_back();
		std::reverse(points.begin(), points.end());
	}
	return hull;
}

void planCutByShadows(const SPlanPolygon& polygon, const std::vector<SPlanPolygon>& shadows,
	std::vector<SPlanPolygon>& lit, std::vector<SPlanPolygon>& shaded)
{
	std::vector<SPlanPolygon> open = {polygon};
	for (const SPlanPolygon& shadow : shadows)
	{
		std::vector<SPlanPolygon> next;
		for (SPlanPolygon piece : open)
		{
			if (!mayMeet(piece, shadow))
			{
				next.push_back(piece);
				continue;
			}
			// Peel off what lies outside each of the shadow's edges; what is left lies inside them all.
			std::vector<SPlanPolygon> outside;
			for (size_t i = 0; i < shadow.size() && !piece.empty(); ++i)
			{
				SPlanPolygon in, out;
				splitByLine(piece, shadow[i], shadow[(i + 1) % shadow.size()], in, out);
				// With almost nothing inside, the whole remaining piece stays unshaded, inner
				// sliver included.
				if (area(in) < SliverArea)
				{
					outside.push_back(piece);
					piece.clear();
					break;
				}
				// The piece goes on uncut, keeping its thin outer strip.
				if (area(out) < SliverArea)
					continue;
				outside.push_back(out);
				piece = in;
			}
			next.insert(next.end(), outside.begin(), outside.end());
			if (!piece.empty())
				shaded.push_back(piece);
		}
		open.swap(next);
	}
	lit.insert(lit.end(), open.begin(), open.end());
}
