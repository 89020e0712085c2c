/*
 * Builds the street's props from the layout: each is broken down into boxes, prisms and single
 * faces, which all end in quad or triangle. Those two turn the winding to suit the outward
 * direction they are given, so corners here need only go round the face in order. Plans are in the
 * layout's (u, v), which world lifts to a height. Walls carry the sun in their tint, level tops of
 * props take the full 100, and tree crowns carry it in their texture coordinates. addBox reads the
 * tints in Sides and addShade the buildings' shadows, so build() prepares both before it calls any
 * of this.
 */
#include "CCityMeshBuilder.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using core::rectf;
using core::vector2df;
using core::vector3df;

namespace
{
std::vector<vector2df> cornersOf(const rectf& r)
{
	return {r.UpperLeftCorner, {r.LowerRightCorner.X, r.UpperLeftCorner.Y}, r.LowerRightCorner, {r.UpperLeftCorner.X, r.LowerRightCorner.Y}};
}

// The corners of a regular polygon standing in for the circle; the first is not repeated at the
// end.
std::vector<vector2df> circle(const vector2df& centre, f32 radius, u32 sides)
{
	std::vector<vector2df> points;
	for (u32 i = 0; i < sides; ++i)
	{
		const f32 a = f32(i) / f32(sides) * 2.f * core::PI;
		points.push_back(centre + vector2df(std::cos(a), std::sin(a)) * radius);
	}
	return points;
}
}

void CCityMeshBuilder::addRails()
{
	// Rail steel: bright on top, darker on the flanks.
	const rectf metal = cityPropCell(ECR_STEEL);
	const f32 steelU = metal.getCenter().X;
	// addBox stretches a cell once over each wall, here as long as the track, so the strip is a
	// mere 0.01 of the picture wide and the colour hardly changes along the rail.
	const rectf flank(steelU, metal.UpperLeftCorner.Y + metal.getHeight() * 0.3f, steelU + 0.01f, metal.UpperLeftCorner.Y + metal.getHeight() * 0.6f);
	const rectf head(steelU, metal.UpperLeftCorner.Y, steelU + 0.01f, metal.UpperLeftCorner.Y + metal.getHeight() * 0.1f);
	// Steel of one colour: each rail is one long box.
	for (f32 side : {-1.f, 1.f})
	{
		// The gauge lies between the rails' inner edges. On the negative side the outer edge is
		// the smaller number, so min and max below put the rectangle's corners back in order.
		const f32 inner = side * CityRailGauge / 2.f;
		const f32 outer = side * (CityRailGauge / 2.f + CityRailWidth);
		addBox(rectf(City.TrackBeginU, std::min(inner, outer), City.TrackEndU, std::max(inner, outer)), 0.f, CityRailHeight, flank, head);
	}
	// Buffer stops at both ends of the track, striped on the side facing it.
	const rectf stripes = cityPropCell(ECR_BUFFER_STRIPES);
	const rectf iron = cityPropCell(ECR_IRON);
	for (f32 end : {-1.f, 1.f})
	{
		const f32 u = end < 0.f ? City.TrackBeginU : City.TrackEndU;
		const f32 back = u + end * 40.f;
		addBox(rectf(std::min(u, back), -70.f, std::max(u, back), 70.f), 0.f, 60.f, iron, iron);
		const vector2df normal(-end, 0.f);
		// Half a unit in front of the block, so the stripes do not fight with its own face for
		// depth. The two corners change places with the end, so the picture is not mirrored at one
		// of them.
		wallQuad(vector2df(u - end * 0.5f, end * 70.f), vector2df(u - end * 0.5f, -end * 70.f), normal, 20.f, 50.f, stripes, ECP_PROPS, sunTint(worldDirection(normal)));
	}
}

