// The baker and the program agree: the archive holds what the program asks for, the demo's scene stands
// on the baked streets and rails, the menu picture labels the program's own widgets, and each key of the
// key table does what the pictures say it does.
#include "BakedEntries.h"
#include "CBuiltScene.h"
#include "CCar.h"
#include "CCityDemo.h"
#include "CStartMenu.h"
#include "CStartMenuProbe.h"
#include "NullDeviceTest.h"
#include "city/CityLayout.h"
#include "kestrovaKeys.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

using namespace irr;
using core::vector3df;

namespace
{
// Where a ray straight down from above a point first meets the city, and whether that face looks up.
struct SGround
{
	bool Found;
	f32 Height;
	bool FacesUp;
};

SGround groundUnder(scene::ISceneManager* smgr, scene::ITriangleSelector* city, const vector3df& at)
{
	vector3df point;
	core::triangle3df triangle;
	scene::ISceneNode* node = nullptr;
	const bool found = smgr->getSceneCollisionManager()->getCollisionPoint(
		core::line3df(at + vector3df(0.f, 2000.f, 0.f), at - vector3df(0.f, 2000.f, 0.f)), city, point, triangle, node);
	return {found, point.Y, triangle.getNormal().Y > 0.f};
}
}

TEST(Contract, ArchiveHoldsEveryNamedEntryAndNothingElse)
{
	IrrlichtDevice* device = createQuietNullDevice();
	io::IFileArchive* archive = nullptr;
	ASSERT_TRUE(device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true, io::EFAT_ZIP, "", &archive));
	std::set<std::string> baked;
	const io::IFileList* files = archive->getFileList();
	for (u32 i = 0; i < files->getFileCount(); ++i)
		baked.insert(files->getFileName(i).c_str());
	// The engine's zip reader lower-cases names it is told to ignore case of.
	std::set<std::string> named;
	for (const char* name : bakedEntries())
	{
		io::path lower(name);
		lower.make_lower();
		named.insert(lower.c_str());
	}
	EXPECT_EQ(baked, named);
	device->drop();
}

// The demo's own scene on the baked city: every point the scene puts something on stands the figure's
// collision ellipsoid above the street, and the tram runs along the baked rails.
TEST(Contract, SceneStandsOnTheBakedStreetsAndRails)
{
	CBuiltScene built(KESTROVA_ARCHIVE);
	scene::ISceneManager* smgr = built.Device->getSceneManager();
	const CCityScene& demo = *built.City;
	scene::ITriangleSelector* city = demo.getCitySelector();
	scene::ISceneNode* tram = demo.getTramNode();
	ASSERT_TRUE(city && demo.getWalkerNode() && demo.getCar() && tram);
	demo.getCityNode()->updateAbsolutePosition();

	// The tram's animator takes it from its start to its end in 100 s, then starts over.
	const vector3df tramStart = tram->getPosition();
	tram->OnAnimate(0);
	tram->OnAnimate(100000 - 1);
	const vector3df tramEnd = tram->getPosition();

	struct SCase
	{
		const char* Name;
		vector3df At;
	};
	const SCase cases[] = {
		{"figure", demo.getWalkerNode()->getPosition()},
		{"car", demo.getCar()->getBody()->getPosition()},
		{"tram's start", tramStart},
		{"tram's end", tramEnd},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const SGround ground = groundUnder(smgr, city, c.At);
		ASSERT_TRUE(ground.Found);
		EXPECT_NEAR(c.At.Y - ground.Height, kestrova::figure::Ellipsoid.Y, 0.1f);
		EXPECT_TRUE(ground.FacesUp);
	}

	// Along its way the tram has a rail under each side: the rails stand out of the street.
	const vector3df way = tramEnd - tramStart;
	const vector3df across = way.crossProduct(vector3df(0.f, 1.f, 0.f)).normalize();
	const f32 railCentre = (CityRailGauge + CityRailWidth) / 2.f;
	for (f32 along : {0.1f, 0.5f, 0.9f})
		for (f32 side : {-1.f, 1.f})
		{
			const SGround rail = groundUnder(smgr, city, tramStart + way * along + across * (side * railCentre));
			ASSERT_TRUE(rail.Found);
			EXPECT_NEAR(rail.Height, CityGroundHeight + CityRailHeight, 0.01f) << "no rail " << along << " of the way";
		}
}

