#include "ManagedFullscreen.h"

#include "DesktopWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/xf86vmode.h>

#include <chrono>
#include <cstring>
#include <thread>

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

// How long the window manager is given to answer a withdrawal or a map: five seconds. The engine's event
// queue is left alone meanwhile, as it follows the window's map state from it.
const int AnswerPolls = 500;
const std::chrono::milliseconds PollInterval(10);

// ICCCM: a withdrawn window is to be reused only once the manager has taken its WM_STATE away or set it
// to WithdrawnState.
void awaitWithdrawal(Display* display, Window window)
{
	const Atom wmState = XInternAtom(display, "WM_STATE", False);
	for (int i = 0; i < AnswerPolls; ++i)
	{
		Atom type;
		int format;
		unsigned long count, after;
		unsigned char* data = 0;
		const bool read = XGetWindowProperty(display, window, wmState, 0, 1, False, wmState, &type, &format,
							  &count, &after, &data) == Success;
		const bool withdrawn = !read || type == None || (count == 1 && format == 32 &&
			*reinterpret_cast<unsigned long*>(data) == WithdrawnState);
		if (data)
			XFree(data);
		if (withdrawn)
			return;
		std::this_thread::sleep_for(PollInterval);
	}
}

// EWMH's request to a manager that already manages the window.
void requestFullscreen(Display* display, Window window, Atom state, Atom fullscreen)
{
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
	XFlush(display);
}

// Whether the window is shown with its top-left corner at the output's, where a manager puts a full-screen
// window and never a framed one.
bool shownAtCorner(Display* display, Window window, bool& shown)
{
	XWindowAttributes attributes;
	int x = -1, y = -1;
	Window child;
	shown = XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
	return shown && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) &&
		x == 0 && y == 0;
}

// Waits for the manager to show the window full screen, so that the first frame, the loading text, is drawn
// there. A manager may still take the window on as a normal one now and then (mutter did): the request,
// repeated while the window is shown elsewhere, makes it full screen.
void awaitFullscreen(Display* display, Window window, Atom state, Atom fullscreen)
{
	const int RequestEvery = 25;
	for (int i = 1; i <= AnswerPolls; ++i)
	{
		bool shown = false;
		if (shownAtCorner(display, window, shown))
			return;
		if (shown && i % RequestEvery == 0)
			requestFullscreen(display, window, state, fullscreen);
		std::this_thread::sleep_for(PollInterval);
	}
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

void enterManagedFullscreen(
	const irr::video::SExposedVideoData& video, const irr::core::dimension2du& size, irr::video::IImage* icon)
{
	Display* display = static_cast<Display*>(video.OpenGLLinux.X11Display);
	const Window window = video.OpenGLLinux.X11Window;
	if (!display || !window)
		return;
	switchToFittingMode(display, size);

	// A window manager reads the state when it takes a window on, and the engine has mapped its window
	// already: one that took it on before the state was there keeps it a normal window, drawn in a corner
	// of the output. Withdrawn, the window can be given its state and mapped again; the manager, which
	// handles its requests in order, takes it on anew with the state set.
	XWithdrawWindow(display, window, DefaultScreen(display));
	awaitWithdrawal(display, window);
	const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
	Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
	XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&fullscreen), 1);
	markDesktopWindow(display, window, icon);
	XMapRaised(display, window);
	awaitFullscreen(display, window, state, fullscreen);
}
