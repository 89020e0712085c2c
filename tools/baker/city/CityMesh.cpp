#include "CityMesh.h"

#include "Bakers.h"
#include "CBakery.h"
#include "CCityRandom.h"
#include "CityLayout.h"
#include "CityTextures.h"
#include "mesh/C3dsWriter.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace irr;
using core::rectf;
using core::vector2df;
using core::vector3df;

namespace
{
//! Where the sky box paints its sun; facades and roofs facing it are drawn brighter.
const vector3df SunDirection = vector3df(0.45f, 0.55f, -0.70f).normalize();

//! The 3DS loader starts a new mesh buffer, and the octree node a new draw call, once
//! a material holds more triangles than 16-bit indices reach with unshared corners.
const u32 MaxTrianglesPerMaterial = 21845;

const f32 CorniceDepth = 12.f;
const f32 CorniceHeight = 24.f;

enum ETexture
{
	ET_FACADE,
	ET_ROOF,
	ET_GROUND
};

//! Tint of a surface lit by the sun without real lighting: brighter the more it faces it.
u32 tintLevel(const vector3df& normal)
{
	const f32 facing = normal.dotProduct(SunDirection);
	return u32(std::lround(100.f * (0.64f + 0.36f * (0.5f + 0.5f * facing))));
}

//! The four horizontal directions of the plan in the world, and the sun's tint for each.
struct SSide
{
	vector2df Normal;
	u32 Facade;
	u32 Roof;
};

class CCityMeshBuilder
{
public:
	explicit CCityMeshBuilder(const SCityLayout& city) : City(city), Random(0x6D6170332E336473ull) {}

	SMeshRecord build();

private:
	struct SSlot
	{
		ETexture Texture;
		u32 Level;
		u32 Material;
		u32 Triangles;
	};

	u32 material(ETexture texture, u32 level, u32 triangles);

	vector3df world(const vector2df& plan, f32 height) const
	{
		return City.Frame.toWorld(plan.X, plan.Y, CityGroundHeight + height);
	}
	vector3df worldDirection(const vector2df& plan) const
	{
		const vector2df d = City.Frame.AxisU * plan.X + City.Frame.AxisV * plan.Y;
		return vector3df(d.X, 0.f, d.Y);
	}

	//! A quad (or, with d equal to c, a triangle) from world corners; its winding is
	//! chosen so that its front faces `outward`.
	void quad(const vector3df (&p)[4], const vector2df (&uv)[4], const vector3df& outward, ETexture texture, u32 level);
	void triangle(const vector3df (&p)[3], const vector2df (&uv)[3], const vector3df& outward, ETexture texture, u32 level);

	//! A vertical quad on the plan segment from `left` to `right` (as seen from the side
	//! `normal` points to), between two heights above the street, showing `cell`.
	void wallQuad(const vector2df& left, const vector2df& right, const vector2df& normal,
		f32 bottom, f32 top, const rectf& cell, ETexture texture, u32 level);

	void addGround();
	void addPatch(const SCityPatch& patch);
	void addBuildings();
	//! What a house shows on its open sides, decided once for all of them.
	struct SFrontage
	{
		u32 Entrance = 4; //!< the side with the door; 4 for none
		u32 Portal = 4;   //!< a tower's side with the church portal; 4 for none
		u32 Door = 0;
		u32 Gate = 0;
		bool HasGate = false;
		bool FineFirst = false; //!< dressed-up windows on the first floor
		bool Attic = false;     //!< a low attic storey under the eaves
	};

	void addBuilding(u32 index);
	SFrontage frontageOf(u32 index) const;
	bool isOpen(u32 index, u32 side) const;
	rectf houseCell(const SCityBuilding& house, const SFrontage& frontage, u32 side, u32 bay, u32 storey, bool front) const;
	void addWalls(u32 index, u32 side, const SFrontage& frontage);
	void addCornice(const SCityBuilding& house, const vector2df& left, const vector2df& right, const vector2df& normal, u32 level);
	void addRoof(u32 index);
	void addDormer(const SCityBuilding& house, f32 along, f32 edge, f32 inward, u32 facing);
	void addChimney(const SCityBuilding& house, f32 along, f32 across, f32 ridge);
	void addSpire(const SCityBuilding& tower);
	f32 coveredHeight(u32 index, u32 side, f32 from, f32 to) const;
	bool onBoundary(const SCityBuilding& house, u32 side) const;
	void addRails();
	void addTrees();
	void addTree(const SCityTree& tree, ECityGroundRegion leaves);
	void addLamps();
	void addFountains();
	void addStops();
	void addFurniture();
	void addStall(const rectf& stall);
	//! A box standing on the street; its sides tinted by the sun when it wears the facade texture.
	void addBox(const rectf& plan, f32 bottom, f32 top, const rectf& uv, const rectf& topUv, ETexture texture = ET_GROUND);
	//! An upright prism with a lid.
	void addPrism(const vector2df& centre, f32 radius, u32 sides, f32 bottom, f32 top, const rectf& uv);

