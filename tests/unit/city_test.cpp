#include "Bakers.h"
#include "CCityScene.h"
#include "COctreeNode.h"
#include "CBakery.h"
#include "CollisionMesh.h"
#include "city/CityLayout.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"

#include "NullDeviceTest.h"
#include "TextLines.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace irr;
using core::vector2df;
using core::vector3df;
using kestrova::demo::MapSize;
namespace world = kestrova::world;

namespace
{
//! The city as the demo's scene sets it up, loaded from the baked archive on the null device.
class CityTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		Device = createQuietNullDevice();
		ASSERT_NE(Device, nullptr);
		ASSERT_TRUE(Device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true, io::EFAT_ZIP));
		scene::ISceneManager* scene = Device->getSceneManager();
		scene::IAnimatedMesh* animated = scene->getMesh(kestrova::media::CityMesh);
		ASSERT_NE(animated, nullptr);
		Mesh = animated->getMesh(0, 255, -1, -1);
		Node = new COctreeNode(Mesh, 512, scene->getRootSceneNode(), scene);
		Node->drop();
		Node->setRotation(world::CityRotation);
		Node->updateAbsolutePosition();
		// The scene's own collision world: the translucent shades on the street stand in nobody's way.
		scene::SMesh* solid = createCollisionMesh(Mesh);
		Selector = scene->createOctreeTriangleSelector(solid, Node, 32);
		solid->drop();

		Triangles.resize(Selector->getTriangleCount());
		s32 count = 0;
		Selector->getTriangles(Triangles.data(), s32(Triangles.size()), count, nullptr);
		Triangles.resize(u32(count));
	}

	static void TearDownTestSuite()
	{
		if (Selector)
			Selector->drop();
		if (Device)
			Device->drop();
		Selector = nullptr;
		Device = nullptr;
	}

	//! Where a ray first meets the city, and the triangle it meets; false when it meets nothing.
	static bool hit(const vector3df& from, const vector3df& to, vector3df& point, core::triangle3df& triangle)
	{
		scene::ISceneNode* node = nullptr;
		return Device->getSceneManager()->getSceneCollisionManager()->getCollisionPoint(
			core::line3df(from, to), Selector, point, triangle, node);
	}

	//! The height of whatever lies under a plan point.
	static bool groundAt(f32 u, f32 v, vector3df& point, core::triangle3df& triangle)
	{
		const SCityFrame& frame = cityLayout().Frame;
		return hit(frame.toWorld(u, v, 3000.f), frame.toWorld(u, v, -3000.f), point, triangle);
	}

	static IrrlichtDevice* Device;
	static scene::IMesh* Mesh;
	static scene::ISceneNode* Node;
	static scene::ITriangleSelector* Selector;
	static std::vector<core::triangle3df> Triangles;
};

IrrlichtDevice* CityTest::Device = nullptr;
scene::IMesh* CityTest::Mesh = nullptr;
scene::ISceneNode* CityTest::Node = nullptr;
scene::ITriangleSelector* CityTest::Selector = nullptr;
std::vector<core::triangle3df> CityTest::Triangles;

bool powerOfTwo(u32 n)
{
	return n != 0 && (n & (n - 1)) == 0;
}

f32 coordinate(const vector3df& p, u32 axis)
{
	return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z;
}

//! Whether a triangle reaches into the open box; clips it against the box's six planes.
bool reachesInto(const core::triangle3df& t, const core::aabbox3df& box)
{
	std::vector<vector3df> polygon{t.pointA, t.pointB, t.pointC};
	for (u32 axis = 0; axis < 3; ++axis)
		for (f32 sign : {1.f, -1.f})
		{
			const f32 limit = sign > 0.f ? coordinate(box.MinEdge, axis) : -coordinate(box.MaxEdge, axis);
			std::vector<vector3df> kept;
			for (u32 i = 0; i < polygon.size(); ++i)
			{
				const vector3df& a = polygon[i];
				const vector3df& b = polygon[(i + 1) % polygon.size()];
				const f32 da = sign * coordinate(a, axis) - limit, db = sign * coordinate(b, axis) - limit;
				if (da > 0.f)
					kept.push_back(a);
				if ((da > 0.f) != (db > 0.f))
					kept.push_back(a + (b - a) * (da / (da - db)));
			}
			polygon.swap(kept);
			if (polygon.empty())
				return false;
		}
	return true;
}

