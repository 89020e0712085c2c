#pragma once

// The media archive and the names of its entries: the baker writes them under these names and the
// program, the tests and the tools ask for them by these names.

namespace kestrova
{
namespace media
{
//! The archive, read from the working directory.
const char* const Archive = "Kestrova.zip";

//! The city's mesh and the map that TAB lays over the scene.
const char* const CityMesh = "map3.3ds";
const char* const CityMap = "karte.tga";
//! Textures that the city's mesh names for its materials: atlases of facades, roofs and props, and a
//! picture for each kind of ground.
const char* const CityFacades = "city_facades.png";
const char* const CityFacadesLower = "city_facades_lower.png";
const char* const CityRoofs = "city_roofs.png";
const char* const CityProps = "city_props.png";
const char* const CityAsphalt = "city_asphalt.png";
const char* const CitySquare = "city_square.png";
const char* const CityLawn = "city_lawn.png";
const char* const CityPath = "city_path.png";
const char* const CityLane = "city_lane.png";
const char* const CityCrossing = "city_crossing.png";
const char* const CityTrack = "city_track.png";
const char* const CityPavement = "city_pavement.png";
const char* const CityPlatform = "city_platform.png";

//! The walking figure and the texture its mesh names.
const char* const FigureMesh = "human.x";
const char* const FigureSkin = "figure_skin.png";

//! The tram and its texture.
const char* const TramMesh = "straba.3ds";
const char* const TramBody = "tram_body.png";

//! The car: one body and one wheel mesh that its four wheels share, each with its texture.
const char* const CarBodyMesh = "ford_or.ms3d";
const char* const CarWheelMesh = "ford_rad.ms3d";
const char* const CarBody = "car_body.png";
const char* const CarWheel = "car_wheel.png";

//! The sky box's faces, as the scene hands them to the engine.
const char* const SkyTop = "Skyboxo2.bmp";
const char* const SkyBottom = "Skyboxu2.bmp";
const char* const SkyLeft = "Skyboxh2.bmp";
const char* const SkyRight = "Skyboxv2.bmp";
const char* const SkyFront = "Skyboxr2.bmp";
const char* const SkyBack = "Skyboxl2.bmp";

//! The start menu's background picture and font, and the font of the demo's loading text.
const char* const MenuPicture = "menu.jpg";
const char* const MenuFont = "Palatino12.bmp";
const char* const LoadingFont = "CorvellMod.bmp";

//! The icon that the program's windows show in docks and window switchers; an archive without it leaves
//! them without one.
const char* const WindowIcon = "kestrova.png";

//! Every entry of the archive.
const char* const Entries[] = {CityMesh, CityMap, CityFacades, CityFacadesLower, CityRoofs, CityProps, CityAsphalt,
	CitySquare, CityLawn, CityPath, CityLane, CityCrossing, CityTrack, CityPavement, CityPlatform, FigureMesh,
	FigureSkin, TramMesh, TramBody, CarBodyMesh, CarWheelMesh, CarBody, CarWheel, SkyTop, SkyBottom, SkyLeft,
	SkyRight, SkyFront, SkyBack, MenuPicture, MenuFont, LoadingFont, WindowIcon};
} // namespace media
} // namespace kestrova