	const SCityLayout& City;
	CCityRandom Random;
	SMeshRecord Mesh;
	std::vector<SSlot> Slots;
	SSide Sides[4];
};

u32 CCityMeshBuilder::material(ETexture texture, u32 level, u32 triangles)
{
	for (SSlot& slot : Slots)
		if (slot.Texture == texture && slot.Level == level && slot.Triangles + triangles <= MaxTrianglesPerMaterial)
		{
			slot.Triangles += triangles;
			return slot.Material;
		}
	static const char* const stems[] = {"facade", "roof", "ground"};
	static const char* const files[] = {CityFacadeTexture, CityRoofTexture, CityGroundTexture};
	SMeshMaterial m;
	m.Name = std::string(stems[texture]) + "_" + std::to_string(level) + "_" + std::to_string(Slots.size());
	m.TextureFile = files[texture];
	const u32 grey = std::min(255u, level * 255u / 100u);
	m.Diffuse = video::SColor(255, grey, grey, grey);
	Slots.push_back({texture, level, Mesh.addMaterial(m), triangles});
	return Slots.back().Material;
}

void CCityMeshBuilder::quad(const vector3df (&p)[4], const vector2df (&uv)[4], const vector3df& outward, ETexture texture, u32 level)
{
	// The scene turns the city's node by (270, 180, 0): a world point (x, y, z) lies at
	// (-x, z, y) in the mesh. That turn is a rotation, so windings survive it.
	u32 v[4];
	for (u32 i = 0; i < 4; ++i)
		v[i] = Mesh.addVertex(vector3df(-p[i].X, p[i].Z, p[i].Y), uv[i]);
	const vector3df normal = (p[1] - p[0]).crossProduct(p[2] - p[0]);
	const u32 m = material(texture, level, 2);
	if (normal.dotProduct(outward) >= 0.f)
		Mesh.addQuad(v[0], v[1], v[2], v[3], m);
	else
		Mesh.addQuad(v[0], v[3], v[2], v[1], m);
}

void CCityMeshBuilder::triangle(const vector3df (&p)[3], const vector2df (&uv)[3], const vector3df& outward, ETexture texture, u32 level)
{
	u32 v[3];
	for (u32 i = 0; i < 3; ++i)
		v[i] = Mesh.addVertex(vector3df(-p[i].X, p[i].Z, p[i].Y), uv[i]);
	const vector3df normal = (p[1] - p[0]).crossProduct(p[2] - p[0]);
	const u32 m = material(texture, level, 1);
	if (normal.dotProduct(outward) >= 0.f)
		Mesh.addTriangle(v[0], v[1], v[2], m);
	else
		Mesh.addTriangle(v[0], v[2], v[1], m);
}

void CCityMeshBuilder::wallQuad(const vector2df& left, const vector2df& right, const vector2df& normal,
	f32 bottom, f32 top, const rectf& cell, ETexture texture, u32 level)
{
	const vector3df p[4] = {world(left, bottom), world(left, top), world(right, top), world(right, bottom)};
	const vector2df uv[4] = {{cell.UpperLeftCorner.X, cell.LowerRightCorner.Y}, cell.UpperLeftCorner,
		{cell.LowerRightCorner.X, cell.UpperLeftCorner.Y}, cell.LowerRightCorner};
	quad(p, uv, worldDirection(normal), texture, level);
}

SMeshRecord CCityMeshBuilder::build()
{
	const vector2df normals[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
	for (u32 s = 0; s < 4; ++s)
	{
		Sides[s].Normal = normals[s];
		const vector3df horizontal = worldDirection(normals[s]);
		Sides[s].Facade = tintLevel(horizontal);
		// Roofs are judged by a slope of middling pitch facing that way.
		Sides[s].Roof = tintLevel(horizontal * 0.59f + vector3df(0.f, 0.81f, 0.f));
	}
	addGround();
	addRails();
	addBuildings();
	addTrees();
	addLamps();
	addFountains();
	addStops();
	addFurniture();
	return Mesh;
}

// ---------------------------------------------------------------------------------------
// Ground

struct SGroundLook
{
	ECityGroundRegion Region;
	//! Length of ground one copy of the region covers along the run (and across, for
	//! kinds that tile both ways); 0 across stretches the region over the patch's width.
	f32 Along;
	f32 Across;
};

SGroundLook groundLook(ECityGround kind)
{
	switch (kind)
	{
	case ECG_ASPHALT: return {ECR_ASPHALT, 320.f, 320.f};
	case ECG_LANE: return {ECR_LANE, 320.f, 0.f};
	case ECG_CROSSING: return {ECR_CROSSING, 320.f, 0.f};
	case ECG_TRACK: return {ECR_TRACK, 200.f, 0.f};
	case ECG_PAVEMENT: return {ECR_PAVEMENT, 150.f, 0.f};
	case ECG_SQUARE: return {ECR_SQUARE, 256.f, 256.f};
	case ECG_PLATFORM: return {ECR_PLATFORM, 200.f, 0.f};
	case ECG_LAWN: return {ECR_LAWN, 256.f, 256.f};
	case ECG_PATH: return {ECR_PATH, 200.f, 200.f};
	default: return {ECR_ASPHALT, 0.f, 0.f};
	}
}

void CCityMeshBuilder::addGround()
{
	for (const SCityPatch& patch : City.Patches)
		addPatch(patch);
}

void CCityMeshBuilder::addPatch(const SCityPatch& patch)
{
	const SGroundLook look = groundLook(patch.Kind);
	const rectf region = cityGroundRegion(look.Region);
	const vector3df up(0.f, 1.f, 0.f);
	// Work in (along, across) and map back to the plan's (u, v).
	const bool alongV = patch.AlongV;
	const f32 a0 = alongV ? patch.Area.UpperLeftCorner.Y : patch.Area.UpperLeftCorner.X;
	const f32 a1 = alongV ? patch.Area.LowerRightCorner.Y : patch.Area.LowerRightCorner.X;
	const f32 c0 = alongV ? patch.Area.UpperLeftCorner.X : patch.Area.UpperLeftCorner.Y;
	const f32 c1 = alongV ? patch.Area.LowerRightCorner.X : patch.Area.LowerRightCorner.Y;
	const auto plan = [&](f32 along, f32 across) {
		return alongV ? vector2df(across, along) : vector2df(along, across);
	};
	if (look.Along == 0.f)
	{
		// Never seen: one quad keeps the floor whole.
		const vector3df p[4] = {world(plan(a0, c0), 0.f), world(plan(a1, c0), 0.f), world(plan(a1, c1), 0.f), world(plan(a0, c1), 0.f)};
		const vector2df uv[4] = {region.UpperLeftCorner, region.UpperLeftCorner, region.UpperLeftCorner, region.UpperLeftCorner};
		quad(p, uv, up, ET_GROUND, 100);
		return;
	}
	// Kinds that tile both ways keep to one grid over the whole city, so neighbouring
	// patches join seamlessly; runs start at their patch's start.
	const bool grid = look.Across > 0.f;
	const f32 alongStart = grid ? std::floor(a0 / look.Along) * look.Along : a0;
	const f32 acrossStep = grid ? look.Across : c1 - c0;
	const f32 acrossStart = grid ? std::floor(c0 / look.Across) * look.Across : c0;
	const f32 w = region.getWidth(), h = region.getHeight();
	for (f32 along = alongStart; along < a1 - 0.01f; along += look.Along)
		for (f32 across = acrossStart; across < c1 - 0.01f; across += acrossStep)
		{
			const f32 s0 = std::max(along, a0), s1 = std::min(along + look.Along, a1);
			const f32 t0 = std::max(across, c0), t1 = std::min(across + acrossStep, c1);
			f32 y0 = (t0 - across) / acrossStep, y1 = (t1 - across) / acrossStep;
			if (patch.KerbHigh)
			{
				y0 = 1.f - y0;
				y1 = 1.f - y1;
			}
			const f32 x0 = (s0 - along) / look.Along, x1 = (s1 - along) / look.Along;
			const vector3df p[4] = {world(plan(s0, t0), 0.f), world(plan(s1, t0), 0.f), world(plan(s1, t1), 0.f), world(plan(s0, t1), 0.f)};
			const vector2df o = region.UpperLeftCorner;
			const vector2df uv[4] = {o + vector2df(x0 * w, y0 * h), o + vector2df(x1 * w, y0 * h),
				o + vector2df(x1 * w, y1 * h), o + vector2df(x0 * w, y1 * h)};
			quad(p, uv, up, ET_GROUND, 100);
		}
}

void CCityMeshBuilder::addRails()
{
	const rectf metal = cityGroundRegion(ECR_METAL);
	const f32 steelU = metal.UpperLeftCorner.X + metal.getWidth() * 0.75f;
	const f32 step = 512.f;
	for (f32 side : {-1.f, 1.f})
	{
		const f32 inner = side * CityRailGauge / 2.f;
		const f32 outer = side * (CityRailGauge / 2.f + CityRailWidth);
		for (f32 u = City.TrackBeginU; u < City.TrackEndU - 0.01f; u += step)
		{
			const f32 u1 = std::min(u + step, City.TrackEndU);
			const rectf plan(u, std::min(inner, outer), u1, std::max(inner, outer));
			const rectf side(steelU, metal.UpperLeftCorner.Y + metal.getHeight() * 0.3f,
				steelU + 0.01f, metal.UpperLeftCorner.Y + metal.getHeight() * 0.6f);
			const rectf top(steelU, metal.UpperLeftCorner.Y, steelU + 0.01f, metal.UpperLeftCorner.Y + metal.getHeight() * 0.1f);
			addBox(plan, 0.f, CityRailHeight, side, top);
		}
	}
	// Buffer stops at both ends of the track, striped on the side facing it.
	const rectf stripes = cityGroundQuarter(ECR_SIGNS, 3);
	const rectf iron(metal.UpperLeftCorner, vector2df(metal.UpperLeftCorner.X + metal.getWidth() * 0.5f, metal.LowerRightCorner.Y));
	for (f32 end : {-1.f, 1.f})
	{
		const f32 u = end < 0.f ? City.TrackBeginU : City.TrackEndU;
		const f32 back = u + end * 40.f;
		addBox(rectf(std::min(u, back), -70.f, std::max(u, back), 70.f), 0.f, 60.f, iron, iron);
		const vector2df normal(-end, 0.f);
		wallQuad(vector2df(u - end * 0.5f, end * 70.f), vector2df(u - end * 0.5f, -end * 70.f), normal, 20.f, 50.f, stripes, ET_GROUND, 100);
	}
}

// ---------------------------------------------------------------------------------------
// Buildings

//! Corners of a footprint's side, and its outward normal: sides -u, +u, -v, +v.
void sideOf(const rectf& f, u32 side, vector2df& a, vector2df& b)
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

f32 storeyBottom(u32 storey)
{
	return storey == 0 ? 0.f : CityGroundFloorHeight + CityStoreyHeight * f32(storey - 1);
}

f32 storeyTop(u32 storey)
{
	return CityGroundFloorHeight + CityStoreyHeight * f32(storey);
}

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

f32 CCityMeshBuilder::coveredHeight(u32 index, u32 side, f32 from, f32 to) const
{
	// Neighbours whose opposite side lies on this one hide it up to their eaves,
	// where together they cover the whole stretch [from, to] along it.
	const rectf& f = City.Buildings[index].Footprint;
	const bool alongV = side < 2;
	const f32 line = side == 0 ? f.UpperLeftCorner.X : side == 1 ? f.LowerRightCorner.X
		: side == 2 ? f.UpperLeftCorner.Y : f.LowerRightCorner.Y;
	f32 covered = 0.f, height = 1e9f;
	for (u32 i = 0; i < City.Buildings.size(); ++i)
	{
		if (i == index)
			continue;
		const SCityBuilding& other = City.Buildings[i];
		const rectf& g = other.Footprint;
		const f32 opposite = side == 0 ? g.LowerRightCorner.X : side == 1 ? g.UpperLeftCorner.X
			: side == 2 ? g.LowerRightCorner.Y : g.UpperLeftCorner.Y;
		if (std::fabs(opposite - line) > 0.5f)
			continue;
		const f32 lo = std::max(from, alongV ? g.UpperLeftCorner.Y : g.UpperLeftCorner.X);
		const f32 hi = std::min(to, alongV ? g.LowerRightCorner.Y : g.LowerRightCorner.X);
		if (hi <= lo)
			continue;
		covered += hi - lo;
		height = std::min(height, other.eaveHeight());
	}
	return covered >= to - from - 0.5f ? height : 0.f;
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
	if (house.Kind == ECB_TOWER)
		addSpire(house);
	else
		addRoof(index);
}

//! A side's extent along its own direction.
void sideSpan(const rectf& f, u32 side, f32& from, f32& to)
{
	from = side < 2 ? f.UpperLeftCorner.Y : f.UpperLeftCorner.X;
	to = side < 2 ? f.LowerRightCorner.Y : f.LowerRightCorner.X;
}

bool CCityMeshBuilder::isOpen(u32 index, u32 side) const
{
	f32 from, to;
	sideSpan(City.Buildings[index].Footprint, side, from, to);
	return !onBoundary(City.Buildings[index], side) && coveredHeight(index, side, from, to) == 0.f;
}

CCityMeshBuilder::SFrontage CCityMeshBuilder::frontageOf(u32 index) const
{
	const SCityBuilding& house = City.Buildings[index];
	CCityRandom random(index * 7919ull + 17ull);
	SFrontage frontage;
	// The longest open side takes the door; a tower's portal faces away from the
	// church it stands against.
	f32 longest = 0.f;
	for (u32 side = 0; side < 4; ++side)
	{
		f32 from, to;
		sideSpan(house.Footprint, side, from, to);
		if (isOpen(index, side) && to - from > longest + 0.5f)
		{
			longest = to - from;
			frontage.Entrance = side;
		}
		if (house.Kind == ECB_TOWER && !isOpen(index, side) && !onBoundary(house, side))
			frontage.Portal = side ^ 1u;
	}
	const u32 bays = std::max(1u, u32(std::lround(longest / 128.f)));
	frontage.Door = bays / 2;
	frontage.Gate = random.chance(0.5f) ? 0 : bays - 1;
	frontage.HasGate = house.Kind == ECB_HOUSE && !house.Shops && bays >= 5 && random.chance(0.4f);
	frontage.FineFirst = house.Kind == ECB_TOWNHALL || random.chance(0.5f);
	frontage.Attic = house.Storeys >= 4 && random.chance(0.5f);
	return frontage;
}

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
	vector2df a, b;
	sideOf(house.Footprint, side, a, b);
	const vector2df normal = Sides[side].Normal;
	// Seen from outside, the right hand runs along (-n.z, n.x) in the world.
	const vector3df n3 = worldDirection(normal);
	if (worldDirection(b - a).dotProduct(vector3df(-n3.Z, 0.f, n3.X)) < 0.f)
		std::swap(a, b);
	const u32 bays = std::max(1u, u32(std::lround((b - a).getLength() / 128.f)));
	const u32 level = Sides[side].Facade;
	const f32 eave = house.eaveHeight();
	const bool boundary = onBoundary(house, side);
	const auto along = [&](const vector2df& p) { return side < 2 ? p.Y : p.X; };

	bool anyFront = false;
	for (u32 bay = 0; bay < bays; ++bay)
	{
		const vector2df left = a + (b - a) * (f32(bay) / bays);
		const vector2df right = a + (b - a) * (f32(bay + 1) / bays);
		const f32 covered = boundary ? 0.f
			: coveredHeight(index, side, std::min(along(left), along(right)), std::max(along(left), along(right)));
		const bool front = !boundary && covered == 0.f;
		anyFront = anyFront || front;
		const auto storeyQuad = [&](u32 storey, const rectf& cell) {
			wallQuad(left, right, normal, storeyBottom(storey), storeyTop(storey), cell, ET_FACADE, level);
		};

		if (house.Kind == ECB_NAVE)
		{
			// A plain plinth, then one tall pointed window per bay up to the eaves.
			if (covered < CityGroundFloorHeight)
				wallQuad(left, right, normal, covered, CityGroundFloorHeight, citySpecialCell(ECS_STONE), ET_FACADE, level);
			if (covered < eave)
				wallQuad(left, right, normal, std::max(covered, CityGroundFloorHeight), eave, citySpecialCell(ECS_LANCET), ET_FACADE, level);
			continue;
		}
		for (u32 storey = 0; storey < house.Storeys; ++storey)
		{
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
			if (storey + 2 == house.Storeys || portal)
			{
				if (bay == 0)
					wallQuad(a, b, normal, storeyBottom(storey), storeyTop(storey),
						citySpecialCell(portal ? ECS_PORTAL : ECS_CLOCK), ET_FACADE, level);
				continue;
			}
			storeyQuad(storey, citySpecialCell(storey + 1 == house.Storeys ? ECS_BELFRY : storey % 3 == 1 ? ECS_SLIT : ECS_STONE));
		}
	}
	if (anyFront && house.Kind != ECB_NAVE)
		addCornice(house, a, b, normal, level);
}

void CCityMeshBuilder::addCornice(const SCityBuilding& house, const vector2df& left, const vector2df& right, const vector2df& normal, u32 level)
{
	const f32 eave = house.eaveHeight();
	const f32 bottom = eave - CorniceHeight + 8.f, top = eave + 8.f;
	const vector2df out = normal * CorniceDepth;
	const vector2df dir = (right - left) / (right - left).getLength();
	// The moulding runs round the corner, so it reaches a little past both ends.
	const vector2df l = left - dir * CorniceDepth, r = right + dir * CorniceDepth;
	const rectf cell = citySpecialCell(ECS_CORNICE);
	const f32 stripBottom = cell.UpperLeftCorner.Y + cell.getHeight() * (24.f / 160.f);
	const f32 span = (r - l).getLength();
	const u32 pieces = std::max(1u, u32(std::lround(span / 128.f)));
	for (u32 i = 0; i < pieces; ++i)
	{
		const vector2df p = l + (r - l) * (f32(i) / pieces) + out, q = l + (r - l) * (f32(i + 1) / pieces) + out;
		wallQuad(p, q, normal, bottom, top, rectf(cell.UpperLeftCorner, vector2df(cell.LowerRightCorner.X, stripBottom)), ET_FACADE, level);
	}
	const rectf plain(cell.UpperLeftCorner.X, stripBottom + 0.01f, cell.LowerRightCorner.X, cell.LowerRightCorner.Y);
	const vector2df trim = plain.getCenter();
	const vector2df uv[4] = {trim, trim, trim, trim};
	const vector3df under[4] = {world(l, bottom), world(r, bottom), world(r + out, bottom), world(l + out, bottom)};
	quad(under, uv, vector3df(0.f, -1.f, 0.f), ET_FACADE, Sides[3].Facade);
	const vector3df over[4] = {world(l, top), world(r, top), world(r + out, top), world(l + out, top)};
	quad(over, uv, vector3df(0.f, 1.f, 0.f), ET_FACADE, 100);
	const vector3df endL[4] = {world(l, bottom), world(l + out, bottom), world(l + out, top), world(l, top)};
	quad(endL, uv, worldDirection(-dir), ET_FACADE, level);
	const vector3df endR[4] = {world(r, bottom), world(r + out, bottom), world(r + out, top), world(r, top)};
	quad(endR, uv, worldDirection(dir), ET_FACADE, level);
}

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
			const f32 b0 = band.X, b1 = band.X + (band.Y - band.X) * (v1 - v) / step;
			const vector2df uv[4] = {{u0 / CityRoofTileLength, b0}, {u1 / CityRoofTileLength, b0},
				{u1 / CityRoofTileLength, b1}, {u0 / CityRoofTileLength, b1}};
			quad(p, uv, vector3df(0.f, 1.f, 0.f), ET_ROOF, 100);
		}
		return;
	}
	// Work in (along the ridge, across it).
	const bool alongU = house.RidgeAlongU;
	const f32 a0 = alongU ? f.UpperLeftCorner.X : f.UpperLeftCorner.Y;
	const f32 a1 = alongU ? f.LowerRightCorner.X : f.LowerRightCorner.Y;
	const f32 c0 = alongU ? f.UpperLeftCorner.Y : f.UpperLeftCorner.X;
	const f32 c1 = alongU ? f.LowerRightCorner.Y : f.LowerRightCorner.X;
	const auto plan = [&](f32 along, f32 across) { return alongU ? vector2df(along, across) : vector2df(across, along); };
	const f32 half = (c1 - c0) / 2.f;
	const f32 rise = half * std::tan(house.Pitch * core::DEGTORAD);
	const f32 ridge = eave + rise;
	const f32 middle = c0 + half;
	const f32 slope = std::sqrt(half * half + rise * rise);
	const core::vector2df band = cityRoofBand(house.Covering);
	const u32 strips = u32(std::ceil(slope / CityRoofStripLength - 0.01f));

	for (f32 edge : {c0, c1})
	{
		// Side index of the slope's facing: -across or +across.
		const u32 facing = alongU ? (edge == c0 ? 2 : 3) : (edge == c0 ? 0 : 1);
		const vector2df horizontal = Sides[facing].Normal;
		const vector3df outward = worldDirection(horizontal) * rise + vector3df(0.f, half, 0.f);
		for (u32 s = 0; s < strips; ++s)
		{
			const f32 t0 = f32(s) * CityRoofStripLength / slope;
			const f32 t1 = std::min(1.f, f32(s + 1) * CityRoofStripLength / slope);
			const f32 x0 = edge + (middle - edge) * t0, x1 = edge + (middle - edge) * t1;
			const f32 h0 = eave + rise * t0, h1 = eave + rise * t1;
			const vector3df p[4] = {world(plan(a0, x0), h0), world(plan(a1, x0), h0), world(plan(a1, x1), h1), world(plan(a0, x1), h1)};
			const f32 vTop = band.Y - (band.Y - band.X) * (t1 - t0) * slope / CityRoofStripLength;
			const vector2df uv[4] = {{a0 / CityRoofTileLength, band.Y}, {a1 / CityRoofTileLength, band.Y},
				{a1 / CityRoofTileLength, vTop}, {a0 / CityRoofTileLength, vTop}};
			quad(p, uv, outward, ET_ROOF, Sides[facing].Roof);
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
		const vector3df p[3] = {world(plan(end, c0), eave), world(plan(end, middle), ridge), world(plan(end, c1), eave)};
		const vector2df uv[3] = {{wall.UpperLeftCorner.X, wall.LowerRightCorner.Y},
			{wall.getCenter().X, wall.UpperLeftCorner.Y}, wall.LowerRightCorner};
		triangle(p, uv, worldDirection(Sides[facing].Normal), ET_FACADE, Sides[facing].Facade);
	}
}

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
	if (ridge > depth / 2.f - 20.f)
		return;
	const vector3df out = worldDirection(Sides[facing].Normal);
	const u32 level = Sides[facing].Facade;
	const rectf window = cityFacadeCell(house.Style, ECF_WINDOW_TOP);
	const vector3df front[4] = {at(along - half, inset, base), at(along - half, inset, top), at(along + half, inset, top), at(along + half, inset, base)};
	const vector2df frontUv[4] = {{window.UpperLeftCorner.X, window.LowerRightCorner.Y}, window.UpperLeftCorner,
		{window.LowerRightCorner.X, window.UpperLeftCorner.Y}, window.LowerRightCorner};
	quad(front, frontUv, out, ET_FACADE, level);
	const rectf wall = cityFacadeCell(house.Style, ECF_WALL);
	const vector2df wallUv[3] = {{wall.UpperLeftCorner.X, wall.LowerRightCorner.Y}, {wall.getCenter().X, wall.UpperLeftCorner.Y}, wall.LowerRightCorner};
	const vector3df gableEnd[3] = {at(along - half, inset, top), at(along, inset, apex), at(along + half, inset, top)};
	triangle(gableEnd, wallUv, out, ET_FACADE, level);
	const vector2df alongDir = alongU ? vector2df(1.f, 0.f) : vector2df(0.f, 1.f);
	const core::vector2df band = cityRoofBand(house.Covering);
	for (f32 side : {-1.f, 1.f})
	{
		const f32 x = along + side * half;
		const vector3df cheekSide[3] = {at(x, inset, base), at(x, inset, top), at(x, cheek, top)};
		triangle(cheekSide, wallUv, worldDirection(alongDir * side), ET_FACADE, level);
		const vector3df roof[4] = {at(x, inset - 6.f, top - 5.f), at(along, inset - 6.f, apex), at(along, ridge, apex), at(x, cheek, top)};
		const f32 u0 = along / CityRoofTileLength, u1 = (along + side * half) / CityRoofTileLength;
		const f32 v1 = band.X + (band.Y - band.X) * 0.5f;
		const vector2df roofUv[4] = {{u1, band.Y}, {u0, band.Y}, {u0, v1}, {u1, v1}};
		quad(roof, roofUv, worldDirection(alongDir * side) + vector3df(0.f, 1.f, 0.f), ET_ROOF, Sides[facing].Roof);
	}
}

