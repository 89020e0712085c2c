/*
 * Turns each building of the city plan into walls, cornices, roofs, dormers, chimneys and ground
 * shade, and works out the outline of its shadow. addBuildings goes through the plan by index;
 * addBuilding first has frontageOf settle the door, gate and window choices, then draws the walls,
 * and ends with a spire for a tower or a roof for the rest. What is left out as hidden depends on
 * onBoundary and coveredHeight, which compare footprint edges to within half a unit. Sides are
 * numbered 0 to 3 for -u, +u, -v and +v throughout. The random choices are seeded from a
 * building's index, so reordering the plan's list changes how the buildings look.
 */
#include "CCityMeshBuilder.h"

#include "CCityRandom.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using core::rectf;
using core::vector2df;
using core::vector3df;

namespace
{
// How far the moulding stands out from the wall. addCornice also lengthens it by this much at both
// ends, so that two sides meet at a corner.
const f32 CorniceDepth = 12.f;
const f32 CorniceHeight = 24.f;

// The ground floor has a height of its own. Treating storey 0 apart also keeps the unsigned storey
// - 1 from wrapping round.
f32 storeyBottom(u32 storey)
{
	return storey == 0 ? 0.f : CityGroundFloorHeight + CityStoreyHeight * f32(storey - 1);
}

// Equal to storeyBottom(storey + 1), so stacked wall quads meet without a gap.
f32 storeyTop(u32 storey)
{
	return CityGroundFloorHeight + CityStoreyHeight * f32(storey);
}

// The moulding straddles the eave: of its 24 units, 16 lie below and 8 above. The top in
// addCornice, eave + 8, has to agree with this.
f32 corniceBottom(f32 eave)
{
	return eave - CorniceHeight + 8.f;
}

//! A side's extent along its own direction.
void sideSpan(const rectf& f, u32 side, f32& from, f32& to)
{
	// Sides 0 and 1 stand at a fixed u and so run along v; sides 2 and 3 run along u.
	from = side < 2 ? f.UpperLeftCorner.Y : f.UpperLeftCorner.X;
	to = side < 2 ? f.LowerRightCorner.Y : f.LowerRightCorner.X;
}
}

// The end with the lower coordinate comes first on every side, which is not always left to right
// as seen from outside; addWalls swaps the ends where it matters. Opposite sides differ only in
// the lowest bit of their number, so side ^ 1 turns to the far side.
void citySideOf(const rectf& f, u32 side, vector2df& a, vector2df& b)
{
	const vector2df lo = f.UpperLeftCorner, hi = f.LowerRightCorner;
	switch (side)
	{
	case 0: a.set(lo.X, lo.Y); b.set(lo.X, hi.Y); break;
	case 1: a.set(hi.X, lo.Y); b.set(hi.X, hi.Y); break;
	case 2: a.set(lo.X, lo.Y); b.set(hi.X, lo.Y); break;
	default: a.set(lo.X, hi.Y); b.set(hi.X, hi.Y); break;
	}
}

// Tells whether a side lies on the edge of the whole city, with half a unit of tolerance for
// rounding. Such a side counts as neither open nor covered: callers test for it first and draw
// nothing there.
bool CCityMeshBuilder::onBoundary(const SCityBuilding& house, u32 side) const
{
	const rectf& f = house.Footprint;
	const rectf& b = City.Bounds;
	switch (side)
	{
	case 0: return f.UpperLeftCorner.X <= b.UpperLeftCorner.X + 0.5f;
	case 1: return f.LowerRightCorner.X >= b.LowerRightCorner.X - 0.5f;
	case 2: return f.UpperLeftCorner.Y <= b.UpperLeftCorner.Y + 0.5f;
	default: return f.LowerRightCorner.Y >= b.LowerRightCorner.Y - 0.5f;
	}
}

