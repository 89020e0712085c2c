#include "CCar.h"
#include "CCityDemoProbe.h"
#include "NullDeviceTest.h"
#include "COrbitCameraAnimator.h"
#include "CWalkerAnimator.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
	CCameraListener(CLog& log, const char* name) : Log(log), Name(name) {}

	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return 0; }
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const SEvent&) override
	{
		Log.push_back(Name);
		return false;
	}

private:
	CLog& Log;
	const char* Name;
};

class CRecordingOrbit : public COrbitCameraAnimator
{
public:
	CRecordingOrbit(IrrlichtDevice* device, scene::ISceneNode* target, CLog& log)
		: COrbitCameraAnimator(device->getSceneManager(), device->getCursorControl(), target, 300.f, -90.f, 40.f,
			  core::vector3df(0.f, 50.f, -5.f), 20.f, 200.f, -45.f, 89.f, 75.f, 4.f),
		  Log(log)
	{
	}
	bool OnEvent(const SEvent&) override
	{
		Log.push_back("orbit");
		return false;
	}

private:
	CLog& Log;
};

class CRecordingWalker : public CWalkerAnimator
{
public:
	CRecordingWalker(scene::ICameraSceneNode* camera, CLog& log) : CWalkerAnimator(camera, 0.3f), Log(log) {}
	bool OnEvent(const SEvent&) override
	{
		Log.push_back("walker");
		return false;
	}

private:
	CLog& Log;
};

// A demo on a null device whose scene holds the demo's camera, both controllers and the car, as the
// scene construction leaves them; the camera and the controllers write down the events they get.
class CStagedDemo
{
public:
	CStagedDemo() : Probe(Demo)
	{
		Device = createDevice(video::EDT_NULL, core::dimension2d<u32>(800, 600));
		scene::ISceneManager* smgr = Device->getSceneManager();
		Probe.device() = Device;

		scene::ISceneNode* figure = smgr->addEmptySceneNode();
		scene::ICameraSceneNode* camera = smgr->addCameraSceneNode();
		listen(camera, "camera");
		Probe.camera() = camera;
		Orbit = new CRecordingOrbit(Device, figure, Log);
		Probe.cameraAnimator() = Orbit;
		Walker = new CRecordingWalker(camera, Log);
		Probe.walkerAnimator() = Walker;
		Probe.car() = new CCar(smgr->addEmptySceneNode(), smgr->addEmptySceneNode(), smgr->addEmptySceneNode(),
			smgr->addEmptySceneNode(), smgr->addEmptySceneNode(), core::vector3df(0.f, 0.f, 0.f), 0.f, 0.f);
		Probe.sceneReady() = true;
	}

	~CStagedDemo()
	{
		Probe.device() = 0;
		Orbit->drop();
		Walker->drop();
		Device->drop();
	}

	void listen(scene::ISceneNode* node, const char* name)
	{
		scene::ISceneNodeAnimator* listener = new CCameraListener(Log, name);
		node->addAnimator(listener);
		listener->drop();
	}

	scene::ICameraSceneNode* addOtherCamera()
	{
		scene::ICameraSceneNode* other = Device->getSceneManager()->addCameraSceneNode();
		listen(other, "other camera");
		return other;
	}

	bool windowClosing() { return !Device->run(); }

	CLog Log;
	CCityDemo Demo{SLaunchSettings()};
	CCityDemoProbe Probe;
	IrrlichtDevice* Device;
	CRecordingOrbit* Orbit;
	CRecordingWalker* Walker;
};

