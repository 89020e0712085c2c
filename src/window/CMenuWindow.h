#pragma once

#include <irrlicht.h>

struct _XDisplay;

//! The menu's X window, seen through a display connection of its own: the engine's software driver tells
//! neither its connection nor its window. Fixes the window's size for the window manager and tells when it
//! was exposed, which the engine does not pass on.
class CMenuWindow
{
public:
	CMenuWindow();
	~CMenuWindow();
	CMenuWindow(const CMenuWindow&) = delete;
	CMenuWindow& operator=(const CMenuWindow&) = delete;

	//! Watches for the next top-level window: to be called just before the engine creates the menu's.
	void watch();

	//! Takes the window of SIZE created since watch(), and asks the window manager to keep it at that
	//! size, which also has a tiling one float it.
	void fixSize(const irr::core::dimension2du& size);

	//! Tells the desktop whose window it is, with ICON as its icon (see markDesktopWindow()).
	void mark(irr::video::IImage* icon);

	//! Whether the window was shown or exposed since the last call; the first call after fixSize() also
	//! counts a window that a window manager showed before it was looked at.
	bool takeExposed();

private:
	_XDisplay* Connection;
	unsigned long Id;
	bool Viewable;
};