// Zero means open, and a stretch that is only partly covered also counts as open. The test runs
// over every building, so a call costs time in proportion to the size of the city.
f32 CCityMeshBuilder::coveredHeight(u32 index, u32 side, f32 from, f32 to) const
{
	// Neighbours whose opposite side lies on this one hide it up to their eaves,
	// where together they cover the whole stretch [from, to] along it.
	const rectf& f = City.Buildings[index].Footprint;
	const bool alongV = side < 2;
	const f32 line = side == 0 ? f.UpperLeftCorner.X : side == 1 ? f.LowerRightCorner.X
		: side == 2 ? f.UpperLeftCorner.Y : f.LowerRightCorner.Y;
	// Starts above any eave, so the first neighbour found sets it. The lowest neighbour then
	// counts, because above its eaves part of the stretch is in view.
	f32 covered = 0.f, height = 1e9f;
	for (u32 i = 0; i < City.Buildings.size(); ++i)
	{
		if (i == index)
			continue;
		const SCityBuilding& other = City.Buildings[i];
		const rectf& g = other.Footprint;
		const f32 opposite = side == 0 ? g.LowerRightCorner.X : side == 1 ? g.UpperLeftCorner.X
			: side == 2 ? g.LowerRightCorner.Y : g.UpperLeftCorner.Y;
		// A neighbour must touch this side's line with its opposite side; one standing further
		// off, or one that merely overlaps the footprint, hides nothing.
		if (std::fabs(opposite - line) > 0.5f)
			continue;
		const f32 lo = std::max(from, alongV ? g.UpperLeftCorner.Y : g.UpperLeftCorner.X);
		const f32 hi = std::min(to, alongV ? g.LowerRightCorner.Y : g.LowerRightCorner.X);
		if (hi <= lo)
			continue;
		// Overlaps are simply added up, so this relies on neighbours along one side not
		// overlapping each other.
		covered += hi - lo;
		height = std::min(height, other.eaveHeight());
	}
	// For a bay of 128 units, neighbours covering 60 and 68 add up to 128, which passes 127.5, and
	// the lower of their eaves is returned. With the 60 alone the result is 0.
	return covered >= to - from - 0.5f ? height : 0.f;
}

void CCityMeshBuilder::castBuildingShadows()
{
	// Each building is convex, so its shadow is the hull of where its corners throw theirs: the
	// footprint, the eaves and the ridge's ends or the spire's tip.
	for (const SCityBuilding& house : City.Buildings)
	{
		const rectf& f = house.Footprint;
		std::vector<vector2df> points;
		// Its sides -u and +u hold all four corners.
		for (u32 side = 0; side < 2; ++side)
		{
			vector2df a, b;
			citySideOf(f, side, a, b);
			for (const vector2df& corner : {a, b})
			{
				points.push_back(corner);
				// The corner on the ground and the same corner at eave height. For a flat roof
				// these eight points are the whole hull.
				points.push_back(corner + shadowOffset(house.eaveHeight()));
			}
		}
		if (house.Kind == ECB_TOWER)
			points.push_back(f.getCenter() + shadowOffset(house.eaveHeight() + f.getWidth() / 2.f * std::tan(house.Pitch * core::DEGTORAD)));
		else if (!house.Flat)
		{
			// The roof rises across the ridge, so half is taken from the footprint's other
			// dimension. The ridge is level, so one offset serves both of its ends.
			const bool alongU = house.RidgeAlongU;
			const f32 half = (alongU ? f.getHeight() : f.getWidth()) / 2.f;
			const vector2df ridge = shadowOffset(house.eaveHeight() + half * std::tan(house.Pitch * core::DEGTORAD));
			const vector2df middle = f.getCenter();
			const vector2df end = alongU ? vector2df(f.getWidth() / 2.f, 0.f) : vector2df(0.f, f.getHeight() / 2.f);
			points.push_back(middle - end + ridge);
			points.push_back(middle + end + ridge);
		}
		BuildingShadows.push_back(planHull(points));
	}
}

void CCityMeshBuilder::addBuildings()
{
	for (u32 i = 0; i < City.Buildings.size(); ++i)
		addBuilding(i);
}

void CCityMeshBuilder::addBuilding(u32 index)
{
	const SCityBuilding& house = City.Buildings[index];
	const SFrontage frontage = frontageOf(index);
	for (u32 side = 0; side < 4; ++side)
		addWalls(index, side, frontage);
	// Where the open walls meet the street, the street sees less of the sky.
	const f32 footShade = 24.f;
	// Only sides open along at least part of their length get the strip, 24 units wide and flat on
	// the ground; on the city's edge isOpen is false as well.
	for (u32 side = 0; side < 4; ++side)
		if (isOpen(index, side))
		{
			vector2df a, b;
			citySideOf(house.Footprint, side, a, b);
			const vector2df out = Sides[side].Normal * footShade;
			addShade({a, b, b + out, a + out}, 0.f);
		}
	if (house.Kind == ECB_TOWER)
		addSpire(house);
	else
		addRoof(index);
}

