#pragma once

#include "CCityRandom.h"
#include "CityLayout.h"
#include "CityTextures.h"
#include "PlanPolygon.h"
#include "mesh/SMeshRecord.h"

#include <vector>

// The builder behind buildCityMesh(), shared by the files that make the city's parts.

//! The orbit camera stays within 200 units of a point 50 above the figure and looks down
//! at most 45 degrees, so it never rises above this world height, even with the figure on the
//! highest thing it can climb; level faces higher up only ever show it their backs.
const irr::f32 CityCameraCeiling = 300.f;

//! Corners of a footprint's side: sides -u, +u, -v, +v.
void citySideOf(const irr::core::rectf& footprint, irr::u32 side, irr::core::vector2df& a, irr::core::vector2df& b);

//! The shades on the street wear no picture: black, translucent enough to darken sunlit ground to ground in shade.
const ECityPicture CityShade = ECP_COUNT;

//! The octree node draws the materials in the order they were made, so each group gets
//! materials of its own, made in this order; the shades, drawn with the translucent things after
//! everything solid, share one.
enum ECityDrawGroup
{
	ECD_PROPS,
	ECD_BUILDINGS,
	ECD_GROUND
};

class CCityMeshBuilder
{
public:
	explicit CCityMeshBuilder(const SCityLayout& city);

	SMeshRecord build();

private:
	//! The four horizontal directions of the plan, and the sun's tint for each.
	struct SSide
	{
		irr::core::vector2df Normal;
		irr::u32 Facade;
		irr::u32 Roof;
	};

	struct SSlot
	{
		ECityDrawGroup Group;
		ECityPicture Texture;
		irr::u32 Level;
		irr::u32 Material;
		irr::u32 Triangles;
	};

	irr::u32 material(ECityPicture texture, irr::u32 level, irr::u32 triangles);

	//! The tint, in percent, of a face looking along `outward`: the sun's brightness there, taken to the
	//! nearest of three so that the city keeps few draw calls: tops in full sun, faces the sun reaches and
	//! faces it does not.
	static irr::u32 sunTint(const irr::core::vector3df& outward);

	irr::core::vector3df world(const irr::core::vector2df& plan, irr::f32 height) const
	{
		return City.Frame.toWorld(plan.X, plan.Y, CityGroundHeight + height);
	}
	irr::core::vector3df worldDirection(const irr::core::vector2df& plan) const
	{
		const irr::core::vector2df d = City.Frame.AxisU * plan.X + City.Frame.AxisV * plan.Y;
		return irr::core::vector3df(d.X, 0.f, d.Y);
	}

	//! Where a point `height` above the street throws its shadow, from the point below it, in the plan.
	irr::core::vector2df shadowOffset(irr::f32 height) const;
	//! A translucent shade on the street: what the outline of something at the street's level, raised to
	//! `height`, throws between them, under it and beside it, where no building's shadow lies already.
	void addShade(const std::vector<irr::core::vector2df>& outline, irr::f32 height);

	//! Texture coordinates that run evenly over the plan: Origin at u = v = 0, PerU and PerV a unit each way.
	struct SPlanUv
	{
		irr::core::vector2df Origin, PerU, PerV;

		irr::core::vector2df at(const irr::core::vector2df& plan) const { return Origin + PerU * plan.X + PerV * plan.Y; }
	};
	//! A level convex polygon `lift` above the street, facing up.
	void addLevelPolygon(const SPlanPolygon& polygon, irr::f32 lift, const SPlanUv& uv, ECityPicture texture, irr::u32 level);

	//! A quad or a triangle from world corners, wound so that its front faces `outward`.
	void quad(const irr::core::vector3df (&p)[4], const irr::core::vector2df (&uv)[4], const irr::core::vector3df& outward, ECityPicture texture, irr::u32 level);
	void triangle(const irr::core::vector3df (&p)[3], const irr::core::vector2df (&uv)[3], const irr::core::vector3df& outward, ECityPicture texture, irr::u32 level);

