#include "ManagedFullscreen.h"

#include "DesktopWindow.h"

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

// How long the window manager is given to take the window on, and then to show it full screen: five
// seconds. The engine's event queue is left alone meanwhile, as it follows the window's map state from it.
const int AnswerPolls = 500;
const std::chrono::milliseconds PollInterval(10);

// Whether the manager has taken the window on: ICCCM's WM_STATE, Normal or Iconic, is its sign of it.
bool managed(Display* display, Window window)
{
	const Atom wmState = XInternAtom(display, "WM_STATE", False);
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char* data = 0;
	long state = WithdrawnState;
	if (XGetWindowProperty(display, window, wmState, 0, 1, False, wmState, &type, &format, &count, &after,
			&data) == Success && type == wmState && format == 32 && count == 1)
		state = *reinterpret_cast<long*>(data);
	if (data)
		XFree(data);
	return state == NormalState || state == IconicState;
}

// EWMH's request is for a window that its manager has taken on: one about a window still on its way to the
// manager is ignored.
void awaitManaged(Display* display, Window window)
{
	for (int i = 0; i < AnswerPolls && !managed(display, window); ++i)
		std::this_thread::sleep_for(PollInterval);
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
// there. The request is repeated while the window is shown elsewhere, in case a manager still busy placing
// the window let it go.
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

	// The engine has mapped its window already, as a normal one: once the manager has taken it on, it is
	// asked to make it full screen, and Xwayland scales it to the output. (Withdrawn, given the state and
	// mapped again instead, the window stayed unscaled in a corner of the output under mutter.) Managers
	// read the window's properties anew as they change.
	awaitManaged(display, window);
	markDesktopWindow(display, window, icon);
	const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
	const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
	requestFullscreen(display, window, state, fullscreen);
	awaitFullscreen(display, window, state, fullscreen);
}
