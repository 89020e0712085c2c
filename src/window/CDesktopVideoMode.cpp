/*
 * Copies the display's current mode at construction and switches back to it on request. Without a
 * connection or a mode, Found stays null and restore() does nothing.
 */
#include "CDesktopVideoMode.h"

#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>

struct SMode
{
	XF86VidModeModeInfo Info;
};

CDesktopVideoMode::CDesktopVideoMode() : Connection(XOpenDisplay(0))
{
	int eventBase, errorBase, count = 0;
	XF86VidModeModeInfo** modes = 0;
	if (!Connection)
		return;
	Screen = DefaultScreen(Connection);
	// The current mode comes first, as the engine takes it.
	if (XF86VidModeQueryExtension(Connection, &eventBase, &errorBase) &&
		XF86VidModeGetAllModeLines(Connection, Screen, &count, &modes) && count > 0)
		Found = new SMode{*modes[0]};
	if (modes)
		XFree(modes);
}

CDesktopVideoMode::~CDesktopVideoMode()
{
	delete Found;
	if (Connection)
		XCloseDisplay(Connection);
}

void CDesktopVideoMode::restore()
{
	if (!Found)
		return;
	int dotClock = 0;
	XF86VidModeModeLine now = {};
	if (XF86VidModeGetModeLine(Connection, Screen, &dotClock, &now))
	{
		// The server's reply may carry private data that the caller has to free.
		if (now.privsize > 0)
			XFree(now.c_private);
		// Only width and height are compared, so a mode differing just in refresh rate is left
		// alone.
		if (now.hdisplay == Found->Info.hdisplay && now.vdisplay == Found->Info.vdisplay)
			return;
	}
	XF86VidModeSwitchToMode(Connection, Screen, &Found->Info);
	XF86VidModeSetViewPort(Connection, Screen, 0, 0);
	// Waits until the server has handled the switch.
	XSync(Connection, False);
}
