#pragma once

#include "kestrovaWorld.h"

#include <irrlicht.h>

#include <string>
#include <vector>

// The city's plan. Its mesh and its map are both drawn from it, so they cannot disagree.
//
// The plan has its own frame, aligned with the tram avenue: u runs along the track
// from its start, v across it, positive to the left of the direction of travel
// (seen from above with +Z at the top and +X to the right). Both are in world units,
// about 40 to the metre.
//
// The city is built around where the scene puts things (kestrova::world).

//! World height of streets, pavements and squares.
const irr::f32 CityGroundHeight = 5.f;
//! Track gauge between the rails' inner edges (1435 mm), the rails' width and how far
//! they stand out of the street, in world units: grooved rails, nearly flush.
const irr::f32 CityRailGauge = 57.4f;
const irr::f32 CityRailWidth = 3.f;
const irr::f32 CityRailHeight = 1.f;
//! The space kept free for the tram: this far either side of the track's centre line,
//! this high above the street, and this far past both ends of its run (it is about
//! 1060 units long and centred on its node).
const irr::f32 CityTramClearHalfWidth = 90.f;
const irr::f32 CityTramClearHeight = 240.f;
const irr::f32 CityTramReach = 600.f;

//! Storey heights: the ground floor is taller.
const irr::f32 CityGroundFloorHeight = 160.f;
const irr::f32 CityStoreyHeight = 128.f;

//! The plan's frame in the world.
struct SCityFrame
{
	//! World (x, z) of u = v = 0: the track's start.
	irr::core::vector2df Origin;
	//! World (x, z) directions of +u and +v.
	irr::core::vector2df AxisU;
	irr::core::vector2df AxisV;
	//! Length of the track from start to end.
	irr::f32 TrackLength;

	irr::core::vector3df toWorld(irr::f32 u, irr::f32 v, irr::f32 height) const
	{
		const irr::core::vector2df p = Origin + AxisU * u + AxisV * v;
		return irr::core::vector3df(p.X, height, p.Y);
	}

	//! (u, v) of a world point; its height is ignored.
	irr::core::vector2df toPlan(const irr::core::vector3df& world) const
	{
		const irr::core::vector2df d(world.X - Origin.X, world.Z - Origin.Y);
		return irr::core::vector2df(d.dotProduct(AxisU), d.dotProduct(AxisV));
	}
};

//! What covers a patch of open ground; the mesh and the map each give every kind its look.
enum ECityGround
{
	ECG_ASPHALT,   //!< plain asphalt: junctions
	ECG_LANE,      //!< carriageway with a dashed centre line
	ECG_CROSSING,  //!< zebra crossing
	ECG_TRACK,     //!< the tram's track bed
	ECG_PAVEMENT,  //!< pavement slabs with a kerb on one long side
	ECG_SQUARE,    //!< the squares' setts
	ECG_PLATFORM,  //!< tram platform
	ECG_LAWN,
	ECG_PATH,      //!< gravel path
	ECG_UNDERLAY,  //!< under buildings, never seen; keeps the floor whole
	ECG_COUNT
};

//! A rectangle of open ground. Patches do not overlap.
struct SCityPatch
{
	//! Plan rectangle: UpperLeftCorner (u0, v0), LowerRightCorner (u1, v1).
	irr::core::rectf Area;
	ECityGround Kind;
	//! The patch's markings or kerb run along v rather than along u.
	bool AlongV;
	//! The kerb lies on the patch's high side across its run rather than its low side.
	bool KerbHigh;
};

enum ECityBuildingKind
{
	ECB_HOUSE,
	ECB_TOWNHALL,
	ECB_NAVE,     //!< a church's nave: tall arched windows, steep roof
	ECB_TOWER     //!< a tower with a spire; Storeys counts its stages
};

//! Number of facade styles, and of roof coverings.
const irr::u32 CityFacadeStyles = 6;
const irr::u32 CityRoofCoverings = 3;

struct SCityBuilding
{
	//! Plan rectangle of the walls.
	irr::core::rectf Footprint;
	ECityBuildingKind Kind;
	//! Floors, the ground floor counted.
	irr::u32 Storeys;
	irr::u32 Style;
	//! Gabled roof covering, or flat when Flat is set.
	irr::u32 Covering;
	bool Flat;
	//! The ridge runs along u (else along v).
	bool RidgeAlongU;
	//! Roof pitch in degrees.
	irr::f32 Pitch;
	//! Shop windows on the ground floor (else plain windows).
	bool Shops;

	irr::f32 eaveHeight() const { return CityGroundFloorHeight + CityStoreyHeight * irr::f32(Storeys - 1); }
};

struct SCityTree
{
	irr::core::vector2df At;
	irr::f32 Height;
	irr::f32 CrownRadius;
};

struct SCityFountain
{
	irr::core::vector2df At;
	irr::f32 Radius;
};

//! A bench: its seat's middle, and whether it runs along u (else along v);
//! sitters face towards +v (or +u) when Flip is clear.
struct SCityBench
{
	irr::core::vector2df At;
	bool AlongU;
	bool Flip;
};

struct SCityStop
{
	irr::f32 U;
	std::string Name;
};

enum ECityLabelKind
{
	ECL_STREET,
	ECL_SQUARE,
	ECL_LANDMARK
};

struct SCityLabel
{
	std::string Text;
	irr::core::vector2df At;
	//! Written along u (else along v).
	bool AlongU;
	ECityLabelKind Kind;
};

struct SCityLayout
{
	SCityFrame Frame;
	//! Plan rectangle of the whole city; its outer buildings close it.
	irr::core::rectf Bounds;
	std::vector<SCityPatch> Patches;
	std::vector<SCityBuilding> Buildings;
	std::vector<SCityTree> Trees;
	std::vector<irr::core::vector2df> Lamps;
	std::vector<SCityFountain> Fountains;
	std::vector<SCityBench> Benches;
	//! Advertising columns.
	std::vector<irr::core::vector2df> Columns;
	//! Market stalls on the market square, their awnings' ridges along u.
	std::vector<irr::core::rectf> Stalls;
	//! Stops along the track; the first and the last are its termini.
	std::vector<SCityStop> Stops;
	//! Platforms reach this far either side of a stop.
	irr::f32 PlatformHalfLength;
	//! The track runs from buffer stop to buffer stop.
	irr::f32 TrackBeginU;
	irr::f32 TrackEndU;
	std::vector<SCityLabel> Labels;
};

//! The one city, made once on first use; the same every time.
const SCityLayout& cityLayout();

//! Where the map picture shows a world point, in pixels from its top-left corner.
//! The map fits the whole city into the part of the picture that the overlay shows (kestrova::demo::MapSize).
irr::core::vector2df cityMapPixel(const irr::core::vector3df& world);
