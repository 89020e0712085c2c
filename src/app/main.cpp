#include "CCityDemo.h"
#include "CStartMenu.h"
#include "SLaunchSettings.h"

int main()
{
	SLaunchSettings settings;
	CStartMenu menu;
	if (!menu.show(settings))
		return 0;

	CCityDemo demo(settings);
	demo.run();
	return 0;
}
