#include "ManagedFullscreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/xf86vmode.h>

#include <cstring>

namespace
{
// Xwayland names each of the compositor's outputs XWAYLAND0, XWAYLAND1 and so on.
bool namesXwaylandOutputs(Display* display)
{
	int eventBase, errorBase;
	if (!XRRQueryExtension(display, &eventBase, &errorBase))
		return false;
	XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
	if (!resources)
		return false;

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

// The smallest mode that holds SIZE, as the engine picks it.
void switchToFittingMode(Display* display, const irr::core::dimension2du& size)
{
	int eventBase, errorBase, count = 0;
	XF86VidModeModeInfo** modes = 0;
	const int screen = DefaultScreen(display);
	if (!XF86VidModeQueryExtension(display, &eventBase, &errorBase) ||
		!XF86VidModeGetAllModeLines(display, screen, &count, &modes))
		return;
	XF86VidModeModeInfo* best = 0;
	for (int i = 0; i < count; ++i)
	{
		if (modes[i]->hdisplay >= size.Width && modes[i]->vdisplay >= size.Height &&
			(!best || (modes[i]->hdisplay <= best->hdisplay && modes[i]->vdisplay <= best->vdisplay)))
			best = modes[i];
	}
	if (best)
	{
		XF86VidModeSwitchToMode(display, screen, best);
		XF86VidModeSetViewPort(display, screen, 0, 0);
	}
	XFree(modes);
}
}

bool isXwayland()
{
	Display* display = XOpenDisplay(0);
	if (!display)
		return false;
	const bool xwayland = namesXwaylandOutputs(display);
	XCloseDisplay(display);
	return xwayland;
}

void enterManagedFullscreen(const irr::video::SExposedVideoData& video, const irr::core::dimension2du& size)
{
	Display* display = static_cast<Display*>(video.OpenGLLinux.X11Display);
	const Window window = video.OpenGLLinux.X11Window;
	if (!display || !window)
		return;
	switchToFittingMode(display, size);

	// The property is what a window manager reads when it maps the window, the message what it heeds once
	// the window is mapped: the engine has asked for the map, which may or may not have happened yet.
	const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
	Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
	XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&fullscreen), 1);

	XEvent message = {};
	message.xclient.type = ClientMessage;
	message.xclient.window = window;
	message.xclient.message_type = state;
	message.xclient.format = 32;
	message.xclient.data.l[0] = 1; // _NET_WM_STATE_ADD
	message.xclient.data.l[1] = long(fullscreen);
	message.xclient.data.l[3] = 1; // from a normal program
	XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
		&message);
	XSync(display, False);
}