// Four walls and a top, with no underside. Each wall shows the whole of uv, whatever its size.
void CCityMeshBuilder::addBox(const rectf& plan, f32 bottom, f32 top, const rectf& uv, const rectf& topUv, ECityPicture texture)
{
	for (u32 side = 0; side < 4; ++side)
	{
		vector2df a, b;
		citySideOf(plan, side, a, b);
		const vector2df normal = Sides[side].Normal;
		const vector3df n3 = worldDirection(normal);
		// Puts a on the left as seen from outside, or the picture would be mirrored. For a wall
		// facing (0, 0, -1) the test direction is (1, 0, 0), so a must be the end with the smaller
		// X.
		if (worldDirection(b - a).dotProduct(vector3df(-n3.Z, 0.f, n3.X)) < 0.f)
			std::swap(a, b);
		wallQuad(a, b, normal, bottom, top, uv, texture, Sides[side].Facade);
	}
	const vector2df lo = plan.UpperLeftCorner, hi = plan.LowerRightCorner;
	const vector3df p[4] = {world(lo, top), world({hi.X, lo.Y}, top), world(hi, top), world({lo.X, hi.Y}, top)};
	const vector2df t[4] = {topUv.UpperLeftCorner, {topUv.LowerRightCorner.X, topUv.UpperLeftCorner.Y},
		topUv.LowerRightCorner, {topUv.UpperLeftCorner.X, topUv.LowerRightCorner.Y}};
	// Outside the props' picture the top takes the tint of the sunniest facade, so it can share a
	// material with walls of that tint. quad drops the top if it lies above CityCameraCeiling.
	quad(p, t, vector3df(0.f, 1.f, 0.f), texture, texture == ECP_PROPS ? 100 : SunniestFacade);
}

// An upright prism, open below; the cell wraps once round it. With 12 sides, side 3 shows the part
// from 3/12 to 4/12 of the cell's width.
void CCityMeshBuilder::addPrism(const vector2df& centre, f32 radius, u32 sides, f32 bottom, f32 top, const rectf& uv, bool lid)
{
	for (u32 i = 0; i < sides; ++i)
	{
		const f32 a0 = f32(i) / sides * 2.f * core::PI, a1 = f32(i + 1) / sides * 2.f * core::PI;
		const vector2df p0 = centre + vector2df(std::cos(a0), std::sin(a0)) * radius;
		const vector2df p1 = centre + vector2df(std::cos(a1), std::sin(a1)) * radius;
		// Points out through the middle of the face. It is not of unit length, which does no harm:
		// sunTint normalises it, and quad looks only at signs.
		const vector2df mid = (p0 + p1) / 2.f - centre;
		const f32 x0 = uv.UpperLeftCorner.X + uv.getWidth() * f32(i) / sides;
		const f32 x1 = uv.UpperLeftCorner.X + uv.getWidth() * f32(i + 1) / sides;
		const vector3df p[4] = {world(p0, bottom), world(p0, top), world(p1, top), world(p1, bottom)};
		const vector2df t[4] = {{x0, uv.LowerRightCorner.Y}, {x0, uv.UpperLeftCorner.Y}, {x1, uv.UpperLeftCorner.Y}, {x1, uv.LowerRightCorner.Y}};
		quad(p, t, worldDirection(mid), ECP_PROPS, sunTint(worldDirection(mid)));
		if (!lid)
			continue;
		const vector3df cap[3] = {world(centre, top), world(p0, top), world(p1, top)};
		// The lid is a fan about the centre, and all its corners take the cell's middle texel, so
		// it has one plain colour.
		const vector2df c = uv.getCenter();
		const vector2df lidUv[3] = {c, c, c};
		triangle(cap, lidUv, vector3df(0.f, 1.f, 0.f), ECP_PROPS, 100);
	}
}

void CCityMeshBuilder::addTrees()
{
	// Every third tree is dark: 2, 5, 8 and so on.
	for (u32 i = 0; i < City.Trees.size(); ++i)
		addTree(City.Trees[i], i % 3 == 2 ? ECR_FOLIAGE_DARK : ECR_FOLIAGE);
}

