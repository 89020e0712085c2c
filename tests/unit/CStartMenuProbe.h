#pragma once

#include "CStartMenu.h"

// Opens the menu's window on a device and a video mode list of the test's choosing, and runs it until
// it closes; the menu drops the device then.
struct CStartMenuProbe
{
	static void open(CStartMenu& menu, irr::IrrlichtDevice* device, irr::video::IVideoModeList* modes)
	{
		menu.open(device, modes);
	}
	static bool runUntilClosed(CStartMenu& menu, SLaunchSettings& settings) { return menu.runUntilClosed(settings); }
	static void writeSettings(const CStartMenu& menu, SLaunchSettings& settings) { menu.writeSettings(settings); }
};
