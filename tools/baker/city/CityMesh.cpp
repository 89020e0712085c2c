#include "CityMesh.h"

#include "Bakers.h"
#include "CBakery.h"
#include "CCityMeshBuilder.h"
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
//! The 3DS loader starts a new mesh buffer, and the octree node a new draw call, once
//! a material holds more triangles than 16-bit indices reach with unshared corners.
const u32 MaxTrianglesPerMaterial = 21845;

//! A level face looking up from above the camera's ceiling, which no view can show.
template <size_t N>
bool unseenFromBelow(const vector3df (&p)[N], const vector3df& outward)
{
	if (outward.X != 0.f || outward.Z != 0.f || outward.Y <= 0.f)
		return false;
	for (const vector3df& corner : p)
		if (corner.Y <= CityCameraCeiling)
			return false;
	return true;
}

struct SGroundLook
{
	//! The kind's picture, which repeats along the run, and across it for kinds that tile both ways.
	ECityPicture Picture;
	//! Length of ground one copy covers along the run, and across it; 0 across stretches the copy
	//! over the patch's width.
	f32 Along;
	f32 Across;
};

//! The picture a face's texture coordinates lie in: facade cells with V from 1 to 2 lie in the
//! second facade picture, whose own V this makes of them.
template <size_t N>
ECityPicture pictureOf(ECityPicture picture, vector2df (&uv)[N])
{
	if (picture != ECP_FACADES || uv[0].Y < 1.f)
		return picture;
	for (vector2df& t : uv)
		t.Y -= 1.f;
	return ECP_FACADES_LOWER;
}

//! The scene turns the city's node by (270, 180, 0): a world point (x, y, z) lies at
//! (-x, z, y) in the mesh. That turn is a rotation, so windings survive it.
vector3df meshPoint(const vector3df& world)
{
	return vector3df(-world.X, world.Z, world.Y);
}

SGroundLook groundLook(ECityGround kind)
{
	switch (kind)
	{
	case ECG_ASPHALT: return {ECP_ASPHALT, 320.f, 320.f};
	case ECG_LANE: return {ECP_LANE, 320.f, 0.f};
	case ECG_CROSSING: return {ECP_CROSSING, 320.f, 0.f};
	case ECG_TRACK: return {ECP_TRACK, 200.f, 0.f};
	case ECG_PAVEMENT: return {ECP_PAVEMENT, 150.f, 0.f};
	case ECG_SQUARE: return {ECP_SQUARE, 256.f, 256.f};
	case ECG_PLATFORM: return {ECP_PLATFORM, 200.f, 0.f};
	case ECG_LAWN: return {ECP_LAWN, 256.f, 256.f};
	case ECG_PATH: return {ECP_PATH, 200.f, 200.f};
	default: return {ECP_ASPHALT, 0.f, 0.f};
	}
}
}

CCityMeshBuilder::CCityMeshBuilder(const SCityLayout& city) : City(city), Random(0x6D6170332E336473ull) {}

u32 CCityMeshBuilder::sunTint(const vector3df& outward)
{
	using kestrova::sun::brightness;
	vector3df towards(kestrova::sun::Direction.X, 0.f, kestrova::sun::Direction.Z);
	towards.normalize();
	// A wall half turned to the sun stands for all that it reaches.
	const vector3df aslant = (towards + towards.crossProduct(vector3df(0.f, 1.f, 0.f))).normalize();
	const f32 tints[3] = {1.f, brightness(aslant), brightness(-towards)};
	const f32 wanted = brightness(vector3df(outward).normalize());
	f32 nearest = tints[0];
	for (f32 tint : tints)
		if (std::fabs(tint - wanted) < std::fabs(nearest - wanted))
			nearest = tint;
	return u32(std::lround(100.f * nearest));
}

u32 CCityMeshBuilder::material(ECityPicture texture, u32 level, u32 triangles)
{
	const bool shade = texture == CityShade;
	for (SSlot& slot : Slots)
		if ((slot.Group == Group || shade) && slot.Texture == texture && slot.Level == level &&
			slot.Triangles + triangles <= MaxTrianglesPerMaterial)
		{
			slot.Triangles += triangles;
			return slot.Material;
		}
	SMeshMaterial m;
	if (shade)
	{
		m.Name = "shade_" + std::to_string(Slots.size());
		m.Diffuse = video::SColor(255, 0, 0, 0);
		m.Alpha = u8(kestrova::sun::shadowColour().getAlpha());
	}
	else
	{
		// "city_facades.png" gives the material "facades_64_1".
		const std::string file = cityPictureFile(texture);
		m.Name = file.substr(5, file.size() - 9) + "_" + std::to_string(level) + "_" + std::to_string(Slots.size());
		m.TextureFile = file;
		const u32 grey = std::min(255u, level * 255u / 100u);
		m.Diffuse = video::SColor(255, grey, grey, grey);
	}
	Slots.push_back({Group, texture, level, Mesh.addMaterial(m), triangles});
	return Slots.back().Material;
}