//! A triangle in plan coordinates: (u, v, height above the street).
core::triangle3df toPlan(const core::triangle3df& t)
{
	const SCityFrame& frame = cityLayout().Frame;
	const auto plan = [&](const vector3df& p) {
		const vector2df uv = frame.toPlan(p);
		return vector3df(uv.X, uv.Y, p.Y - CityGroundHeight);
	};
	return core::triangle3df(plan(t.pointA), plan(t.pointB), plan(t.pointC));
}

std::vector<unsigned char> archiveFile(io::IFileSystem* files, const char* name)
{
	io::IReadFile* file = files->createAndOpenFile(name);
	if (!file)
		return {};
	std::vector<unsigned char> bytes(size_t(file->getSize()));
	file->read(bytes.data(), u32(bytes.size()));
	file->drop();
	return bytes;
}
}

TEST(CityLayoutTest, GroundPatchesTileAndHousesStandOffTheStreets)
{
	const SCityLayout& city = cityLayout();
	const auto overlap = [](const core::rectf& a, const core::rectf& b) {
		return a.UpperLeftCorner.X < b.LowerRightCorner.X - 0.5f && b.UpperLeftCorner.X < a.LowerRightCorner.X - 0.5f
			&& a.UpperLeftCorner.Y < b.LowerRightCorner.Y - 0.5f && b.UpperLeftCorner.Y < a.LowerRightCorner.Y - 0.5f;
	};
	f32 area = 0.f;
	for (u32 i = 0; i < city.Patches.size(); ++i)
	{
		const core::rectf& a = city.Patches[i].Area;
		EXPECT_TRUE(city.Bounds.isRectCollided(a));
		area += a.getArea();
		for (u32 j = i + 1; j < city.Patches.size(); ++j)
			EXPECT_FALSE(overlap(a, city.Patches[j].Area)) << "patches " << i << " and " << j;
	}
	// Without overlaps, equal areas mean the patches cover the whole city.
	EXPECT_NEAR(area, city.Bounds.getArea(), 1.f);

	for (const SCityBuilding& house : city.Buildings)
	{
		if (house.Kind != ECB_HOUSE && house.Kind != ECB_TOWNHALL)
			continue;
		for (const SCityPatch& patch : city.Patches)
			EXPECT_FALSE(patch.Kind != ECG_UNDERLAY && overlap(house.Footprint, patch.Area))
				<< "a house at " << house.Footprint.UpperLeftCorner.X << ", " << house.Footprint.UpperLeftCorner.Y << " stands on open ground";
	}
}

TEST_F(CityTest, MeshKeepsToItsBudgets)
{
	// The octree node draws once per material; the loader makes a mesh buffer per material. Every
	// kind of ground has a picture of its own, and the facades two, so nothing blurs into them far off;
	// the ground in the buildings' shadows has each of its pictures once more, tinted darker.
	EXPECT_LE(Mesh->getMeshBufferCount(), 29u);
	EXPECT_EQ(Node->getMaterialCount(), Mesh->getMeshBufferCount());
	u32 triangles = 0, solid = 0;
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		triangles += Mesh->getMeshBuffer(i)->getIndexCount() / 3;
		if (!Mesh->getMeshBuffer(i)->getMaterial().isTransparent())
			solid += Mesh->getMeshBuffer(i)->getIndexCount() / 3;
	}
	EXPECT_LE(triangles, 150000u);
	// Everything solid collides.
	EXPECT_EQ(Triangles.size(), solid);
	std::printf("city: %u materials, %u triangles\n", Mesh->getMeshBufferCount(), triangles);
}

