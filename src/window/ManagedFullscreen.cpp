#include "ManagedFullscreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace
{
// Xwayland is known by what it tells of itself, not by the environment a program happens to start in.
bool isXwayland(Display* display)
{
	int eventBase, errorBase;
	if (!XRRQueryExtension(display, &eventBase, &errorBase))
		return false;
	XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
	if (!resources)
		return false;

	// Xwayland names each of the compositor's outputs XWAYLAND0, XWAYLAND1 and so on.
	const char Prefix[] = "XWAYLAND";
	bool xwayland = false;
	for (int i = 0; i < resources->noutput && !xwayland; ++i)
	{
		if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]))
		{
			xwayland = std::strncmp(output->name, Prefix, sizeof(Prefix) - 1) == 0;
			XRRFreeOutputInfo(output);
		}
	}
	XRRFreeScreenResources(resources);
	return xwayland;
}
}

void manageFullscreenOnXwayland(const irr::video::SExposedVideoData& video)
{
	Display* display = static_cast<Display*>(video.OpenGLLinux.X11Display);
	const Window window = video.OpenGLLinux.X11Window;
	if (!display || !window || !isXwayland(display))
		return;

	// Unmapping ends the engine's grabs, and override-redirect counts only when the window is mapped.
	XUnmapWindow(display, window);
	XSetWindowAttributes attributes = {};
	attributes.override_redirect = False;
	XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);

	// An unmapped window states its wishes in the property itself; the window manager reads it on the map.
	Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
	XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
		PropModeReplace, reinterpret_cast<unsigned char*>(&fullscreen), 1);
	XMapRaised(display, window);
	XSync(display, False);
}
