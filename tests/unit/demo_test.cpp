/*
 * Checks how key events travel through the city scene and the demo around it, and when the frame
 * rate caption is rewritten. The routing tests build the scene on the baked archive and hang a
 * listener on its cameras; events given to the city show up in a shared log, which is compared
 * with the return value and with what the car, zoom and walker did. The demo tests cover the end
 * key and a demo that has no device. The caption test feeds one caption a sequence of frames.
 */
#include "CBuiltScene.h"
#include "CCar.h"
#include "CCityDemo.h"
#include "NullDeviceTest.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace irr;

namespace
{
using CLog = std::vector<std::string>;

// Shows what reached a camera's own OnEvent, which hands events to its event-receiving animators.
class CCameraListener : public scene::ISceneNodeAnimator
{
public:
	// Log is held by reference and must outlive each event sent to the camera; Name is kept as a
	// bare pointer, so string literals are passed.
	CCameraListener(CLog& log, const char* name) : Log(log), Name(name) {}

	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return 0; }
	// A camera skips animators that answer false here, and the log would then stay empty.
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const SEvent&) override
	{
		Log.push_back(Name);
		// False leaves the event unhandled, so listening does not keep it from the camera's other
		// animators.
		return false;
	}

private:
	CLog& Log;
	const char* Name;
};

// The demo's scene on the baked archive, its cameras writing down the events they get.
class CListenedScene : public CBuiltScene
{
public:
	// The base has already built City, and the member Log is constructed before this body runs, so
	// both can be used here.
	CListenedScene() : CBuiltScene(KESTROVA_ARCHIVE) { listen(City->getCamera(), "camera"); }

	void listen(scene::ISceneNode* node, const char* name)
	{
		scene::ISceneNodeAnimator* listener = new CCameraListener(Log, name);
		node->addAnimator(listener);
		// The node took its own reference in addAnimator; dropping ours leaves the node as owner.
		listener->drop();
	}

	scene::ICameraSceneNode* addOtherCamera()
	{
		// The engine makes a newly added camera the active one by default, which is what the
		// OtherCamera stage relies on.
		scene::ICameraSceneNode* other = Device->getSceneManager()->addCameraSceneNode();
		listen(other, "other camera");
		return other;
	}

	CLog Log;
};
}

TEST(CitySceneRouting, EventsReachTheActiveCameraAndWhileItIsTheScenesTheControllers)
{
	enum EStage
	{
		NoActiveCamera,
		OtherCamera,
		SceneCamera
	};
	const struct
	{
		const char* Name;
		EStage Stage;
		bool Consumed;
		CLog Log;
		// Whether car, zoom and walker are expected to react; with another camera active the event
		// is consumed and logged, yet this stays false.
		bool Controlled;
	} cases[] = {
		{"no active camera", NoActiveCamera, false, {}, false},
		{"another camera active", OtherCamera, true, {"other camera", "other camera", "other camera"}, false},
		{"scene camera active", SceneCamera, true, {"camera", "camera", "camera"}, true},
	};
	const kestrova::camera::SOrbitSettings& orbit = kestrova::camera::Orbit;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		CListenedScene staged;
		scene::ISceneManager* smgr = staged.Device->getSceneManager();
		if (c.Stage == NoActiveCamera)
			smgr->setActiveCamera(0);
		if (c.Stage == OtherCamera)
			staged.addOtherCamera();

		// One key held for each controller: the car's, the camera's zoom and the walker's.
		for (EKEY_CODE key : {KEY_KEY_W, KEY_ADD, KEY_UP})
			EXPECT_EQ(staged.City->onEvent(keyEvent(key, true)), c.Consumed);
		EXPECT_EQ(staged.Log, c.Log);
		EXPECT_FLOAT_EQ(staged.City->getCar()->getSpeed(), c.Controlled ? 0.5f : 0.f);

		// Back on the scene's camera, the frames show whether zoom and walker took their keys.
		smgr->setActiveCamera(staged.City->getCamera());
		// The keys were never released, so they stay held through these frames.
		staged.drawFrames(10);
		scene::ISceneNode* figure = staged.City->getWalkerNode();
		const f32 distance =
			staged.City->getCamera()->getPosition().getDistanceFrom(figure->getPosition() + orbit.TargetOffset);
		// Comparing with a bool tests both ways: controlled, the camera must come more than one
		// ZoomStep nearer than MaxDistance; otherwise it must not.
		EXPECT_EQ(distance < orbit.MaxDistance - orbit.ZoomStep, c.Controlled) << distance;
		const f32 walked = figure->getPosition().getDistanceFrom(kestrova::world::FigureSpawn);
		EXPECT_EQ(walked > 10.f, c.Controlled) << walked;
	}
}

