#include "CCityDemo.h"
#include "CStartMenu.h"
#include "MediaArchiveCheck.h"
#include "SLaunchSettings.h"

#include <cstdio>

int main()
{
	if (!checkMediaArchive())
		return 1;

	SLaunchSettings settings;
	CStartMenu menu;
	const bool start = menu.show(settings);
	if (!menu.wasShown())
	{
		std::fputs("kestrova: no X display to open a window on; check DISPLAY\n", stderr);
		return 1;
	}
	if (!start)
		return 0;

	CCityDemo demo(settings);
	demo.run();
	return 0;
}
