#pragma once

#include "kestrovaMedia.h"

#include <irrlicht.h>

class CBakery;

// The city's four textures (named in kestrova::media) and where things lie in them. All UV rectangles
// are in the engine's texture coordinates, (0, 0) at the image's top-left corner.

//! One storey of one bay of a facade style. Upper cells are a storey tall, ground
//! cells a ground floor tall; both a bay (128 units) wide.
enum ECityFacadeCell
{
	ECF_WINDOW,
	ECF_WINDOW_FINE, //!< the same window dressed up: pediment, balcony or shutters
	ECF_WALL,        //!< plain wall: fire walls, gables, backs
	ECF_WINDOW_TOP,  //!< the low attic storey's window
	ECF_SHOP,
	ECF_DOOR,
	ECF_WINDOW_LOW,  //!< ground floor window
	ECF_GATE         //!< carriage gateway
};

//! Cells shared by every style: church, towers and mouldings.
enum ECitySpecialCell
{
	ECS_LANCET,  //!< tall pointed window of a nave bay, drawn to be stretched over its full height
	ECS_CLOCK,   //!< a clock face, drawn for one storey across a whole tower side (256 units)
	ECS_BELFRY,
	ECS_SLIT,    //!< stone wall with a narrow window
	ECS_PORTAL,  //!< church door, drawn for the ground floor across a whole tower side
	ECS_CORNICE, //!< moulding strip (its top 24 pixels) over plain trim
	ECS_STONE,   //!< plain ashlar
	ECS_CHIMNEY  //!< brick
};

//! Regions of the ground texture: the ground kinds that tile in patches, then the props'
//! materials.
enum ECityGroundRegion
{
	ECR_ASPHALT,
	ECR_CROSSING,
	ECR_SQUARE,
	ECR_LAWN,
	ECR_PATH,
	ECR_BARK,
	ECR_FOLIAGE,      //!< lit from the left of the region to its right, top to bottom
	ECR_FOLIAGE_DARK, //!< the same for a darker kind of tree
	ECR_METAL,
	ECR_STONE,
	ECR_WATER,        //!< its top half; the bottom quarters: posters, awning stripes
	ECR_SIGNS         //!< quarters: lamp glass, stop sign, shelter glass, buffer stripes
};

//! Bands of the streets' texture: the ground kinds that run in long strips. Each band
//! spans the texture's width and repeats along U, so a whole strip is one quad.
enum ECityStreet
{
	ECST_LANE,
	ECST_TRACK,
	ECST_PAVEMENT,
	ECST_PLATFORM
};

irr::core::rectf cityFacadeCell(irr::u32 style, ECityFacadeCell cell);
irr::core::rectf citySpecialCell(ECitySpecialCell cell);
irr::core::rectf cityGroundRegion(ECityGroundRegion region);
//! A quarter of a region: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
irr::core::rectf cityGroundQuarter(ECityGroundRegion region, irr::u32 quarter);

//! V range of a street's band; its pattern repeats once along U.
irr::core::vector2df cityStreetBand(ECityStreet street);

//! The roof texture tiles along U every RoofTileLength units; each covering is a band
//! of it, one RoofStripLength of slope tall.
const irr::f32 CityRoofTileLength = 512.f;
const irr::f32 CityRoofStripLength = 128.f;
//! V range of a covering's band; the flat roof's gravel follows the gabled coverings.
irr::core::vector2df cityRoofBand(irr::u32 covering);
const irr::u32 CityFlatRoofBand = 3;

//! Paints the four textures and adds them to the bakery.
void bakeCityTextures(CBakery& bakery);