TEST_F(CityTest, StreetIsDrawnAfterEverythingStandingOnIt)
{
	// Drawn last, the street fails the depth test early wherever something stands in front
	// of it, instead of being textured and then painted over.
	const core::matrix4& toWorld = Node->getAbsoluteTransformation();
	const auto holdsStreet = [&](const scene::IMeshBuffer* buffer) {
		const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
		{
			vector3df p = vertices[buffer->getIndices()[i]].Pos;
			toWorld.transformVect(p);
			if (std::fabs(p.Y - 5.f) > 0.01f)
				return false;
		}
		return buffer->getIndexCount() > 0;
	};
	u32 firstStreet = Mesh->getMeshBufferCount();
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		const bool street = holdsStreet(Mesh->getMeshBuffer(i));
		if (street && firstStreet == Mesh->getMeshBufferCount())
			firstStreet = i;
		EXPECT_TRUE(street || firstStreet == Mesh->getMeshBufferCount()) << "buffer " << i << " comes after the street";
	}
	EXPECT_LT(firstStreet, Mesh->getMeshBufferCount());
}

TEST_F(CityTest, EveryTextureItNamesComesFromTheArchive)
{
	io::IFileSystem* files = Device->getFileSystem();
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		const video::SMaterial& material = Mesh->getMeshBuffer(i)->getMaterial();
		// The translucent shades on the street name no texture.
		if (material.isTransparent() && !material.getTexture(0))
			continue;
		const video::ITexture* texture = material.getTexture(0);
		ASSERT_NE(texture, nullptr) << "buffer " << i;
		const io::path name = files->getFileBasename(texture->getName().getPath());
		SCOPED_TRACE(name.c_str());
		EXPECT_TRUE(name.subString(0, 5) == "city_");
		video::IImage* image = Device->getVideoDriver()->createImageFromFile(name);
		ASSERT_NE(image, nullptr);
		const core::dimension2du size = image->getDimension();
		EXPECT_TRUE(powerOfTwo(size.Width) && powerOfTwo(size.Height));
		EXPECT_LE(size.Width, 1024u);
		EXPECT_LE(size.Height, 1024u);
		image->drop();
	}
}

// Where the scene puts the figure, the car and the tram on the street is the contract's; here, open ground
// round the figure and the car: nothing but the street within reach.
TEST_F(CityTest, FigureAndCarSpawnOnOpenGround)
{
	for (const vector3df& spawn : {world::FigureSpawn, world::CarSpawn})
	{
		const core::aabbox3df space(spawn - vector3df(200.f, 8.f, 200.f), spawn + vector3df(200.f, 300.f, 200.f));
		for (const core::triangle3df& t : Triangles)
			ASSERT_FALSE(reachesInto(t, space)) << t.pointA.X << " " << t.pointA.Y << " " << t.pointA.Z;
	}
}

TEST_F(CityTest, CarHasOpenRoadStraightAhead)
{
	// The car starts heading along -X and keeps no collision: over the length it drives in
	// its first seconds, nothing stands in its way and the street lies flat beneath it,
	// across its width (about 65 units) and up to its roof (about 110 units).
	const f32 road = 3200.f;
	const vector3df ahead(-1.f, 0.f, 0.f);
	for (f32 across : {-45.f, 0.f, 45.f})
		for (f32 height : {3.f, 40.f, 120.f})
		{
			const vector3df from = world::CarSpawn + vector3df(0.f, CityGroundHeight + height - world::CarSpawn.Y, across);
			vector3df point;
			core::triangle3df triangle;
			EXPECT_FALSE(hit(from, from + ahead * road, point, triangle))
				<< "across " << across << ", " << height << " up: something stands " << point.getDistanceFrom(from) << " ahead";
		}
	for (f32 along = 0.f; along <= road; along += 50.f)
	{
		const vector2df at = cityLayout().Frame.toPlan(world::CarSpawn + ahead * along);
		vector3df point;
		core::triangle3df triangle;
		ASSERT_TRUE(groundAt(at.X, at.Y, point, triangle)) << along;
		EXPECT_NEAR(point.Y, CityGroundHeight, 0.01f) << along << " ahead";
	}
	// And the west row still closes the square a little further on.
	vector3df wall;
	core::triangle3df triangle;
	const vector3df from = world::CarSpawn + vector3df(0.f, 40.f, 0.f);
	ASSERT_TRUE(hit(from, from + ahead * 2.f * road, wall, triangle));
	EXPECT_LT(wall.getDistanceFrom(from), road * 1.25f);
}

