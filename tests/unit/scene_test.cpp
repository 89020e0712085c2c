#include "CBuiltScene.h"
#include "CCar.h"
#include "COrbitCameraAnimator.h"
#include "CWalkerAnimator.h"
#include "NullDeviceTest.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cctype>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace irr;
namespace media = kestrova::media;
namespace world = kestrova::world;

namespace
{

// A copy of the baked archive without one file, as a damaged installation would have it.
// A copy of the baked archive without the entry, or with the file `replacement` in its place.
std::string archiveReplacing(const std::string& name, const std::string& replacement = "")
{
	// The process id keeps test programs that run side by side apart.
	const std::string copy = (std::filesystem::temp_directory_path() /
		("kestrova-" + std::to_string(getpid()) + "-without-" + name + ".zip")).string();
	std::filesystem::copy_file(KESTROVA_ARCHIVE, copy, std::filesystem::copy_options::overwrite_existing);
	zip_t* archive = zip_open(copy.c_str(), 0, 0);
	const zip_int64_t index = archive ? zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_NODIR) : -1;
	if (index >= 0)
		zip_delete(archive, zip_uint64_t(index));
	if (archive && !replacement.empty())
		if (zip_source_t* source = zip_source_file(archive, replacement.c_str(), 0, -1))
			if (zip_file_add(archive, name.c_str(), source, 0) < 0)
				zip_source_free(source);
	if (archive)
		zip_close(archive);
	return copy;
}

core::array<scene::ISceneNodeAnimator*> animatorsOf(scene::ISceneNode* node)
{
	core::array<scene::ISceneNodeAnimator*> result;
	for (scene::ISceneNodeAnimator* animator : node->getAnimators())
		result.push_back(animator);
	return result;
}

void expectEveryMaterial(scene::ISceneNode* node, bool lighting, bool backfaceCulling)
{
	ASSERT_GT(node->getMaterialCount(), 0u);
	for (u32 i = 0; i < node->getMaterialCount(); ++i)
	{
		EXPECT_EQ(node->getMaterial(i).Lighting, lighting) << "material " << i;
		EXPECT_EQ(node->getMaterial(i).BackfaceCulling, backfaceCulling) << "material " << i;
	}
}

void expectVector(const core::vector3df& actual, const core::vector3df& expected, f32 tolerance = 1e-4f)
{
	EXPECT_NEAR(actual.X, expected.X, tolerance);
	EXPECT_NEAR(actual.Y, expected.Y, tolerance);
	EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}
}

TEST(CityScene, BuildsEveryNodeWithItsPlacementMaterialsAndAnimators)
{
	CBuiltScene scene(KESTROVA_ARCHIVE);
	const CCityScene& city = *scene.City;
	scene::ISceneManager* smgr = scene.Device->getSceneManager();

	EXPECT_NE(city.getMapTexture(), nullptr);
	EXPECT_FALSE(city.isMapShown());

	ASSERT_NE(city.getCityMesh(), nullptr);
	ASSERT_NE(city.getCityNode(), nullptr);
	EXPECT_EQ(city.getCityNode()->getType(), scene::ESNT_OCTREE);
	expectVector(city.getCityNode()->getRotation(), world::CityRotation);
	expectEveryMaterial(city.getCityNode(), false, true);
	EXPECT_TRUE(city.getCityNode()->getAnimators().empty());
	ASSERT_NE(city.getCitySelector(), nullptr);
	EXPECT_EQ(city.getCityNode()->getTriangleSelector(), nullptr);

	scene::IAnimatedMeshSceneNode* figure = city.getWalkerNode();
	ASSERT_NE(figure, nullptr);
	expectVector(figure->getPosition(), world::FigureSpawn);
	expectVector(figure->getScale(), core::vector3df(kestrova::figure::Scale));
	EXPECT_EQ(figure->getStartFrame(), kestrova::figure::StandFirst);
	EXPECT_EQ(figure->getEndFrame(), kestrova::figure::StandLast);
	EXPECT_FLOAT_EQ(figure->getAnimationSpeed(), kestrova::figure::StandSpeed);
	expectEveryMaterial(figure, false, true);
	const core::array<scene::ISceneNodeAnimator*> figureAnimators = animatorsOf(figure);
	ASSERT_EQ(figureAnimators.size(), 2u);
	EXPECT_EQ(figureAnimators[0], city.getWalkerAnimator());
	EXPECT_EQ(figureAnimators[1]->getType(), scene::ESNAT_COLLISION_RESPONSE);

	scene::ICameraSceneNode* camera = city.getCamera();
	ASSERT_NE(camera, nullptr);
	EXPECT_EQ(smgr->getActiveCamera(), camera);
	EXPECT_FLOAT_EQ(camera->getFarValue(), kestrova::camera::FarValue);
	const core::array<scene::ISceneNodeAnimator*> cameraAnimators = animatorsOf(camera);
	ASSERT_EQ(cameraAnimators.size(), 2u);
	EXPECT_EQ(cameraAnimators[0], city.getCameraAnimator());
	EXPECT_EQ(cameraAnimators[1]->getType(), scene::ESNAT_COLLISION_RESPONSE);
	// The nodes hold the program's animators; the demo only borrows them.
	EXPECT_EQ(city.getCameraAnimator()->getReferenceCount(), 1);
	EXPECT_EQ(city.getWalkerAnimator()->getReferenceCount(), 1);

	scene::IAnimatedMeshSceneNode* tram = city.getTramNode();
	ASSERT_NE(tram, nullptr);
	expectVector(tram->getPosition(), world::TramStart);
	// Turned so that it runs lengthwise along its track (vehicles_test looks at the drawn tram).
	EXPECT_NEAR(tram->getRotation().Y, 148.0, 1.0);
	EXPECT_FLOAT_EQ(tram->getRotation().X, 270.f);
	EXPECT_FLOAT_EQ(tram->getRotation().Z, 0.f);
	expectVector(tram->getScale(), core::vector3df(kestrova::tram::Scale));
	expectEveryMaterial(tram, false, false);
	const core::array<scene::ISceneNodeAnimator*> tramAnimators = animatorsOf(tram);
	ASSERT_EQ(tramAnimators.size(), 1u);
	EXPECT_EQ(tramAnimators[0]->getType(), scene::ESNAT_FLY_STRAIGHT);

	ASSERT_NE(city.getCar(), nullptr);
	scene::ISceneNode* body = city.getCar()->getBody();
	expectVector(body->getPosition(), world::CarSpawn);
	expectVector(body->getScale(), core::vector3df(kestrova::car::Scale));
	expectVector(body->getRotation(), core::vector3df(0.f, 0.f, 0.f));
	expectEveryMaterial(body, false, true);
	ASSERT_EQ(body->getChildren().size(), 4u);
	for (scene::ISceneNode* wheel : body->getChildren())
	{
		EXPECT_EQ(wheel->getType(), scene::ESNT_ANIMATED_MESH);
		expectVector(wheel->getScale(), core::vector3df(1.f, 1.f, 1.f));
		expectEveryMaterial(wheel, false, true);
	}
	EXPECT_FLOAT_EQ(city.getCar()->getSpeed(), 0.f);

	ASSERT_NE(city.getSkyBox(), nullptr);
	EXPECT_EQ(city.getSkyBox()->getType(), scene::ESNT_SKY_BOX);

	// Everything but the wheels hangs under the root: city, figure, camera, tram, body, sky box.
	EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), 6u);
}

