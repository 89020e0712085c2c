// The demo's own city scene, stilled: the figure, the car and the tram standing where the scene puts them,
// taken from the demo's first view and others. Without shots of its own (NAME X Y Z TX TY TZ, repeated) it
// takes a fixed tour.
#include "CCityScene.h"
#include "CViewer.h"
#include "city/CityLayout.h"
#include "kestrovaScreen.h"
#include "kestrovaWorld.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace irr;
using core::vector3df;
namespace world = kestrova::world;

namespace
{
struct SShot
{
	std::string Name;
	vector3df From;
	vector3df At;
};

std::vector<SShot> tour()
{
	const SCityFrame& frame = cityLayout().Frame;
	const f32 eye = CityGroundHeight + 65.f;
	const vector3df spawn = world::FigureSpawn;
	std::vector<SShot> shots;
	// The demo's first view: behind the figure (yaw 270) at the orbit's start pitch and distance.
	const kestrova::camera::SOrbitSettings& orbit = kestrova::camera::Orbit;
	const vector3df centre = spawn + orbit.TargetOffset;
	const f32 pitch = orbit.Pitch * core::DEGTORAD;
	const f32 distance = core::clamp(orbit.Distance, orbit.MinDistance, orbit.MaxDistance);
	shots.push_back(
		{"start", centre + vector3df(0.f, distance * std::sin(pitch), distance * std::cos(pitch)), centre});
	const char* const compass[] = {"spawn_north", "spawn_east", "spawn_south", "spawn_west"};
	const vector3df directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
	for (u32 i = 0; i < 4; ++i)
	{
		const vector3df from(spawn.X, eye, spawn.Z);
		shots.push_back({compass[i], from, from + directions[i] * 1000.f + vector3df(0.f, 40.f, 0.f)});
	}
	const f32 length = frame.TrackLength;
	shots.push_back({"avenue_start", frame.toWorld(-500.f, -380.f, eye + 40.f), frame.toWorld(2000.f, 0.f, eye + 60.f)});
	shots.push_back({"avenue_pavement", frame.toWorld(3000.f, -520.f, eye), frame.toWorld(4500.f, -200.f, eye + 80.f)});
	shots.push_back({"avenue_track", frame.toWorld(5200.f, 0.f, eye + 100.f), frame.toWorld(7000.f, 0.f, eye + 80.f)});
	shots.push_back({"avenue_back", frame.toWorld(length + 300.f, 400.f, eye + 60.f), frame.toWorld(length - 2000.f, 0.f, eye + 60.f)});
	shots.push_back({"cross_street", frame.toWorld(4720.f, 1900.f, eye), frame.toWorld(4720.f, 0.f, eye + 60.f)});
	shots.push_back({"side_street", frame.toWorld(3000.f, 2360.f, eye + 20.f), frame.toWorld(6000.f, 2360.f, eye + 60.f)});
	shots.push_back({"church", frame.toWorld(200.f, 300.f, eye + 40.f), frame.toWorld(-900.f, 1250.f, eye + 400.f)});
	shots.push_back({"town_hall", frame.toWorld(-400.f, -1200.f, eye + 40.f), frame.toWorld(-600.f, -2700.f, eye + 300.f)});
	shots.push_back({"park", frame.toWorld(5000.f, 700.f, eye + 40.f), frame.toWorld(5800.f, 1350.f, eye + 40.f)});
	shots.push_back({"above_square", frame.toWorld(1500.f, -2500.f, 1800.f), frame.toWorld(-600.f, 0.f, 0.f)});
	shots.push_back({"above_city", frame.toWorld(6000.f, -11000.f, 9000.f), frame.toWorld(6000.f, 0.f, 0.f)});
	shots.push_back({"tram_start", frame.toWorld(-200.f, -450.f, 120.f), frame.toWorld(0.f, 0.f, 60.f)});
	return shots;
}
}

int viewCity(CViewer& viewer, int argc, char** argv)
{
	if (argc % 7 != 0)
	{
		std::fprintf(stderr, "city: shots come as NAME X Y Z TX TY TZ\n");
		return 2;
	}
	std::vector<SShot> shots;
	for (int i = 0; i + 6 < argc; i += 7)
		shots.push_back({argv[i], vector3df(std::strtof(argv[i + 1], nullptr), std::strtof(argv[i + 2], nullptr), std::strtof(argv[i + 3], nullptr)),
			vector3df(std::strtof(argv[i + 4], nullptr), std::strtof(argv[i + 5], nullptr), std::strtof(argv[i + 6], nullptr))});
	if (shots.empty())
		shots = tour();

	// As the demo shows it with "Stencil Buffer" ticked.
	CCityScene city(viewer.getDevice(), true);
	if (!city.getCityNode())
		return 1;
	// Still: nothing walks, orbits or drives off between the shots.
	for (scene::ISceneNode* node : {static_cast<scene::ISceneNode*>(city.getCamera()),
			 static_cast<scene::ISceneNode*>(city.getWalkerNode()), static_cast<scene::ISceneNode*>(city.getTramNode())})
		if (node)
			node->removeAnimators();

	scene::ICameraSceneNode* camera = city.getCamera();
	camera->setAspectRatio(viewer.getCamera()->getAspectRatio());
	for (const SShot& shot : shots)
	{
		camera->setPosition(shot.From);
		camera->setTarget(shot.At);
		camera->setFarValue(shot.Name.rfind("above", 0) == 0 ? 3.f * kestrova::camera::FarValue : kestrova::camera::FarValue);
		viewer.shoot(shot.Name, kestrova::demo::ClearColour, 2);
	}
	return 0;
}