TEST_F(CityTest, ColumnsAndFountainRimsHaveLifeSize)
{
	// About 40 units to the metre: advertising columns some 3.5 m to the top of their crown,
	// fountain rims at knee height, about 0.45 m.
	const SCityLayout& city = cityLayout();
	ASSERT_FALSE(city.Columns.empty());
	for (const vector2df& column : city.Columns)
	{
		f32 top = 0.f;
		for (const core::triangle3df& t : Triangles)
		{
			const core::triangle3df plan = toPlan(t);
			for (const vector3df& p : {plan.pointA, plan.pointB, plan.pointC})
				if (vector2df(p.X, p.Y).getDistanceFrom(column) < 40.f)
					top = std::max(top, p.Z);
		}
		EXPECT_NEAR(top / 40.f, 3.5f, 0.2f) << "column at " << column.X << ", " << column.Y;
	}
	ASSERT_FALSE(city.Fountains.empty());
	for (const SCityFountain& fountain : city.Fountains)
		for (f32 angle = 0.f; angle < 360.f; angle += 45.f)
		{
			// Just inside the outer wall, from below any tree's crown down onto the rim's top.
			const vector2df at = fountain.At + vector2df(std::cos(angle * core::DEGTORAD), std::sin(angle * core::DEGTORAD)) * (fountain.Radius - 4.f);
			vector3df point;
			core::triangle3df triangle;
			ASSERT_TRUE(hit(city.Frame.toWorld(at.X, at.Y, 100.f), city.Frame.toWorld(at.X, at.Y, 0.f), point, triangle));
			EXPECT_NEAR((point.Y - CityGroundHeight) / 40.f, 0.45f, 0.05f) << "fountain at " << fountain.At.X << ", " << fountain.At.Y;
		}
}

TEST_F(CityTest, StreetsAndSquaresAreWholeAtHeightFive)
{
	// Every patch of open ground, at its middle and near its corners.
	u32 probes = 0;
	for (const SCityPatch& patch : cityLayout().Patches)
	{
		if (patch.Kind == ECG_UNDERLAY)
			continue;
		const core::rectf& r = patch.Area;
		const vector2df inset(std::min(5.f, r.getWidth() / 4.f), std::min(5.f, r.getHeight() / 4.f));
		const vector2df points[] = {r.getCenter(), r.UpperLeftCorner + inset, r.LowerRightCorner - inset,
			vector2df(r.UpperLeftCorner.X + inset.X, r.LowerRightCorner.Y - inset.Y),
			vector2df(r.LowerRightCorner.X - inset.X, r.UpperLeftCorner.Y + inset.Y)};
		for (const vector2df& p : points)
		{
			vector3df point;
			core::triangle3df triangle;
			ASSERT_TRUE(groundAt(p.X, p.Y, point, triangle)) << p.X << ", " << p.Y;
			if (std::fabs(point.Y - CityGroundHeight) > 0.01f)
				continue; // a tree, a lamp, a fountain or a shelter stands there
			EXPECT_GT(triangle.getNormal().Y, 0.f);
			++probes;
		}
	}
	EXPECT_GT(probes, cityLayout().Patches.size() * 3);
}

TEST_F(CityTest, TrackIsClearForTheTramAndHasRails)
{
	const SCityLayout& city = cityLayout();
	const core::aabbox3df corridor(vector3df(-CityTramReach, -CityTramClearHalfWidth, CityRailHeight + 0.5f),
		vector3df(city.Frame.TrackLength + CityTramReach, CityTramClearHalfWidth, CityTramClearHeight));
	for (const core::triangle3df& t : Triangles)
	{
		const core::triangle3df plan = toPlan(t);
		ASSERT_FALSE(reachesInto(plan, corridor)) << "u " << plan.pointA.X << " v " << plan.pointA.Y << " h " << plan.pointA.Z;
	}
	for (f32 u = -CityTramReach; u <= city.Frame.TrackLength + CityTramReach; u += 500.f)
		for (f32 side : {-1.f, 1.f})
		{
			vector3df point;
			core::triangle3df triangle;
			ASSERT_TRUE(groundAt(u, side * (CityRailGauge + CityRailWidth) / 2.f, point, triangle));
			EXPECT_NEAR(point.Y, CityGroundHeight + CityRailHeight, 0.01f) << "no rail at u " << u;
		}
}

