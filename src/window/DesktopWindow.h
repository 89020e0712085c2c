#pragma once

#include <irrlicht.h>

struct _XDisplay;

//! The program's icon from the mounted archive, for markDesktopWindow(); 0 when the archive holds none, or
//! one larger than a window's icon can be. The caller drops it.
irr::video::IImage* createWindowIcon(irr::IrrlichtDevice* device);

//! Tells the desktop whose window WINDOW is, which the engine leaves unsaid: WM_CLASS, by which docks and
//! window switchers tie it to the desktop entry (its StartupWMClass), WM_CLIENT_MACHINE and _NET_WM_PID,
//! by which they find its process, and _NET_WM_ICON from ICON (none when ICON is 0).
void markDesktopWindow(_XDisplay* display, unsigned long window, irr::video::IImage* icon);

//! The same for the engine's OpenGL window; nothing happens without one (the software renderers tell none).
void markDesktopWindow(const irr::video::SExposedVideoData& video, irr::video::IImage* icon);