void CCityMeshBuilder::addTree(const SCityTree& tree, ECityPropCell leaves)
{
	const f32 r = tree.CrownRadius;
	// The crown's top pole is not roughened, so it stands at exactly tree.Height. A tree 500 high
	// with a radius of 120 has its centre at 380 and its crown reaching down to 260; the trunk
	// stops at 332, hidden inside, and so needs no lid.
	const f32 centreHeight = tree.Height - r;
	// The trunk ends inside the crown.
	addPrism(tree.At, 10.f, 6, 0.f, centreHeight - r * 0.4f, cityPropCell(ECR_BARK), false);

	// A lumpy ball. Its texture coordinates bake in the light: U by how much the
	// surface faces the sun, V by height.
	const rectf region = cityPropCell(ECR_FOLIAGE == leaves ? ECR_FOLIAGE : ECR_FOLIAGE_DARK);
	const u32 rings = 5, segments = 8;
	std::vector<vector3df> points;
	std::vector<vector3df> normals;
	// Turns each crown by its own angle. Random is shared by the whole builder, so one draw more
	// or less here changes the numbers that all later draws get.
	const f32 twist = Random.range(0.f, 2.f * core::PI);
	for (u32 ring = 0; ring <= rings; ++ring)
		for (u32 seg = 0; seg < segments; ++seg)
		{
			const f32 polar = f32(ring) / rings * core::PI;
			const f32 azimuth = f32(seg) / segments * 2.f * core::PI + twist;
			const vector3df n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
			// At the poles all eight points of a ring coincide; a random length for each would
			// tear them apart.
			const f32 lump = (ring == 0 || ring == rings) ? 1.f : Random.range(0.85f, 1.12f);
			// The plain ball's normal is kept, so the light runs smoothly over the lumps.
			normals.push_back(n);
			points.push_back(n * (r * lump));
		}
	const vector3df centre = world(tree.At, centreHeight);
	const auto vertexUv = [&](u32 k) {
		// A point facing the sun takes the cell's left edge and one facing away its right edge;
		// below, the top of the ball takes the upper edge and the bottom the lower.
		const f32 light = 0.5f - 0.5f * normals[k].dotProduct(kestrova::sun::Direction);
		const f32 height = 0.5f - 0.5f * normals[k].Y;
		return vector2df(region.UpperLeftCorner.X + region.getWidth() * light,
			region.UpperLeftCorner.Y + region.getHeight() * height);
	};
	for (u32 ring = 0; ring < rings; ++ring)
		for (u32 seg = 0; seg < segments; ++seg)
		{
			// The modulo closes the ring: segment 7 joins on to segment 0.
			const u32 k00 = ring * segments + seg, k01 = ring * segments + (seg + 1) % segments;
			const u32 k10 = k00 + segments, k11 = k01 + segments;
			const vector3df outward = (normals[k00] + normals[k11]);
			const u32 corners[4] = {k00, k01, k11, k10};
			vector3df p[4];
			vector2df uv[4];
			for (u32 i = 0; i < 4; ++i)
			{
				p[i] = centre + points[corners[i]];
				uv[i] = vertexUv(corners[i]);
			}
			// In the first ring k00 and k01 are both the top pole, and in the last k10 and k11 are
			// both the bottom one. A quad there would hold an empty triangle, so the doubled
			// corner is left out.
			if (ring == 0)
			{
				const vector3df tp[3] = {p[0], p[2], p[3]};
				const vector2df tuv[3] = {uv[0], uv[2], uv[3]};
				triangle(tp, tuv, outward, ECP_PROPS, 100);
			}
			else if (ring == rings - 1)
			{
				const vector3df tp[3] = {p[0], p[1], p[2]};
				const vector2df tuv[3] = {uv[0], uv[1], uv[2]};
				triangle(tp, tuv, outward, ECP_PROPS, 100);
			}
			else
				quad(p, uv, outward, ECP_PROPS, 100);
		}
}

void CCityMeshBuilder::addLamps()
{
	const rectf iron = cityPropCell(ECR_IRON);
	const rectf glassUv = cityPropCell(ECR_LAMP_GLASS);
	for (const vector2df& at : City.Lamps)
	{
		// Only the mast throws a shade, 8 by 8 and 300 high; the foot and the lantern are left out
		// of it.
		addShade(cornersOf(rectf(at - vector2df(4.f, 4.f), at + vector2df(4.f, 4.f))), 300.f);
		addBox(rectf(at - vector2df(4.f, 4.f), at + vector2df(4.f, 4.f)), 0.f, 300.f, iron, iron);
		addBox(rectf(at - vector2df(9.f, 9.f), at + vector2df(9.f, 9.f)), 0.f, 24.f, iron, iron);
		addBox(rectf(at - vector2df(13.f, 13.f), at + vector2df(13.f, 13.f)), 300.f, 340.f, glassUv, iron);
		addBox(rectf(at - vector2df(16.f, 16.f), at + vector2df(16.f, 16.f)), 340.f, 348.f, iron, iron);
	}
}

