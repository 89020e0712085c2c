// The baked tram and car, read by the engine from the archive and placed by the demo's scene.
#include "CBuiltScene.h"
#include "CCar.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace irr;
using core::vector3df;

namespace
{
//! The world-space box of every vertex the node draws, under its absolute transformation.
core::aabbox3df worldBox(scene::IAnimatedMeshSceneNode* node)
{
	// A child's place follows its parent's, which must be brought up to date first.
	if (node->getParent() && node->getParent()->getParent())
		node->getParent()->updateAbsolutePosition();
	node->updateAbsolutePosition();
	const core::matrix4& toWorld = node->getAbsoluteTransformation();
	// Only frame 0 is measured, so the result doesn't depend on the frame the node is showing.
	scene::IMesh* mesh = node->getMesh()->getMesh(0);
	// The first vertex resets the box rather than widening it. Otherwise the extent a new box is
	// constructed with would count too, and a vehicle far from the origin would seem to stretch
	// back to it.
	bool first = true;
	core::aabbox3df box;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		for (u32 v = 0; v < buffer->getVertexCount(); ++v)
		{
			vector3df p = buffer->getPosition(v);
			toWorld.transformVect(p);
			if (first)
				box.reset(p);
			else
				box.addInternalPoint(p);
			first = false;
		}
	}
	return box;
}

// Downcasts by the node's type tag and gives null for a null node or one of another type, so
// callers can pass over children that are no meshes or assert on the result.
scene::IAnimatedMeshSceneNode* animatedMeshNode(scene::ISceneNode* node)
{
	return node && node->getType() == scene::ESNT_ANIMATED_MESH ? static_cast<scene::IAnimatedMeshSceneNode*>(node)
																: nullptr;
}

//! The tram and the car where the demo's scene puts them, before its first frame.
class PlacedVehiclesTest : public ::testing::Test
{
protected:
	CBuiltScene Scene{KESTROVA_ARCHIVE};
	// Read from Scene, so it must stay declared after it: members are initialised in the order of
	// their declaration.
	scene::ISceneManager* SceneManager = Scene.Device->getSceneManager();
};

//! The car: its body, and its four wheels as the body's children.
class CarMeshTest : public PlacedVehiclesTest
{
protected:
	// Checks with ASSERT, since a fatal failure here keeps the test body from running; the tests
	// can then use the pointers without checks of their own.
	void SetUp() override
	{
		ASSERT_NE(Scene.City->getCar(), nullptr);
		Body = animatedMeshNode(Scene.City->getCar()->getBody());
		ASSERT_NE(Body, nullptr);
		u32 wheels = 0;
		// The remainder keeps the index inside the array when the body has too many mesh children.
		// A fifth would land in slot 0, but the count would reach 5 and fail the check below.
		for (scene::ISceneNode* child : Body->getChildren())
			if (scene::IAnimatedMeshSceneNode* wheel = animatedMeshNode(child))
				Wheels[wheels++ % 4] = wheel;
		ASSERT_EQ(wheels, 4u);
		BodyMesh = Body->getMesh();
		WheelMesh = Wheels[0]->getMesh();
	}

	scene::IAnimatedMesh* BodyMesh = nullptr;
	scene::IAnimatedMesh* WheelMesh = nullptr;
	scene::IAnimatedMeshSceneNode* Body = nullptr;
	scene::IAnimatedMeshSceneNode* Wheels[4] = {};
};

//! The tram, at its track's start.
class TramTest : public PlacedVehiclesTest
{
protected:
	// Across is level and at right angles to the track: a track along (1, 0, 0) crossed with (0,
	// 1, 0) gives (0, 0, 1). It has unit length only while the track itself is level, and spread
	// needs unit directions to measure in world units.
	void SetUp() override
	{
		Node = Scene.City->getTramNode();
		ASSERT_NE(Node, nullptr);
		Mesh = Node->getMesh();
		Along = (End - Start).normalize();
		Across = Along.crossProduct(vector3df(0, 1, 0));
	}

