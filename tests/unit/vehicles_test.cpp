// The baked tram and car, read by the engine from the archive and placed the way the city
// scene places them; and the MilkShape writer the car goes out through.

#include "vehicles/CMs3dWriter.h"

#include "NullDeviceTest.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace irr;
using core::vector3df;

namespace
{
class VehiclesTest : public NullSceneTest
{
protected:
	//! The world-space box of every vertex the node draws, under its absolute transformation.
	static core::aabbox3df worldBox(scene::IAnimatedMeshSceneNode* node)
	{
		// A child's place follows its parent's, which must be brought up to date first.
		if (node->getParent() && node->getParent()->getParent())
			node->getParent()->updateAbsolutePosition();
		node->updateAbsolutePosition();
		const core::matrix4& toWorld = node->getAbsoluteTransformation();
		scene::IMesh* mesh = node->getMesh()->getMesh(0);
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


};

//! The car as the scene builds it: body at the car's spawn and at the car's scale, four wheels as its
//! children at the controller's positions.
class CarTest : public VehiclesTest
{
protected:
	void SetUp() override
	{
		VehiclesTest::SetUp();
		ASSERT_TRUE(mountArchive());
		BodyMesh = SceneManager->getMesh(kestrova::media::CarBodyMesh);
		WheelMesh = SceneManager->getMesh(kestrova::media::CarWheelMesh);
		ASSERT_NE(BodyMesh, nullptr);
		ASSERT_NE(WheelMesh, nullptr);
		Body = SceneManager->addAnimatedMeshSceneNode(BodyMesh);
		for (int i = 0; i < 4; ++i)
			Wheels[i] = SceneManager->addAnimatedMeshSceneNode(WheelMesh, Body, -1, WheelAt[i]);
		Body->setPosition(kestrova::world::CarSpawn);
		Body->setScale(vector3df(kestrova::car::Scale));
	}

	const vector3df WheelAt[4] = {{-241.7f, 67.78f, -87.29f}, {-241.7f, 67.78f, 93.704f},
		{181.29f, 67.78f, -87.29f}, {181.29f, 67.78f, 93.704f}};
	scene::IAnimatedMesh* BodyMesh = nullptr;
	scene::IAnimatedMesh* WheelMesh = nullptr;
	scene::IAnimatedMeshSceneNode* Body = nullptr;
	scene::IAnimatedMeshSceneNode* Wheels[4] = {};
};

//! The tram as the scene builds it: at the track's start, turned to its heading, scale 5.
class TramTest : public VehiclesTest
{
protected:
	void SetUp() override
	{
		VehiclesTest::SetUp();
		ASSERT_TRUE(mountArchive());
		Mesh = SceneManager->getMesh(kestrova::media::TramMesh);
		ASSERT_NE(Mesh, nullptr);
		Node = SceneManager->addAnimatedMeshSceneNode(Mesh);
		const vector3df way = End - Start;
		const f32 heading = f32(std::acos(way.X / way.getLength()) * 57.296);
		Node->setPosition(Start);
		Node->setRotation(vector3df(270, 180 - heading, 0));
		Node->setScale(vector3df(5, 5, 5));
		Along = vector3df(way).normalize();
		Across = Along.crossProduct(vector3df(0, 1, 0));
	}

	//! Smallest and largest extent of the drawn tram along a horizontal direction, from its origin.
	std::pair<f32, f32> spread(const vector3df& direction)
	{
		Node->updateAbsolutePosition();
		const core::matrix4& toWorld = Node->getAbsoluteTransformation();
		f32 low = 1e9f, high = -1e9f;
		scene::IMesh* mesh = Mesh->getMesh(0);
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
			for (u32 v = 0; v < mesh->getMeshBuffer(b)->getVertexCount(); ++v)
			{
				vector3df p = mesh->getMeshBuffer(b)->getPosition(v);
				toWorld.transformVect(p);
				const f32 d = (p - Start).dotProduct(direction);
				low = std::min(low, d);
				high = std::max(high, d);
			}
		return {low, high};
	}

