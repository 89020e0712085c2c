#pragma once

#include <irrlicht.h>

#include <cairo.h>

#include <string>
#include <vector>

//! Collects the baked files and writes them into one zip archive.
//! Owns a null device whose image writers encode the pictures.
class CBakery
{
public:
	CBakery();
	~CBakery();

	CBakery(const CBakery&) = delete;
	CBakery& operator=(const CBakery&) = delete;

	//! Adds a file; the engine mounts the archive ignoring folders and case,
	//! so a name that repeats another one's (in any case) is refused.
	void addFile(const std::string& name, std::vector<unsigned char> bytes);

	//! Encodes the image for the name's extension: PNG with CPngEncoder, the others (bmp, tga, jpg) with the
	//! engine's writer. quality is the writer's parameter (JPEG quality; 0 for its default).
	void addImage(const std::string& name, irr::video::IImage* image, irr::u32 quality = 0);

	//! Same for a cairo image surface (ARGB32 or RGB24), alpha un-premultiplied.
	void addSurface(const std::string& name, cairo_surface_t* surface, irr::u32 quality = 0);

	//! A new A8R8G8B8 image holding the surface's pixels; the caller drops it.
	irr::video::IImage* createImage(cairo_surface_t* surface);

	irr::video::IVideoDriver* getVideoDriver() const { return Device->getVideoDriver(); }

	const std::vector<std::string>& getNames() const { return Names; }
	const std::vector<unsigned char>& getFile(const std::string& name) const;

	//! Writes every file added so far, in the order added, with one fixed time stamp and mode,
	//! so that the same source gives the same archive byte for byte, in any time zone.
	//! Files named in `left out` are skipped. Returns false when the archive could not be written.
	bool writeZip(const std::string& path, const std::vector<std::string>& leftOut = {}) const;

private:
	irr::IrrlichtDevice* Device;
	std::vector<std::string> Names;
	std::vector<std::vector<unsigned char>> Files;
};