vector2df CCityMeshBuilder::shadowOffset(f32 height) const
{
	const vector2df away = vector2df(-kestrova::sun::Direction.X, -kestrova::sun::Direction.Z) * (height / kestrova::sun::Direction.Y);
	return vector2df(away.dotProduct(City.Frame.AxisU), away.dotProduct(City.Frame.AxisV));
}

void CCityMeshBuilder::addShade(const std::vector<vector2df>& outline, f32 height)
{
	std::vector<vector2df> points = outline;
	for (const vector2df& p : outline)
		points.push_back(p + shadowOffset(height));
	// Within a building's shadow the street is as dark as the shade would make it.
	std::vector<SPlanPolygon> lit, shaded;
	planCutByShadows(planHull(points), BuildingShadows, lit, shaded);
	// A hair above the street, so that it is drawn over it.
	for (const SPlanPolygon& piece : lit)
		addLevelPolygon(piece, 1.f, SPlanUv(), CityShade, 0);
}

void CCityMeshBuilder::addLevelPolygon(const SPlanPolygon& polygon, f32 lift, const SPlanUv& uv, ECityPicture texture, u32 level)
{
	std::vector<u32> v;
	for (const vector2df& corner : polygon)
		v.push_back(Mesh.addVertex(meshPoint(world(corner, lift)), uv.at(corner)));
	const vector3df a = world(polygon[0], lift), b = world(polygon[1], lift), c = world(polygon[2], lift);
	const bool facesUp = (b - a).crossProduct(c - a).Y >= 0.f;
	const u32 m = material(texture, level, u32(polygon.size() - 2));
	for (size_t k = 1; k + 1 < polygon.size(); ++k)
		if (facesUp)
			Mesh.addTriangle(v[0], v[k], v[k + 1], m);
		else
			Mesh.addTriangle(v[0], v[k + 1], v[k], m);
}

void CCityMeshBuilder::quad(const vector3df (&p)[4], const vector2df (&cellUv)[4], const vector3df& outward, ECityPicture texture, u32 level)
{
	if (unseenFromBelow(p, outward))
		return;
	vector2df uv[4] = {cellUv[0], cellUv[1], cellUv[2], cellUv[3]};
	texture = pictureOf(texture, uv);
	u32 v[4];
	for (u32 i = 0; i < 4; ++i)
		v[i] = Mesh.addVertex(meshPoint(p[i]), uv[i]);
	const vector3df normal = (p[1] - p[0]).crossProduct(p[2] - p[0]);
	const u32 m = material(texture, level, 2);
	if (normal.dotProduct(outward) >= 0.f)
		Mesh.addQuad(v[0], v[1], v[2], v[3], m);
	else
		Mesh.addQuad(v[0], v[3], v[2], v[1], m);
}

void CCityMeshBuilder::triangle(const vector3df (&p)[3], const vector2df (&cellUv)[3], const vector3df& outward, ECityPicture texture, u32 level)
{
	if (unseenFromBelow(p, outward))
		return;
	vector2df uv[3] = {cellUv[0], cellUv[1], cellUv[2]};
	texture = pictureOf(texture, uv);
	u32 v[3];
	for (u32 i = 0; i < 3; ++i)
		v[i] = Mesh.addVertex(meshPoint(p[i]), uv[i]);
	const vector3df normal = (p[1] - p[0]).crossProduct(p[2] - p[0]);
	const u32 m = material(texture, level, 1);
	if (normal.dotProduct(outward) >= 0.f)
		Mesh.addTriangle(v[0], v[1], v[2], m);
	else
		Mesh.addTriangle(v[0], v[2], v[1], m);
}