void CCityMeshBuilder::addChimney(const SCityBuilding& house, f32 along, f32 across, f32 ridge)
{
	const f32 slope = std::tan(house.Pitch * core::DEGTORAD);
	const f32 outer = std::fabs(across - (house.RidgeAlongU ? house.Footprint.getCenter().Y : house.Footprint.getCenter().X)) + 22.f;
	const vector2df centre = house.RidgeAlongU ? vector2df(along, across) : vector2df(across, along);
	const vector2df half = house.RidgeAlongU ? vector2df(16.f, 22.f) : vector2df(22.f, 16.f);
	const rectf brick = citySpecialCell(ECS_CHIMNEY);
	const rectf cap(brick.UpperLeftCorner, vector2df(brick.LowerRightCorner.X, brick.UpperLeftCorner.Y + brick.getHeight() * 0.08f));
	addBox(rectf(centre - half, centre + half), ridge - outer * slope - 4.f, ridge + 60.f, brick, cap, ET_FACADE);
}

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
		sideOf(f, side, a, b);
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
			const vector2df uv[4] = {{0.5f - w0 / 2.f, band.Y}, {0.5f + w0 / 2.f, band.Y}, {0.5f + w1 / 2.f, vTop}, {0.5f - w1 / 2.f, vTop}};
			if (t1 >= 1.f)
			{
				const vector3df p[3] = {world(a0, h0), world(b0, h0), world(centre, h1)};
				const vector2df tuv[3] = {uv[0], uv[1], {0.5f, vTop}};
				triangle(p, tuv, outward, ET_ROOF, Sides[side].Roof);
			}
			else
			{
				const vector3df p[4] = {world(a0, h0), world(b0, h0), world(b1, h1), world(a1, h1)};
				quad(p, uv, outward, ET_ROOF, Sides[side].Roof);
			}
		}
		addCornice(tower, a, b, Sides[side].Normal, Sides[side].Facade);
	}
}

