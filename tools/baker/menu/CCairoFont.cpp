/*
 * Opens a font file with FreeType, wraps it in a cairo face and attaches the FreeType handles to
 * that face as user data, so that releaseFreeType runs when cairo drops the face's last reference.
 */
#include "CCairoFont.h"

#include <cairo-ft.h>

#include <stdexcept>

namespace
{
struct SFreeType
{
	FT_Library Library;
	FT_Face Face;
};

// Cairo tells user data apart by the key's address, not its contents.
const cairo_user_data_key_t FreeTypeKey = {};

void releaseFreeType(void* data)
{
	SFreeType* freeType = static_cast<SFreeType*>(data);
	FT_Done_Face(freeType->Face);
	FT_Done_FreeType(freeType->Library);
	delete freeType;
}
}

CCairoFont::CCairoFont(const std::string& path)
{
	SFreeType* freeType = new SFreeType{};
	if (FT_Init_FreeType(&freeType->Library))
	{
		delete freeType;
		throw std::runtime_error("FreeType could not start");
	}
	if (FT_New_Face(freeType->Library, path.c_str(), 0, &freeType->Face))
	{
		FT_Done_FreeType(freeType->Library);
		delete freeType;
		throw std::runtime_error("FreeType could not open " + path);
	}
	Face = cairo_ft_font_face_create_for_ft_face(freeType->Face, 0);
	if (cairo_font_face_set_user_data(Face, &FreeTypeKey, freeType, releaseFreeType) != CAIRO_STATUS_SUCCESS)
	{
		// Cairo did not take the handles, so they are released by hand, after the face that uses
		// them.
		cairo_font_face_destroy(Face);
		releaseFreeType(freeType);
		throw std::runtime_error("cairo could not take " + path);
	}
}

CCairoFont::~CCairoFont()
{
	cairo_font_face_destroy(Face);
}