	const vector3df Start{-691, 15, 761};
	const vector3df End{9878, 15, 7383};
	vector3df Along, Across;
	scene::IAnimatedMesh* Mesh = nullptr;
	scene::IAnimatedMeshSceneNode* Node = nullptr;
};
}

TEST_F(TramTest, StandsOnTheRailsAtStreetHeightWithItsRoofAboveAPerson)
{
	const core::aabbox3df box = worldBox(Node);
	EXPECT_NEAR(box.MinEdge.Y, 5, 0.05f) << "the wheels rest on the rails";
	EXPECT_GT(box.MaxEdge.Y, 5 + 120) << "roof and pantograph stand high above the street";
}

TEST_F(TramTest, RunsLengthwiseAlongItsTrackCentredOnIt)
{
	const std::pair<f32, f32> along = spread(Along), across = spread(Across);
	EXPECT_GT(along.second - along.first, 8 * (across.second - across.first)) << "long and narrow along the way";
	EXPECT_NEAR(along.first + along.second, 0, 5) << "its origin halfway along it";
	EXPECT_NEAR(across.first + across.second, 0, 1) << "its origin on the track's line";
}

TEST_F(TramTest, EveryMaterialFindsItsTexture)
{
	scene::IMesh* mesh = Mesh->getMesh(0);
	ASSERT_GT(mesh->getMeshBufferCount(), 0u);
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		EXPECT_NE(mesh->getMeshBuffer(b)->getMaterial().getTexture(0), nullptr) << "buffer " << b;
}

TEST_F(CarTest, EveryMaterialFindsItsTexture)
{
	for (scene::IAnimatedMesh* mesh : {BodyMesh, WheelMesh})
	{
		ASSERT_GT(mesh->getMesh(0)->getMeshBufferCount(), 0u);
		for (u32 b = 0; b < mesh->getMesh(0)->getMeshBufferCount(); ++b)
			EXPECT_NE(mesh->getMesh(0)->getMeshBuffer(b)->getMaterial().getTexture(0), nullptr) << "buffer " << b;
	}
}

TEST_F(CarTest, WheelIsARoundTyreAboutTheZAxis)
{
	const core::aabbox3df box = WheelMesh->getMesh(0)->getBoundingBox();
	const vector3df middle = box.getCenter();
	EXPECT_NEAR(middle.X, 0, 0.5f);
	EXPECT_NEAR(middle.Y, 0, 0.5f);
	EXPECT_NEAR(middle.Z, 0, 0.5f);
	const vector3df extent = box.getExtent();
	EXPECT_NEAR(extent.X, extent.Y, 0.5f) << "round across X and Y, so it may spin about Z";
	EXPECT_LT(extent.Z, extent.X / 2) << "the axle runs along Z";
}

TEST_F(CarTest, WheelsStandOnTheStreetHoweverFarTheyHaveTurned)
{
	for (f32 turn : {0.f, 17.f, 45.f, 100.f})
		for (scene::IAnimatedMeshSceneNode* wheel : Wheels)
		{
			wheel->setRotation(vector3df(0, 0, turn));
			EXPECT_NEAR(worldBox(wheel).MinEdge.Y, 5, 0.3f) << "turned " << turn;
		}
}

TEST_F(CarTest, EachWheelSitsUnderItsFender)
{
	// Straight up from the top of each tyre the body must be close: the wheel arch.
	scene::ITriangleSelector* selector = SceneManager->createTriangleSelector(Body);
	for (scene::IAnimatedMeshSceneNode* wheel : Wheels)
	{
		const core::aabbox3df box = worldBox(wheel);
		const vector3df top(box.getCenter().X, box.MaxEdge.Y + 0.1f, box.getCenter().Z);
		core::triangle3df hit;
		vector3df at;
		scene::ISceneNode* node = nullptr;
		ASSERT_TRUE(SceneManager->getSceneCollisionManager()->getCollisionPoint(
			core::line3df(top, top + vector3df(0, 30, 0)), selector, at, hit, node))
			<< "nothing above the wheel at " << top.X << ", " << top.Z;
		EXPECT_LT(at.Y - top.Y, 10) << "the fender sits close over the tyre";
	}
	selector->drop();
}

TEST_F(CarTest, BodyStretchesBeyondTheWheelsAndCarriesTheRoofAboveThem)
{
	const core::aabbox3df body = worldBox(Body);
	core::aabbox3df wheels = worldBox(Wheels[0]);
	for (scene::IAnimatedMeshSceneNode* wheel : Wheels)
		wheels.addInternalBox(worldBox(wheel));
	EXPECT_LT(body.MinEdge.X, wheels.MinEdge.X) << "bumper and lamps ahead of the front wheels";
	EXPECT_GT(body.MaxEdge.X, wheels.MaxEdge.X) << "spare wheel and bumper behind";
	EXPECT_GT(body.MaxEdge.Y, wheels.MaxEdge.Y + 40);
	EXPECT_GT(body.MinEdge.Y, 5) << "only the wheels touch the street";
}

TEST_F(VehiclesTest, MilkShapeFileLoadsBackAsTheRecord)
{
	// A tetrahedron in two materials, each face wound clockwise seen from outside.
	SMeshRecord record;
	const u32 red = record.addMaterial({"red", "", video::SColor(255, 255, 0, 0)});
	const u32 white = record.addMaterial({"white", ""});
	const vector3df corner[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
	const u32 faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
	for (int f = 0; f < 4; ++f)
	{
		u32 v[3];
		for (int k = 0; k < 3; ++k)
			v[k] = record.addVertex(corner[faces[f][k]], {f32(k) / 2, f32(f) / 4});
		record.addTriangle(v[0], v[1], v[2], f == 3 ? white : red);
	}

	const std::vector<unsigned char> bytes = writeMs3d(record);
	io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
		const_cast<unsigned char*>(bytes.data()), s32(bytes.size()), "written.ms3d", false);
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(file);
	file->drop();
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	ASSERT_EQ(triangleCount(mesh->getMesh(0)), 4u);

	const vector3df middle(2.5f, 2.5f, 2.5f);
	std::vector<std::vector<f32>> seen;
	for (u32 b = 0; b < 2; ++b)
	{
		scene::IMeshBuffer* buffer = mesh->getMesh(0)->getMeshBuffer(b);
		const video::S3DVertex* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
		EXPECT_EQ(v[0].Color, b == 0 ? video::SColor(255, 255, 0, 0) : video::SColor(255, 255, 255, 255));
		for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
		{
			const video::S3DVertex* t[3] = {&v[buffer->getIndices()[i]], &v[buffer->getIndices()[i + 1]],
				&v[buffer->getIndices()[i + 2]]};
			const vector3df face = (t[1]->Pos - t[0]->Pos).crossProduct(t[2]->Pos - t[0]->Pos);
			EXPECT_GT(face.dotProduct(t[0]->Pos - middle), 0) << "a face turned inwards";
			for (const video::S3DVertex* c : t)
				seen.push_back({c->Pos.X, c->Pos.Y, c->Pos.Z, c->TCoords.X, c->TCoords.Y});
		}
	}
	std::vector<std::vector<f32>> expected;
	for (const SMeshTriangle& t : record.Triangles)
		for (u32 c : t.Corners)
		{
			const SMeshVertex& v = record.Vertices[c];
			expected.push_back({v.Pos.X, v.Pos.Y, v.Pos.Z, v.TCoords.X, v.TCoords.Y});
		}
	std::sort(seen.begin(), seen.end());
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(seen, expected);
}

TEST_F(VehiclesTest, VehicleTexturesHavePowerOfTwoSidesUpTo1024)
{
	ASSERT_TRUE(mountArchive());
	io::IFileArchive* archive = Device->getFileSystem()->getFileArchive(0);
	const io::IFileList* files = archive->getFileList();
	int found = 0;
	for (u32 i = 0; i < files->getFileCount(); ++i)
	{
		const std::string name = files->getFileName(i).c_str();
		// The car's and the tram's sounds share the prefixes.
		if ((name.rfind("car_", 0) != 0 && name.rfind("tram_", 0) != 0) || core::hasFileExtension(name.c_str(), "wav"))
			continue;
		video::IImage* image = Device->getVideoDriver()->createImageFromFile(name.c_str());
		ASSERT_NE(image, nullptr) << name;
		for (u32 side : {image->getDimension().Width, image->getDimension().Height})
		{
			EXPECT_EQ(side & (side - 1), 0u) << name;
			EXPECT_LE(side, 1024u) << name;
		}
		image->drop();
		++found;
	}
	EXPECT_GE(found, 3) << "the car's body and wheel textures and the tram's";
}
