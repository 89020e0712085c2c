#include "CShadowVolumeNode.h"
#include "NullDeviceTest.h"
#include "kestrovaWorld.h"

#include <map>
#include <tuple>

using namespace irr;
using core::vector3df;

namespace
{
using SCorner = std::tuple<f32, f32, f32>;

SCorner corner(const vector3df& at)
{
	return SCorner(at.X, at.Y, at.Z);
}

// A cube of side 20 on a caster standing at (0, 10, 0), lit by a far light in the sun's direction.
class ShadowVolumeTest : public NullSceneTest
{
protected:
	ShadowVolumeTest()
	{
		Caster = SceneManager->addEmptySceneNode();
		Caster->setPosition(vector3df(0.f, 10.f, 0.f));
		Light = SceneManager->addLightSceneNode(0, kestrova::sun::Direction * 1000000.f);
		scene::IMesh* cube = SceneManager->getGeometryCreator()->createCubeMesh(vector3df(20.f, 20.f, 20.f));
		Volume = new CShadowVolumeNode(cube, Light, Caster, SceneManager);
		Volume->drop();
		cube->drop();
		Camera = SceneManager->addCameraSceneNode();
	}

	scene::ISceneNode* Caster;
	scene::ILightSceneNode* Light;
	CShadowVolumeNode* Volume;
	scene::ICameraSceneNode* Camera;
};
}

// Counted where depth fails, the volume is closed: every edge of a triangle is met the other way round by
// another; counted where depth passes, it is open only at its far end. Either way it ends at the floor, a
// fifth of the cube's height below its bottom, and reaches no deeper.
TEST_F(ShadowVolumeTest, EndsAtItsFloorAndIsClosedWhereTheEyeMayBeInside)
{
	const vector3df sunward = kestrova::sun::Direction;
	const struct
	{
		const char* Name;
		vector3df Eye;
		bool DepthFail;
	} views[] = {
		{"from far above", vector3df(300.f, 400.f, -200.f), false},
		{"from the sunny side", vector3df(0.f, 10.f, 0.f) + sunward * 60.f, false},
		{"inside the shadow, under the cube", vector3df(0.f, 10.f, 0.f) - sunward * 18.f, true},
		{"a hair outside the cube's shadow", vector3df(0.f, 10.f, 0.f) - sunward * 18.f + vector3df(10.5f, 0.f, 0.f), true},
	};
	for (const auto& view : views)
	{
		SCOPED_TRACE(view.Name);
		drawFrom(Camera, view.Eye, vector3df(0.f, 0.f, 0.f));
		EXPECT_EQ(Volume->countedDepthFail(), view.DepthFail);
		const core::array<vector3df>& triangles = Volume->getTriangles();
		ASSERT_GT(triangles.size(), 0u);
		f32 lowest = triangles[0].Y;
		std::map<std::pair<SCorner, SCorner>, s32> edges;
		for (u32 i = 0; i < triangles.size(); ++i)
		{
			lowest = std::min(lowest, triangles[i].Y);
			const vector3df& next = triangles[i % 3 == 2 ? i - 2 : i + 1];
			++edges[{corner(triangles[i]), corner(next)}];
			--edges[{corner(next), corner(triangles[i])}];
		}
		EXPECT_NEAR(lowest, 10.f - 10.f - 0.2f * 20.f, 0.01f);
		u32 open = 0;
		for (const auto& edge : edges)
			open += edge.second != 0;
		if (view.DepthFail)
			EXPECT_EQ(open, 0u);
		else
			EXPECT_GT(open, 0u);
	}
}
