/*
 * Collects named byte buffers in memory and writes them out as one zip archive. A cairo surface
 * first becomes an engine image, an image is encoded to bytes, and both routes end in addFile,
 * which keeps Names and Files parallel: one index means the same file in both. Adding and looking
 * up report failure by throwing, while writeZip returns false.
 */
#include "CBakery.h"

#include "CPngEncoder.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

using namespace irr;

namespace
{
std::string lowerCase(std::string text)
{
	std::transform(text.begin(), text.end(), text.begin(),
		[](unsigned char c) { return char(std::tolower(c)); });
	return text;
}

std::string lastComponent(const std::string& name)
{
	const std::string::size_type slash = name.find_last_of('/');
	return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One fixed stamp and mode keep two bakes identical. The stamp is given in the zip's own DOS fields
// (2026-01-01 12:00): a time_t would pass through the local time zone on its way there.
const zip_uint16_t FixedDosTime = 12 << 11;
// The year counts from 1980 above bit 9, the month sits above bit 5 and the day below it: 46 << 9
// | 1 << 5 | 1 is 23585.
const zip_uint16_t FixedDosDate = (2026 - 1980) << 9 | 1 << 5 | 1;
// Zip keeps the Unix mode in the upper 16 bits of the external attributes; this one is a regular
// file, rw-r--r--.
const zip_uint32_t FileMode = 0100644u << 16;
}

namespace
{
IrrlichtDevice* createQuietNullDevice()
{
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_WARNING;
	return createDeviceEx(parameters);
}
}

CBakery::CBakery()
	: Device(createQuietNullDevice())
{
	if (!Device)
		throw std::runtime_error("the engine's null device could not be created");
}

CBakery::~CBakery()
{
	Device->drop();
}

void CBakery::addFile(const std::string& name, std::vector<unsigned char> bytes)
{
	// Sounds/Air.wav and air.WAV both give the key air.wav, so the second is refused.
	const std::string key = lowerCase(lastComponent(name));
	for (const std::string& existing : Names)
		if (lowerCase(lastComponent(existing)) == key)
			throw std::runtime_error("two baked files share the name " + key);
	Names.push_back(name);
	Files.push_back(std::move(bytes));
}

void CBakery::addImage(const std::string& name, video::IImage* image, u32 quality)
{
	if (core::hasFileExtension(name.c_str(), "png"))
	{
		std::vector<unsigned char> png = CPngEncoder::encode(image);
		if (png.empty())
			throw std::runtime_error("libpng could not encode " + name);
		addFile(name, std::move(png));
		return;
	}
	const core::dimension2du size = image->getDimension();
	// Room for the largest uncompressed encoding plus headers and a palette.
	std::vector<unsigned char> buffer(size.Width * size.Height * 4 + 4096);
	// The engine picks its writer by the extension of this file's name. The bytes land in buffer,
	// and the position reached becomes their length.
	io::IWriteFile* file = Device->getFileSystem()->createMemoryWriteFile(
		buffer.data(), s32(buffer.size()), name.c_str());
	const bool written = getVideoDriver()->writeImageToFile(image, file, quality);
	const long length = file->getPos();
	file->drop();
	if (!written || length <= 0)
		throw std::runtime_error("the engine could not encode " + name);
	buffer.resize(size_t(length));
	addFile(name, std::move(buffer));
}

video::IImage* CBakery::createImage(cairo_surface_t* surface)
{
	// Cairo may still hold back drawing, so it must finish before the pixels are read directly.
	cairo_surface_flush(surface);
	const int width = cairo_image_surface_get_width(surface);
	const int height = cairo_image_surface_get_height(surface);
	const int stride = cairo_image_surface_get_stride(surface);
	// RGB24 leaves the top byte of each pixel undefined, so its alpha is taken as 255.
	const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
	const unsigned char* data = cairo_image_surface_get_data(surface);

	video::IImage* image = getVideoDriver()->createImage(video::ECF_A8R8G8B8,
		core::dimension2du(u32(width), u32(height)));
	u32* pixels = static_cast<u32*>(image->lock());
	for (int y = 0; y < height; ++y)
	{
		const u32* row = reinterpret_cast<const u32*>(data + y * stride);
		for (int x = 0; x < width; ++x)
		{
			const u32 p = row[x];
			u32 a = opaque ? 255 : p >> 24;
			u32 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
			// Cairo stores colours multiplied by alpha; this divides it out, rounding to nearest:
			// red 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and
			// 255 changes nothing.
			if (a != 0 && a != 255)
			{
				r = std::min<u32>(255, (r * 255 + a / 2) / a);
				g = std::min<u32>(255, (g * 255 + a / 2) / a);
				b = std::min<u32>(255, (b * 255 + a / 2) / a);
			}
			pixels[y * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
		}
	}
	image->unlock();
	return image;
}

void CBakery::addSurface(const std::string& name, cairo_surface_t* surface, u32 quality)
{
	video::IImage* image = createImage(surface);
	addImage(name, image, quality);
	image->drop();
}

// Unlike the check in addFile, the match is exact, folder and case included. The reference points
// into Files, so a later addFile can invalidate it.
const std::vector<unsigned char>& CBakery::getFile(const std::string& name) const
{
	for (size_t i = 0; i < Names.size(); ++i)
		if (Names[i] == name)
			return Files[i];
	throw std::runtime_error("nothing baked under the name " + name);
}

bool CBakery::writeZip(const std::string& path, const std::vector<std::string>& leftOut) const
{
	int error = 0;
	zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
	if (!archive)
		return false;
	for (size_t i = 0; i < Names.size(); ++i)
	{
		if (std::find(leftOut.begin(), leftOut.end(), Names[i]) != leftOut.end())
			continue;
		// libzip reads the buffers when the archive is closed; they outlive that.
		zip_source_t* source = zip_source_buffer(archive, Files[i].data(), Files[i].size(), 0);
		const zip_int64_t index = source ? zip_file_add(archive, Names[i].c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
		if (index < 0)
		{
			// The archive takes over a source only when zip_file_add succeeds; until then it must
			// be freed here. Null is accepted.
			zip_source_free(source);
			zip_discard(archive);
			return false;
		}
		if (zip_file_set_dostime(archive, zip_uint64_t(index), FixedDosTime, FixedDosDate, 0) != 0 ||
			zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, FileMode) != 0)
		{
			zip_discard(archive);
			return false;
		}
	}
	// The archive is really written here. A failed close leaves it open, so it still has to be
	// discarded.
	if (zip_close(archive) != 0)
	{
		zip_discard(archive);
		return false;
	}
	return true;
}
