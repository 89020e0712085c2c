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
//! Textures that the city's mesh names for its materials.
const char* const CityFacades = "city_facades.png";
const char* const CityRoofs = "city_roofs.png";
const char* const CityGround = "city_ground.png";
const char* const CityStreets = "city_streets.png";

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

//! Every entry of the archive.
const char* const Entries[] = {CityMesh, CityMap, CityFacades, CityRoofs, CityGround, CityStreets, FigureMesh,
	FigureSkin, TramMesh, TramBody, CarBodyMesh, CarWheelMesh, CarBody, CarWheel, SkyTop, SkyBottom, SkyLeft,
	SkyRight, SkyFront, SkyBack, MenuPicture, MenuFont, LoadingFont};
} // namespace media
} // namespace kestrova
