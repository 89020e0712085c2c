#pragma once

#include <cairo.h>

#include <string>

//! A font file opened with FreeType as a cairo font face. Cairo may hold the face
//! longer than this object; FreeType's side goes when cairo lets go of it.
class CCairoFont
{
public:
	explicit CCairoFont(const std::string& path);
	~CCairoFont();

	CCairoFont(const CCairoFont&) = delete;
	CCairoFont& operator=(const CCairoFont&) = delete;

	cairo_font_face_t* getFace() const { return Face; }

private:
	cairo_font_face_t* Face;
};
