#pragma once

#include <irrlicht.h>

#include <chrono>
#include <thread>

//! A device with a window on DISPLAY, or null. Now and then the X server refuses a connection made right
//! after another closed; it takes the next.
inline irr::IrrlichtDevice* createWindowDevice(const irr::SIrrlichtCreationParameters& parameters)
{
	irr::IrrlichtDevice* device = 0;
	for (int attempt = 0; attempt < 3 && !device; ++attempt)
		if (!(device = irr::createDeviceEx(parameters)))
			std::this_thread::sleep_for(std::chrono::milliseconds(200));
	return device;
}
