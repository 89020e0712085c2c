#include "DesktopWindow.h"

#include "kestrovaMedia.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <climits>
#include <vector>

namespace
{
// The class is the one dist/kestrova.desktop.in names as StartupWMClass.
char Instance[] = "kestrova";
char Class[] = "Kestrova";

// Docks draw icons at 256 pixels at most; a larger picture (the archive's checks let sides of 4096 pass)
// would ask for a property beyond the X server's request size, an error that ends the program.
const irr::u32 MaxIconSide = 256;

void setClientMachine(Display* display, Window window)
{
	char host[HOST_NAME_MAX + 1] = {};
	if (gethostname(host, sizeof(host) - 1) != 0)
		return;
	char* names[] = {host};
	XTextProperty property;
	if (!XStringListToTextProperty(names, 1, &property))
		return;
	XSetWMClientMachine(display, window, &property);
	XFree(property.value);
}

// _NET_WM_ICON: width, height, then the pixels row by row as ARGB, each in a long as Xlib passes 32-bit
// properties.
void setIcon(Display* display, Window window, irr::video::IImage* icon)
{
	const irr::core::dimension2du size = icon->getDimension();
	std::vector<unsigned long> data;
	data.reserve(2 + size.Width * size.Height);
	data.push_back(size.Width);
	data.push_back(size.Height);
	for (irr::u32 y = 0; y < size.Height; ++y)
		for (irr::u32 x = 0; x < size.Width; ++x)
			data.push_back(icon->getPixel(x, y).color);
	XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
		PropModeReplace, reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
}
}

irr::video::IImage* createWindowIcon(irr::IrrlichtDevice* device)
{
	if (!device->getFileSystem()->existFile(kestrova::media::WindowIcon))
		return 0;
	irr::video::IImage* icon = device->getVideoDriver()->createImageFromFile(kestrova::media::WindowIcon);
	if (icon && (icon->getDimension().Width > MaxIconSide || icon->getDimension().Height > MaxIconSide))
	{
		icon->drop();
		return 0;
	}
	return icon;
}

void markDesktopWindow(Display* display, unsigned long window, irr::video::IImage* icon)
{
	XClassHint hint = {Instance, Class};
	XSetClassHint(display, window, &hint);
	setClientMachine(display, window);
	unsigned long pid = static_cast<unsigned long>(getpid());
	XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
		PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
	if (icon)
		setIcon(display, window, icon);
	XFlush(display);
}

void markDesktopWindow(const irr::video::SExposedVideoData& video, irr::video::IImage* icon)
{
	if (video.OpenGLLinux.X11Display && video.OpenGLLinux.X11Window)
		markDesktopWindow(static_cast<Display*>(video.OpenGLLinux.X11Display), video.OpenGLLinux.X11Window, icon);
}
