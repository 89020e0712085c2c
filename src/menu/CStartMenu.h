#pragma once

#include "SLaunchSettings.h"

#include <irrlicht.h>

class CMenuWindow;

//! The start menu: driver, resolution and screen mode, in a small window of its own.
//! Holds its engine device only while show() runs.
class CStartMenu : public irr::IEventReceiver
{
public:
	CStartMenu();

	//! Runs the menu until its window closes, writes the choices and tells whether "Starten" was pressed.
	bool show(SLaunchSettings& settings);

	//! False when show() could open no window (there is no display), so the user saw no menu.
	bool wasShown() const { return Shown; }

	bool OnEvent(const irr::SEvent& event) override;

private:
	// Lets the unit tests open the window on a null device with a video mode list of their own.
	friend struct CStartMenuProbe;

	//! Takes over the device's creation reference and builds the window on it.
	void open(irr::IrrlichtDevice* device, irr::video::IVideoModeList* videoModes);
	void addResolutionList(irr::gui::IGUIEnvironment* env);
	//! Runs the window until it closes, then releases the device and writes the choices.
	bool runUntilClosed(SLaunchSettings& settings);
	void writeSettings(SLaunchSettings& settings) const;

	irr::IrrlichtDevice* Device;
	//! Borrowed from show() while it runs; null otherwise.
	CMenuWindow* Window;
	irr::s32 DriverIndex;
	bool StartPressed;
	bool Shown;
	bool Fullscreen;
	bool StencilBuffer;
	irr::core::dimension2d<irr::s32> Resolution;
	irr::video::IVideoModeList* VideoModeList;
	irr::core::dimension2d<irr::s32> Resolutions[15];
};
