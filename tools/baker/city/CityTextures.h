#pragma once

#include "kestrovaMedia.h"

#include <irrlicht.h>

class CBakery;

// The city's pictures (named in kestrova::media) and where things lie in them. All UV rectangles are in the engine's texture
// coordinates, (0, 0) at the image's top-left corner.
//
// Far away and at grazing angles the driver samples small mip levels, where a cell of an atlas
// blurs into its neighbours. So every kind of ground, which repeats over whole streets, has a picture
// of its own that repeats in both directions; the facades, roofs and props keep atlases whose cells
// are padded with copies of their own opposite edges, as if each cell repeated.

enum ECityPicture
{
	ECP_FACADES,       //!< the upper storeys, then the first styles' ground floors
	ECP_FACADES_LOWER, //!< the other styles' ground floors, church and towers
	ECP_ROOFS,
	ECP_PROPS,
	ECP_ASPHALT,
	ECP_SQUARE,
	ECP_LAWN,
	ECP_PATH,
	ECP_LANE,
	ECP_CROSSING,
	ECP_TRACK,
	ECP_PAVEMENT,
	ECP_PLATFORM,
	ECP_COUNT
};

const char* cityPictureFile(ECityPicture picture);

//! Height of the pictures of the ground kinds that are stretched across a run, from lane to platform.
const irr::u32 CityRunPictureSize = 256;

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

//! Cells of the props' atlas.
enum ECityPropCell
{
	ECR_BARK,         //!< also the wood of benches and market tables
	ECR_FOLIAGE,      //!< lit from the left of the cell to its right, top to bottom
	ECR_FOLIAGE_DARK, //!< the same for a darker kind of tree
	ECR_IRON,         //!< painted cast iron
	ECR_STEEL,        //!< rail steel: bright head on top, flank in the middle, rust below
	ECR_STONE,
	ECR_WATER,
	ECR_POSTERS,
	ECR_AWNING,       //!< a market awning's stripes across U
	ECR_LAMP_GLASS,
	ECR_STOP_SIGN,
	ECR_SHELTER_GLASS,
	ECR_BUFFER_STRIPES,
	ECR_COUNT
};

//! A facade cell. Its V counts on from the first facade picture into the second: a cell with V
//! from 1 to 2 lies in ECP_FACADES_LOWER, at V - 1.
irr::core::rectf cityFacadeCell(irr::u32 style, ECityFacadeCell cell);
irr::core::rectf citySpecialCell(ECitySpecialCell cell);
irr::core::rectf cityPropCell(ECityPropCell cell);

//! The roof texture tiles along U every RoofTileLength units; each covering is a band
//! of it, one RoofStripLength of slope tall.
const irr::f32 CityRoofTileLength = 512.f;
const irr::f32 CityRoofStripLength = 128.f;
//! V range of a covering's band; the flat roof's gravel follows the gabled coverings.
irr::core::vector2df cityRoofBand(irr::u32 covering);
const irr::u32 CityFlatRoofBand = 3;

//! Paints the pictures and adds them to the bakery.
void bakeCityTextures(CBakery& bakery);
