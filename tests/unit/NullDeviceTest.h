#pragma once

// A scene on the engine's null device, which opens no window: what most unit tests stand on.

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cstdlib>
#include <cstring>
#include <string>

//! A null device that keeps the engine's log out of the test output; the caller drops it.
inline irr::IrrlichtDevice* createQuietNullDevice()
{
	irr::SIrrlichtCreationParameters parameters;
	parameters.DriverType = irr::video::EDT_NULL;
	parameters.LoggingLevel = irr::ELL_NONE;
	return irr::createDeviceEx(parameters);
}

//! A fresh device and scene manager for every test, there already while derived fixtures are built.
class NullSceneTest : public ::testing::Test
{
protected:
	NullSceneTest() : Device(createQuietNullDevice()), SceneManager(Device->getSceneManager()) {}

	~NullSceneTest() override { Device->drop(); }

	//! Mounts the baked archive as a plain zip, without the checks the program mounts it behind.
	bool mountArchive()
	{
		return Device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true, irr::io::EFAT_ZIP);
	}

	//! Draws one frame of the scene, seen by `camera` from `from` towards `at`.
	void drawFrom(irr::scene::ICameraSceneNode* camera, const irr::core::vector3df& from, const irr::core::vector3df& at)
	{
		camera->setPosition(from);
		camera->setTarget(at);
		irr::video::IVideoDriver* driver = Device->getVideoDriver();
		driver->beginScene(true, true, irr::video::SColor(0));
		SceneManager->drawAll();
		driver->endScene();
	}

	static irr::u32 triangleCount(irr::scene::IMesh* mesh)
	{
		irr::u32 count = 0;
		for (irr::u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			count += mesh->getMeshBuffer(i)->getIndexCount() / 3;
		return count;
	}

	irr::IrrlichtDevice* Device;
	irr::scene::ISceneManager* SceneManager;
};

//! Takes DISPLAY away while it lives, as on a machine without an X display, and then gives it back.
class CWithoutDisplay
{
public:
	CWithoutDisplay()
	{
		if (const char* display = std::getenv("DISPLAY"))
			Saved = display;
		unsetenv("DISPLAY");
	}
	~CWithoutDisplay()
	{
		if (!Saved.empty())
			setenv("DISPLAY", Saved.c_str(), 1);
	}

	CWithoutDisplay(const CWithoutDisplay&) = delete;
	CWithoutDisplay& operator=(const CWithoutDisplay&) = delete;

private:
	std::string Saved;
};

//! A key event as the device delivers it.
inline irr::SEvent keyEvent(irr::EKEY_CODE key, bool pressedDown, bool shift = false, bool control = false)
{
	irr::SEvent event;
	std::memset(&event, 0, sizeof(event));
	event.EventType = irr::EET_KEY_INPUT_EVENT;
	event.KeyInput.Key = key;
	event.KeyInput.PressedDown = pressedDown;
	event.KeyInput.Shift = shift;
	event.KeyInput.Control = control;
	return event;
}
