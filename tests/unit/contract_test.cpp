// The baker and the program agree: the archive holds what the program asks for, the demo's scene stands
// on the baked streets and rails, and the menu picture labels the program's own widgets.
#include "CCar.h"
#include "CCityDemoProbe.h"
#include "CStartMenu.h"
#include "CStartMenuProbe.h"
#include "NullDeviceTest.h"
#include "city/CityLayout.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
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
	for (const char* name : kestrova::media::Entries)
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
	IrrlichtDevice* device = createQuietNullDevice();
	ASSERT_TRUE(device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true, io::EFAT_ZIP));
	scene::ISceneManager* smgr = device->getSceneManager();
	{
		CCityDemo demo{SLaunchSettings()};
		CCityDemoProbe probe(demo);
		probe.device() = device;
		probe.createScene();
		scene::ITriangleSelector* city = probe.citySelector();
		scene::ISceneNode* tram = probe.tramNode();
		ASSERT_TRUE(city && probe.walkerNode() && probe.car() && tram);
		probe.cityNode()->updateAbsolutePosition();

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
			{"figure", probe.walkerNode()->getPosition()},
			{"car", probe.car()->getBody()->getPosition()},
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
		probe.device() = nullptr;
	}
	device->drop();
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