void CCityMeshBuilder::addFountains()
{
	const rectf stone = cityPropCell(ECR_STONE);
	const rectf water = cityPropCell(ECR_WATER);
	const u32 sides = 16;
	// A rim of knee height (about 0.45 m), the water a hand below it.
	const f32 rimHeight = 18.f, waterHeight = 10.f, rim = 16.f;
	for (const SCityFountain& fountain : City.Fountains)
	{
		const vector2df c = fountain.At;
		// The rim is taken off the radius, so a fountain's radius must be more than 16.
		const f32 outer = fountain.Radius, inner = fountain.Radius - rim;
		for (u32 i = 0; i < sides; ++i)
		{
			const f32 a0 = f32(i) / sides * 2.f * core::PI, a1 = f32(i + 1) / sides * 2.f * core::PI;
			const vector2df d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
			const vector2df mid = (d0 + d1) / 2.f;
			// Four sides share one cell width, so the stone repeats four times round the basin:
			// side 5 runs from 1/4 to 1/2 of the cell.
			const f32 x0 = stone.UpperLeftCorner.X + stone.getWidth() * f32(i % 4) / 4.f;
			const f32 x1 = x0 + stone.getWidth() / 4.f;
			const f32 y0 = stone.UpperLeftCorner.Y, y1 = stone.UpperLeftCorner.Y + stone.getHeight() * 0.2f;
			const vector2df t[4] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
			// Outer wall, rim top, inner wall down to the water.
			const vector3df ow[4] = {world(c + d0 * outer, 0.f), world(c + d0 * outer, rimHeight), world(c + d1 * outer, rimHeight), world(c + d1 * outer, 0.f)};
			quad(ow, t, worldDirection(mid), ECP_PROPS, sunTint(worldDirection(mid)));
			const vector3df top[4] = {world(c + d0 * outer, rimHeight), world(c + d0 * inner, rimHeight), world(c + d1 * inner, rimHeight), world(c + d1 * outer, rimHeight)};
			quad(top, t, vector3df(0.f, 1.f, 0.f), ECP_PROPS, 100);
			const vector3df iw[4] = {world(c + d0 * inner, waterHeight), world(c + d0 * inner, rimHeight), world(c + d1 * inner, rimHeight), world(c + d1 * inner, waterHeight)};
			// The inner wall faces the middle of the basin, hence the reversed direction for both
			// winding and tint.
			quad(iw, t, worldDirection(-mid), ECP_PROPS, sunTint(worldDirection(-mid)));
			const vector3df wp[3] = {world(c, waterHeight), world(c + d0 * inner, waterHeight), world(c + d1 * inner, waterHeight)};
			const vector2df wc = water.getCenter();
			// The product with d0 and d1 goes component by component, so the disc of water keeps
			// within 0.45 of the cell's size from its middle and never touches the cell's edges.
			const vector2df reach(water.getWidth() * 0.45f, water.getHeight() * 0.45f);
			const vector2df wt[3] = {wc, wc + d0 * reach, wc + d1 * reach};
			triangle(wp, wt, vector3df(0.f, 1.f, 0.f), ECP_PROPS, 100);
		}
		addShade(circle(c, outer, sides), rimHeight);
		// A column carrying a bowl, and a finial.
		addPrism(c, 18.f, 8, waterHeight, 170.f, stone);
		addPrism(c, 70.f, 12, 170.f, 196.f, stone);
		const rectf bowlTop(water.UpperLeftCorner, water.getCenter());
		// A square of water in the round bowl. Its corners lie about 63.6 from the centre, inside
		// the bowl's 70, and its top at 197 clears the bowl's lid at 196.
		addBox(rectf(c - vector2df(45.f, 45.f), c + vector2df(45.f, 45.f)), 190.f, 197.f, stone, bowlTop);
		addPrism(c, 8.f, 6, 197.f, 270.f, stone);
		addPrism(c, 14.f, 6, 270.f, 285.f, stone);
	}
}

