// The tram and the car as the city scene places them, on a flat street at height 5 with posts the figure's
// height for scale. Its one argument turns the wheels that many degrees, to see them roll.
#include "CCar.h"
#include "CCityScene.h"
#include "CViewer.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <cstdlib>
#include <vector>

using namespace irr;
using core::vector3df;
namespace media = kestrova::media;

namespace
{
// Eye and Target are world positions; Name becomes the PNG's file name.
struct SShot
{
	const char* Name;
	vector3df Eye;
	vector3df Target;
};

// A paved checkerboard so that heights and sizes can be judged: one square per metre (40 units).
video::ITexture* makeStreetTexture(video::IVideoDriver* driver)
{
	video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(64, 64));
	for (u32 y = 0; y < 64; ++y)
		for (u32 x = 0; x < 64; ++x)
		{
			// Pixel (40, 10) lies in square 1, 0, an odd sum, so it is light; (40, 40) is dark
			// again.
			const bool dark = ((x / 32) + (y / 32)) % 2 == 0;
			// Seams on the first row and column of each square are enough: the repeated texture
			// brings the neighbour's seam to the other two sides.
			const bool seam = x % 32 == 0 || y % 32 == 0;
			const u32 v = seam ? 60 : dark ? 120 : 150;
			image->setPixel(x, y, video::SColor(255, v, v, v - 10));
		}
	video::ITexture* texture = driver->addTexture("street", image);
	// Gives up only this function's hold on the image; the texture belongs to the driver and must
	// not be dropped by the caller.
	image->drop();
	return texture;
}

// A grey post the height of the figure (70 units), for scale.
void addPerson(scene::ISceneManager* scene, const vector3df& feet)
{
	// A cube of size 1 scaled to 16 by 70 by 10. It is placed by its centre, so 35 units up puts
	// its foot at `feet`.
	scene::ISceneNode* post = scene->addCubeSceneNode(1, 0, -1, feet + vector3df(0, 35, 0), vector3df(0, 0, 0),
		vector3df(16, 70, 10));
	post->getMaterial(0).Lighting = false;
	post->getMaterial(0).DiffuseColor = video::SColor(255, 200, 200, 90);
	// With lighting off, the vertex colours are what shows.
	scene->getMeshManipulator()->setVertexColors(
		static_cast<scene::IMeshSceneNode*>(post)->getMesh(), video::SColor(255, 200, 190, 80));
}
}

