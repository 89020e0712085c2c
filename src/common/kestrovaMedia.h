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

//! The sounds: 16-bit PCM WAV at SoundRate frames a second, mono so that the listener hears where they
//! come from, but for the town's air, which is everywhere and stereo.
const unsigned SoundRate = 22050;
//! Footsteps, a few of each kind of ground, played in turn so that repeats do not show.
const char* const StepsCobbles[] = {"step_cobbles1.wav", "step_cobbles2.wav", "step_cobbles3.wav"};
const char* const StepsAsphalt[] = {"step_asphalt1.wav", "step_asphalt2.wav", "step_asphalt3.wav"};
const char* const StepsLawn[] = {"step_lawn1.wav", "step_lawn2.wav", "step_lawn3.wav"};
//! The kinds of ground a footstep sounds on, and the ground textures of the city's mesh that sound so.
enum E_GROUND_SOUND
{
	EGS_COBBLES,
	EGS_ASPHALT,
	EGS_LAWN,
	EGS_COUNT
};
const char* const* const Steps[EGS_COUNT] = {StepsCobbles, StepsAsphalt, StepsLawn};
struct SGroundSound
{
	const char* Texture;
	E_GROUND_SOUND Sound;
};
const SGroundSound GroundSounds[] = {{CitySquare, EGS_COBBLES}, {CityPavement, EGS_COBBLES},
	{CityPlatform, EGS_COBBLES}, {CityAsphalt, EGS_ASPHALT}, {CityLane, EGS_ASPHALT}, {CityCrossing, EGS_ASPHALT},
	{CityTrack, EGS_ASPHALT}, {CityLawn, EGS_LAWN}, {CityPath, EGS_LAWN}};

//! The car's engine idling, a loop that the program pitches up with the car's speed.
const char* const CarEngine = "car_engine.wav";
//! The tram's rolling hum, a loop while it moves, and its bell, rung once as it sets off.
const char* const TramHum = "tram_hum.wav";
const char* const TramBell = "tram_bell.wav";
//! Water falling in a fountain, a loop at each fountain.
const char* const FountainWater = "fountain.wav";
//! The town's air, wind and far-off birds: a stereo loop.
const char* const Air = "air.wav";
//! The loops among them, which join end to start.
const char* const SoundLoops[] = {CarEngine, TramHum, FountainWater, Air};

//! Every sound entry. The program runs without any of them, silent where one is missing.
const char* const Sounds[] = {StepsCobbles[0], StepsCobbles[1], StepsCobbles[2], StepsAsphalt[0], StepsAsphalt[1],
	StepsAsphalt[2], StepsLawn[0], StepsLawn[1], StepsLawn[2], CarEngine, TramHum, TramBell, FountainWater, Air};

//! Every entry of the archive but the sounds.
const char* const Entries[] = {CityMesh, CityMap, CityFacades, CityFacadesLower, CityRoofs, CityProps, CityAsphalt,
	CitySquare, CityLawn, CityPath, CityLane, CityCrossing, CityTrack, CityPavement, CityPlatform, FigureMesh,
	FigureSkin, TramMesh, TramBody, CarBodyMesh, CarWheelMesh, CarBody, CarWheel, SkyTop, SkyBottom, SkyLeft,
	SkyRight, SkyFront, SkyBack, MenuPicture, MenuFont, LoadingFont, WindowIcon};
} // namespace media
} // namespace kestrova