// Looks at the side as a whole, so a side with one bay free still counts as open. addWalls asks
// again bay by bay.
bool CCityMeshBuilder::isOpen(u32 index, u32 side) const
{
	f32 from, to;
	sideSpan(City.Buildings[index].Footprint, side, from, to);
	return !onBoundary(City.Buildings[index], side) && coveredHeight(index, side, from, to) == 0.f;
}

CCityMeshBuilder::SFrontage CCityMeshBuilder::frontageOf(u32 index) const
{
	const SCityBuilding& house = City.Buildings[index];
	// Seeded from the index alone, so the result does not depend on which buildings were handled
	// before. Within the function the order of the draws matters: one added in the middle changes
	// those after it.
	CCityRandom random(index * 7919ull + 17ull);
	SFrontage frontage;
	// The longest open side takes the door; a tower's portal faces away from the
	// church it stands against.
	f32 longest = 0.f;
	for (u32 side = 0; side < 4; ++side)
	{
		f32 from, to;
		sideSpan(house.Footprint, side, from, to);
		// The half unit makes near ties go to the side with the lower number instead of to
		// rounding noise. If no side is open, longest stays 0 and Entrance keeps its initial
		// value.
		if (isOpen(index, side) && to - from > longest + 0.5f)
		{
			longest = to - from;
			frontage.Entrance = side;
		}
		// The side covered in full is the one against the church. For a tower whose +u side meets
		// the nave, side 1 is covered and the portal goes to 1 ^ 1 = 0, the -u side.
		if (house.Kind == ECB_TOWER && !isOpen(index, side) && !onBoundary(house, side))
			frontage.Portal = side ^ 1u;
	}
	// Must round as addWalls does, since Door and Gate are bay numbers on that wall. An entrance
	// side of 640 units has 5 bays, the door in bay 2 and a gate in bay 0 or 4.
	const u32 bays = std::max(1u, u32(std::lround(longest / 128.f)));
	frontage.Door = bays / 2;
	frontage.Gate = random.chance(0.5f) ? 0 : bays - 1;
	// The conditions stand before the draw, so a number is used up only for houses that could have
	// a gate. From 5 bays on, the end bays can't coincide with the door's.
	frontage.HasGate = house.Kind == ECB_HOUSE && !house.Shops && bays >= 5 && random.chance(0.4f);
	frontage.FineFirst = house.Kind == ECB_TOWNHALL || random.chance(0.5f);
	frontage.Attic = house.Storeys >= 4 && random.chance(0.5f);
	return frontage;
}

// Picks the facade picture for one bay of one storey. A bay that is not wholly open gets plain
// wall at every height, so no window looks onto a neighbour. The tests run in order: with 4
// storeys, FineFirst and Attic, the storeys are ground floor, fine windows, ordinary windows and
// top windows.
rectf CCityMeshBuilder::houseCell(const SCityBuilding& house, const SFrontage& frontage, u32 side, u32 bay, u32 storey, bool front) const
{
	ECityFacadeCell cell = ECF_WALL;
	if (!front)
		return cityFacadeCell(house.Style, cell);
	if (storey == 0)
	{
		cell = house.Shops ? ECF_SHOP : ECF_WINDOW_LOW;
		if (side == frontage.Entrance && bay == frontage.Door)
			cell = ECF_DOOR;
		else if (side == frontage.Entrance && frontage.HasGate && bay == frontage.Gate)
			cell = ECF_GATE;
	}
	else if (storey == 1 && frontage.FineFirst)
		cell = ECF_WINDOW_FINE;
	else if (storey + 1 == house.Storeys && frontage.Attic)
		cell = ECF_WINDOW_TOP;
	else
		cell = ECF_WINDOW;
	return cityFacadeCell(house.Style, cell);
}