TEST(CitySceneRouting, TabTogglesTheMapOnEachReleaseAndGoesOnToTheControllers)
{
	CListenedScene staged;
	CCityScene& city = *staged.City;

	city.onEvent(keyEvent(KEY_TAB, true));
	city.onEvent(keyEvent(KEY_TAB, true));
	EXPECT_FALSE(city.isMapShown());
	city.onEvent(keyEvent(KEY_TAB, false));
	EXPECT_TRUE(city.isMapShown());
	city.onEvent(keyEvent(KEY_TAB, true));
	EXPECT_TRUE(city.isMapShown());
	city.onEvent(keyEvent(KEY_TAB, false));
	EXPECT_FALSE(city.isMapShown());

	// Three presses and two releases: the camera gets the toggling releases too.
	EXPECT_EQ(staged.Log.size(), 5u);
}

TEST(CityDemo, EscEndsTheDemoOnItsRelease)
{
	SEvent mouse;
	// Zeroing the whole event gives its union defined contents before it is copied into the table.
	std::memset(&mouse, 0, sizeof(mouse));
	mouse.EventType = EET_MOUSE_INPUT_EVENT;
	const struct
	{
		const char* Name;
		SEvent Event;
		bool Ends;
	} cases[] = {
		{"ESC pressed", keyEvent(KEY_ESCAPE, true), false},
		{"ESC released", keyEvent(KEY_ESCAPE, false), true},
		{"TAB released", keyEvent(KEY_TAB, false), false},
		{"a mouse event", mouse, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(CCityDemo::endsDemo(c.Event), c.Ends) << c.Name;
}

// The engine sends events while it opens its window, before the demo holds the device or a scene.
TEST(CityDemo, WithoutDeviceTabEscAndMDoNothing)
{
	// Braces matter: with parentheses this line would declare a function.
	CCityDemo demo{SLaunchSettings()};
	EXPECT_FALSE(demo.OnEvent(keyEvent(KEY_TAB, false)));
	EXPECT_FALSE(demo.OnEvent(keyEvent(KEY_ESCAPE, false)));
	EXPECT_FALSE(demo.OnEvent(keyEvent(KEY_KEY_M, false)));
}

TEST(CityDemo, RunReturnsAtOnceWhenNoDriverCanOpenAWindow)
{
	SLaunchSettings settings;
	settings.DriverType = video::EDT_OPENGL;
	CCityDemo demo(settings);
	{
		// The inner scope ends this object's life right after run() returns.
		const CWithoutDisplay noDisplay;
		demo.run();
	}
	// No device and no scene were left behind to take events.
	EXPECT_FALSE(demo.OnEvent(keyEvent(KEY_ESCAPE, false)));
}

TEST(FrameRateCaption, ChangesOnlyWithTheFrameRate)
{
	// The rows are successive frames of one caption, so their order counts. At 60 fps the change
	// from 812 to 900 triangles leaves the text alone; 900 appears only once the rate drops to 59.
	// The first row expects a change even at 0 fps, and the last needs room for 54 characters and
	// the terminator.
	const struct
	{
		s32 Fps;
		u32 Triangles;
		bool Changed;
		const wchar_t* Text;
	} frames[] = {
		{0, 0, true, L"Devozir Kestrova (fps:0) Triangles:0"},
		{0, 12, false, L"Devozir Kestrova (fps:0) Triangles:0"},
		{60, 812, true, L"Devozir Kestrova (fps:60) Triangles:812"},
		{60, 900, false, L"Devozir Kestrova (fps:60) Triangles:812"},
		{59, 900, true, L"Devozir Kestrova (fps:59) Triangles:900"},
		{2147483647, 4294967295u, true, L"Devozir Kestrova (fps:2147483647) Triangles:4294967295"},
	};
	SFrameRateCaption caption;
	for (const auto& f : frames)
	{
		SCOPED_TRACE(f.Fps);
		EXPECT_EQ(caption.update(f.Fps, f.Triangles), f.Changed);
		EXPECT_STREQ(caption.Text, f.Text);
	}
}
