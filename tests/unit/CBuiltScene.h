#pragma once

#include "CCityDemo.h"
#include "CCityDemoProbe.h"
#include "NullDeviceTest.h"

#include <irrlicht.h>

#include <string>

// A demo whose scene is built on a null device over the given archive; the test drives its frames.
struct CBuiltScene
{
	explicit CBuiltScene(const std::string& archive, bool tabBeforeScene = false)
		: Demo(SLaunchSettings()), Probe(Demo)
	{
		Device = irr::createDevice(irr::video::EDT_NULL, irr::core::dimension2d<irr::u32>(800, 600));
		Device->getFileSystem()->addFileArchive(archive.c_str(), true, true, irr::io::EFAT_ZIP);
		Probe.device() = Device;
		if (tabBeforeScene)
			Demo.OnEvent(keyEvent(irr::KEY_TAB, false));
		Probe.createScene();
	}

	~CBuiltScene()
	{
		Probe.device() = 0;
		Device->drop();
	}

	// Draws frames on the null driver, which runs every node's animators.
	void drawFrames(int count, irr::u32 stepMs = 20)
	{
		irr::ITimer* timer = Device->getTimer();
		for (int i = 0; i < count; ++i)
		{
			timer->setTime(timer->getTime() + stepMs);
			Device->getVideoDriver()->beginScene(true, true, irr::video::SColor(255, 255, 255, 255));
			Device->getSceneManager()->drawAll();
			if (Probe.showMap() && Probe.mapTexture())
				Device->getVideoDriver()->draw2DImage(Probe.mapTexture(), irr::core::position2d<irr::s32>(0, 0),
					irr::core::rect<irr::s32>(0, 0, 800, 600), 0, irr::video::SColor(100, 255, 255, 255), true);
			Device->getVideoDriver()->endScene();
		}
	}

	irr::IrrlichtDevice* Device;
	CCityDemo Demo;
	CCityDemoProbe Probe;
};