void CCityMeshBuilder::addWalls(u32 index, u32 side, const SFrontage& frontage)
{
	const SCityBuilding& house = City.Buildings[index];
	// The city's outer walls face away from everywhere the camera can be.
	if (onBoundary(house, side))
		return;
	vector2df a, b;
	citySideOf(house.Footprint, side, a, b);
	const vector2df normal = Sides[side].Normal;
	// Seen from outside, the right hand runs along (-n.z, n.x) in the world.
	const vector3df n3 = worldDirection(normal);
	// Puts a at the left end as seen from outside, so the facade pictures are not mirrored and bay
	// numbers count from the left.
	if (worldDirection(b - a).dotProduct(vector3df(-n3.Z, 0.f, n3.X)) < 0.f)
		std::swap(a, b);
	const u32 bays = std::max(1u, u32(std::lround((b - a).getLength() / 128.f)));
	const u32 level = Sides[side].Facade;
	const f32 eave = house.eaveHeight();
	const auto along = [&](const vector2df& p) { return side < 2 ? p.Y : p.X; };

	// Set by the first wholly open bay; one such bay is enough to give the entire side its
	// cornice.
	bool anyFront = false;
	// Under the eaves the wall sees less of the sky, and a sunlit wall the moulding's shadow: a shade on the
	// wall along each run of bays open up there, as far out as the depth buffer tells apart at the far end of
	// the streets. The church's nave has no moulding.
	const f32 underEaves = corniceBottom(eave) - CorniceHeight;
	const vector2df off = normal * 2.f;
	vector2df runStart;
	bool inRun = false;
	// Closes the current run of bays with a single quad from runStart to the given end. It has to
	// be called once more after the loop, for a run that reaches the last bay.
	const auto endRun = [&](const vector2df& end) {
		const vector3df band[4] = {world(runStart + off, underEaves), world(runStart + off, corniceBottom(eave)),
			world(end + off, corniceBottom(eave)), world(end + off, underEaves)};
		const vector2df none[4];
		quad(band, none, worldDirection(normal), CityShade, 0);
		inRun = false;
	};
	for (u32 bay = 0; bay < bays; ++bay)
	{
		const vector2df left = a + (b - a) * (f32(bay) / bays);
		const vector2df right = a + (b - a) * (f32(bay + 1) / bays);
		// After the swap above, left may have the larger coordinate, while coveredHeight needs its
		// stretch in rising order.
		const f32 covered = coveredHeight(index, side, std::min(along(left), along(right)), std::max(along(left), along(right)));
		const bool front = covered == 0.f;
		anyFront = anyFront || front;
		// Weaker than front: a bay above a lower neighbour still shows its eaves and needs the
		// shade, although it gets no windows.
		const bool openUnderEaves = house.Kind != ECB_NAVE && covered < underEaves;
		if (openUnderEaves && !inRun)
		{
			runStart = left;
			inRun = true;
		}
		else if (!openUnderEaves && inRun)
			endRun(left);
		const auto storeyQuad = [&](u32 storey, const rectf& cell) {
			wallQuad(left, right, normal, storeyBottom(storey), storeyTop(storey), cell, ECP_FACADES, level);
		};

		if (house.Kind == ECB_NAVE)
		{
			// A plain plinth, then one tall pointed window per bay up to the eaves.
			if (covered < CityGroundFloorHeight)
				wallQuad(left, right, normal, covered, CityGroundFloorHeight, citySpecialCell(ECS_STONE), ECP_FACADES, level);
			// The window starts at the plinth or at the neighbour's eaves, whichever is higher,
			// and is left out where the neighbour reaches the nave's eaves.
			if (covered < eave)
				wallQuad(left, right, normal, std::max(covered, CityGroundFloorHeight), eave, citySpecialCell(ECS_LANCET), ECP_FACADES, level);
			continue;
		}
		for (u32 storey = 0; storey < house.Storeys; ++storey)
		{
			// Skips storeys that lie wholly behind the neighbour, with one unit of tolerance. A
			// storey hidden only in part is drawn in full.
			if (storeyTop(storey) <= covered + 1.f)
				continue;
			if (house.Kind != ECB_TOWER)
			{
				storeyQuad(storey, houseCell(house, frontage, side, bay, storey, front));
				continue;
			}
			// Towers: stone with slits, a clock face below the belfry, the portal at
			// the foot; clock and portal span the whole side.
			const bool portal = storey == 0 && side == frontage.Portal;
			// Adding to storey instead of subtracting from Storeys avoids unsigned wrap-round.
			// With 11 storeys the clock is on storey 9, the belfry on 10 and the slits on 1, 4 and
			// 7.
			if (storey + 2 == house.Storeys || portal)
			{
				// Drawn once, from a to b, during the first bay; the other bays leave the storey
				// out.
				if (bay == 0)
					wallQuad(a, b, normal, storeyBottom(storey), storeyTop(storey),
						citySpecialCell(portal ? ECS_PORTAL : ECS_CLOCK), ECP_FACADES, level);
				continue;
			}
			storeyQuad(storey, citySpecialCell(storey + 1 == house.Storeys ? ECS_BELFRY : storey % 3 == 1 ? ECS_SLIT : ECS_STONE));
		}
	}
	if (inRun)
		endRun(b);
	if (anyFront && house.Kind != ECB_NAVE)
		addCornice(house, a, b, normal, level);
}

