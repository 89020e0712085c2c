#include "COctreeNode.h"
#include "NullDeviceTest.h"
#include "TriangleMesh.h"
#include "WeldedMesh.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <array>
#include <cmath>
#include <set>

using namespace irr;
using core::vector3df;
namespace world = kestrova::world;

namespace
{
using STriangle = std::array<u16, 3>;

std::set<STriangle> trianglesOf(const scene::IMeshBuffer* buffer)
{
	std::set<STriangle> triangles;
	for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
		triangles.insert({buffer->getIndices()[i], buffer->getIndices()[i + 1], buffer->getIndices()[i + 2]});
	return triangles;
}

bool inside(const scene::SViewFrustum& frustum, const vector3df& point)
{
	for (const core::plane3df& plane : frustum.planes)
		if (plane.classifyPointRelation(point) == core::ISREL3D_FRONT)
			return false;
	return true;
}

class OctreeNodeTest : public NullSceneTest
{
protected:
	//! Draws one frame seen from `from` towards `at`.
	void look(const vector3df& from, const vector3df& at, f32 farValue = kestrova::camera::FarValue)
	{
		if (!Camera)
			Camera = SceneManager->addCameraSceneNode();
		Camera->setFarValue(farValue);
		drawFrom(Camera, from, at);
	}

	u32 trianglesHandedOver(const COctreeNode* node) const
	{
		u32 count = 0;
		for (u32 i = 0; i < node->getMaterialCount(); ++i)
			count += node->getBuffer(i)->getIndexCount() / 3;
		return count;
	}

	scene::ICameraSceneNode* Camera = nullptr;
};
}

// Wherever the camera looks, every triangle with a corner in sight is handed to the driver; seen from the
// street, what lies behind is not, and looking out of the city from its western edge, not half of it.
TEST_F(OctreeNodeTest, HandsOverEveryTriangleInSightOfTheCity)
{
	ASSERT_TRUE(mountArchive());
	scene::IAnimatedMesh* city = SceneManager->getMesh(kestrova::media::CityMesh);
	ASSERT_NE(city, nullptr);
	scene::SMesh* mesh = createWeldedMesh(city->getMesh(0));
	COctreeNode* node = new COctreeNode(mesh, 512, SceneManager->getRootSceneNode(), SceneManager);
	node->drop();
	node->setRotation(world::CityRotation);
	node->setMaterialFlag(video::EMF_LIGHTING, false);
	EXPECT_GT(node->getNodeCount(), 8u);
	const u32 all = triangleCount(mesh);

	struct SView
	{
		const char* Name;
		vector3df From;
		vector3df Towards;
		//! The share of the city's triangles handed over at most.
		f32 Share;
	};
	const vector3df eye = world::FigureSpawn + vector3df(0.f, 60.f, 0.f);
	const SView views[] = {
		{"north", eye, {0.f, 0.f, 1.f}, 0.99f},
		{"south", eye, {0.f, 0.f, -1.f}, 0.5f},
		{"west, out of the city", eye, {-1.f, -0.2f, 0.f}, 0.5f},
		{"east along the tram's way", world::TramStart + vector3df(0.f, 60.f, 0.f), world::TramEnd - world::TramStart, 0.99f},
		{"from far above", vector3df(4000.f, 20000.f, 3500.f), {0.01f, -1.f, 0.f}, 1.f},
	};
	for (const SView& view : views)
	{
		SCOPED_TRACE(view.Name);
		look(view.From, view.From + view.Towards, view.Share < 1.f ? kestrova::camera::FarValue : 40000.f);
		const scene::SViewFrustum& frustum = *Camera->getViewFrustum();
		const core::matrix4& toWorld = node->getAbsoluteTransformation();
		u32 missing = 0, seen = 0;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* source = mesh->getMeshBuffer(b);
			const std::set<STriangle> handed = trianglesOf(node->getBuffer(b));
			for (const STriangle& triangle : trianglesOf(source))
			{
				bool inSight = false;
				for (u16 corner : triangle)
				{
					vector3df at = source->getPosition(corner);
					toWorld.transformVect(at);
					inSight = inSight || inside(frustum, at);
				}
				seen += inSight;
				missing += inSight && !handed.count(triangle);
			}
		}
		EXPECT_GT(seen, 0u);
		EXPECT_EQ(missing, 0u);
		EXPECT_LE(trianglesHandedOver(node), u32(view.Share * all));
		if (view.Share == 1.f)
		{
			EXPECT_EQ(trianglesHandedOver(node), all);
		}
	}
	mesh->drop();
}