	//! Smallest and largest extent of the drawn tram along a horizontal direction, from its origin.
	std::pair<f32, f32> spread(const vector3df& direction)
	{
		Node->updateAbsolutePosition();
		const core::matrix4& toWorld = Node->getAbsoluteTransformation();
		// The limits start inverted, so that the first vertex sets both of them.
		f32 low = 1e9f, high = -1e9f;
		scene::IMesh* mesh = Mesh->getMesh(0);
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
			for (u32 v = 0; v < mesh->getMeshBuffer(b)->getVertexCount(); ++v)
			{
				vector3df p = mesh->getMeshBuffer(b)->getPosition(v);
				toWorld.transformVect(p);
				// A signed distance from the track's start, which is the tram's origin as long as
				// the tram stands there. A tram reaching 300 both ways would give -300 and 300:
				// their difference is its length, and their sum is zero when it is centred.
				const f32 d = (p - Start).dotProduct(direction);
				low = std::min(low, d);
				high = std::max(high, d);
			}
		return {low, high};
	}

	const vector3df Start = kestrova::world::TramStart;
	const vector3df End = kestrova::world::TramEnd;
	vector3df Along, Across;
	scene::IAnimatedMesh* Mesh = nullptr;
	scene::IAnimatedMeshSceneNode* Node = nullptr;
};
}

TEST_F(TramTest, StandsOnTheRailsAtStreetHeightWithItsRoofAboveAPerson)
{
	const core::aabbox3df box = worldBox(Node);
	// The same height at which the car's wheels are expected to stand.
	EXPECT_NEAR(box.MinEdge.Y, 5, 0.05f) << "the wheels rest on the rails";
	EXPECT_GT(box.MaxEdge.Y, 5 + 120) << "roof and pantograph stand high above the street";
}

TEST_F(TramTest, RunsLengthwiseAlongItsTrackCentredOnIt)
{
	const std::pair<f32, f32> along = spread(Along), across = spread(Across);
	EXPECT_GT(along.second - along.first, 8 * (across.second - across.first)) << "long and narrow along the way";
	// The sum of both ends is twice the distance of the middle from the origin, so 5 allows the
	// middle to be 2.5 off, and the 1 below allows 0.5. Ends at -298 and 302 add up to 4 and pass.
	EXPECT_NEAR(along.first + along.second, 0, 5) << "its origin halfway along it";
	EXPECT_NEAR(across.first + across.second, 0, 1) << "its origin on the track's line";
}

// Every buffer of every vehicle's mesh is drawn with a picture of its own.
TEST_F(PlacedVehiclesTest, EveryMaterialFindsItsTexture)
{
	ASSERT_NE(Scene.City->getTramNode(), nullptr);
	ASSERT_NE(Scene.City->getCar(), nullptr);
	scene::IAnimatedMeshSceneNode* body = animatedMeshNode(Scene.City->getCar()->getBody());
	ASSERT_NE(body, nullptr);
	// Takes the body's first child for a wheel; a child of another type placed before the wheels
	// would give null and end the test at the check below.
	scene::IAnimatedMeshSceneNode* wheel = animatedMeshNode(*body->getChildren().begin());
	ASSERT_NE(wheel, nullptr);
	const struct
	{
		const char* Name;
		scene::IAnimatedMeshSceneNode* Node;
	} vehicles[] = {{"tram", Scene.City->getTramNode()}, {"car body", body}, {"car wheel", wheel}};
	for (const auto& vehicle : vehicles)
	{
		scene::IMesh* mesh = vehicle.Node->getMesh()->getMesh(0);
		// Without this, a mesh with no buffers would pass, as the loop would check nothing.
		ASSERT_GT(mesh->getMeshBufferCount(), 0u) << vehicle.Name;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
			EXPECT_NE(mesh->getMeshBuffer(b)->getMaterial().getTexture(0), nullptr) << vehicle.Name << " buffer " << b;
	}
}

TEST_F(CarMeshTest, WheelIsARoundTyreAboutTheZAxis)
{
	// Measured in the mesh's own space, before a node places or turns it. The centre has to lie at
	// the origin because a node turns its mesh about that point; a wheel off centre would wobble.
	const core::aabbox3df box = WheelMesh->getMesh(0)->getBoundingBox();
	const vector3df middle = box.getCenter();
	EXPECT_NEAR(middle.X, 0, 0.5f);
	EXPECT_NEAR(middle.Y, 0, 0.5f);
	EXPECT_NEAR(middle.Z, 0, 0.5f);
	const vector3df extent = box.getExtent();
	EXPECT_NEAR(extent.X, extent.Y, 0.5f) << "round across X and Y, so it may spin about Z";
	EXPECT_LT(extent.Z, extent.X / 2) << "the axle runs along Z";
}