void CCityMeshBuilder::addStops()
{
	const rectf iron = cityPropCell(ECR_IRON);
	const rectf sign = cityPropCell(ECR_STOP_SIGN);
	const rectf pane = cityPropCell(ECR_SHELTER_GLASS);
	for (const SCityStop& stop : City.Stops)
		for (f32 side : {-1.f, 1.f})
		{
			// A shelter with a glass back, facing the track; a sign at its end.
			const f32 back = side * 185.f;
			// The end posts reach from the back, 185 from the track's middle, 50 towards the
			// track. With side at -1 that is -185 to -135, hence the min and max.
			for (f32 du : {-150.f, 150.f})
				addBox(rectf(vector2df(stop.U + du - 3.f, std::min(back, back - side * 50.f)),
					vector2df(stop.U + du + 3.f, std::max(back, back - side * 50.f))), 0.f, 118.f, iron, iron);
			const f32 inner = side * 125.f;
			addBox(rectf(vector2df(stop.U - 170.f, std::min(inner, back + side * 5.f)), vector2df(stop.U + 170.f, std::max(inner, back + side * 5.f))),
				118.f, 126.f, iron, iron);
			// Glass seen from both sides.
			for (f32 facing : {-side, side})
			{
				// One pane for each direction, half a unit to either side of the back, so that
				// they do not share a plane. Both run the same way along u, so the picture is
				// mirrored from one side, as on real glass.
				const f32 v = back + facing * 0.5f;
				wallQuad(vector2df(stop.U - 150.f, v), vector2df(stop.U + 150.f, v), vector2df(0.f, facing), 12.f, 110.f, pane, ECP_PROPS, sunTint(worldDirection(vector2df(0.f, facing))));
			}
			// The sign of side also picks the end, so the two shelters of a stop have their poles
			// at opposite ends.
			const vector2df pole(stop.U + side * 200.f, side * 130.f);
			addBox(rectf(pole - vector2df(3.f, 3.f), pole + vector2df(3.f, 3.f)), 0.f, 250.f, iron, iron);
			addBox(rectf(pole - vector2df(22.f, 2.f), pole + vector2df(22.f, 2.f)), 210.f, 254.f, sign, iron);
		}
}

void CCityMeshBuilder::addFurniture()
{
	const rectf wood = cityPropCell(ECR_BARK);
	const rectf iron = cityPropCell(ECR_IRON);
	for (const SCityBench& bench : City.Benches)
	{
		// Built along u and turned for benches along v: (along, across) to (u, v).
		const auto plan = [&](f32 a0, f32 c0, f32 a1, f32 c1) {
			// Flip mirrors the bench across its length, which moves the back to the other side:
			// across from -22 to -17 becomes 17 to 22. The corners then come in reverse order, so
			// min and max sort them.
			const f32 s = bench.Flip ? -1.f : 1.f;
			const vector2df p = bench.AlongU ? vector2df(a0, s * c0) : vector2df(s * c0, a0);
			const vector2df q = bench.AlongU ? vector2df(a1, s * c1) : vector2df(s * c1, a1);
			return rectf(bench.At + vector2df(std::min(p.X, q.X), std::min(p.Y, q.Y)), bench.At + vector2df(std::max(p.X, q.X), std::max(p.Y, q.Y)));
		};
		// Seat and back throw one shade, as if from half way up the back.
		addShade(cornersOf(plan(-50.f, -22.f, 50.f, 16.f)), 40.f);
		addBox(plan(-50.f, -16.f, 50.f, 16.f), 20.f, 24.f, wood, wood);
		addBox(plan(-50.f, -22.f, 50.f, -17.f), 28.f, 52.f, wood, wood);
		for (f32 a : {-40.f, 40.f})
		{
			addBox(plan(a - 3.f, -14.f, a + 3.f, 14.f), 0.f, 20.f, iron, iron);
			// The rear posts go on to 28, where the back begins; the legs above stop under the
			// seat at 20.
			addBox(plan(a - 3.f, -22.f, a + 3.f, -16.f), 0.f, 28.f, iron, iron);
		}
	}
	const rectf posters = cityPropCell(ECR_POSTERS);
	for (const vector2df& column : City.Columns)
	{
		// About 3.5 m to the top of its crown.
		addShade(circle(column, 30.f, 12), 130.f);
		addPrism(column, 28.f, 12, 0.f, 116.f, posters);
		// The wider iron ring covers the lid of the poster column, which would show the colour of
		// the posters' middle.
		addPrism(column, 33.f, 12, 116.f, 126.f, iron);
		addPrism(column, 18.f, 8, 126.f, 140.f, iron);
	}
	for (const rectf& stall : City.Stalls)
		addStall(stall);
}