// ---------------------------------------------------------------------------------------
// Props

void CCityMeshBuilder::addBox(const rectf& plan, f32 bottom, f32 top, const rectf& uv, const rectf& topUv, ETexture texture)
{
	for (u32 side = 0; side < 4; ++side)
	{
		vector2df a, b;
		sideOf(plan, side, a, b);
		const vector2df normal = Sides[side].Normal;
		const vector3df n3 = worldDirection(normal);
		if (worldDirection(b - a).dotProduct(vector3df(-n3.Z, 0.f, n3.X)) < 0.f)
			std::swap(a, b);
		wallQuad(a, b, normal, bottom, top, uv, texture, texture == ET_GROUND ? 100 : Sides[side].Facade);
	}
	const vector2df lo = plan.UpperLeftCorner, hi = plan.LowerRightCorner;
	const vector3df p[4] = {world(lo, top), world({hi.X, lo.Y}, top), world(hi, top), world({lo.X, hi.Y}, top)};
	const vector2df t[4] = {topUv.UpperLeftCorner, {topUv.LowerRightCorner.X, topUv.UpperLeftCorner.Y},
		topUv.LowerRightCorner, {topUv.UpperLeftCorner.X, topUv.LowerRightCorner.Y}};
	quad(p, t, vector3df(0.f, 1.f, 0.f), texture, 100);
}

