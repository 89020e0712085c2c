#include "NullDeviceTest.h"
#include "ShadowHull.h"
#include "TriangleMesh.h"

#include <cmath>
#include <limits>

using namespace irr;
using core::vector3df;

// Parts without width or height, or with a corner that is not finite or whose hull would be, cast no
// shadow; every other part's hull stands on the grid up to the part's highest point.
TEST(ShadowHullTest, CastsNothingForDegenerateParts)
{
	const f32 infinity = std::numeric_limits<f32>::infinity();
	struct SCase
	{
		const char* Name;
		std::vector<vector3df> Corners;
		bool Casts;
	};
	const SCase cases[] = {
		{"a box's side", {{0, 0, 0}, {2, 0, 0}, {0, 3, 1}}, true},
		{"flat", {{0, 0, 0}, {2, 0, 0}, {0, 0, 1}}, false},
		{"a vertical line", {{1, 0, 1}, {1, 3, 1}, {1, 1, 1}}, false},
		{"a point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false},
		{"a corner at infinity", {{0, 0, 0}, {2, 0, 0}, {0, infinity, 1}}, false},
		{"wider than the float range", {{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 3, 1}}, false},
		{"one float step", {{1, 0, 1}, {std::nextafter(1.f, 2.f), 0, 1}, {1, 3, 1}}, true},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		scene::SMesh* part = createTriangleMesh(c.Corners);
		scene::SMesh* hull = createShadowHull({{part, core::IdentityMatrix}}, vector3df(0.f, 1.f, 0.f), 8);
		EXPECT_EQ(hull != nullptr, c.Casts);
		if (hull)
		{
			const core::aabbox3df& box = hull->getBoundingBox();
			EXPECT_FLOAT_EQ(box.MaxEdge.Y, part->getBoundingBox().MaxEdge.Y);
			EXPECT_LT(box.MinEdge.Y, part->getBoundingBox().MinEdge.Y);
			hull->drop();
		}
		part->drop();
	}
}

// A part far taller than its cells are wide (a pole, or a vehicle with a corner moved far up) costs no
// more than a squat one, and its hull still reaches its top.
TEST(ShadowHullTest, TakesTallThinPartsInStride)
{
	scene::SMesh* pole = createTriangleMesh({{0, 0, 0}, {0.001f, 0, 0}, {0, 1e6f, 0.001f}, {0, 0, 0.001f},
		{0.001f, 0, 0.001f}, {0.001f, 1e6f, 0}});
	scene::SMesh* hull = createShadowHull({{pole, core::IdentityMatrix}}, vector3df(0.f, 1.f, 0.f), 8);
	ASSERT_NE(hull, nullptr);
	EXPECT_FLOAT_EQ(hull->getBoundingBox().MaxEdge.Y, 1e6f);
	hull->drop();
	pole->drop();
}
