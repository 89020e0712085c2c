/*
 * Works out the plan of the city as plain data: ground patches, buildings, trees, lamps,
 * fountains, benches, columns, stalls and labels. Coordinates are (u, v), with u running along the
 * tram track from its start and v across it. build runs the steps in a fixed order, because later
 * ones read the streets, stops and fountains set by earlier ones, and nearly everything random
 * comes from one shared sequence. Adding or removing a draw therefore changes what is drawn after
 * it. cityLayout does the work once and hands out the same plan from then on.
 */
#include "CityLayout.h"

#include "CCityRandom.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace irr;
using core::rectf;
using core::vector2df;

namespace
{
// Across the avenue: distances from the track's centre line, the same on both sides.
const f32 TrackHalf = 100.f;    // track bed
const f32 GreenOuter = 200.f;   // green strip, platform or refuge
const f32 LaneOuter = 440.f;    // carriageway
const f32 AvenueHalf = 600.f;   // pavement up to the building line
const f32 BlockMiddle = 1350.f; // where a block's two rows of houses meet
const f32 BlockOuter = 2100.f;
const f32 SideKerb = 2240.f;    // parallel streets: pavement, carriageway, pavement
const f32 SideFarKerb = 2480.f;
const f32 SideOuter = 2620.f;
const f32 EdgeV = 3300.f;       // back walls of the outermost houses

// Along the avenue. The market square reaches far enough west that the car, driving off its
// spawn straight ahead (world -X, slanting across the plan), has over 3200 units of open road.
const f32 WestEdge = -4300.f;
const f32 WestFront = -3600.f;  // the market square reaches from here ...
const f32 FirstBlock = 300.f;   // ... to here
// Width from building line to building line: two pavements of 120 and a carriageway of 240, as
// wide as that of the parallel streets.
const f32 CrossStreet = 480.f;
const f32 CrossPavement = 120.f;
const f32 EastSquareLength = 2300.f; // the east square starts this far before the track's end ...
const f32 EastSquareBeyond = 1000.f; // ... and ends this far beyond it
const f32 EndRowDepth = 700.f;

// Also the bay length to which the mesh builder rounds walls, so house widths in whole bays show
// their windows undistorted.
const f32 BayWidth = 128.f;
const f32 TreeSpacing = 420.f;
const f32 LampSpacing = 640.f;

// Sorts both pairs, so callers can mirror a band by multiplying with -1: v from -100 to -200
// becomes -200 to -100.
rectf span(f32 u0, f32 u1, f32 v0, f32 v1)
{
	return rectf(std::min(u0, u1), std::min(v0, v1), std::max(u0, u1), std::max(v0, v1));
}

struct SInterval
{
	f32 Low, High;
	// Both ends are excluded, so a point exactly on a border belongs to neither neighbour.
	bool contains(f32 x) const { return x > Low && x < High; }
};

//! What a band of ground is at one place along it.
struct SGroundChoice
{
	ECityGround Kind;
	bool AlongV;
	bool KerbHigh;
	// Lets band join neighbouring pieces; a new field that matters for a patch has to be compared
	// here too.
	bool operator==(const SGroundChoice& o) const
	{
		return Kind == o.Kind && AlongV == o.AlongV && KerbHigh == o.KerbHigh;
	}
};

// Holds the plan while it is built. The steps share the block and street intervals, the sorted
// Breaks and one random sequence, so an object is meant for a single build.
class CLayoutBuilder
{
public:
	CLayoutBuilder() : Random(0x4B657374726F7661ull) {}

	SCityLayout build();

private:
	void placeFrame();
	void planStreets();
	void layGround();
	void layPark(const SInterval& block);
	void raiseBuildings();
	void addRow(const rectf& area, bool alongU, u32 minStoreys, u32 maxStoreys, bool shops);
	void addLandmarks();
	void plantTrees();
	void placeLampsAndFountains();
	void furnish();
	void nameThings();

	//! Cuts the band [v0, v1] x [u0, u1] where `choose` changes and adds a patch for each piece.
	void band(f32 v0, f32 v1, f32 u0, f32 u1, const std::function<SGroundChoice(f32)>& choose);