// A long row of quads is split into many nodes; looking away from it hands none of its triangles over, a
// buffer the tree does not take is drawn whole all the same, and looking at the row hands it all over.
TEST_F(OctreeNodeTest, LooksAwayFromARowAndDrawsOtherBuffersWhole)
{
	scene::SMesh* mesh = new scene::SMesh;
	scene::SMeshBuffer* row = new scene::SMeshBuffer;
	const u32 quads = 1000;
	for (u32 q = 0; q < quads; ++q)
	{
		const u16 first = u16(row->Vertices.size());
		for (f32 dz : {0.f, 10.f})
			for (f32 dx : {0.f, 10.f})
				row->Vertices.push_back(video::S3DVertex(vector3df(q * 20.f + dx, 0.f, dz), vector3df(0.f, 1.f, 0.f),
					video::SColor(255, 255, 255, 255), core::vector2df(0.f, 0.f)));
		for (u16 corner : {0, 2, 1, 1, 2, 3})
			row->Indices.push_back(u16(first + corner));
	}
	row->recalculateBoundingBox();
	mesh->addMeshBuffer(row);
	row->drop();
	scene::SMeshBufferLightMap* other = new scene::SMeshBufferLightMap;
	other->Vertices.push_back(video::S3DVertex2TCoords(0.f, 0.f, 0.f, video::SColor(255, 255, 255, 255), 0.f, 0.f, 0.f, 0.f));
	other->Indices.push_back(0);
	other->Indices.push_back(0);
	other->Indices.push_back(0);
	other->recalculateBoundingBox();
	mesh->addMeshBuffer(other);
	other->drop();
	mesh->recalculateBoundingBox();

	COctreeNode* node = new COctreeNode(mesh, 100, SceneManager->getRootSceneNode(), SceneManager);
	node->drop();
	ASSERT_EQ(node->getMaterialCount(), 2u);
	EXPECT_GT(node->getNodeCount(), 10u);

	look(vector3df(-100.f, 50.f, 5.f), vector3df(-200.f, 50.f, 5.f));
	EXPECT_EQ(node->getBuffer(0)->getIndexCount(), 0u);
	EXPECT_EQ(node->getBuffer(1)->getIndexCount(), 3u);

	look(vector3df(10000.f, 30000.f, 5.f), vector3df(10000.f, 0.f, 5.1f), 100000.f);
	EXPECT_EQ(node->getBuffer(0)->getIndexCount(), quads * 6);

	// Halfway along the row, looking along it: about half of it is in sight.
	look(vector3df(10000.f, 50.f, 5.f), vector3df(20000.f, 0.f, 5.f), 100000.f);
	EXPECT_GT(node->getBuffer(0)->getIndexCount(), quads * 6 * 4 / 10);
	EXPECT_LT(node->getBuffer(0)->getIndexCount(), quads * 6 * 6 / 10);
	mesh->drop();
}

// Cities that no split parts: centres one float step apart, where a step is more than the boxes' test for
// equal corners allows, so that the middle rounds onto one of them; corners past half the float range, so
// that centres and middle are not finite; and centres that part only a few at a time, for ever deeper
// nodes. Each is built in a few nodes, and what is in sight is handed over.
TEST_F(OctreeNodeTest, MakesALeafWhereASplitWouldPartNothing)
{
	// One float step apart, more than 1e-6; the lower is even, so that their middle rounds onto it.
	const f32 low = 0x1.000004p+6f, high = std::nextafter(low, 100.f);
	ASSERT_GT(high - low, 1e-6f);
	struct SCity
	{
		const char* Name;
		std::vector<vector3df> Corners;
		u32 MaxNodes;
		bool InSight;
	};
	const SCity cities[] = {
		{"one float step", trianglesAround(600, [&](u32 i) { return vector3df(i % 2 ? high : low, 0.f, 0.f); }), 1, true},
		{"past the float range", trianglesAround(600, [](u32 i) { return vector3df(i % 2 ? 3e38f : -3e38f, 0.f, 0.f); }),
			1, false},
		{"halving for ever", trianglesAround(200, [](u32 i) { return vector3df(std::ldexp(1.f, -int(i)), 0.f, 0.f); }),
			2 * COctreeNode::MaxDepth + 1, true},
	};
	for (const SCity& city : cities)
	{
		SCOPED_TRACE(city.Name);
		scene::SMesh* mesh = createTriangleMesh(city.Corners);
		COctreeNode* node = new COctreeNode(mesh, 1, SceneManager->getRootSceneNode(), SceneManager);
		EXPECT_LE(node->getNodeCount(), city.MaxNodes);
		if (city.InSight)
		{
			look(vector3df(0.f, 500.f, 0.f), vector3df(0.f, 0.f, 0.1f), 10000.f);
			EXPECT_EQ(trianglesHandedOver(node), triangleCount(mesh));
		}
		node->remove();
		node->drop();
		mesh->drop();
	}
}