// Each label of the picture stands just above the widget the program puts there, from its left edge on.
TEST(Contract, MenuPictureLabelsTheMenusWidgets)
{
	CStartMenu menu;
	IrrlichtDevice* device = createDevice(video::EDT_NULL, kestrova::menu::Size, 32, false, false, false, &menu);
	device->getLogger()->setLogLevel(ELL_NONE);
	device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true, io::EFAT_ZIP);
	video::IImage* picture = device->getVideoDriver()->createImageFromFile(kestrova::media::MenuPicture);
	ASSERT_NE(picture, nullptr);
	CStartMenuProbe::open(menu, device, device->getVideoModeList());

	// Resolution list, driver list, fullscreen box: the widgets that carry a label.
	for (s32 id : {2, 1, 3})
	{
		SCOPED_TRACE(id);
		gui::IGUIElement* widget = device->getGUIEnvironment()->getRootGUIElement()->getElementFromId(id, true);
		ASSERT_NE(widget, nullptr);
		const core::recti area = widget->getAbsolutePosition();
		// The labels' ink: the lettering is dark against the light card.
		u32 ink = 0;
		for (s32 y = area.UpperLeftCorner.Y - 22; y < area.UpperLeftCorner.Y; ++y)
			for (s32 x = area.UpperLeftCorner.X; x < area.UpperLeftCorner.X + 100; ++x)
				ink += picture->getPixel(u32(x), u32(y)).getLuminance() < 160.f ? 1 : 0;
		EXPECT_GT(ink, 60u);
	}
	picture->drop();
	device->closeDevice();
	SLaunchSettings settings;
	CStartMenuProbe::runUntilClosed(menu, settings);
}