TEST_F(CarMeshTest, WheelsStandOnTheStreetHoweverFarTheyHaveTurned)
{
	for (f32 turn : {0.f, 17.f, 45.f, 100.f})
		for (scene::IAnimatedMeshSceneNode* wheel : Wheels)
		{
			// The turn is relative to the body, and worldBox applies it before measuring. The
			// tyre's rim is made of straight edges, so its lowest vertex shifts slightly with the
			// turn, which the tolerance of 0.3 leaves room for.
			wheel->setRotation(vector3df(0, 0, turn));
			EXPECT_NEAR(worldBox(wheel).MinEdge.Y, 5, 0.3f) << "turned " << turn;
		}
}

TEST_F(CarMeshTest, EachWheelSitsUnderItsFender)
{
	// Straight up from the top of each tyre the body must be close: the wheel arch.
	scene::ITriangleSelector* selector = SceneManager->createTriangleSelector(Body);
	for (scene::IAnimatedMeshSceneNode* wheel : Wheels)
	{
		const core::aabbox3df box = worldBox(wheel);
		// Starts just clear of the tyre. The selector holds the body's triangles alone, so the
		// wheels can't be hit.
		const vector3df top(box.getCenter().X, box.MaxEdge.Y + 0.1f, box.getCenter().Z);
		core::triangle3df hit;
		vector3df at;
		scene::ISceneNode* node = nullptr;
		// Searching 30 up while allowing less than 10 tells two failures apart: an arch 12 above
		// the start is found but too high, while one 35 above is reported as missing.
		ASSERT_TRUE(SceneManager->getSceneCollisionManager()->getCollisionPoint(
			core::line3df(top, top + vector3df(0, 30, 0)), selector, at, hit, node))
			<< "nothing above the wheel at " << top.X << ", " << top.Z;
		EXPECT_LT(at.Y - top.Y, 10) << "the fender sits close over the tyre";
	}
	selector->drop();
}

TEST_F(CarMeshTest, BodyStretchesBeyondTheWheelsAndCarriesTheRoofAboveThem)
{
	const core::aabbox3df body = worldBox(Body);
	// Starts from a real wheel, so that no default extent gets in; adding the same wheel again in
	// the loop changes nothing.
	core::aabbox3df wheels = worldBox(Wheels[0]);
	for (scene::IAnimatedMeshSceneNode* wheel : Wheels)
		wheels.addInternalBox(worldBox(wheel));
	// The front is towards smaller X, so these comparisons hold only while the scene sets the car
	// lengthwise along that axis.
	EXPECT_LT(body.MinEdge.X, wheels.MinEdge.X) << "bumper and lamps ahead of the front wheels";
	EXPECT_GT(body.MaxEdge.X, wheels.MaxEdge.X) << "spare wheel and bumper behind";
	EXPECT_GT(body.MaxEdge.Y, wheels.MaxEdge.Y + 40);
	EXPECT_GT(body.MinEdge.Y, 5) << "only the wheels touch the street";
}

TEST_F(PlacedVehiclesTest, VehicleTexturesHavePowerOfTwoSidesUpTo1024)
{
	io::IFileArchive* archive = Scene.Device->getFileSystem()->getFileArchive(0);
	const io::IFileList* files = archive->getFileList();
	int found = 0;
	for (u32 i = 0; i < files->getFileCount(); ++i)
	{
		// Searching backwards from position 0 can match only at the very start, so this tests for
		// a prefix. Whatever has one and isn't a wav must load as a picture, or the test stops.
		const std::string name = files->getFileName(i).c_str();
		// The car's and the tram's sounds share the prefixes.
		if ((name.rfind("car_", 0) != 0 && name.rfind("tram_", 0) != 0) || core::hasFileExtension(name.c_str(), "wav"))
			continue;
		video::IImage* image = Scene.Device->getVideoDriver()->createImageFromFile(name.c_str());
		ASSERT_NE(image, nullptr) << name;
		for (u32 side : {image->getDimension().Width, image->getDimension().Height})
		{
			// A power of two shares no bit with the number below it: 512 & 511 is 0, while 768 &
			// 767 is 512.
			EXPECT_EQ(side & (side - 1), 0u) << name;
			EXPECT_LE(side, 1024u) << name;
		}
		image->drop();
		++found;
	}
	// Keeps the test from passing without having checked a picture, as it would if the names'
	// prefixes changed.
	EXPECT_GE(found, 3) << "the car's body and wheel textures and the tram's";
}
