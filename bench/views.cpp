// Frame costs at fixed views of the benchmark tour: builds the demo's own scene in an OpenGL window of
// 800 x 600, stills its animators, and for each view prints the time a frame takes and the part of it the
// main thread spends handing the scene to the driver, and the processor time it takes over all threads. Given a second city mesh, it draws the two cities
// in turn, a few frames at a time, so that the machine's drift falls on both alike, and prints their ratio.
// Given --floor instead, the second scene is the least any baked city can cost: the street surface alone,
// without houses, props, car or tram, under the same sky, figure and camera. Given --unshadowed, the
// second scene is the same without the shadows of what moves and their light.
// Usage: kestrova_views ARCHIVE [CITY_B.3ds | --floor | --unshadowed] [ROUNDS]
#include "CCar.h"
#include "CCityScene.h"
#include "COctreeNode.h"
#include "kestrovaScreen.h"
#include "kestrovaWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

using namespace irr;
using core::vector3df;

namespace
{
struct SView
{
	const char* Name;
	//! From the figure's spawn point.
	vector3df Figure;
	//! From the figure: the camera looks at the orbit centre above it.
	vector3df Camera;
};

// Where the tour's phases put the figure and the camera, read from the program during a tour.
const SView Views[] = {
	{"stand", {0.f, 0.f, 0.f}, {0.f, 178.6f, 148.2f}},
	{"walk", {18.4f, 0.f, 581.2f}, {0.f, 178.6f, -158.2f}},
	{"turn start", {167.4f, 0.f, 674.2f}, {-129.8f, 178.6f, -86.3f}},
	{"turn middle", {167.4f, 0.f, 674.2f}, {-159.9f, 169.f, -21.3f}},
	{"zoomed in", {167.4f, 0.f, 674.2f}, {-15.6f, 60.8f, 1.4f}},
	{"turn end", {167.4f, 0.f, 674.2f}, {-155.6f, 158.2f, 58.9f}},
};
// Where the tram is in those phases, a quarter of its run from the start of the track.
const vector3df TramAt = kestrova::world::TramStart + (kestrova::world::TramEnd - kestrova::world::TramStart) * 0.25f;
const u32 FramesPerTurn = 10;

// The process's processor time over all its threads, llvmpipe's rasterizers too: the work a frame takes,
// which other load on the machine slows less than it slows the clock.
f64 workMs()
{
	timespec now;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return now.tv_sec * 1e3 + now.tv_nsec * 1e-6;
}

f64 nowMs()
{
	return std::chrono::duration<f64, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct SCost
{
	f64 Frame = 0;
	f64 Handing = 0;
	f64 Work = 0;
};

// The city's mesh buffers that lie flat on the ground: the streets, squares and lawns. The caller drops
// the mesh it returns (the buffers stay the city's, grabbed by the mesh).
scene::SMesh* streetSurface(scene::IMesh* city)
{
	scene::SMesh* flat = new scene::SMesh;
	for (u32 i = 0; i < city->getMeshBufferCount(); ++i)
	{
		scene::IMeshBuffer* buffer = city->getMeshBuffer(i);
		// The mesh's Z is the world's height.
		const core::aabbox3df& box = buffer->getBoundingBox();
		if (box.MaxEdge.Z - box.MinEdge.Z < 0.5f)
			flat->addMeshBuffer(buffer);
	}
	flat->recalculateBoundingBox();
	return flat;
}

// The shadow volumes under node, and the lights.
void collectShadows(scene::ISceneNode* node, std::vector<scene::ISceneNode*>& shadows)
{
	for (scene::ISceneNode* child : node->getChildren())
	{
		if (child->getType() == scene::ESNT_SHADOW_VOLUME || child->getType() == scene::ESNT_LIGHT)
			shadows.push_back(child);
		collectShadows(child, shadows);
	}
}

void drawFrames(IrrlichtDevice* device, CCityScene& scene, u32 frames, SCost* cost)
{
	for (u32 f = 0; f < frames && device->run(); ++f)
	{
		const f64 start = nowMs();
		const f64 working = workMs();
		scene.drawScene();
		const f64 handed = nowMs();
		device->getVideoDriver()->endScene();
		if (cost)
		{
			cost->Frame += nowMs() - start;
			cost->Handing += handed - start;
			cost->Work += workMs() - working;
		}
	}
}
}

int main(int argc, char** argv)
{
	if (argc < 2 || argc > 4)
	{
		std::fprintf(stderr, "usage: %s ARCHIVE [CITY_B.3ds | --floor | --unshadowed] [ROUNDS]\n", argv[0]);
		return 2;
	}
	const u32 rounds = argc == 4 ? u32(std::max(1, std::atoi(argv[3]))) : 10;
	IrrlichtDevice* device = createDevice(video::EDT_OPENGL, kestrova::demo::FallbackSize, 32, false, true, false, 0);
	if (!device)
		return 1;
	device->getLogger()->setLogLevel(ELL_WARNING);
	if (!device->getFileSystem()->addFileArchive(argv[1], true, true, io::EFAT_ZIP))
	{
		device->drop();
		return 1;
	}
	scene::ISceneManager* smgr = device->getSceneManager();
	s32 status = 0;
	{
		// As the demo builds it with "Stencil Buffer" ticked, shadows and all.
		CCityScene demo(device, true);
		scene::ISceneNode* cities[2] = {demo.getCityNode(), nullptr};
		scene::IAnimatedMeshSceneNode* walker = demo.getWalkerNode();
		scene::ICameraSceneNode* camera = demo.getCamera();
		const bool floor = argc >= 3 && std::strcmp(argv[2], "--floor") == 0;
		// What the floor leaves out besides the city.
		scene::ISceneNode* vehicles[2] = {};
		if (floor)
		{
			vehicles[0] = demo.getTramNode();
			vehicles[1] = demo.getCar() ? demo.getCar()->getBody() : nullptr;
		}
		// B is the same city, unshadowed: it stands for both, and the shadows go on and off instead.
		std::vector<scene::ISceneNode*> shadows;
		const bool unshadowed = argc >= 3 && std::strcmp(argv[2], "--unshadowed") == 0;
		if (unshadowed)
		{
			collectShadows(smgr->getRootSceneNode(), shadows);
			cities[1] = cities[0];
		}
		else if (argc >= 3 && cities[0])
		{
			scene::IMesh* other = nullptr;
			if (floor)
				other = streetSurface(demo.getCityMesh()->getMesh(0));
			else if (scene::IAnimatedMesh* mesh = smgr->getMesh(argv[2]))
				other = mesh->getMesh(0);
			if (other)
			{
				cities[1] = new COctreeNode(other, 512, smgr->getRootSceneNode(), smgr);
				cities[1]->drop();
				cities[1]->setRotation(cities[0]->getRotation());
				cities[1]->setMaterialFlag(video::EMF_LIGHTING, false);
			}
			if (floor && other)
				other->drop();
		}
		if (!cities[0] || !walker || !camera || (argc >= 3 && !cities[1]))
			status = 1;
		else
		{
			// The views are fixed: nothing may walk, orbit or drive off.
			walker->removeAnimators();
			camera->removeAnimators();
			if (scene::ISceneNode* tram = demo.getTramNode())
			{
				tram->removeAnimators();
				tram->setPosition(TramAt);
			}
			std::printf("%-12s %10s %10s %10s", "view", "frame ms", "handing ms", "work ms");
			if (cities[1])
				std::printf(" %10s %10s %10s %6s %6s", "B frame", "B handing", "B work", "B/A", "work");
			std::printf("\n");
			for (const SView& view : Views)
			{
				const vector3df figure = kestrova::world::FigureSpawn + view.Figure;
				walker->setPosition(figure);
				camera->setPosition(figure + view.Camera);
				camera->setTarget(figure + kestrova::camera::Orbit.TargetOffset);
				SCost cost[2];
				for (u32 r = 0; r < rounds; ++r)
					for (u32 c = 0; c < 2 && cities[c]; ++c)
					{
						if (cities[1 - c] != cities[c])
						{
							cities[c]->setVisible(true);
							if (cities[1 - c])
								cities[1 - c]->setVisible(false);
						}
						for (scene::ISceneNode* shadow : shadows)
							shadow->setVisible(c == 0);
						for (scene::ISceneNode* vehicle : vehicles)
							if (vehicle)
								vehicle->setVisible(c == 0);
						drawFrames(device, demo, 3, nullptr);
						drawFrames(device, demo, FramesPerTurn, &cost[c]);
					}
				const f64 n = rounds * FramesPerTurn;
				std::printf("%-12s %10.2f %10.2f %10.2f", view.Name, cost[0].Frame / n, cost[0].Handing / n, cost[0].Work / n);
				if (cities[1])
					std::printf(" %10.2f %10.2f %10.2f %6.3f %6.3f", cost[1].Frame / n, cost[1].Handing / n, cost[1].Work / n,
						cost[1].Frame / cost[0].Frame, cost[1].Work / cost[0].Work);
				std::printf("\n");
			}
		}
	}
	device->drop();
	return status;
}
