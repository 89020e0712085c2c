// Reads the X server's video modes through the XFree86-VidModeExtension, the way the engine reads them.
//   video_modes server   every mode in the server's own order
//   video_modes menu     the start menu's list as it must be: the engine's order (by width, then height, the
//                        same size only once), modes at least 800 wide, the first 15 of them
//   video_modes current  the mode the display shows now
// One WIDTHxHEIGHT a line.

#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace
{
typedef std::pair<int, int> SSize;

std::vector<SSize> serverModes(Display* display)
{
	int count = 0;
	XF86VidModeModeInfo** modes = 0;
	std::vector<SSize> sizes;
	if (!XF86VidModeGetAllModeLines(display, DefaultScreen(display), &count, &modes))
		return sizes;
	for (int i = 0; i < count; ++i)
		sizes.push_back(SSize(modes[i]->hdisplay, modes[i]->vdisplay));
	XFree(modes);
	return sizes;
}

std::vector<SSize> menuModes(Display* display)
{
	const std::vector<SSize> server = serverModes(display);
	const std::set<SSize> sorted(server.begin(), server.end());
	std::vector<SSize> listed;
	for (const SSize& size : sorted)
		if (size.first >= 800 && listed.size() < 15)
			listed.push_back(size);
	return listed;
}

std::vector<SSize> currentMode(Display* display)
{
	int dotClock = 0;
	XF86VidModeModeLine line;
	if (!XF86VidModeGetModeLine(display, DefaultScreen(display), &dotClock, &line))
		return {};
	if (line.privsize)
		XFree(line.c_private);
	return {SSize(line.hdisplay, line.vdisplay)};
}
}

int main(int argc, char** argv)
{
	const struct
	{
		const char* Name;
		std::vector<SSize> (*Read)(Display*);
	} commands[] = {{"server", serverModes}, {"menu", menuModes}, {"current", currentMode}};

	if (argc != 2)
		return 2;
	Display* display = XOpenDisplay(0);
	int eventBase = 0, errorBase = 0;
	if (!display || !XF86VidModeQueryExtension(display, &eventBase, &errorBase))
	{
		std::fputs("video_modes: no X display with the XFree86-VidModeExtension\n", stderr);
		return 1;
	}
	int status = 2;
	for (const auto& command : commands)
		if (std::strcmp(argv[1], command.Name) == 0)
		{
			const std::vector<SSize> sizes = command.Read(display);
			for (const SSize& size : sizes)
				std::printf("%dx%d\n", size.first, size.second);
			status = sizes.empty() ? 1 : 0;
		}
	XCloseDisplay(display);
	return status;
}