void CCityMeshBuilder::addPrism(const vector2df& centre, f32 radius, u32 sides, f32 bottom, f32 top, const rectf& uv)
{
	for (u32 i = 0; i < sides; ++i)
	{
		const f32 a0 = f32(i) / sides * 2.f * core::PI, a1 = f32(i + 1) / sides * 2.f * core::PI;
		const vector2df p0 = centre + vector2df(std::cos(a0), std::sin(a0)) * radius;
		const vector2df p1 = centre + vector2df(std::cos(a1), std::sin(a1)) * radius;
		const vector2df mid = (p0 + p1) / 2.f - centre;
		const f32 x0 = uv.UpperLeftCorner.X + uv.getWidth() * f32(i) / sides;
		const f32 x1 = uv.UpperLeftCorner.X + uv.getWidth() * f32(i + 1) / sides;
		const vector3df p[4] = {world(p0, bottom), world(p0, top), world(p1, top), world(p1, bottom)};
		const vector2df t[4] = {{x0, uv.LowerRightCorner.Y}, {x0, uv.UpperLeftCorner.Y}, {x1, uv.UpperLeftCorner.Y}, {x1, uv.LowerRightCorner.Y}};
		quad(p, t, worldDirection(mid), ET_GROUND, 100);
		const vector3df lid[3] = {world(centre, top), world(p0, top), world(p1, top)};
		const vector2df c = uv.getCenter();
		const vector2df lidUv[3] = {c, c, c};
		triangle(lid, lidUv, vector3df(0.f, 1.f, 0.f), ET_GROUND, 100);
	}
}

