#pragma once

#include <irrlicht.h>

//! While it lives, the driver makes its textures without mip levels. For pictures that are never seen
//! smaller than they are: the fonts, the map laid over the window one to one, the sky's faces. Their
//! mip levels would be computed at every start for nothing.
class CWithoutMipMaps
{
public:
	explicit CWithoutMipMaps(irr::video::IVideoDriver* driver)
		: Driver(driver), Before(driver->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS))
	{
		Driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
	}

	~CWithoutMipMaps() { Driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, Before); }

	CWithoutMipMaps(const CWithoutMipMaps&) = delete;
	CWithoutMipMaps& operator=(const CWithoutMipMaps&) = delete;

private:
	irr::video::IVideoDriver* Driver;
	bool Before;
};
