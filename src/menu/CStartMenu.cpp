#include "CStartMenu.h"

using namespace irr;

CStartMenu::CStartMenu()
	: Device(0), DriverIndex(0), StartPressed(false), Fullscreen(true), StencilBuffer(true),
	  Resolution(0, 0), VideoModeList(0)
{
}

bool CStartMenu::show(SLaunchSettings&) { return StartPressed; }

bool CStartMenu::OnEvent(const SEvent&) { return false; }