	// Everything outside the row of blocks counts as square, with no outer limit; callers stay
	// between WestFront and EastFront.
	bool onSquare(f32 u) const { return u < FirstBlock || u > EastSquareStart; }
	bool inStop(f32 u) const;
	const SInterval* crossStreetAt(f32 u) const;
	bool inJunction(f32 u) const;
	// The parts of a cross street in line with its two pavements, where people walk over the
	// avenue.
	bool inCrossing(f32 u) const { return crossStreetAt(u) && !inJunction(u); }

	SCityLayout City;
	CCityRandom Random;
	// The east end depends on the track's length, so these three are zero until placeFrame has
	// run.
	f32 EastSquareStart = 0.f;
	f32 EastFront = 0.f;
	f32 EastEdge = 0.f;
	std::vector<SInterval> Blocks;
	std::vector<SInterval> CrossStreets;
	// Every u at which the ground may change, in rising order. band cuts only here.
	std::vector<f32> Breaks;
	u32 ParkBlock = 2;
	// Carried over from one row to the next, so the first house of a row is also compared with the
	// last one placed.
	u32 LastStyle = 0;
};

// placeFrame must come first and planStreets second. Buildings are appended in a fixed order as
// well, because the mesh builder seeds its details from their index.
SCityLayout CLayoutBuilder::build()
{
	placeFrame();
	planStreets();
	layGround();
	raiseBuildings();
	addLandmarks();
	plantTrees();
	placeLampsAndFountains();
	furnish();
	nameThings();
	return City;
}

// Sets up the plan's axes from the track's two ends in the world, ignoring height. The ends must
// differ, or there is no direction to normalise.
void CLayoutBuilder::placeFrame()
{
	SCityFrame& frame = City.Frame;
	const core::vector3df& start = kestrova::world::TramStart;
	const core::vector3df& end = kestrova::world::TramEnd;
	frame.Origin.set(start.X, start.Z);
	vector2df along(end.X - start.X, end.Z - start.Z);
	// Taken before normalize, which leaves a length of 1.
	frame.TrackLength = f32(along.getLength());
	along.normalize();
	frame.AxisU = along;
	// AxisU turned by a quarter: (x, y) becomes (-y, x), so the two stay at right angles whatever
	// way the track runs.
	frame.AxisV.set(-along.Y, along.X);

	// Rounded to whole units, so edges built from these values are equal wherever they are used
	// again.
	EastSquareStart = std::round(frame.TrackLength - EastSquareLength);
	EastFront = std::round(frame.TrackLength + EastSquareBeyond);
	EastEdge = EastFront + EndRowDepth;
	City.Bounds = span(WestEdge, EastEdge, -EdgeV, EdgeV);
	City.TrackBeginU = -900.f;
	City.TrackEndU = std::round(frame.TrackLength + 800.f);
	City.PlatformHalfLength = 400.f;
}

// The first block runs from 300 to 1950, its street to 2430, and so on up to 9370; the fifth block
// takes what is left before the east square. The track must therefore be longer than about 11670
// units, or that block has no length.
void CLayoutBuilder::planStreets()
{
	// Blocks of varied length between the two squares, cross streets between them.
	const f32 lengths[] = {1650.f, 2050.f, 1600.f, 1850.f};
	f32 u = FirstBlock;
	for (f32 length : lengths)
	{
		Blocks.push_back({u, u + length});
		CrossStreets.push_back({u + length, u + length + CrossStreet});
		u += length + CrossStreet;
	}
	Blocks.push_back({u, EastSquareStart});

	City.Stops.push_back({0.f, "Marktplatz"});
	const char* const names[] = {"Lindenhof", "Stadtpark", "Rosengasse"};
	// The three middle stops lie halfway along blocks 1, 2 and 3, at 3455, 5760 and 7965.
	for (u32 i = 0; i < 3; ++i)
		City.Stops.push_back({std::round((Blocks[i + 1].Low + Blocks[i + 1].High) / 2.f), names[i]});
	City.Stops.push_back({std::round(City.Frame.TrackLength), "Ostplatz"});

	Breaks = {WestFront, FirstBlock, EastSquareStart, EastFront,
		City.TrackBeginU - 60.f, City.TrackEndU + 60.f};
	// Kerb lines as well as building lines: for the first street 1950, 2070, 2310 and 2430.
	for (const SInterval& street : CrossStreets)
		for (f32 at : {street.Low, street.Low + CrossPavement, street.High - CrossPavement, street.High})
			Breaks.push_back(at);
	for (const SCityStop& stop : City.Stops)
	{
		Breaks.push_back(stop.U - City.PlatformHalfLength);
		Breaks.push_back(stop.U + City.PlatformHalfLength);
	}
	std::sort(Breaks.begin(), Breaks.end());
}

bool CLayoutBuilder::inStop(f32 u) const
{
	for (const SCityStop& stop : City.Stops)
		if (std::fabs(u - stop.U) < City.PlatformHalfLength)
			return true;
	return false;
}

// Points into CrossStreets, so the result is good only while that list is unchanged; null between
// the streets.
const SInterval* CLayoutBuilder::crossStreetAt(f32 u) const
{
	for (const SInterval& street : CrossStreets)
		if (street.contains(u))
			return &street;
	return nullptr;
}

// The carriageway part of a cross street, without its pavements: 2070 to 2310 for the first one.
bool CLayoutBuilder::inJunction(f32 u) const
{
	const SInterval* street = crossStreetAt(u);
	return street && u > street->Low + CrossPavement && u < street->High - CrossPavement;
}

// Asks `choose` once for each piece between two breaks, at its middle, and joins equal neighbours.
// A change at a place missing from Breaks would go unnoticed or land on the wrong line. On the
// carriageway the first stop's edge at 400 changes nothing, so the pieces 300 to 400 and 400 to
// 1950 become one patch.
void CLayoutBuilder::band(f32 v0, f32 v1, f32 u0, f32 u1, const std::function<SGroundChoice(f32)>& choose)
{
	std::vector<f32> cuts{u0};
	for (f32 at : Breaks)
		if (at > u0 && at < u1)
			cuts.push_back(at);
	cuts.push_back(u1);

	f32 start = u0;
	SGroundChoice current = choose((cuts[0] + cuts[1]) / 2.f);
	for (size_t i = 1; i + 1 < cuts.size(); ++i)
	{
		const SGroundChoice next = choose((cuts[i] + cuts[i + 1]) / 2.f);
		if (next == current)
			continue;
		City.Patches.push_back({span(start, cuts[i], v0, v1), current.Kind, current.AlongV, current.KerbHigh});
		start = cuts[i];
		current = next;
	}
	// The last run has no change after it to close it, so it is added here.
	City.Patches.push_back({span(start, u1, v0, v1), current.Kind, current.AlongV, current.KerbHigh});
}

// Lays the bands from the track outwards, each mirrored to both sides, then the two ends, then the
// park. Neighbouring bands share their border constants, so no gap or overlap arises.
void CLayoutBuilder::layGround()
{
	const f32 trackLow = City.TrackBeginU - 60.f;
	const f32 trackHigh = City.TrackEndU + 60.f;
	band(-TrackHalf, TrackHalf, WestFront, EastFront, [&](f32 u) -> SGroundChoice {
		if (u > trackLow && u < trackHigh)
			return {ECG_TRACK, false, false};
		return {ECG_SQUARE, false, false};
	});

	for (f32 side : {1.f, -1.f})
	{
		// Kerbs face the carriageway: towards the centre line on the avenue's pavements.
		const bool inner = side < 0.f;
		band(side * TrackHalf, side * GreenOuter, WestFront, EastFront, [&](f32 u) -> SGroundChoice {
			// Tested before the square, because the first and last stops stand on the squares and
			// need their platforms there.
			if (inStop(u) && u > trackLow && u < trackHigh)
				return {ECG_PLATFORM, false, false};
			if (onSquare(u))
				return {ECG_SQUARE, false, false};
			if (inJunction(u))
				return {ECG_ASPHALT, false, false};
			if (inCrossing(u))
				return {ECG_PLATFORM, false, false};
			return {ECG_LAWN, false, false};
		});
		band(side * GreenOuter, side * LaneOuter, WestFront, EastFront, [&](f32 u) -> SGroundChoice {
			if (onSquare(u))
				return {ECG_SQUARE, false, false};
			if (inJunction(u))
				return {ECG_ASPHALT, false, false};
			if (inCrossing(u))
				return {ECG_CROSSING, false, false};
			return {ECG_LANE, false, false};
		});
		band(side * LaneOuter, side * AvenueHalf, WestFront, EastFront, [&](f32 u) -> SGroundChoice {
			if (onSquare(u))
				return {ECG_SQUARE, false, false};
			if (inJunction(u))
				return {ECG_ASPHALT, false, false};
			return {ECG_PAVEMENT, false, inner};
		});
		band(side * AvenueHalf, side * BlockOuter, WestFront, EastFront, [&](f32 u) -> SGroundChoice {
			if (onSquare(u))
				return {ECG_SQUARE, false, false};
			if (const SInterval* street = crossStreetAt(u))
			{
				// On a cross street the patches run along v. The pavement at low u has the
				// carriageway on its high side, the other one on its low side.
				if (u < street->Low + CrossPavement)
					return {ECG_PAVEMENT, true, true};
				if (u > street->High - CrossPavement)
					return {ECG_PAVEMENT, true, false};
				return {ECG_LANE, true, false};
			}
			return {ECG_UNDERLAY, false, false};
		});
		band(side * BlockOuter, side * SideKerb, WestFront, EastFront, [&](f32 u) -> SGroundChoice {
			if (inJunction(u))
				return {ECG_ASPHALT, false, false};
			// The carriageway lies beyond this pavement, so the kerb is on the side away from the
			// avenue, the reverse of the avenue's own.
			return {ECG_PAVEMENT, false, !inner};
		});
		band(side * SideKerb, side * SideFarKerb, WestFront, EastFront, [](f32) -> SGroundChoice {
			return {ECG_LANE, false, false};
		});
		band(side * SideFarKerb, side * SideOuter, WestFront, EastFront, [&](f32) -> SGroundChoice {
			// The cross streets end at the parallel street, so this outer pavement runs through
			// without a junction.
			return {ECG_PAVEMENT, false, inner};
		});
		band(side * SideOuter, side * EdgeV, WestFront, EastFront, [](f32) -> SGroundChoice {
			return {ECG_UNDERLAY, false, false};
		});
	}
	City.Patches.push_back({span(WestEdge, WestFront, -EdgeV, EdgeV), ECG_UNDERLAY, false, false});
	City.Patches.push_back({span(EastFront, EastEdge, -EdgeV, EdgeV), ECG_UNDERLAY, false, false});

	// The park takes the place of one block's underlay.
	const SInterval& park = Blocks[ParkBlock];
	// Finds the single patch that band made for this block on the positive side. Exact comparison
	// works because the borders are the same constants, and the patch is whole because stops don't
	// change the underlay.
	City.Patches.erase(std::remove_if(City.Patches.begin(), City.Patches.end(), [&](const SCityPatch& patch) {
		return patch.Kind == ECG_UNDERLAY && patch.Area.UpperLeftCorner.Y >= AvenueHalf
			&& patch.Area.UpperLeftCorner.X <= park.Low && patch.Area.LowerRightCorner.X >= park.High
			&& patch.Area.LowerRightCorner.Y <= BlockOuter;
	}), City.Patches.end());
	layPark(park);
}

void CLayoutBuilder::layPark(const SInterval& block)
{
	// Lawns between a path round the edge and two paths crossing in the middle.
	const f32 path = 80.f;
	const f32 middleU = std::round((block.Low + block.High) / 2.f);
	const f32 us[] = {block.Low, block.Low + path, middleU - path / 2.f, middleU + path / 2.f, block.High - path, block.High};
	const f32 vs[] = {AvenueHalf, AvenueHalf + path, BlockMiddle - path / 2.f, BlockMiddle + path / 2.f, BlockOuter - path, BlockOuter};
	// Odd rows and columns are the wide ones, so the cells odd in both are the 4 lawns and the
	// other 21 are path.
	for (u32 i = 0; i < 5; ++i)
		for (u32 j = 0; j < 5; ++j)
		{
			const bool lawn = i % 2 == 1 && j % 2 == 1;
			City.Patches.push_back({span(us[i], us[i + 1], vs[j], vs[j + 1]), lawn ? ECG_LAWN : ECG_PATH, false, false});
		}
	for (u32 i = 1; i < 5; i += 2)
		for (u32 j = 1; j < 5; j += 2)
		{
			const rectf lawn = span(us[i], us[i + 1], vs[j], vs[j + 1]);
			// One tree for each full 160000 square units and one more. The lawns measure 680 by
			// 630, or 428400, which gives 3 trees each.
			const u32 count = u32(lawn.getArea() / 160000.f) + 1;
			for (u32 k = 0; k < count; ++k)
			{
				const f32 crown = Random.range(110.f, 150.f);
				// Keeps the trunk 0.6 of the crown's size away from the lawn's edges, so little of
				// the crown hangs over the paths.
				const vector2df at(Random.range(lawn.UpperLeftCorner.X + crown * 0.6f, lawn.LowerRightCorner.X - crown * 0.6f),
					Random.range(lawn.UpperLeftCorner.Y + crown * 0.6f, lawn.LowerRightCorner.Y - crown * 0.6f));
				City.Trees.push_back({at, Random.range(380.f, 520.f), crown});
			}
		}
}

// Fills the area from end to end with houses of 3 to 6 bays, wall to wall, which lets the mesh
// builder leave out the hidden sides. minStoreys must not exceed maxStoreys; both can occur.
void CLayoutBuilder::addRow(const rectf& area, bool alongU, u32 minStoreys, u32 maxStoreys, bool shops)
{
	const f32 begin = alongU ? area.UpperLeftCorner.X : area.UpperLeftCorner.Y;
	const f32 end = alongU ? area.LowerRightCorner.X : area.LowerRightCorner.Y;
	f32 at = begin;
	while (at < end)
	{
		f32 width = BayWidth * f32(3 + Random.below(4));
		// A rest too short for 3 bays goes to the current house. In a row of 1650, two draws of
		// 640 would leave 370, less than 384, so the second house becomes 1010 wide.
		if (end - (at + width) < 3.f * BayWidth)
			width = end - at;
		SCityBuilding house;
		house.Footprint = alongU ? span(at, at + width, area.UpperLeftCorner.Y, area.LowerRightCorner.Y)
			: span(area.UpperLeftCorner.X, area.LowerRightCorner.X, at, at + width);
		house.Kind = ECB_HOUSE;
		house.Storeys = minStoreys + Random.below(maxStoreys - minStoreys + 1);
		// Neighbours never share a style; the grave sandstone one is rare.
		u32 style = Random.below(CityFacadeStyles - 1);
		// Steps on by 1 up to one less than the number of ordinary styles, so going round can't
		// return to LastStyle. CityFacadeStyles must be at least 3, as below divides by its
		// argument.
		if (style == LastStyle)
			style = (style + 1 + Random.below(CityFacadeStyles - 2)) % (CityFacadeStyles - 1);
		if (Random.chance(0.08f))
			style = CityFacadeStyles - 1;
		LastStyle = style;
		house.Style = style;
		house.Covering = Random.below(CityRoofCoverings);
		house.Flat = Random.chance(0.12f);
		// Eaves face the street and gables face the neighbours.
		house.RidgeAlongU = alongU;
		house.Pitch = Random.range(30.f, 42.f);
		// A number is drawn only where shops is false.
		house.Shops = shops || Random.chance(0.25f);
		City.Buildings.push_back(house);
		at += width;
	}
}

void CLayoutBuilder::raiseBuildings()
{
	for (u32 b = 0; b < Blocks.size(); ++b)
		for (f32 side : {1.f, -1.f})
		{
			// The park has no houses; the same block on the other side of the avenue is built as
			// usual.
			if (b == ParkBlock && side > 0.f)
				continue;
			// Two rows stand back to back at BlockMiddle: the one on the avenue is higher and has
			// shops throughout, the one behind is lower.
			addRow(span(Blocks[b].Low, Blocks[b].High, side * AvenueHalf, side * BlockMiddle), true, 4, 6, true);
			addRow(span(Blocks[b].Low, Blocks[b].High, side * BlockMiddle, side * BlockOuter), true, 3, 5, false);
		}
	// The town hall takes a stretch of the row facing the market square.
	const SInterval townHall{-1300.f, 108.f};
	addRow(span(WestFront, EastFront, SideOuter, EdgeV), true, 3, 5, false);
	addRow(span(WestFront, townHall.Low, -SideOuter, -EdgeV), true, 3, 5, false);
	addRow(span(townHall.High, EastFront, -SideOuter, -EdgeV), true, 3, 5, false);
	// The end rows take the corners over the full width of the city, while the long rows stop at
	// WestFront and EastFront, so no two overlap.
	addRow(span(WestEdge, WestFront, -EdgeV, EdgeV), false, 4, 5, true);
	addRow(span(EastFront, EastEdge, -EdgeV, EdgeV), false, 4, 5, true);

	SCityBuilding hall;
	hall.Footprint = span(townHall.Low, townHall.High, -SideOuter, -EdgeV);
	hall.Kind = ECB_TOWNHALL;
	hall.Storeys = 4;
	hall.Style = CityFacadeStyles - 1;
	hall.Covering = 2;
	hall.Flat = false;
	hall.RidgeAlongU = true;
	hall.Pitch = 40.f;
	hall.Shops = false;
	City.Buildings.push_back(hall);

	SCityBuilding clockTower = hall;
	const f32 middle = (townHall.Low + townHall.High) / 2.f;
	// A square of 256 in the middle of the hall, set back 150 from its front, so that it rises out
	// of the roof. Style and covering are copied from the hall.
	clockTower.Footprint = span(middle - 128.f, middle + 128.f, -SideOuter - 150.f, -SideOuter - 406.f);
	clockTower.Kind = ECB_TOWER;
	clockTower.Storeys = 8;
	clockTower.Pitch = 70.f;
	City.Buildings.push_back(clockTower);
}

void CLayoutBuilder::addLandmarks()
{
	SCityBuilding nave;
	nave.Footprint = span(-1150.f, -150.f, 950.f, 1550.f);
	nave.Kind = ECB_NAVE;
	nave.Storeys = 4;
	nave.Style = CityFacadeStyles - 1;
	nave.Covering = 2;
	nave.Flat = false;
	nave.RidgeAlongU = true;
	nave.Pitch = 50.f;
	nave.Shops = false;
	City.Buildings.push_back(nave);

	SCityBuilding tower = nave;
	// Shares the line u = -1150 with the nave and lies within its width. The mesh builder relies
	// on this contact to find the covered side and put the portal opposite; move both together.
	tower.Footprint = span(-1450.f, -1150.f, 1100.f, 1400.f);
	tower.Kind = ECB_TOWER;
	tower.Storeys = 11;
	tower.Pitch = 78.f;
	City.Buildings.push_back(tower);
}

void CLayoutBuilder::plantTrees()
{
	// Lime trees along the avenue's green strips, tall enough for the tram to pass beneath.
	for (f32 side : {1.f, -1.f})
		for (f32 u = FirstBlock + 200.f; u < EastSquareStart - 150.f; u += TreeSpacing)
		{
			// Looks 80 units both ways, so that crowns stay clear of the cross streets. Skipped
			// places draw no random numbers.
			if (inStop(u) || crossStreetAt(u - 80.f) || crossStreetAt(u + 80.f))
				continue;
			const f32 crown = Random.range(105.f, 125.f);
			City.Trees.push_back({vector2df(u, side * (TrackHalf + GreenOuter) / 2.f),
				Random.range(520.f, 580.f), crown});
		}
	// Rows along the squares' long sides.
	for (f32 side : {1.f, -1.f})
	{
		for (f32 u = WestFront + 250.f; u < FirstBlock - 100.f; u += 380.f)
			City.Trees.push_back({vector2df(u, side * 1900.f), Random.range(480.f, 560.f), Random.range(120.f, 140.f)});
		for (f32 u = EastSquareStart + 250.f; u < EastFront - 100.f; u += 380.f)
			City.Trees.push_back({vector2df(u, side * 1900.f), Random.range(480.f, 560.f), Random.range(120.f, 140.f)});
	}
}

void CLayoutBuilder::placeLampsAndFountains()
{
	for (f32 side : {1.f, -1.f})
		for (f32 u = FirstBlock + 100.f; u < EastSquareStart; u += LampSpacing)
			if (!crossStreetAt(u - 40.f) && !crossStreetAt(u + 40.f))
				City.Lamps.push_back(vector2df(u, side * (LaneOuter + 30.f)));
	// Along the parallel streets, on their outer pavements.
	for (f32 side : {1.f, -1.f})
		for (f32 u = WestFront + 400.f; u < EastFront - 200.f; u += 2.f * LampSpacing)
			City.Lamps.push_back(vector2df(u, side * (SideFarKerb + 30.f)));
	for (f32 side : {1.f, -1.f})
	{
		City.Lamps.push_back(vector2df(-1300.f, side * 400.f));
		City.Lamps.push_back(vector2df(100.f, side * 700.f));
	}
	// Where the paths of the park cross and on the two squares, each on a whole unit of the plan.
	for (const kestrova::world::SFountain& fountain : kestrova::world::Fountains)
	{
		// Fountains are given in world coordinates and are turned into the plan's here, so
		// placeFrame must have run.
		const vector2df at = City.Frame.toPlan(core::vector3df(fountain.X, 0.f, fountain.Z));
		City.Fountains.push_back({vector2df(std::round(at.X), std::round(at.Y)), fountain.Radius});
	}
}

// Reads City.Fountains, so it has to follow placeLampsAndFountains; before that there would be no
// benches round them.
void CLayoutBuilder::furnish()
{
	// Benches round the fountains, facing them, and along the park's paths.
	for (const SCityFountain& fountain : City.Fountains)
	{
		const f32 ring = fountain.Radius + 110.f;
		City.Benches.push_back({fountain.At + vector2df(0.f, ring), true, true});
		City.Benches.push_back({fountain.At - vector2df(0.f, ring), true, false});
		City.Benches.push_back({fountain.At + vector2df(ring, 0.f), false, true});
		City.Benches.push_back({fountain.At - vector2df(ring, 0.f), false, false});
	}
	const SInterval& park = Blocks[ParkBlock];
	for (f32 u = park.Low + 260.f; u < park.High - 200.f; u += 300.f)
		if (std::fabs(u - (park.Low + park.High) / 2.f) > 250.f)
		{
			City.Benches.push_back({vector2df(u, BlockMiddle + 70.f), true, false});
			City.Benches.push_back({vector2df(u, BlockMiddle - 70.f), true, true});
		}
	// Advertising columns at the corners where cross streets meet the avenue.
	for (const SInterval& street : CrossStreets)
		for (f32 side : {1.f, -1.f})
			City.Columns.push_back(vector2df(street.Low - 70.f, side * (AvenueHalf - 60.f)));
	City.Columns.push_back(vector2df(-1450.f, -700.f));
	City.Columns.push_back(vector2df(EastSquareStart + 300.f, 800.f));
	// A market on the market square, away from where the figure and the car start.
	for (u32 row = 0; row < 2; ++row)
		for (u32 i = 0; i < 3; ++i)
		{
			// Two rows of three stalls, 170 by 110 units, with gaps of 50 along a row and 140
			// between the rows.
			const f32 u = -1500.f + i * 220.f, v = -1700.f + row * 250.f;
			City.Stalls.push_back(span(u, u + 170.f, v, v + 110.f));
		}
}

// Streets are labelled at the middle of a block or crossing, taken from the intervals. The two
// landmarks have fixed places, the centres of the nave and the town hall, and must be moved with
// their footprints.
void CLayoutBuilder::nameThings()
{
	std::vector<SCityLabel>& labels = City.Labels;
	labels.push_back({"Kestrova-Allee", vector2df((Blocks[3].Low + Blocks[3].High) / 2.f, (GreenOuter + AvenueHalf) / 2.f), true, ECL_STREET});
	labels.push_back({"Lindenstraße", vector2df((Blocks[1].Low + Blocks[1].High) / 2.f, (BlockOuter + SideOuter) / 2.f), true, ECL_STREET});
	labels.push_back({"Mühlenstraße", vector2df((Blocks[2].Low + Blocks[2].High) / 2.f, -(BlockOuter + SideOuter) / 2.f), true, ECL_STREET});
	const char* const crossNames[] = {"Schulgasse", "Kirchgasse", "Brunnengasse", "Rosengasse"};
	// Needs a name for every street: planStreets makes four, one for each entry in its list of
	// lengths.
	for (u32 i = 0; i < CrossStreets.size(); ++i)
		labels.push_back({crossNames[i], vector2df((CrossStreets[i].Low + CrossStreets[i].High) / 2.f,
			-(AvenueHalf + BlockOuter) / 2.f), false, ECL_STREET});
	labels.push_back({"Marktplatz", vector2df((WestFront + FirstBlock) / 2.f, -1650.f), true, ECL_SQUARE});
	labels.push_back({"Ostplatz", vector2df((EastSquareStart + EastFront) / 2.f, -1650.f), true, ECL_SQUARE});
	labels.push_back({"Stadtpark", vector2df((Blocks[ParkBlock].Low + Blocks[ParkBlock].High) / 2.f, 1750.f), true, ECL_SQUARE});
	labels.push_back({"St. Marien", vector2df(-650.f, 1250.f), true, ECL_LANDMARK});
	labels.push_back({"Rathaus", vector2df(-596.f, -2960.f), true, ECL_LANDMARK});
}
}

// Built on the first call, which C++ guarantees to happen once even with several threads. The
// reference stays good until the program ends.
const SCityLayout& cityLayout()
{
	static const SCityLayout city = CLayoutBuilder().build();
	return city;
}