// Every key of the table does what its row says in the demo's own scene: one case a key, held for a
// few frames and let go, its effect measured from where the scene stood before.
TEST(Contract, EachKeyOfTheTableDoesWhatItsRowSays)
{
	using namespace kestrova::keys;
	struct SCase
	{
		E_DEMO_ACTION Action;
		u32 Index;
		const char* Does;
		// The signs of the figure's way along the camera's flat line of sight and to its left, of the
		// camera's way towards the orbit centre, of the car's change of speed and of heading.
		int Ahead, Left, Closer, Faster, Turn;
		bool Map, Sound, Ends;
	};
	const SCase cases[] = {
		{EDA_WALK, 0, "walks forward", 1, 0, 0, 0, 0, false, false, false},
		{EDA_WALK, 1, "walks back", -1, 0, 0, 0, 0, false, false, false},
		{EDA_WALK, 2, "steps left", 0, 1, 0, 0, 0, false, false, false},
		{EDA_WALK, 3, "steps right", 0, -1, 0, 0, 0, false, false, false},
		{EDA_ZOOM, 0, "zooms in", 0, 0, 1, 0, 0, false, false, false},
		{EDA_ZOOM, 1, "zooms out", 0, 0, -1, 0, 0, false, false, false},
		{EDA_DRIVE, 0, "speeds the car up", 0, 0, 0, 1, 0, false, false, false},
		{EDA_DRIVE, 1, "slows the car", 0, 0, 0, -1, 0, false, false, false},
		{EDA_DRIVE, 2, "steers left", 0, 0, 0, 0, -1, false, false, false},
		{EDA_DRIVE, 3, "steers right", 0, 0, 0, 0, 1, false, false, false},
		{EDA_MAP, 0, "shows the map", 0, 0, 0, 0, 0, true, false, false},
		{EDA_SOUND, 0, "switches the sound off", 0, 0, 0, 0, 0, false, true, false},
		{EDA_END, 0, "ends the demo", 0, 0, 0, 0, 0, false, false, true},
	};
	auto sign = [](f32 value, f32 noise) { return value > noise ? 1 : value < -noise ? -1 : 0; };
	u32 bindings = 0;
	for (const SKeyRow& row : Rows)
		bindings += row.CodeCount;
	EXPECT_EQ(bindings, std::size(cases));

	for (const SCase& c : cases)
	{
		const EKEY_CODE key = row(c.Action).Codes[c.Index];
		SCOPED_TRACE(c.Does);
		ASSERT_LT(c.Index, row(c.Action).CodeCount);
		CBuiltScene built(KESTROVA_ARCHIVE);
		CCityScene& demo = *built.City;
		auto hold = [&](EKEY_CODE held) {
			demo.onEvent(keyEvent(held, true));
			built.drawFrames(10);
			demo.onEvent(keyEvent(held, false));
		};
		// The camera settles behind the figure; it can only zoom out from closer in, and the car shows its
		// heading only while it moves.
		built.drawFrames(5);
		if (c.Action == EDA_ZOOM && c.Index == 1)
			hold(row(EDA_ZOOM).Codes[0]);
		demo.getCar()->setSpeed(1.f);

		scene::ISceneNode* figure = demo.getWalkerNode();
		scene::ICameraSceneNode* camera = demo.getCamera();
		const vector3df start = figure->getPosition();
		vector3df ahead = camera->getTarget() - camera->getPosition();
		ahead.Y = 0.f;
		ahead.normalize();
		const vector3df left = ahead.crossProduct(camera->getUpVector()).normalize();
		const f32 distance = camera->getPosition().getDistanceFrom(camera->getTarget());
		const f32 heading = demo.getCar()->getBody()->getRotation().Y;

		hold(key);
		built.drawFrames(1);

		const vector3df walked = figure->getPosition() - start;
		EXPECT_EQ(sign(walked.dotProduct(ahead), 5.f), c.Ahead);
		EXPECT_EQ(sign(walked.dotProduct(left), 5.f), c.Left);
		EXPECT_EQ(sign(distance - camera->getPosition().getDistanceFrom(camera->getTarget()), 1.f), c.Closer);
		EXPECT_EQ(sign(demo.getCar()->getSpeed() - 1.f, 0.1f), c.Faster);
		EXPECT_EQ(sign(demo.getCar()->getBody()->getRotation().Y - heading, 1.f), c.Turn);
		EXPECT_EQ(demo.isMapShown(), c.Map);
		EXPECT_EQ(CCityDemo::switchesSound(keyEvent(key, false)), c.Sound);
		EXPECT_EQ(CCityDemo::endsDemo(keyEvent(key, false)), c.Ends);
	}
}

// The README, the manual page and the package descriptions each name every key and pad control of the table,
// as a word of its own (ignoring case, and line breaks within the name).
TEST(Contract, EveryDocumentNamesEachKeyOfTheTable)
{
	for (const char* document : {"README.md", "dist/kestrova.6", "dist/org.devozir.kestrova.metainfo.xml", "debian/control"})
	{
		SCOPED_TRACE(document);
		std::ifstream file(std::string(KESTROVA_SOURCE) + "/" + document);
		ASSERT_TRUE(file) << "cannot read";
		std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
		text = std::regex_replace(text, std::regex("\\s+"), " ");
		for (const kestrova::keys::SKeyRow& row : kestrova::keys::Rows)
			for (const char* english : {row.English, row.Pad.English})
			{
				if (!english)
					continue;
				const std::regex name("\\b" + std::regex_replace(std::string(english), std::regex(" "), "\\s+") + "\\b",
					std::regex::icase);
				EXPECT_TRUE(std::regex_search(text, name)) << "no " << english;
			}
	}
}
