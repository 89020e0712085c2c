#include "CCityDemo.h"
#include "CDesktopVideoMode.h"
#include "CLoadingHeap.h"
#include "CStartMenu.h"
#include "CStopSignals.h"
#include "MediaArchiveCheck.h"
#include "SLaunchSettings.h"

#include <cstdio>

int main()
{
	if (!checkMediaArchive())
		return 1;

	// Put back by the stop signals' watchdog when the demo's full screen cannot be left the usual way.
	static CDesktopVideoMode desktopMode;
	CStopSignals::install([] { desktopMode.restore(); });
	// Made ready while the menu waits for a choice.
	CLoadingHeap heap;
	SLaunchSettings settings;
	CStartMenu menu;
	const bool start = menu.show(settings);
	if (!menu.wasShown())
	{
		std::fputs("kestrova: no X display to open a window on; check DISPLAY\n", stderr);
		return 1;
	}
	// A stop signal during the menu starts no demo, even after "Starten".
	if (start && !CStopSignals::received())
	{
		CCityDemo demo(settings);
		demo.run();
	}
	CStopSignals::endByReceived();
	return 0;
}