void CCityMeshBuilder::addStall(const rectf& stall)
{
	const rectf wood = cityPropCell(ECR_BARK);
	const rectf iron = cityPropCell(ECR_IRON);
	const rectf stripes = cityPropCell(ECR_AWNING);
	const vector2df lo = stall.UpperLeftCorner, hi = stall.LowerRightCorner;
	// The counter stands 10 in from every edge, so a stall must be more than 20 wide and deep.
	addBox(rectf(lo + vector2df(10.f, 10.f), hi - vector2df(10.f, 10.f)), 0.f, 45.f, wood, wood);
	for (const vector2df& corner : {lo, hi, vector2df(lo.X, hi.Y), vector2df(hi.X, lo.Y)})
		addBox(rectf(corner - vector2df(3.f, 3.f), corner + vector2df(3.f, 3.f)), 0.f, 140.f, iron, iron);
	// A striped awning, seen from above and below.
	const f32 eave = 140.f, ridge = 175.f, middle = stall.getCenter().Y;
	const f32 v0 = lo.Y - 15.f, v1 = hi.Y + 15.f, u0 = lo.X - 10.f, u1 = hi.X + 10.f;
	// One height stands for the whole sloping awning: halfway from eave to ridge, 157.5.
	addShade(cornersOf(rectf(u0, v0, u1, v1)), (eave + ridge) / 2.f);
	// The stripes run across the whole awning: drawn wider than the cell, it would sample its neighbours.
	const f32 across = stripes.getWidth();
	for (f32 edge : {v0, v1})
	{
		const vector3df p[4] = {world({u0, edge}, eave), world({u1, edge}, eave), world({u1, middle}, ridge), world({u0, middle}, ridge)};
		const vector2df uv[4] = {{stripes.UpperLeftCorner.X, stripes.LowerRightCorner.Y}, {stripes.UpperLeftCorner.X + across, stripes.LowerRightCorner.Y},
			{stripes.UpperLeftCorner.X + across, stripes.UpperLeftCorner.Y}, stripes.UpperLeftCorner};
		// Square to the slope: as far outwards as the awning rises, and as far up as it runs
		// inwards. For a stall 100 deep the run is 65 and the rise 35, so this is 35 out and 65
		// up.
		const vector3df up = worldDirection(vector2df(0.f, edge < middle ? -1.f : 1.f)) * (ridge - eave) + vector3df(0.f, (v1 - v0) / 2.f, 0.f);
		quad(p, uv, up, ECP_PROPS, sunTint(up));
		// The same corners with the opposite direction give the face its other winding, so the
		// awning is also seen from below, with a tint of its own.
		quad(p, uv, -up, ECP_PROPS, sunTint(-up));
	}
	for (f32 end : {u0, u1})
	{
		// The triangles that close the awning's two ends, from eave to ridge to eave, again drawn
		// once for each side.
		const vector3df p[3] = {world({end, v0}, eave), world({end, middle}, ridge), world({end, v1}, eave)};
		const vector2df uv[3] = {stripes.UpperLeftCorner, stripes.getCenter(), {stripes.LowerRightCorner.X, stripes.UpperLeftCorner.Y}};
		const vector3df out = worldDirection(vector2df(end == u0 ? -1.f : 1.f, 0.f));
		triangle(p, uv, out, ECP_PROPS, sunTint(out));
		triangle(p, uv, -out, ECP_PROPS, sunTint(-out));
	}
}
