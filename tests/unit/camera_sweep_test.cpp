#include "CBuiltScene.h"
#include "COrbitCameraAnimator.h"
#include "NullDeviceTest.h"
#include "city/CityLayout.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <string>
#include <vector>

using namespace irr;
using core::vector2df;
using core::vector3df;

namespace
{
// The demo's scene with its real controllers and collision responses, the figure put down at a
// place and the camera swept round it by the mouse, as a player would, at its lowest pitch.
class CameraSweepTest : public ::testing::Test
{
protected:
	CameraSweepTest() : Scene(KESTROVA_ARCHIVE), Cursor(Scene.Device->getCursorControl()) {}

	void SetUp() override
	{
		ASSERT_NE(Scene.City->getCitySelector(), nullptr);
		ASSERT_NE(Scene.City->getWalkerNode(), nullptr);
	}

	//! Puts the figure down at a plan point, camera high behind it, and lets both settle there.
	void placeFigure(f32 u, f32 v)
	{
		for (int i = 0; i < 4; ++i)
			frame(0.f, 0.5f);
		scene::ISceneNode* figure = Scene.City->getWalkerNode();
		figure->setPosition(cityLayout().Frame.toWorld(u, v, kestrova::world::FigureSpawn.Y));
		// The collision responses start afresh from where the next frame puts their nodes.
		for (scene::ISceneNode* node : {figure, static_cast<scene::ISceneNode*>(Scene.City->getCamera())})
			for (scene::ISceneNodeAnimator* animator : node->getAnimators())
				if (animator->getType() == scene::ESNAT_COLLISION_RESPONSE)
					static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(animator)->setAnimateTarget(true);
		Scene.drawFrames(5);
	}

	//! One frame with the mouse moved this far from the window's middle, where the animator
	//! puts it back every frame; half the window's height takes the pitch to a limit.
	void frame(f32 dx, f32 dy)
	{
		Cursor->setPosition(0.5f + dx, 0.5f + dy);
		Scene.drawFrames(1);
	}

	void zoom(EKEY_CODE key)
	{
		Scene.City->getCameraAnimator()->OnEvent(keyEvent(key, true));
		for (int i = 0; i < 50; ++i)
			frame(0.f, 0.f);
		Scene.City->getCameraAnimator()->OnEvent(keyEvent(key, false));
	}

	//! What is wrong with where the camera stands, or an empty string.
	std::string fault()
	{
		scene::ICameraSceneNode* camera = Scene.City->getCamera();
		scene::ISceneCollisionManager* collisions = Scene.Device->getSceneManager()->getSceneCollisionManager();
		scene::ITriangleSelector* city = Scene.City->getCitySelector();
		const vector3df at = camera->getAbsolutePosition();
		vector3df point;
		core::triangle3df triangle;
		scene::ISceneNode* node = nullptr;
		// Nothing lies below the street: from under it a ray down meets nothing.
		if (!collisions->getCollisionPoint(core::line3df(at, at - vector3df(0.f, 3000.f, 0.f)), city, point, triangle, node))
			return "below the street";
		if (point.Y > at.Y - 1.f || triangle.getNormal().Y <= 0.f)
			return "on or under something's back";
		// The near plane (1 unit off, its corners about 1.6) stays clear of every face.
		std::vector<core::triangle3df> near(size_t(city->getTriangleCount()));
		s32 count = 0;
		city->getTriangles(near.data(), s32(near.size()), count, core::aabbox3df(at - vector3df(2.f), at + vector3df(2.f)), nullptr);
		for (s32 i = 0; i < count; ++i)
			if (near[size_t(i)].closestPointOnTriangle(at).getDistanceFrom(at) < 1.6f)
				return "within the near plane's reach of a face";
		return std::string();
	}

	//! Turns the camera once round at its lowest pitch, 15 degrees a step, and checks every frame.
	void sweep(const char* place)
	{
		const f32 mouseSpeed = 75.f;
		for (int step = 0; step < 24; ++step)
		{
			for (int i = 0; i < 3; ++i)
			{
				// 5 degrees of yaw a frame; the mouse pushed up keeps the pitch at its lower limit.
				frame(5.f / mouseSpeed, -0.5f);
				const std::string found = fault();
				const vector3df at = Scene.City->getCamera()->getAbsolutePosition();
				ASSERT_TRUE(found.empty()) << place << ", yaw step " << step << ": camera " << found << " at "
					<< at.X << ", " << at.Y << ", " << at.Z;
			}
		}
	}

	CBuiltScene Scene;
	gui::ICursorControl* Cursor;
};

struct SPlace
{
	const char* Name;
	f32 U, V;
};

TEST_F(CameraSweepTest, LowestPitchKeepsTheCameraAboveTheStreetAndOutOfFacades)
{
	const vector2df spawn = cityLayout().Frame.toPlan(kestrova::world::FigureSpawn);
	const SPlace places[] = {
		{"spawn", spawn.X, spawn.Y},
		{"market square by the stalls", -1200.f, -1270.f},
		{"avenue by the shop fronts", 2500.f, -560.f},
	};
	for (const SPlace& place : places)
	{
		placeFigure(place.U, place.V);
		// The longest distance first, as the scene starts, then the shortest.
		sweep(place.Name);
		zoom(KEY_ADD);
		sweep(place.Name);
		zoom(KEY_SUBTRACT);
	}
}
}