TEST(CityScene, FirstFramesKeepTheFigureOnTheStreetUnderTheOrbitingCamera)
{
	CBuiltScene scene(KESTROVA_ARCHIVE);
	scene.drawFrames(30);

	const kestrova::camera::SOrbitSettings& orbit = kestrova::camera::Orbit;
	expectVector(scene.City->getWalkerNode()->getAbsolutePosition(), world::FigureSpawn, 1.f);
	// Yaw -90 wraps to 270: the figure turns to 360 and the camera sits on its +Z side.
	EXPECT_FLOAT_EQ(scene.City->getWalkerNode()->getRotation().Y, 360.f);
	const core::vector3df centre = scene.City->getWalkerNode()->getPosition() + orbit.TargetOffset;
	expectVector(scene.City->getCamera()->getTarget(), centre, 1e-3f);
	// The start distance is past the longest allowed.
	EXPECT_NEAR(scene.City->getCamera()->getPosition().getDistanceFrom(centre), orbit.MaxDistance, 5.f);
}

TEST(CityScene, DestroyingTheSceneReleasesItsReferenceOnTheSelector)
{
	IrrlichtDevice* device = 0;
	scene::ITriangleSelector* selector = 0;
	{
		CBuiltScene scene(KESTROVA_ARCHIVE);
		selector = scene.City->getCitySelector();
		ASSERT_NE(selector, nullptr);
		selector->grab();
		device = scene.Device;
		device->grab();
	}
	// Both collision animators went with the device's scene; only our own reference is left.
	device->drop();
	EXPECT_EQ(selector->getReferenceCount(), 1);
	selector->drop();
}

// Entries that pass the checks and once broke the scene (tests/fixtures/archive-damaged/scene/): cities that
// neither octree could split, figures whose shadow hull took minutes or had no width. Each in its entry's
// place, the scene stands and draws, with the cast drawn; what the engine's collision selector cannot
// split, nothing collides with.
TEST(CityScene, EntriesThatOnceBrokeItLeaveItStanding)
{
	const struct
	{
		const char* Fixture;
		bool Collides;
	} cases[] = {{"centres-one-float-step-apart.map3.3ds", true}, {"centres-past-the-float-range.map3.3ds", true},
		{"city-within-one-float-step.map3.3ds", false}, {"tall-and-thin.human.x", true},
		{"on-a-vertical-line.human.x", true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Fixture);
		const std::string fixture = c.Fixture;
		const std::string archive = archiveReplacing(fixture.substr(fixture.find('.') + 1),
			std::string(KESTROVA_FIXTURES) + "/archive-damaged/scene/" + fixture);
		{
			CBuiltScene scene(archive);
			EXPECT_NE(scene.City->getCityNode(), nullptr);
			EXPECT_NE(scene.City->getWalkerNode(), nullptr);
			EXPECT_EQ(scene.City->getCitySelector() != nullptr, c.Collides);
			scene.drawFrames(3);
		}
		std::filesystem::remove(archive);
	}
}