void CCityMeshBuilder::addTrees()
{
	for (u32 i = 0; i < City.Trees.size(); ++i)
		addTree(City.Trees[i], i % 3 == 2 ? ECR_FOLIAGE_DARK : ECR_FOLIAGE);
}

void CCityMeshBuilder::addTree(const SCityTree& tree, ECityGroundRegion leaves)
{
	const f32 r = tree.CrownRadius;
	const f32 centreHeight = tree.Height - r;
	addPrism(tree.At, 10.f, 6, 0.f, centreHeight - r * 0.4f, cityGroundRegion(ECR_BARK));

	// A lumpy ball. Its texture coordinates bake in the light: U by how much the
	// surface faces the sun, V by height.
	const rectf region = cityGroundRegion(ECR_FOLIAGE == leaves ? ECR_FOLIAGE : ECR_FOLIAGE_DARK);
	const u32 rings = 6, segments = 10;
	std::vector<vector3df> points;
	std::vector<vector3df> normals;
	const f32 twist = Random.range(0.f, 2.f * core::PI);
	for (u32 ring = 0; ring <= rings; ++ring)
		for (u32 seg = 0; seg < segments; ++seg)
		{
			const f32 polar = f32(ring) / rings * core::PI;
			const f32 azimuth = f32(seg) / segments * 2.f * core::PI + twist;
			const vector3df n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
			const f32 lump = (ring == 0 || ring == rings) ? 1.f : Random.range(0.85f, 1.12f);
			normals.push_back(n);
			points.push_back(n * (r * lump));
		}
	const vector3df centre = world(tree.At, centreHeight);
	const auto vertexUv = [&](u32 k) {
		const f32 light = 0.5f - 0.5f * normals[k].dotProduct(SunDirection);
		const f32 height = 0.5f - 0.5f * normals[k].Y;
		return vector2df(region.UpperLeftCorner.X + region.getWidth() * light,
			region.UpperLeftCorner.Y + region.getHeight() * height);
	};
	for (u32 ring = 0; ring < rings; ++ring)
		for (u32 seg = 0; seg < segments; ++seg)
		{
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
			if (ring == 0)
			{
				const vector3df tp[3] = {p[0], p[2], p[3]};
				const vector2df tuv[3] = {uv[0], uv[2], uv[3]};
				triangle(tp, tuv, outward, ET_GROUND, 100);
			}
			else if (ring == rings - 1)
			{
				const vector3df tp[3] = {p[0], p[1], p[2]};
				const vector2df tuv[3] = {uv[0], uv[1], uv[2]};
				triangle(tp, tuv, outward, ET_GROUND, 100);
			}
			else
				quad(p, uv, outward, ET_GROUND, 100);
		}
}