	//! A vertical quad on the plan segment from `left` to `right` (as seen from the side
	//! `normal` points to), between two heights above the street, showing `cell`.
	void wallQuad(const irr::core::vector2df& left, const irr::core::vector2df& right, const irr::core::vector2df& normal,
		irr::f32 bottom, irr::f32 top, const irr::core::rectf& cell, ECityPicture texture, irr::u32 level);

	// CityMesh.cpp: the ground.
	void addGround();
	void addPatch(const SCityPatch& patch);

	// CityBuildings.cpp: houses, church and towers.
	//! The shadow each building throws along the sun onto the street's level, its footprint included.
	void castBuildingShadows();
	//! What a house shows on its open sides, decided once for all of them.
	struct SFrontage
	{
		irr::u32 Entrance = 4; //!< the side with the door; 4 for none
		irr::u32 Portal = 4;   //!< a tower's side with the church portal; 4 for none
		irr::u32 Door = 0;
		irr::u32 Gate = 0;
		bool HasGate = false;
		bool FineFirst = false; //!< dressed-up windows on the first floor
		bool Attic = false;     //!< a low attic storey under the eaves
	};

	void addBuildings();
	void addBuilding(irr::u32 index);
	//! Whether a side lies on the city's edge, and how high neighbours hide a stretch of it.
	bool onBoundary(const SCityBuilding& house, irr::u32 side) const;
	irr::f32 coveredHeight(irr::u32 index, irr::u32 side, irr::f32 from, irr::f32 to) const;
	bool isOpen(irr::u32 index, irr::u32 side) const;
	SFrontage frontageOf(irr::u32 index) const;
	irr::core::rectf houseCell(const SCityBuilding& house, const SFrontage& frontage, irr::u32 side, irr::u32 bay, irr::u32 storey, bool front) const;
	void addWalls(irr::u32 index, irr::u32 side, const SFrontage& frontage);
	void addCornice(const SCityBuilding& house, const irr::core::vector2df& left, const irr::core::vector2df& right, const irr::core::vector2df& normal, irr::u32 level);
	void addRoof(irr::u32 index);
	void addDormer(const SCityBuilding& house, irr::f32 along, irr::f32 edge, irr::f32 inward, irr::u32 facing);
	void addChimney(const SCityBuilding& house, irr::f32 along, irr::f32 across, irr::f32 ridge);
	void addSpire(const SCityBuilding& tower);

	// CityProps.cpp: track, trees, lamps, fountains, stops and furniture.
	void addRails();
	void addTrees();
	void addTree(const SCityTree& tree, ECityPropCell leaves);
	void addLamps();
	void addFountains();
	void addStops();
	void addFurniture();
	void addStall(const irr::core::rectf& stall);
	//! A box standing on the street, its sides tinted by the sun.
	void addBox(const irr::core::rectf& plan, irr::f32 bottom, irr::f32 top, const irr::core::rectf& uv, const irr::core::rectf& topUv, ECityPicture texture = ECP_PROPS);
	//! An upright prism, with a lid unless something always covers its top.
	void addPrism(const irr::core::vector2df& centre, irr::f32 radius, irr::u32 sides, irr::f32 bottom, irr::f32 top, const irr::core::rectf& uv, bool lid = true);

	const SCityLayout& City;
	CCityRandom Random;
	SMeshRecord Mesh;
	std::vector<SSlot> Slots;
	//! The group that the faces being added belong to.
	ECityDrawGroup Group = ECD_PROPS;
	SSide Sides[4];
	//! What castBuildingShadows() found, one for each of City.Buildings.
	std::vector<SPlanPolygon> BuildingShadows;
	//! The tint of level ground out of the sun.
	irr::u32 GroundInShade = 0;
	//! Faces looking up share the brightest side's tint, and its draw call.
	irr::u32 SunniestFacade = 0;
	irr::u32 SunniestRoof = 0;
};