void CCityMeshBuilder::wallQuad(const vector2df& left, const vector2df& right, const vector2df& normal,
	f32 bottom, f32 top, const rectf& cell, ECityPicture texture, u32 level)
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
		Sides[s].Facade = sunTint(horizontal);
		// Roofs are judged by a slope of middling pitch facing that way.
		Sides[s].Roof = sunTint(horizontal * 0.59f + vector3df(0.f, 0.81f, 0.f));
		SunniestFacade = std::max(SunniestFacade, Sides[s].Facade);
		SunniestRoof = std::max(SunniestRoof, Sides[s].Roof);
	}
	GroundInShade = u32(std::lround(100.f * kestrova::sun::brightness(vector3df(0.f, 1.f, 0.f), 0.f)));
	castBuildingShadows();
	// Nearest first: what is drawn first hides what lies behind it before that costs
	// any texturing. Props stand in front of the houses, and both in front of the street.
	Group = ECD_PROPS;
	addRails();
	addTrees();
	addLamps();
	addFountains();
	addStops();
	addFurniture();
	Group = ECD_BUILDINGS;
	addBuildings();
	Group = ECD_GROUND;
	addGround();
	return Mesh;
}

void CCityMeshBuilder::addGround()
{
	for (const SCityPatch& patch : City.Patches)
		addPatch(patch);
}

void CCityMeshBuilder::addPatch(const SCityPatch& patch)
{
	const SGroundLook look = groundLook(patch.Kind);
	// Work in (along, across) and map back to the plan's (u, v).
	const bool alongV = patch.AlongV;
	const f32 a0 = alongV ? patch.Area.UpperLeftCorner.Y : patch.Area.UpperLeftCorner.X;
	const f32 c0 = alongV ? patch.Area.UpperLeftCorner.X : patch.Area.UpperLeftCorner.Y;
	const f32 c1 = alongV ? patch.Area.LowerRightCorner.X : patch.Area.LowerRightCorner.Y;
	const auto plan = [&](f32 along, f32 across) {
		return alongV ? vector2df(across, along) : vector2df(along, across);
	};
	// Texture coordinates at (a0, c0), and their change a unit along and a unit across.
	vector2df start, perAlong, perAcross;
	if (look.Along == 0.f)
	{
		// Never seen: one colour keeps the floor whole.
		start.set(0.5f, 0.5f);
	}
	else if (look.Across > 0.f)
	{
		// Kinds that tile both ways keep to one grid over the whole city, so neighbouring
		// patches join seamlessly; the picture repeats over the whole patch.
		start.set(a0 / look.Along, c0 / look.Across);
		perAlong.set(1.f / look.Along, 0.f);
		perAcross.set(0.f, 1.f / look.Across);
	}
	else
	{
		// Runs repeat along from their start and stretch the picture across, half a texel in
		// from its edges; a kerb on the high side turns the picture over.
		const f32 inset = 0.5f / CityRunPictureSize;
		f32 v0 = inset, v1 = 1.f - inset;
		if (patch.KerbHigh)
			std::swap(v0, v1);
		start.set(0.f, v0);
		perAlong.set(1.f / look.Along, 0.f);
		perAcross.set(0.f, (v1 - v0) / (c1 - c0));
	}
	const vector2df alongAxis = plan(1.f, 0.f), acrossAxis = plan(0.f, 1.f);
	SPlanUv uv;
	uv.PerU = perAlong * alongAxis.X + perAcross * acrossAxis.X;
	uv.PerV = perAlong * alongAxis.Y + perAcross * acrossAxis.Y;
	uv.Origin = start - perAlong * a0 - perAcross * c0;
	const core::rectf& r = patch.Area;
	const SPlanPolygon whole = {r.UpperLeftCorner, {r.LowerRightCorner.X, r.UpperLeftCorner.Y}, r.LowerRightCorner,
		{r.UpperLeftCorner.X, r.LowerRightCorner.Y}};
	if (patch.Kind == ECG_UNDERLAY)
	{
		addLevelPolygon(whole, 0.f, uv, look.Picture, 100);
		return;
	}
	// The buildings' shadows split the ground: the same picture, tinted as ground in shade.
	std::vector<SPlanPolygon> lit, shaded;
	planCutByShadows(whole, BuildingShadows, lit, shaded);
	for (const SPlanPolygon& piece : lit)
		addLevelPolygon(piece, 0.f, uv, look.Picture, 100);
	for (const SPlanPolygon& piece : shaded)
		addLevelPolygon(piece, 0.f, uv, look.Picture, GroundInShade);
}

SMeshRecord buildCityMesh(const SCityLayout& city)
{
	return CCityMeshBuilder(city).build();
}

void bakeCity(CBakery& bakery)
{
	bakeCityTextures(bakery);
	bakery.addFile(kestrova::media::CityMesh, C3dsWriter().write(buildCityMesh(cityLayout())));
}