// Builds the moulding as a closed bar: a patterned front in pieces, then underside, top and two
// ends in one plain colour. The two ends of the wall must differ, as the direction is divided by
// its length.
void CCityMeshBuilder::addCornice(const SCityBuilding& house, const vector2df& left, const vector2df& right, const vector2df& normal, u32 level)
{
	const f32 eave = house.eaveHeight();
	const f32 bottom = corniceBottom(eave), top = eave + 8.f;
	const vector2df out = normal * CorniceDepth;
	const vector2df dir = (right - left) / (right - left).getLength();
	// The moulding runs round the corner, so it reaches a little past both ends.
	const vector2df l = left - dir * CorniceDepth, r = right + dir * CorniceDepth;
	const rectf cell = citySpecialCell(ECS_CORNICE);
	// The front's pattern takes the first 24 of the cell's 160 parts; the rest is plain.
	const f32 stripBottom = cell.UpperLeftCorner.Y + cell.getHeight() * (24.f / 160.f);
	const f32 span = (r - l).getLength();
	// Pieces of about 128 units keep the pattern near its proper width: a wall of 640 gives a span
	// of 664, hence 5 pieces of 132.8.
	const u32 pieces = std::max(1u, u32(std::lround(span / 128.f)));
	for (u32 i = 0; i < pieces; ++i)
	{
		const vector2df p = l + (r - l) * (f32(i) / pieces) + out, q = l + (r - l) * (f32(i + 1) / pieces) + out;
		wallQuad(p, q, normal, bottom, top, rectf(cell.UpperLeftCorner, vector2df(cell.LowerRightCorner.X, stripBottom)), ECP_FACADES, level);
	}
	const rectf plain(cell.UpperLeftCorner.X, stripBottom + 0.01f, cell.LowerRightCorner.X, cell.LowerRightCorner.Y);
	// All four corners share one point of the texture, so these faces take a single even colour.
	const vector2df trim = plain.getCenter();
	const vector2df uv[4] = {trim, trim, trim, trim};
	const vector3df under[4] = {world(l, bottom), world(r, bottom), world(r + out, bottom), world(l + out, bottom)};
	quad(under, uv, vector3df(0.f, -1.f, 0.f), ECP_FACADES, Sides[3].Facade);
	const vector3df over[4] = {world(l, top), world(r, top), world(r + out, top), world(l + out, top)};
	quad(over, uv, vector3df(0.f, 1.f, 0.f), ECP_FACADES, SunniestFacade);
	const vector3df endL[4] = {world(l, bottom), world(l + out, bottom), world(l + out, top), world(l, top)};
	quad(endL, uv, worldDirection(-dir), ECP_FACADES, level);
	const vector3df endR[4] = {world(r, bottom), world(r + out, bottom), world(r + out, top), world(r, top)};
	quad(endR, uv, worldDirection(dir), ECP_FACADES, level);
}