TEST_F(CityTest, FigureStandsAtItsSpawnAndWalksOverTheTrack)
{
	// The demo's collision response for the figure, on a node of its own: `walk` is
	// added to the node's position before each of `frames` frames.
	const auto walkFrom = [](const vector3df& start, const vector3df& walk, u32 frames) {
		scene::ISceneManager* scene = Device->getSceneManager();
		scene::ISceneNode* walker = scene->addEmptySceneNode();
		walker->setPosition(start);
		scene::ISceneNodeAnimator* response = scene->createCollisionResponseAnimator(Selector, walker,
			vector3df(30.f, 10.f, 30.f), vector3df(0.f, -100.f, 0.f), vector3df(0.f, 0.f, 0.f), 0.0005f);
		walker->addAnimator(response);
		response->drop();
		for (u32 frame = 0; frame < frames; ++frame)
		{
			walker->setPosition(walker->getPosition() + walk);
			walker->OnAnimate(1000 + 33 * frame);
		}
		const vector3df reached = walker->getPosition();
		walker->remove();
		return reached;
	};
	// It neither sinks nor drops where the scene puts it ...
	EXPECT_TRUE(walkFrom(world::FigureSpawn, vector3df(0.f, 0.f, 0.f), 30).equals(world::FigureSpawn, 0.5f));

	// ... and crosses the avenue's rails where a cross street meets it.
	const SCityFrame& frame = cityLayout().Frame;
	const f32 u = 4720.f;
	const vector3df step = frame.toWorld(0.f, 10.f, 0.f) - frame.toWorld(0.f, 0.f, 0.f);
	const vector3df reached = walkFrom(frame.toWorld(u, -700.f, 15.f), step, 140);
	EXPECT_GT(frame.toPlan(reached).Y, 650.f);
	EXPECT_NEAR(frame.toPlan(reached).X, u, 5.f);
	EXPECT_NEAR(reached.Y, 15.f, 1.f);
}

TEST_F(CityTest, WorldEndsInWallsFacingInwards)
{
	// From open ground in every direction, at the figure's height, a ray meets a
	// front face before it leaves the city.
	const SCityLayout& city = cityLayout();
	const vector2df directions[] = {{1.f, 0.f}, {-1.f, 0.f}, {0.f, 1.f}, {0.f, -1.f}};
	const f32 reach = city.Bounds.getWidth() + city.Bounds.getHeight();
	u32 rays = 0;
	for (const SCityPatch& patch : city.Patches)
	{
		if (patch.Kind == ECG_UNDERLAY)
			continue;
		const vector2df from = patch.Area.getCenter();
		vector3df ground;
		core::triangle3df below;
		if (!groundAt(from.X, from.Y, ground, below) || std::fabs(ground.Y - CityGroundHeight) > 0.01f)
			continue; // something stands there
		for (const vector2df& d : directions)
		{
			vector3df point;
			core::triangle3df triangle;
			const vector3df start = city.Frame.toWorld(from.X, from.Y, 20.f);
			const vector3df end = city.Frame.toWorld(from.X + d.X * reach, from.Y + d.Y * reach, 20.f);
			ASSERT_TRUE(hit(start, end, point, triangle)) << "open towards " << d.X << ", " << d.Y << " from " << from.X << ", " << from.Y;
			EXPECT_TRUE(city.Bounds.isPointInside(city.Frame.toPlan(point)));
			EXPECT_LT(triangle.getNormal().dotProduct(end - start), 0.f);
			++rays;
		}
	}
	EXPECT_GT(rays, 100u);

	// Nothing lies below the street; the city stays within the camera's far value of its middle.
	const core::aabbox3df bounds = Node->getTransformedBoundingBox();
	EXPECT_NEAR(bounds.MinEdge.Y, CityGroundHeight, 0.01f);
	EXPECT_LT(bounds.MaxEdge.Y, 3000.f);
	EXPECT_TRUE(bounds.isPointInside(world::FigureSpawn) && bounds.isPointInside(world::TramEnd));
	EXPECT_LT(bounds.getExtent().getLength() / 2.f, 15000.f);
}

