/*
 * Turns an engine image into a complete PNG held in memory. The pixels are first laid out as RGBA
 * rows without padding; libpng then compresses them and passes its output to append, which finds
 * the result vector through the I/O pointer.
 */
#include "CPngEncoder.h"

#include <png.h>

using namespace irr;

namespace
{
void append(png_structp png, png_bytep data, png_size_t length)
{
	std::vector<unsigned char>* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
	bytes->insert(bytes->end(), data, data + length);
}

// Memory needs no flushing, but without a callback libpng would use its default, which treats the
// I/O pointer as a FILE.
void flush(png_structp)
{
}
}

std::vector<unsigned char> CPngEncoder::encode(video::IImage* image)
{
	const core::dimension2du size = image->getDimension();
	std::vector<unsigned char> rows(size_t(size.Width) * size.Height * 4);
	for (u32 y = 0; y < size.Height; ++y)
		for (u32 x = 0; x < size.Width; ++x)
		{
			const video::SColor c = image->getPixel(x, y);
			unsigned char* rgba = &rows[(size_t(y) * size.Width + x) * 4];
			rgba[0] = u8(c.getRed());
			rgba[1] = u8(c.getGreen());
			rgba[2] = u8(c.getBlue());
			rgba[3] = u8(c.getAlpha());
		}

	std::vector<unsigned char> bytes;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, 0, 0, 0);
	png_infop info = png ? png_create_info_struct(png) : 0;
	// A libpng error in the calls below jumps back here with a nonzero value, and the result is
	// empty. Testing info first keeps png_jmpbuf from a null png.
	if (!info || setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, info ? &info : 0);
		return {};
	}
	png_set_write_fn(png, &bytes, append, flush);
	png_set_IHDR(png, info, size.Width, size.Height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
	png_write_info(png, info);
	for (u32 y = 0; y < size.Height; ++y)
		png_write_row(png, &rows[size_t(y) * size.Width * 4]);
	png_write_end(png, info);
	png_destroy_write_struct(&png, &info);
	return bytes;
}