// A flat roof is laid in strips and the function returns; otherwise two slopes, dormers, chimneys
// and gables follow. Textures repeat lengthwise by plan position, so they don't restart at each
// house.
void CCityMeshBuilder::addRoof(u32 index)
{
	const SCityBuilding& house = City.Buildings[index];
	const rectf& f = house.Footprint;
	const f32 eave = house.eaveHeight();
	if (house.Flat)
	{
		const core::vector2df band = cityRoofBand(CityFlatRoofBand);
		const f32 step = CityRoofStripLength;
		for (f32 v = f.UpperLeftCorner.Y; v < f.LowerRightCorner.Y - 0.01f; v += step)
		{
			const f32 v1 = std::min(v + step, f.LowerRightCorner.Y);
			const f32 u0 = f.UpperLeftCorner.X, u1 = f.LowerRightCorner.X;
			const vector3df p[4] = {world({u0, v}, eave), world({u1, v}, eave), world({u1, v1}, eave), world({u0, v1}, eave)};
			// The last strip may be short and then takes only its share of the band, so the
			// covering isn't squeezed.
			const f32 b0 = band.X, b1 = band.X + (band.Y - band.X) * (v1 - v) / step;
			const vector2df uv[4] = {{u0 / CityRoofTileLength, b0}, {u1 / CityRoofTileLength, b0},
				{u1 / CityRoofTileLength, b1}, {u0 / CityRoofTileLength, b1}};
			quad(p, uv, vector3df(0.f, 1.f, 0.f), ECP_ROOFS, SunniestRoof);
		}
		return;
	}
	// Work in (along the ridge, across it).
	const bool alongU = house.RidgeAlongU;
	const f32 a0 = alongU ? f.UpperLeftCorner.X : f.UpperLeftCorner.Y;
	const f32 a1 = alongU ? f.LowerRightCorner.X : f.LowerRightCorner.Y;
	const f32 c0 = alongU ? f.UpperLeftCorner.Y : f.UpperLeftCorner.X;
	const f32 c1 = alongU ? f.LowerRightCorner.Y : f.LowerRightCorner.X;
	// Turns (along, across) back into plan coordinates, so the rest of the function is written
	// once for both ridge directions.
	const auto plan = [&](f32 along, f32 across) { return alongU ? vector2df(along, across) : vector2df(across, along); };
	const f32 half = (c1 - c0) / 2.f;
	const f32 rise = half * std::tan(house.Pitch * core::DEGTORAD);
	const f32 ridge = eave + rise;
	const f32 middle = c0 + half;
	const f32 slope = std::sqrt(half * half + rise * rise);
	const core::vector2df band = cityRoofBand(house.Covering);
	// The 0.01 keeps a slope that is a hair longer than a whole number of strips from getting an
	// extra sliver.
	const u32 strips = u32(std::ceil(slope / CityRoofStripLength - 0.01f));

	for (f32 edge : {c0, c1})
	{
		// Side index of the slope's facing: -across or +across.
		const u32 facing = alongU ? (edge == c0 ? 2 : 3) : (edge == c0 ? 0 : 1);
		// A slope falling towards the city's edge turns its back on every camera.
		if (onBoundary(house, facing))
			continue;
		const vector2df horizontal = Sides[facing].Normal;
		// At right angles to the slope: going inward by half the slope climbs by rise, so outward
		// by rise and up by half gives a product of zero. Its length is not 1.
		const vector3df outward = worldDirection(horizontal) * rise + vector3df(0.f, half, 0.f);
		for (u32 s = 0; s < strips; ++s)
		{
			const f32 t0 = f32(s) * CityRoofStripLength / slope;
			const f32 t1 = std::min(1.f, f32(s + 1) * CityRoofStripLength / slope);
			const f32 x0 = edge + (middle - edge) * t0, x1 = edge + (middle - edge) * t1;
			const f32 h0 = eave + rise * t0, h1 = eave + rise * t1;
			const vector3df p[4] = {world(plan(a0, x0), h0), world(plan(a1, x0), h0), world(plan(a1, x1), h1), world(plan(a0, x1), h1)};
			// The eave side of a strip is at band.Y and a full strip ends at band.X; the shorter
			// one at the ridge stops part of the way.
			const f32 vTop = band.Y - (band.Y - band.X) * (t1 - t0) * slope / CityRoofStripLength;
			const vector2df uv[4] = {{a0 / CityRoofTileLength, band.Y}, {a1 / CityRoofTileLength, band.Y},
				{a1 / CityRoofTileLength, vTop}, {a0 / CityRoofTileLength, vTop}};
			quad(p, uv, outward, ECP_ROOFS, Sides[facing].Roof);
		}
	}
	if (house.Kind != ECB_NAVE)
	{
		// Dormers on the slopes facing the street, every other bay; a chimney or two.
		CCityRandom random(index * 104729ull + 3ull);
		const u32 bays = std::max(1u, u32(std::lround((a1 - a0) / 128.f)));
		for (f32 edge : {c0, c1})
		{
			const u32 facing = alongU ? (edge == c0 ? 2 : 3) : (edge == c0 ? 0 : 1);
			if (onBoundary(house, facing) || coveredHeight(index, facing, a0, a1) > 0.f || random.chance(0.3f))
				continue;
			// Leaves both end bays free: 5 or 6 bays give dormers in bays 1 and 3, 3 bays give
			// one, and fewer give none.
			for (u32 bay = 1; bay + 1 < bays; bay += 2)
				addDormer(house, a0 + (bay + 0.5f) * (a1 - a0) / bays, edge, edge == c0 ? 1.f : -1.f, facing);
		}
		const u32 chimneys = 1 + random.below(2);
		for (u32 i = 0; i < chimneys; ++i)
			addChimney(house, a0 + (a1 - a0) * random.range(0.15f, 0.85f), middle + (random.chance(0.5f) ? 55.f : -55.f), ridge);
	}
	// Gable ends, in the facade's plain wall.
	const rectf wall = house.Kind == ECB_NAVE ? citySpecialCell(ECS_STONE) : cityFacadeCell(house.Style, ECF_WALL);
	for (f32 end : {a0, a1})
	{
		const u32 facing = alongU ? (end == a0 ? 0 : 1) : (end == a0 ? 2 : 3);
		// Neighbours are not asked about here: coveredHeight knows only eaves, and a gable stands
		// above them.
		if (onBoundary(house, facing))
			continue;
		const vector3df p[3] = {world(plan(end, c0), eave), world(plan(end, middle), ridge), world(plan(end, c1), eave)};
		const vector2df uv[3] = {{wall.UpperLeftCorner.X, wall.LowerRightCorner.Y},
			{wall.getCenter().X, wall.UpperLeftCorner.Y}, wall.LowerRightCorner};
		triangle(p, uv, worldDirection(Sides[facing].Normal), ECP_FACADES, Sides[facing].Facade);
	}
}