TEST_F(CityTest, MapShowsTheCityWhereTheMeshHasIt)
{
	video::IImage* map = Device->getVideoDriver()->createImageFromFile(kestrova::media::CityMap);
	ASSERT_NE(map, nullptr);
	const core::dimension2du size = map->getDimension();
	EXPECT_TRUE(powerOfTwo(size.Width) && powerOfTwo(size.Height));
	ASSERT_GE(size.Width, MapSize.Width);
	ASSERT_GE(size.Height, MapSize.Height);
	const auto colourAt = [&](const vector3df& world) {
		const vector2df p = cityMapPixel(world);
		EXPECT_TRUE(p.X >= 0.f && p.X < f32(MapSize.Width) && p.Y >= 0.f && p.Y < f32(MapSize.Height));
		return map->getPixel(u32(p.X), u32(p.Y));
	};
	const SCityLayout& city = cityLayout();
	const core::rectf& b = city.Bounds;
	for (const vector2df& corner : {b.UpperLeftCorner, b.LowerRightCorner, vector2df(b.UpperLeftCorner.X, b.LowerRightCorner.Y),
			 vector2df(b.LowerRightCorner.X, b.UpperLeftCorner.Y)})
		colourAt(city.Frame.toWorld(corner.X, corner.Y, 0.f));

	// The spawn points lie on the square: sand-coloured on the map, open ground in the mesh.
	for (const vector3df& spawn : {world::FigureSpawn, world::CarSpawn})
	{
		const video::SColor square = colourAt(spawn);
		EXPECT_GT(square.getRed(), 200u);
		EXPECT_GT(square.getRed(), square.getBlue() + 60u);
	}
	// The track is red all along, where the mesh has its rails; a terminus or stop is white.
	for (f32 u = 0.f; u <= city.Frame.TrackLength; u += 250.f)
	{
		const video::SColor line = colourAt(city.Frame.toWorld(u, 0.f, 0.f));
		const bool red = line.getRed() > 180u && line.getGreen() < 80u;
		const bool stop = line.getRed() > 230u && line.getGreen() > 230u && line.getBlue() > 230u;
		EXPECT_TRUE(red || stop) << "u " << u;
	}
	// Opaque where the overlay shows it.
	EXPECT_EQ(map->getPixel(0, 0).getAlpha(), 255u);
	EXPECT_EQ(map->getPixel(MapSize.Width - 1, MapSize.Height - 1).getAlpha(), 255u);
	map->drop();
}

// The demo's keys stand under the map's title, light on the dark paper where the city leaves room.
TEST_F(CityTest, MapTellsTheKeysUnderItsTitle)
{
	video::IImage* map = Device->getVideoDriver()->createImageFromFile("karte.tga");
	ASSERT_NE(map, nullptr);
	const SInk ink = findInk(map, {20, 90, 230, 240}, [](video::SColor c) { return c.getLuminance() > 120.f; });
	map->drop();
	EXPECT_GT(ink.Pixels, 600u);
	// A heading and six keys.
	EXPECT_EQ(ink.Lines, 7u);
}

TEST_F(CityTest, TwoBakesGiveTheSameBytesAsTheArchive)
{
	// The process id keeps test programs that run side by side apart.
	const std::string tag = ::testing::TempDir() + "kestrova-" + std::to_string(getpid());
	const std::string first = tag + "-city_first.zip";
	const std::string second = tag + "-city_second.zip";
	std::vector<std::string> names;
	for (const std::string& path : {first, second})
	{
		CBakery bakery;
		bakeCity(bakery);
		bakeCityMap(bakery);
		ASSERT_TRUE(bakery.writeZip(path));
		names = bakery.getNames();
		// What the build baked into the archive is what the baker makes now.
		for (const std::string& name : names)
			EXPECT_TRUE(bakery.getFile(name) == archiveFile(Device->getFileSystem(), name.c_str())) << name;
	}
	std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
	const std::vector<char> bytesA{std::istreambuf_iterator<char>(a), {}}, bytesB{std::istreambuf_iterator<char>(b), {}};
	EXPECT_FALSE(bytesA.empty());
	EXPECT_TRUE(bytesA == bytesB);
	std::remove(first.c_str());
	std::remove(second.c_str());
}