void CCityMeshBuilder::addLamps()
{
	const rectf metal = cityGroundRegion(ECR_METAL);
	const rectf iron(metal.UpperLeftCorner, vector2df(metal.UpperLeftCorner.X + metal.getWidth() * 0.5f, metal.LowerRightCorner.Y));
	const rectf glassUv = cityGroundQuarter(ECR_SIGNS, 0);
	for (const vector2df& at : City.Lamps)
	{
		addBox(rectf(at - vector2df(4.f, 4.f), at + vector2df(4.f, 4.f)), 0.f, 300.f, iron, iron);
		addBox(rectf(at - vector2df(9.f, 9.f), at + vector2df(9.f, 9.f)), 0.f, 24.f, iron, iron);
		addBox(rectf(at - vector2df(13.f, 13.f), at + vector2df(13.f, 13.f)), 300.f, 340.f, glassUv, iron);
		addBox(rectf(at - vector2df(16.f, 16.f), at + vector2df(16.f, 16.f)), 340.f, 348.f, iron, iron);
	}
}

void CCityMeshBuilder::addFountains()
{
	const rectf stone = cityGroundRegion(ECR_STONE);
	const rectf waterRegion = cityGroundRegion(ECR_WATER);
	const rectf water(waterRegion.UpperLeftCorner, vector2df(waterRegion.LowerRightCorner.X, waterRegion.getCenter().Y));
	const u32 sides = 16;
	const f32 rimHeight = 36.f, waterHeight = 26.f, rim = 16.f;
	for (const SCityFountain& fountain : City.Fountains)
	{
		const vector2df c = fountain.At;
		const f32 outer = fountain.Radius, inner = fountain.Radius - rim;
		for (u32 i = 0; i < sides; ++i)
		{
			const f32 a0 = f32(i) / sides * 2.f * core::PI, a1 = f32(i + 1) / sides * 2.f * core::PI;
			const vector2df d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
			const vector2df mid = (d0 + d1) / 2.f;
			const f32 x0 = stone.UpperLeftCorner.X + stone.getWidth() * f32(i % 4) / 4.f;
			const f32 x1 = x0 + stone.getWidth() / 4.f;
			const f32 y0 = stone.UpperLeftCorner.Y, y1 = stone.UpperLeftCorner.Y + stone.getHeight() * 0.2f;
			const vector2df t[4] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
			// Outer wall, rim top, inner wall down to the water.
			const vector3df ow[4] = {world(c + d0 * outer, 0.f), world(c + d0 * outer, rimHeight), world(c + d1 * outer, rimHeight), world(c + d1 * outer, 0.f)};
			quad(ow, t, worldDirection(mid), ET_GROUND, 100);
			const vector3df top[4] = {world(c + d0 * outer, rimHeight), world(c + d0 * inner, rimHeight), world(c + d1 * inner, rimHeight), world(c + d1 * outer, rimHeight)};
			quad(top, t, vector3df(0.f, 1.f, 0.f), ET_GROUND, 100);
			const vector3df iw[4] = {world(c + d0 * inner, waterHeight), world(c + d0 * inner, rimHeight), world(c + d1 * inner, rimHeight), world(c + d1 * inner, waterHeight)};
			quad(iw, t, worldDirection(-mid), ET_GROUND, 100);
			const vector3df wp[3] = {world(c, waterHeight), world(c + d0 * inner, waterHeight), world(c + d1 * inner, waterHeight)};
			const vector2df wc = water.getCenter();
			const vector2df wt[3] = {wc, wc + vector2df(d0.X, d0.Y) * (water.getHeight() * 0.45f), wc + vector2df(d1.X, d1.Y) * (water.getHeight() * 0.45f)};
			triangle(wp, wt, vector3df(0.f, 1.f, 0.f), ET_GROUND, 100);
		}
		// A column carrying a bowl, and a finial.
		addPrism(c, 18.f, 8, waterHeight, 170.f, stone);
		addPrism(c, 70.f, 12, 170.f, 196.f, stone);
		const rectf bowlTop(water.UpperLeftCorner, water.getCenter());
		addBox(rectf(c - vector2df(45.f, 45.f), c + vector2df(45.f, 45.f)), 190.f, 197.f, stone, bowlTop);
		addPrism(c, 8.f, 6, 197.f, 270.f, stone);
		addPrism(c, 14.f, 6, 270.f, 285.f, stone);
	}
}

void CCityMeshBuilder::addStops()
{
	const rectf metal = cityGroundRegion(ECR_METAL);
	const rectf iron(metal.UpperLeftCorner, vector2df(metal.UpperLeftCorner.X + metal.getWidth() * 0.5f, metal.LowerRightCorner.Y));
	const rectf sign = cityGroundQuarter(ECR_SIGNS, 1);
	const rectf pane = cityGroundQuarter(ECR_SIGNS, 2);
	for (const SCityStop& stop : City.Stops)
		for (f32 side : {-1.f, 1.f})
		{
			// A shelter with a glass back, facing the track; a sign at its end.
			const f32 back = side * 185.f;
			for (f32 du : {-150.f, 150.f})
				addBox(rectf(vector2df(stop.U + du - 3.f, std::min(back, back - side * 50.f)),
					vector2df(stop.U + du + 3.f, std::max(back, back - side * 50.f))), 0.f, 118.f, iron, iron);
			const f32 inner = side * 125.f;
			addBox(rectf(vector2df(stop.U - 170.f, std::min(inner, back + side * 5.f)), vector2df(stop.U + 170.f, std::max(inner, back + side * 5.f))),
				118.f, 126.f, iron, iron);
			// Glass seen from both sides.
			for (f32 facing : {-side, side})
			{
				const f32 v = back + facing * 0.5f;
				wallQuad(vector2df(stop.U - 150.f, v), vector2df(stop.U + 150.f, v), vector2df(0.f, facing), 12.f, 110.f, pane, ET_GROUND, 100);
			}
			const vector2df pole(stop.U + side * 200.f, side * 130.f);
			addBox(rectf(pole - vector2df(3.f, 3.f), pole + vector2df(3.f, 3.f)), 0.f, 250.f, iron, iron);
			addBox(rectf(pole - vector2df(22.f, 2.f), pole + vector2df(22.f, 2.f)), 210.f, 254.f, sign, iron);
		}
}
}

