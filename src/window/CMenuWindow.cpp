/*
 * Finds a window made on another connection by listening for creations under the root window, then
 * follows its exposure. The order is watch(), window creation, fixSize(), then mark() and
 * takeExposed(), which do nothing until a window is found.
 */
#include "CMenuWindow.h"

#include "DesktopWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

CMenuWindow::CMenuWindow()
	: Connection(0), Id(None), Viewable(false)
{
}

CMenuWindow::~CMenuWindow()
{
	if (Connection)
		XCloseDisplay(Connection);
}

void CMenuWindow::watch()
{
	Connection = XOpenDisplay(0);
	if (!Connection)
		return;
	XSelectInput(Connection, DefaultRootWindow(Connection), SubstructureNotifyMask);
	// The server must have the event selection before the window is created, or its CreateNotify
	// is lost.
	XSync(Connection, False);
}

void CMenuWindow::fixSize(const irr::core::dimension2du& size)
{
	if (!Connection)
		return;
	XSync(Connection, False);
	XEvent event;
	while (Id == None && XCheckTypedWindowEvent(Connection, DefaultRootWindow(Connection), CreateNotify, &event))
	{
		const XCreateWindowEvent& created = event.xcreatewindow;
		// Override-redirect windows bypass the window manager; among the others, the first of
		// exactly this size is taken.
		if (!created.override_redirect && unsigned(created.width) == size.Width &&
			unsigned(created.height) == size.Height)
			Id = created.window;
	}
	XSelectInput(Connection, DefaultRootWindow(Connection), NoEventMask);
	if (Id == None)
		return;

	XSelectInput(Connection, Id, ExposureMask | StructureNotifyMask);
	XSizeHints* hints = XAllocSizeHints();
	hints->flags = PMinSize | PMaxSize;
	hints->min_width = hints->max_width = size.Width;
	hints->min_height = hints->max_height = size.Height;
	XSetWMNormalHints(Connection, Id, hints);
	XFree(hints);

	XWindowAttributes attributes;
	// Read after selecting events, so a window mapped before the selection is still noticed.
	Viewable = XGetWindowAttributes(Connection, Id, &attributes) && attributes.map_state == IsViewable;
	XFlush(Connection);
}

void CMenuWindow::mark(irr::video::IImage* icon)
{
	if (Id != None)
		markDesktopWindow(Connection, Id, icon);
}

bool CMenuWindow::takeExposed()
{
	if (Id == None)
		return false;
	bool exposed = Viewable;
	Viewable = false;
	XEvent event;
	// Empties the queue, so several exposures give one true.
	while (XPending(Connection))
	{
		XNextEvent(Connection, &event);
		exposed = exposed || event.type == Expose || event.type == MapNotify;
	}
	return exposed;
}