// edge is the eave line and inward, +1 or -1, points from it to the ridge. The pitch must be above
// zero, as distances up the roof are found by dividing by its slope.
void CCityMeshBuilder::addDormer(const SCityBuilding& house, f32 along, f32 edge, f32 inward, u32 facing)
{
	const bool alongU = house.RidgeAlongU;
	const auto at = [&](f32 a, f32 inset, f32 height) {
		const f32 across = edge + inward * inset;
		return world(alongU ? vector2df(a, across) : vector2df(across, a), height);
	};
	const f32 slope = std::tan(house.Pitch * core::DEGTORAD);
	const f32 half = 42.f, wallHeight = 92.f, gable = 34.f, inset = 30.f;
	const f32 eave = house.eaveHeight();
	const f32 base = eave + inset * slope, top = base + wallHeight, apex = top + gable;
	// Where the cheeks and the dormer's own roof run back into the main roof.
	const f32 cheek = (top - eave) / slope, ridge = (apex - eave) / slope;
	const f32 depth = house.Footprint.getHeight() * (alongU ? 1.f : 0.f) + house.Footprint.getWidth() * (alongU ? 0.f : 1.f);
	// Drops the dormer if its ridge would come within 20 units of the main ridge, where it would
	// break through the other slope.
	if (ridge > depth / 2.f - 20.f)
		return;
	const vector3df out = worldDirection(Sides[facing].Normal);
	const u32 level = Sides[facing].Facade;
	const rectf window = cityFacadeCell(house.Style, ECF_WINDOW_TOP);
	const vector3df front[4] = {at(along - half, inset, base), at(along - half, inset, top), at(along + half, inset, top), at(along + half, inset, base)};
	const vector2df frontUv[4] = {{window.UpperLeftCorner.X, window.LowerRightCorner.Y}, window.UpperLeftCorner,
		{window.LowerRightCorner.X, window.UpperLeftCorner.Y}, window.LowerRightCorner};
	quad(front, frontUv, out, ECP_FACADES, level);
	const rectf wall = cityFacadeCell(house.Style, ECF_WALL);
	const vector2df wallUv[3] = {{wall.UpperLeftCorner.X, wall.LowerRightCorner.Y}, {wall.getCenter().X, wall.UpperLeftCorner.Y}, wall.LowerRightCorner};
	const vector3df gableEnd[3] = {at(along - half, inset, top), at(along, inset, apex), at(along + half, inset, top)};
	triangle(gableEnd, wallUv, out, ECP_FACADES, level);
	const vector2df alongDir = alongU ? vector2df(1.f, 0.f) : vector2df(0.f, 1.f);
	const core::vector2df band = cityRoofBand(house.Covering);
	for (f32 side : {-1.f, 1.f})
	{
		const f32 x = along + side * half;
		const vector3df cheekSide[3] = {at(x, inset, base), at(x, inset, top), at(x, cheek, top)};
		triangle(cheekSide, wallUv, worldDirection(alongDir * side), ECP_FACADES, level);
		// The front edge hangs 6 units over the wall and 5 below the top of the cheek; the back
		// edge follows the main roof from cheek to ridge.
		const vector3df roof[4] = {at(x, inset - 6.f, top - 5.f), at(along, inset - 6.f, apex), at(along, ridge, apex), at(x, cheek, top)};
		const f32 u0 = along / CityRoofTileLength, u1 = (along + side * half) / CityRoofTileLength;
		const f32 v1 = band.X + (band.Y - band.X) * 0.5f;
		const vector2df roofUv[4] = {{u1, band.Y}, {u0, band.Y}, {u0, v1}, {u1, v1}};
		quad(roof, roofUv, worldDirection(alongDir * side) + vector3df(0.f, 1.f, 0.f), ECP_ROOFS, Sides[facing].Roof);
	}
}

