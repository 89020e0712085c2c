#pragma once

#include "SoundDecoder.h"
#include "kestrovaMedia.h"

#include <irrlicht.h>

#include <cstring>

//! Loads the entry of that name as the program does (a mesh by getMesh, a font by getFont, a sound by
//! loadSound, any other entry by getTexture), uses it as the program would (an animated mesh posed at its
//! first and last frame, a font measuring a text), then takes it and whatever it loaded out of the engine's
//! caches (and empties the sprite bank a font keeps under its name), so that the next entry of that name is
//! loaded afresh.
//! Returns whether it loaded.
inline bool loadEntry(irr::IrrlichtDevice* device, const irr::io::path& name)
{
	using namespace irr;
	bool loaded = false;
	if (core::hasFileExtension(name, "3ds", "x", "ms3d"))
	{
		scene::IMeshCache* cache = device->getSceneManager()->getMeshCache();
		scene::IAnimatedMesh* mesh = device->getSceneManager()->getMesh(name);
		if (mesh)
		{
			loaded = true;
			mesh->getMesh(0);
			mesh->getMesh(s32(mesh->getFrameCount()) - 1);
		}
		cache->clear();
	}
	else if (std::strcmp(name.c_str(), kestrova::media::MenuFont) == 0 ||
		std::strcmp(name.c_str(), kestrova::media::LoadingFont) == 0)
	{
		gui::IGUIEnvironment* environment = device->getGUIEnvironment();
		gui::IGUIFont* font = environment->getFont(name);
		if (font)
		{
			loaded = true;
			font->getDimension(L"Kestrova 1.0");
			environment->removeFont(font);
		}
		if (gui::IGUISpriteBank* bank = environment->getSpriteBank(name))
			bank->clear();
	}
	else if (core::hasFileExtension(name, "wav"))
	{
		SDecodedSound sound;
		loaded = loadSound(device->getFileSystem(), name.c_str(), sound);
	}
	else
		loaded = device->getVideoDriver()->getTexture(name) != 0;
	device->getVideoDriver()->removeAllTextures();
	return loaded;
}
