#pragma once

#include <irrlicht.h>

#include <cstdio>
#include <cstring>

//! A driver and window size as the benchmark names them: "opengl", "burnings" or "software", and "800x600".
struct SBenchDevice
{
	irr::video::E_DRIVER_TYPE Driver = irr::video::EDT_OPENGL;
	irr::core::dimension2d<irr::u32> Size = irr::core::dimension2d<irr::u32>(800, 600);

	//! False when either text names nothing known.
	bool parse(const char* driver, const char* size)
	{
		static const struct { const char* Name; irr::video::E_DRIVER_TYPE Type; } drivers[] = {
			{"opengl", irr::video::EDT_OPENGL},
			{"burnings", irr::video::EDT_BURNINGSVIDEO},
			{"software", irr::video::EDT_SOFTWARE}};
		bool known = false;
		for (const auto& d : drivers)
			if (std::strcmp(driver, d.Name) == 0)
			{
				Driver = d.Type;
				known = true;
			}
		unsigned width = 0, height = 0;
		if (std::sscanf(size, "%ux%u", &width, &height) != 2 || width == 0 || height == 0)
			return false;
		Size.set(width, height);
		return known;
	}
};