void CCityMeshBuilder::addChimney(const SCityBuilding& house, f32 along, f32 across, f32 ridge)
{
	const f32 slope = std::tan(house.Pitch * core::DEGTORAD);
	// Distance from the ridge to the chimney's outer face. With the axis 55 units off the ridge it
	// is 77, where the roof is lowest; starting 4 units below that leaves no gap under the box.
	const f32 outer = std::fabs(across - (house.RidgeAlongU ? house.Footprint.getCenter().Y : house.Footprint.getCenter().X)) + 22.f;
	const vector2df centre = house.RidgeAlongU ? vector2df(along, across) : vector2df(across, along);
	const vector2df half = house.RidgeAlongU ? vector2df(16.f, 22.f) : vector2df(22.f, 16.f);
	const rectf brick = citySpecialCell(ECS_CHIMNEY);
	const rectf cap(brick.UpperLeftCorner, vector2df(brick.LowerRightCorner.X, brick.UpperLeftCorner.Y + brick.getHeight() * 0.08f));
	addBox(rectf(centre - half, centre + half), ridge - outer * slope - 4.f, ridge + 60.f, brick, cap, ECP_FACADES);
}

// Four triangular slopes that meet above the centre. The rise is taken from the width alone, so a
// tower's footprint should be square: 256 wide at 70 degrees gives a rise of 352 and a slope of
// 374.
void CCityMeshBuilder::addSpire(const SCityBuilding& tower)
{
	const rectf& f = tower.Footprint;
	const f32 eave = tower.eaveHeight();
	const vector2df centre = f.getCenter();
	const f32 half = f.getWidth() / 2.f;
	const f32 rise = half * std::tan(tower.Pitch * core::DEGTORAD);
	const f32 slope = std::sqrt(half * half + rise * rise);
	const core::vector2df band = cityRoofBand(tower.Covering);
	const u32 strips = u32(std::ceil(slope / CityRoofStripLength - 0.01f));
	for (u32 side = 0; side < 4; ++side)
	{
		vector2df a, b;
		citySideOf(f, side, a, b);
		const vector3df outward = worldDirection(Sides[side].Normal) * rise + vector3df(0.f, half, 0.f);
		for (u32 s = 0; s < strips; ++s)
		{
			const f32 t0 = f32(s) * CityRoofStripLength / slope;
			const f32 t1 = std::min(1.f, f32(s + 1) * CityRoofStripLength / slope);
			const vector2df a0 = a + (centre - a) * t0, b0 = b + (centre - b) * t0;
			const vector2df a1 = a + (centre - a) * t1, b1 = b + (centre - b) * t1;
			const f32 h0 = eave + rise * t0, h1 = eave + rise * t1;
			const f32 w0 = (b0 - a0).getLength() / CityRoofTileLength, w1 = (b1 - a1).getLength() / CityRoofTileLength;
			const f32 vTop = band.Y - (band.Y - band.X) * (t1 - t0) * slope / CityRoofStripLength;
			// Each strip narrows upwards, so its texture is centred on 0.5 and cut by its real
			// width; the tiles keep their size instead of shrinking towards the tip.
			const vector2df uv[4] = {{0.5f - w0 / 2.f, band.Y}, {0.5f + w0 / 2.f, band.Y}, {0.5f + w1 / 2.f, vTop}, {0.5f - w1 / 2.f, vTop}};
			// At the tip both upper corners fall on the centre, so the strip is a triangle, not a
			// quad with an edge of no length.
			if (t1 >= 1.f)
			{
				const vector3df p[3] = {world(a0, h0), world(b0, h0), world(centre, h1)};
				const vector2df tuv[3] = {uv[0], uv[1], {0.5f, vTop}};
				triangle(p, tuv, outward, ECP_ROOFS, Sides[side].Roof);
			}
			else
			{
				const vector3df p[4] = {world(a0, h0), world(b0, h0), world(b1, h1), world(a1, h1)};
				quad(p, uv, outward, ECP_ROOFS, Sides[side].Roof);
			}
		}
		addCornice(tower, a, b, Sides[side].Normal, Sides[side].Facade);
	}
}