int viewVehicles(CViewer& viewer, int argc, char** argv)
{
	// The arguments start at argv[0] here, without the program's name. No argument, or one that is
	// no number, leaves the wheels unturned.
	const f32 wheelTurn = argc > 0 ? f32(std::atof(argv[0])) : 0;
	video::IVideoDriver* driver = viewer.getVideoDriver();
	scene::ISceneManager* scene = viewer.getSceneManager();

	// 200 tiles of 40 units make a flat street 8000 units wide. 200 repeats lay the texture once
	// on each tile, so one of its 32-pixel squares covers 20 units.
	scene::IAnimatedMesh* street = scene->addHillPlaneMesh("street", core::dimension2df(40, 40),
		core::dimension2du(200, 200), 0, 0, core::dimension2df(0, 0), core::dimension2df(200, 200));
	scene::ISceneNode* ground = scene->addMeshSceneNode(street->getMesh(0), 0, -1, vector3df(0, 5, 0));
	ground->setMaterialTexture(0, makeStreetTexture(driver));
	switchOffLighting(ground);

	// The car as the scene builds it: the program's own car puts the four wheels under the body.
	const vector3df carAt(-400, 15, 0);
	scene::IAnimatedMesh* bodyMesh = scene->getMesh(media::CarBodyMesh);
	scene::IAnimatedMesh* wheelMesh = scene->getMesh(media::CarWheelMesh);
	// If either mesh is missing the car is left out, but the pictures are still taken.
	if (bodyMesh && wheelMesh)
	{
		scene::ISceneNode* wheels[4];
		for (scene::ISceneNode*& wheel : wheels)
			wheel = scene->addAnimatedMeshSceneNode(wheelMesh);
		const CCar car(scene->addAnimatedMeshSceneNode(bodyMesh), wheels[0], wheels[1], wheels[2], wheels[3],
			carAt, 0.f, 0.f);
		// Done after the car is built, because setRotation replaces the wheel's whole rotation and
		// leaves just the roll about Z.
		for (scene::ISceneNode* wheel : wheels)
			wheel->setRotation(vector3df(0, 0, wheelTurn));
		car.getBody()->setScale(vector3df(kestrova::car::Scale));
		switchOffLighting(car.getBody());
	}
	// The car stands at height 15 and the street at 5, so -10 puts the post's foot on the street.
	addPerson(scene, carAt + vector3df(-20, -10, -150));

	// The tram on its heading, with a marker ahead of it on its way.
	const vector3df way = kestrova::world::TramEnd - kestrova::world::TramStart;
	const f32 heading = f32(angleBetween(way, vector3df(1.f, 0.f, 0.f)));
	const vector3df tramAt(400, 15, 200);
	// normalize() changes the vector it is called on, so a copy is used. At length 1, `ahead *
	// 700` means 700 units along the way.
	const vector3df ahead = vector3df(way).normalize();
	if (scene::IAnimatedMesh* tramMesh = scene->getMesh(media::TramMesh))
	{
		scene::IAnimatedMeshSceneNode* tram = scene->addAnimatedMeshSceneNode(tramMesh);
		tram->setPosition(tramAt);
		// Irrlicht turns about X before Y, so the mesh is first tipped by 270 degrees and then
		// swung to its heading about the upright axis.
		tram->setRotation(vector3df(270, 180 - heading, 0));
		tram->setScale(vector3df(kestrova::tram::Scale));
		// Back faces are drawn as well, unlike on the car's body.
		switchOffLighting(tram, false);
	}
	scene::ISceneNode* marker = scene->addCubeSceneNode(10, 0, -1, tramAt + ahead * 700);
	marker->getMaterial(0).Lighting = false;
	// The cross product with the up vector points sideways: for a way along +X it is +Z. The post
	// stands 90 units to that side, lowered from 15 to the street's 5.
	addPerson(scene, tramAt + ahead * 40 + ahead.crossProduct(vector3df(0, 1, 0)) * 90 + vector3df(0, -10, 0));

	scene::ICameraSceneNode* camera = viewer.getCamera();
	// The street reaches 4000 units from the origin each way, beyond Irrlicht's default far plane
	// of 3000.
	camera->setFarValue(20000);
	const vector3df side = ahead.crossProduct(vector3df(0, 1, 0));
	// The car has no yaw, so its views are offset along the world's axes. The tram's are built
	// from `ahead` and `side` and turn with its heading if the route changes. Keep eyes above the
	// street at 5: car_low is at 15 - 4 = 11, tram_bogie at 13.
	const std::vector<SShot> shots = {
		{"car_front_left", carAt + vector3df(-230, 70, -200), carAt + vector3df(0, 5, 0)},
		{"car_rear_right", carAt + vector3df(220, 60, 220), carAt + vector3df(0, 5, 0)},
		{"car_side", carAt + vector3df(0, 25, -330), carAt + vector3df(0, 10, 0)},
		{"car_front", carAt + vector3df(-300, 30, 0), carAt + vector3df(0, 15, 0)},
		{"car_close", carAt + vector3df(-120, 55, -110), carAt + vector3df(-40, 25, 0)},
		{"car_above", carAt + vector3df(160, 190, 150), carAt + vector3df(0, 20, 0)},
		{"car_low", carAt + vector3df(-120, -4, -150), carAt + vector3df(0, 15, 0)},
		{"tram_front_left", tramAt + ahead * 700 + side * 400 + vector3df(0, 150, 0), tramAt + vector3df(0, 20, 0)},
		{"tram_side", tramAt + side * 700 + vector3df(0, 60, 0), tramAt + vector3df(0, 40, 0)},
		{"tram_rear", tramAt - ahead * 900 - side * 300 + vector3df(0, 120, 0), tramAt + vector3df(0, 30, 0)},
		{"tram_top", tramAt + side * 300 + vector3df(0, 600, 0), tramAt},
		{"tram_near", tramAt + ahead * 420 + side * 260 + vector3df(0, 40, 0), tramAt + ahead * 300 + vector3df(0, 40, 0)},
		{"tram_bogie", tramAt + ahead * 430 + side * 170 + vector3df(0, -2, 0), tramAt + ahead * 430 + vector3df(0, 10, 0)},
		{"both", vector3df(0, 300, -900), vector3df(0, 20, 0)},
	};
	for (const SShot& shot : shots)
	{
		camera->setPosition(shot.Eye);
		camera->setTarget(shot.Target);
		// Draws three frames for each view and saves the last.
		viewer.shoot(shot.Name, video::SColor(255, 150, 180, 215), 3);
	}
	return 0;
}
