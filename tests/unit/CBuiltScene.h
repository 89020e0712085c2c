#pragma once

#include "CCityScene.h"
#include "kestrovaScreen.h"

#include <irrlicht.h>

#include <string>

// The demo's scene built on a null device over the given archive; the test drives its frames.
struct CBuiltScene
{
	explicit CBuiltScene(const std::string& archive)
		: Device(irr::createDevice(irr::video::EDT_NULL, kestrova::demo::FallbackSize))
	{
		Device->getFileSystem()->addFileArchive(archive.c_str(), true, true, irr::io::EFAT_ZIP);
		City = new CCityScene(Device);
	}

	~CBuiltScene()
	{
		delete City;
		Device->drop();
	}

	CBuiltScene(const CBuiltScene&) = delete;
	CBuiltScene& operator=(const CBuiltScene&) = delete;

	// Draws frames on the null driver, which runs every node's animators.
	void drawFrames(int count, irr::u32 stepMs = 20)
	{
		irr::ITimer* timer = Device->getTimer();
		for (int i = 0; i < count; ++i)
		{
			timer->setTime(timer->getTime() + stepMs);
			City->drawFrame();
		}
	}

	irr::IrrlichtDevice* Device;
	CCityScene* City;
};
