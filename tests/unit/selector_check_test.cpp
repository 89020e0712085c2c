#include "CollisionMesh.h"
#include "NullDeviceTest.h"
#include "SelectorCheck.h"
#include "TriangleMesh.h"
#include "WeldedMesh.h"
#include "kestrovaMedia.h"

#include <cmath>

using namespace irr;
using core::vector3df;

namespace
{
class SelectorCheckTest : public NullSceneTest
{
};
}

// The engine's selector splits a node's box at its middle; over a span of one float step the middle rounds
// onto a corner, one eighth is the whole box, and the split never ends. The baked city's and a spread-out
// mesh's end, and the engine builds them.
TEST_F(SelectorCheckTest, FollowsTheEnginesSplit)
{
	ASSERT_TRUE(mountArchive());
	scene::IAnimatedMesh* baked = SceneManager->getMesh(kestrova::media::CityMesh);
	ASSERT_NE(baked, nullptr);
	scene::SMesh* welded = createWeldedMesh(baked->getMesh(0));
	scene::SMesh* city = createCollisionMesh(welded);
	welded->drop();

	// One float step apart, more than 1e-6; the lower is even, so that their middle rounds onto it.
	const f32 low = 0x1.000004p+6f, high = std::nextafter(low, 100.f);
	ASSERT_GT(high - low, 1e-6f);
	std::vector<vector3df> oneStep;
	for (u32 i = 0; i < 100; ++i)
		oneStep.insert(oneStep.end(), {{low, low, 0.f}, {high, low, 0.f}, {low, high, 0.f}});
	scene::SMesh* stepMesh = createTriangleMesh(oneStep);
	scene::SMesh* spread = createTriangleMesh(trianglesAround(
		1000, [](u32 i) { return vector3df(f32(i % 10) * 10.f, f32(i / 10 % 10) * 10.f, f32(i / 100) * 10.f); }, 1.f));

	struct SCase
	{
		const char* Name;
		scene::IMesh* Mesh;
		bool Ends;
	};
	for (const SCase& c : {SCase{"baked city", city, true}, SCase{"spread out", spread, true},
			 SCase{"one float step", stepMesh, false}})
	{
		SCOPED_TRACE(c.Name);
		EXPECT_EQ(canSelectOctreeTriangles(c.Mesh, 32), c.Ends);
		if (c.Ends)
		{
			scene::ITriangleSelector* selector = SceneManager->createOctreeTriangleSelector(c.Mesh, 0, 32);
			EXPECT_EQ(selector->getTriangleCount(), s32(triangleCount(c.Mesh)));
			selector->drop();
		}
	}
	city->drop();
	stepMesh->drop();
	spread->drop();
}