void CCityMeshBuilder::addFurniture()
{
	const rectf wood = cityGroundRegion(ECR_BARK);
	const rectf metal = cityGroundRegion(ECR_METAL);
	const rectf iron(metal.UpperLeftCorner, vector2df(metal.UpperLeftCorner.X + metal.getWidth() * 0.5f, metal.LowerRightCorner.Y));
	for (const SCityBench& bench : City.Benches)
	{
		// Built along u and turned for benches along v: (along, across) to (u, v).
		const auto plan = [&](f32 a0, f32 c0, f32 a1, f32 c1) {
			const f32 s = bench.Flip ? -1.f : 1.f;
			const vector2df p = bench.AlongU ? vector2df(a0, s * c0) : vector2df(s * c0, a0);
			const vector2df q = bench.AlongU ? vector2df(a1, s * c1) : vector2df(s * c1, a1);
			return rectf(bench.At + vector2df(std::min(p.X, q.X), std::min(p.Y, q.Y)), bench.At + vector2df(std::max(p.X, q.X), std::max(p.Y, q.Y)));
		};
		addBox(plan(-50.f, -16.f, 50.f, 16.f), 20.f, 24.f, wood, wood);
		addBox(plan(-50.f, -22.f, 50.f, -17.f), 28.f, 52.f, wood, wood);
		for (f32 a : {-40.f, 40.f})
		{
			addBox(plan(a - 3.f, -14.f, a + 3.f, 14.f), 0.f, 20.f, iron, iron);
			addBox(plan(a - 3.f, -22.f, a + 3.f, -16.f), 0.f, 28.f, iron, iron);
		}
	}
	const rectf posters = cityGroundQuarter(ECR_WATER, 2);
	for (const vector2df& column : City.Columns)
	{
		addPrism(column, 28.f, 12, 0.f, 220.f, posters);
		addPrism(column, 33.f, 12, 220.f, 232.f, iron);
		addPrism(column, 18.f, 8, 232.f, 256.f, iron);
	}
	for (const rectf& stall : City.Stalls)
		addStall(stall);
}

void CCityMeshBuilder::addStall(const rectf& stall)
{
	const rectf wood = cityGroundRegion(ECR_BARK);
	const rectf metal = cityGroundRegion(ECR_METAL);
	const rectf iron(metal.UpperLeftCorner, vector2df(metal.UpperLeftCorner.X + metal.getWidth() * 0.5f, metal.LowerRightCorner.Y));
	const rectf stripes = cityGroundQuarter(ECR_WATER, 3);
	const vector2df lo = stall.UpperLeftCorner, hi = stall.LowerRightCorner;
	addBox(rectf(lo + vector2df(10.f, 10.f), hi - vector2df(10.f, 10.f)), 0.f, 45.f, wood, cityGroundQuarter(ECR_SIGNS, 1));
	for (const vector2df& corner : {lo, hi, vector2df(lo.X, hi.Y), vector2df(hi.X, lo.Y)})
		addBox(rectf(corner - vector2df(3.f, 3.f), corner + vector2df(3.f, 3.f)), 0.f, 140.f, iron, iron);
	// A striped awning, seen from above and below.
	const f32 eave = 140.f, ridge = 175.f, middle = stall.getCenter().Y;
	const f32 v0 = lo.Y - 15.f, v1 = hi.Y + 15.f, u0 = lo.X - 10.f, u1 = hi.X + 10.f;
	const f32 across = stripes.getWidth() * (u1 - u0) / 128.f;
	for (f32 edge : {v0, v1})
	{
		const vector3df p[4] = {world({u0, edge}, eave), world({u1, edge}, eave), world({u1, middle}, ridge), world({u0, middle}, ridge)};
		const vector2df uv[4] = {{stripes.UpperLeftCorner.X, stripes.LowerRightCorner.Y}, {stripes.UpperLeftCorner.X + across, stripes.LowerRightCorner.Y},
			{stripes.UpperLeftCorner.X + across, stripes.UpperLeftCorner.Y}, stripes.UpperLeftCorner};
		const vector3df up = worldDirection(vector2df(0.f, edge < middle ? -1.f : 1.f)) * (ridge - eave) + vector3df(0.f, (v1 - v0) / 2.f, 0.f);
		quad(p, uv, up, ET_GROUND, 100);
		quad(p, uv, -up, ET_GROUND, 100);
	}
	for (f32 end : {u0, u1})
	{
		const vector3df p[3] = {world({end, v0}, eave), world({end, middle}, ridge), world({end, v1}, eave)};
		const vector2df uv[3] = {stripes.UpperLeftCorner, stripes.getCenter(), {stripes.LowerRightCorner.X, stripes.UpperLeftCorner.Y}};
		const vector3df out = worldDirection(vector2df(end == u0 ? -1.f : 1.f, 0.f));
		triangle(p, uv, out, ET_GROUND, 100);
		triangle(p, uv, -out, ET_GROUND, 100);
	}
}

SMeshRecord buildCityMesh(const SCityLayout& city)
{
	return CCityMeshBuilder(city).build();
}

void bakeCity(CBakery& bakery)
{
	bakeCityTextures(bakery);
	bakery.addFile("map3.3ds", C3dsWriter().write(buildCityMesh(cityLayout())));
}
