#include "CEntryChecker.h"
#include "NullDeviceTest.h"
#include "SWorkLimits.h"
#include "WavBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using SBytes = std::vector<unsigned char>;

void append(SBytes& bytes, const std::string& text)
{
	bytes.insert(bytes.end(), text.begin(), text.end());
}

template <class T>
void put(SBytes& bytes, T value)
{
	unsigned char raw[sizeof value];
	std::memcpy(raw, &value, sizeof value);
	bytes.insert(bytes.end(), raw, raw + sizeof value);
}

// A text .x file of frames nested that deep.
SBytes nestedFrames(int depth)
{
	SBytes bytes;
	append(bytes, "xof 0303txt 0032\n");
	for (int i = 0; i < depth; ++i)
		append(bytes, "Frame F" + std::to_string(i) + " {\n");
	append(bytes, std::string(std::size_t(depth), '}') + "\n");
	return bytes;
}

// A text .x mesh of one triangle with that many materials in its list.
SBytes materials(std::uint32_t count)
{
	SBytes bytes;
	append(bytes, "xof 0303txt 0032\nMesh {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n");
	append(bytes, " MeshMaterialList { " + std::to_string(count) + "; 1; 0;;\n");
	for (std::uint32_t i = 0; i < count; ++i)
		append(bytes, "  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n");
	append(bytes, " }\n}\n");
	return bytes;
}

void chunk(SBytes& bytes, std::uint16_t id, const SBytes& body)
{
	put(bytes, id);
	put(bytes, std::uint32_t(6 + body.size()));
	bytes.insert(bytes.end(), body.begin(), body.end());
}

// A 3DS file of that many materials and then one object, which gets a mesh buffer for each.
SBytes materialsBeforeAnObject(std::uint32_t count)
{
	SBytes name;
	chunk(name, 0xA000, {'m', 0});
	SBytes editor;
	for (std::uint32_t i = 0; i < count; ++i)
		chunk(editor, 0xAFFF, name);
	chunk(editor, 0x4000, {'o', 0});
	SBytes bytes;
	chunk(bytes, 0x4D4D, editor);
	return bytes;
}

// A MilkShape model of one vertex and triangles whose corners all differ in their texture coordinates,
// and joints each below the one before.
SBytes milkShape(unsigned triangles, unsigned joints)
{
	SBytes bytes;
	append(bytes, "MS3D000000");
	put(bytes, std::int32_t(4));
	put(bytes, std::uint16_t(1));
	bytes.insert(bytes.end(), 13, 0);
	put(bytes, std::int8_t(-1));
	bytes.push_back(0);
	put(bytes, std::uint16_t(triangles));
	for (unsigned i = 0; i < triangles; ++i)
	{
		bytes.insert(bytes.end(), 2 + 6 + 36, 0);
		for (unsigned j = 0; j < 3; ++j)
			put(bytes, float(3 * i + j));
		bytes.insert(bytes.end(), 12, 0);
		bytes.insert(bytes.end(), {1, 0});
	}
	put(bytes, std::uint16_t(1));
	bytes.push_back(0);
	bytes.insert(bytes.end(), {'g'});
	bytes.insert(bytes.end(), 31, 0);
	put(bytes, std::uint16_t(0));
	bytes.push_back(0xFF);
	put(bytes, std::uint16_t(0));
	put(bytes, 24.0f);
	put(bytes, 0.0f);
	put(bytes, std::int32_t(1));
	put(bytes, std::uint16_t(joints));
	for (unsigned i = 0; i < joints; ++i)
	{
		bytes.push_back(0);
		for (const std::string& name : {"J" + std::to_string(i), i ? "J" + std::to_string(i - 1) : ""})
		{
			append(bytes, name);
			bytes.insert(bytes.end(), 32 - name.size(), 0);
		}
		bytes.insert(bytes.end(), 24 + 4, 0);
	}
	return bytes;
}

void segment(SBytes& bytes, unsigned char marker, const SBytes& body)
{
	bytes.insert(bytes.end(), {0xFF, marker, (unsigned char)((body.size() + 2) >> 8), (unsigned char)(body.size() + 2)});
	bytes.insert(bytes.end(), body.begin(), body.end());
}

// A grey progressive JPEG of 8 x 8 given in that many scans.
SBytes scans(unsigned count)
{
	SBytes bytes = {0xFF, 0xD8};
	segment(bytes, 0xC2, {8, 0, 8, 0, 8, 1, 1, 0x11, 0});
	for (unsigned i = 0; i < count; ++i)
	{
		segment(bytes, 0xDA, {1, 1, 0, 1, 63, 0});
		bytes.push_back(0x00);
	}
	bytes.insert(bytes.end(), {0xFF, 0xD9});
	return bytes;
}

struct SLimitCase
{
	const char* What;
	const char* Entry;
	std::function<SBytes(std::uint64_t)> Make;
	//! The largest count that passes.
	std::uint64_t Limit;
};
}

// Each bound on work lets an entry right at it pass and turns away one just past it.
TEST(WorkLimits, EntriesPassUpToEachLimitAndNotPastIt)
{
	// 5461 triangles have 16383 corners, whose square is just within the comparisons allowed.
	const std::uint64_t mostTriangles = 5461;
	static_assert(SWorkLimits::MaxComparisons == std::uint64_t(1) << 28, "mostTriangles follows it");
	const SLimitCase cases[] = {
		{".x frames nested", "human.x", [](std::uint64_t n) { return nestedFrames(int(n)); },
			std::uint64_t(SWorkLimits::MaxNesting)},
		{".x materials of one mesh", "human.x", [](std::uint64_t n) { return materials(std::uint32_t(n)); },
			SWorkLimits::MaxMeshBuffers},
		{"3DS materials before an object", "map3.3ds",
			[](std::uint64_t n) { return materialsBeforeAnObject(std::uint32_t(n)); }, SWorkLimits::MaxMeshBuffers},
		{"MilkShape triangles of distinct corners", "ford_or.ms3d",
			[](std::uint64_t n) { return milkShape(unsigned(n), 0); }, mostTriangles},
		{"MilkShape joints each below the one before", "ford_or.ms3d",
			[](std::uint64_t n) { return milkShape(1, unsigned(n)); }, std::uint64_t(SWorkLimits::MaxNesting)},
		{"JPEG scans", "menu.jpg", [](std::uint64_t n) { return scans(unsigned(n)); }, SWorkLimits::MaxScans},
		{"sound frames", "air.wav",
			[](std::uint64_t n) {
				SWavShape shape;
				shape.Frames = std::uint32_t(n);
				return wavBytes(shape);
			},
			SWorkLimits::MaxSoundFrames},
	};
	irr::IrrlichtDevice* device = createQuietNullDevice();
	irr::io::IFileSystem* files = device->getFileSystem();
	for (const SLimitCase& c : cases)
	{
		EXPECT_TRUE(CEntryChecker::check(c.Entry, c.Make(c.Limit), files)) << c.What << " at the limit";
		EXPECT_FALSE(CEntryChecker::check(c.Entry, c.Make(c.Limit + 1), files)) << c.What << " past the limit";
	}
	device->drop();
}