TEST(CityDemoRouting, EventsReachTheActiveCameraAndWhileItIsTheDemosTheControllers)
{
	enum EStage
	{
		NoDevice,
		SceneNotReady,
		NoActiveCamera,
		OtherCamera,
		DemoCamera
	};
	const struct
	{
		const char* Name;
		EStage Stage;
		bool Consumed;
		CLog Log;
		f32 CarSpeed;
	} cases[] = {
		{"no device", NoDevice, false, {}, 0.f},
		{"scene not ready", SceneNotReady, false, {}, 0.f},
		{"no active camera", NoActiveCamera, false, {}, 0.f},
		{"another camera active", OtherCamera, true, {"other camera"}, 0.f},
		{"demo camera active", DemoCamera, true, {"camera", "orbit", "walker"}, 0.5f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		CStagedDemo staged;
		if (c.Stage == NoDevice)
			staged.Probe.device() = 0;
		if (c.Stage == SceneNotReady)
			staged.Probe.sceneReady() = false;
		if (c.Stage == NoActiveCamera)
			staged.Device->getSceneManager()->setActiveCamera(0);
		if (c.Stage == OtherCamera)
			staged.addOtherCamera();

		EXPECT_EQ(staged.Demo.OnEvent(keyEvent(KEY_KEY_W, true)), c.Consumed);
		EXPECT_EQ(staged.Log, c.Log);
		EXPECT_FLOAT_EQ(staged.Probe.car()->getSpeed(), c.CarSpeed);
	}
}

TEST(CityDemoRouting, TabTogglesTheMapOnEachReleaseAndGoesOnToTheControllers)
{
	for (bool sceneReady : {false, true})
	{
		SCOPED_TRACE(sceneReady ? "scene ready" : "before the scene");
		CStagedDemo staged;
		staged.Probe.sceneReady() = sceneReady;
		bool& showMap = staged.Probe.showMap();

		staged.Demo.OnEvent(keyEvent(KEY_TAB, true));
		staged.Demo.OnEvent(keyEvent(KEY_TAB, true));
		EXPECT_FALSE(showMap);
		staged.Demo.OnEvent(keyEvent(KEY_TAB, false));
		EXPECT_TRUE(showMap);
		staged.Demo.OnEvent(keyEvent(KEY_TAB, true));
		EXPECT_TRUE(showMap);
		staged.Demo.OnEvent(keyEvent(KEY_TAB, false));
		EXPECT_FALSE(showMap);

		const std::size_t perEvent = 3;
		EXPECT_EQ(staged.Log.size(), sceneReady ? 5 * perEvent : 0);
	}
}

TEST(CityDemoRouting, EscEndsTheDemoOnItsRelease)
{
	for (bool sceneReady : {false, true})
	{
		SCOPED_TRACE(sceneReady ? "scene ready" : "before the scene");
		CStagedDemo staged;
		staged.Probe.sceneReady() = sceneReady;

		staged.Demo.OnEvent(keyEvent(KEY_ESCAPE, true));
		EXPECT_FALSE(staged.windowClosing());
		staged.Demo.OnEvent(keyEvent(KEY_ESCAPE, false));
		EXPECT_TRUE(staged.windowClosing());
	}
}

TEST(CityDemoRouting, WithoutDeviceTabAndEscDoNothing)
{
	CStagedDemo staged;
	staged.Probe.device() = 0;
	EXPECT_FALSE(staged.Demo.OnEvent(keyEvent(KEY_TAB, false)));
	EXPECT_FALSE(staged.Demo.OnEvent(keyEvent(KEY_ESCAPE, false)));
	EXPECT_FALSE(staged.Probe.showMap());
	EXPECT_FALSE(staged.windowClosing());
}

TEST(CityDemo, DestructorReleasesTheSelectorReferenceAndTheCar)
{
	IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2d<u32>(800, 600));
	scene::ISceneManager* smgr = device->getSceneManager();
	scene::ISceneNode* node = smgr->addEmptySceneNode();
	scene::ITriangleSelector* selector = smgr->createTriangleSelectorFromBoundingBox(node);
	selector->grab();
	{
		CCityDemo demo{SLaunchSettings()};
		CCityDemoProbe probe(demo);
		probe.citySelector() = selector;
		probe.car() = new CCar(node, smgr->addEmptySceneNode(), smgr->addEmptySceneNode(),
			smgr->addEmptySceneNode(), smgr->addEmptySceneNode(), core::vector3df(0.f, 0.f, 0.f), 0.f, 0.f);
	}
	EXPECT_EQ(selector->getReferenceCount(), 1);
	selector->drop();
	device->drop();
}

TEST(CityDemo, RunReturnsAtOnceWhenNoDriverCanOpenAWindow)
{
	const char* display = std::getenv("DISPLAY");
	const std::string saved = display ? display : "";
	unsetenv("DISPLAY");

	SLaunchSettings settings;
	settings.DriverType = video::EDT_OPENGL;
	CCityDemo demo(settings);
	demo.run();

	if (display)
		setenv("DISPLAY", saved.c_str(), 1);
	CCityDemoProbe probe(demo);
	EXPECT_EQ(probe.device(), nullptr);
	EXPECT_FALSE(probe.sceneReady());
}

TEST(FrameRateCaption, ChangesOnlyWithTheFrameRate)
{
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
}