struct SMissingMediaCase
{
	const char* File;
	bool City, Figure, Tram, Car, Map;
};

namespace
{
void expectSceneWithout(const std::string& archive, const SMissingMediaCase& c)
{
	CBuiltScene scene(archive);
	CCityScene& city = *scene.City;

	EXPECT_EQ(city.getCityNode() != nullptr, c.City);
	EXPECT_EQ(city.getCitySelector() != nullptr, c.City);
	EXPECT_EQ(city.getWalkerNode() != nullptr, c.Figure);
	EXPECT_EQ(city.getWalkerAnimator() != nullptr, c.Figure);
	EXPECT_EQ(city.getTramNode() != nullptr, c.Tram);
	EXPECT_EQ(city.getCar() != nullptr, c.Car);
	EXPECT_EQ(city.getMapTexture() != nullptr, c.Map);
	ASSERT_NE(city.getCamera(), nullptr);
	EXPECT_NE(city.getCameraAnimator(), nullptr);
	EXPECT_NE(city.getSkyBox(), nullptr);

	// The camera collides only where there is a city to collide with.
	EXPECT_EQ(city.getCamera()->getAnimators().size(), c.City ? 2u : 1u);
	if (c.Figure)
	{
		EXPECT_EQ(city.getWalkerNode()->getAnimators().size(), c.City ? 2u : 1u);
	}
	// A missing car mesh makes no car node at all, not even the one whose mesh loaded.
	u32 animatedMeshNodes = 0;
	for (scene::ISceneNode* node : scene.Device->getSceneManager()->getRootSceneNode()->getChildren())
		animatedMeshNodes += node->getType() == scene::ESNT_ANIMATED_MESH;
	EXPECT_EQ(animatedMeshNodes, u32(c.Figure) + u32(c.Tram) + u32(c.Car));

	city.onEvent(keyEvent(KEY_TAB, false));
	EXPECT_TRUE(city.isMapShown());
	scene.drawFrames(10);
	// Without a figure the camera orbits the figure's spawn point.
	if (!c.Figure)
		expectVector(city.getCamera()->getTarget(), world::FigureSpawn + kestrova::camera::Orbit.TargetOffset, 1e-3f);
}
}

class CityMissingMedia : public ::testing::TestWithParam<SMissingMediaCase>
{
};

TEST_P(CityMissingMedia, EverythingElseStillStands)
{
	const SMissingMediaCase c = GetParam();
	const std::string archive = archiveReplacing(c.File);
	expectSceneWithout(archive, c);
	std::filesystem::remove(archive);
}

INSTANTIATE_TEST_SUITE_P(EachSceneFile, CityMissingMedia,
	::testing::Values(
		SMissingMediaCase{media::CityMesh, false, true, true, true, true},
		SMissingMediaCase{media::FigureMesh, true, false, true, true, true},
		SMissingMediaCase{media::TramMesh, true, true, false, true, true},
		SMissingMediaCase{media::CarBodyMesh, true, true, true, false, true},
		SMissingMediaCase{media::CarWheelMesh, true, true, true, false, true},
		SMissingMediaCase{media::CityMap, true, true, true, true, false},
		SMissingMediaCase{media::SkyTop, true, true, true, true, true},
		SMissingMediaCase{media::SkyBottom, true, true, true, true, true},
		SMissingMediaCase{media::SkyLeft, true, true, true, true, true},
		SMissingMediaCase{media::SkyRight, true, true, true, true, true},
		SMissingMediaCase{media::SkyFront, true, true, true, true, true},
		SMissingMediaCase{media::SkyBack, true, true, true, true, true}),
	[](const ::testing::TestParamInfo<SMissingMediaCase>& info) {
		std::string name = info.param.File;
		for (char& ch : name)
			if (!std::isalnum(static_cast<unsigned char>(ch)))
				ch = '_';
		return name;
	});

// In degrees, whatever the vectors' lengths; its factor, a shade past 180/pi, is off by less than 1e-3 there.
TEST(AngleBetween, GivesDegreesWhateverTheLengths)
{
	struct SCase
	{
		core::vector3df A, B;
		f64 Degrees;
	};
	const SCase cases[] = {
		{{1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 90.0},
		{{3.f, 4.f, 0.f}, {-3.f, -4.f, 0.f}, 180.0},
		{{3.f, 4.f, 0.f}, {3.f, 4.f, 0.f}, 0.0},
		{{2.f, 0.f, 0.f}, {1.f, 0.f, 1.f}, 45.0},
		{{0.f, 0.f, 50.f}, {1.f, 0.f, 1.732051f}, 30.0},
	};
	for (const SCase& c : cases)
		EXPECT_NEAR(angleBetween(c.A, c.B), c.Degrees, 1e-3) << c.A.X << "," << c.A.Y << "," << c.A.Z;
}
