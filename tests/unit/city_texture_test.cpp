#include "city/CityLayout.h"
#include "city/CityTextures.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include "CPicture.h"
#include "NullDeviceTest.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace irr;
using core::rectf;
using core::vector2df;
using core::vector3df;

namespace
{
//! A cell the baker means faces to sample: a rectangle of a picture, which the picture's own
//! repetition continues along the axes it repeats in.
struct SCell
{
	std::string Name;
	std::string Picture;
	rectf Uv;
	bool RepeatsU;
	bool RepeatsV;
};

std::vector<SCell> bakedCells()
{
	std::vector<SCell> cells;
	const auto facade = [&](const std::string& name, rectf uv) {
		const bool lower = uv.UpperLeftCorner.Y >= 1.f;
		if (lower)
			uv = rectf(uv.UpperLeftCorner - vector2df(0.f, 1.f), uv.LowerRightCorner - vector2df(0.f, 1.f));
		cells.push_back({name, cityPictureFile(lower ? ECP_FACADES_LOWER : ECP_FACADES), uv, false, false});
	};
	for (u32 s = 0; s < CityFacadeStyles; ++s)
		for (u32 c = 0; c <= ECF_GATE; ++c)
			facade("style " + std::to_string(s) + " cell " + std::to_string(c), cityFacadeCell(s, ECityFacadeCell(c)));
	for (u32 c = 0; c <= ECS_CHIMNEY; ++c)
		facade("special " + std::to_string(c), citySpecialCell(ECitySpecialCell(c)));
	for (u32 band = 0; band <= CityFlatRoofBand; ++band)
	{
		const vector2df v = cityRoofBand(band);
		cells.push_back({"roof " + std::to_string(band), cityPictureFile(ECP_ROOFS), rectf(0.f, v.X, 1.f, v.Y), true, false});
	}
	for (u32 c = 0; c < ECR_COUNT; ++c)
		cells.push_back({"prop " + std::to_string(c), cityPictureFile(ECP_PROPS), cityPropCell(ECityPropCell(c)), false, false});
	for (u32 p = ECP_ASPHALT; p < ECP_COUNT; ++p)
		cells.push_back({cityPictureFile(ECityPicture(p)), cityPictureFile(ECityPicture(p)), rectf(0.f, 0.f, 1.f, 1.f), true, true});
	return cells;
}

//! One face of the city's mesh: its picture, its corners in the world and their texture coordinates.
struct SFace
{
	std::string Picture;
	vector3df At[3];
	vector2df Uv[3];
};

//! The baked city and its pictures as the engine loads them on the null device.
class CityTextureTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		Device = createQuietNullDevice();
		ASSERT_NE(Device, nullptr);
		ASSERT_TRUE(Device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true, io::EFAT_ZIP));
		scene::IAnimatedMesh* animated = Device->getSceneManager()->getMesh(kestrova::media::CityMesh);
		ASSERT_NE(animated, nullptr);
		scene::IMesh* mesh = animated->getMesh(0);
		core::matrix4 toWorld;
		toWorld.setRotationDegrees(kestrova::world::CityRotation);
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
			const video::SMaterial& material = buffer->getMaterial();
			// The translucent shades on the street sample no picture.
			if (material.isTransparent() && !material.getTexture(0))
				continue;
			const video::ITexture* texture = material.getTexture(0);
			ASSERT_NE(texture, nullptr);
			const std::string picture = Device->getFileSystem()->getFileBasename(texture->getName().getPath()).c_str();
			const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
			for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
			{
				SFace face;
				face.Picture = picture;
				for (u32 k = 0; k < 3; ++k)
				{
					const video::S3DVertex& v = vertices[buffer->getIndices()[i + k]];
					toWorld.transformVect(face.At[k], v.Pos);
					face.Uv[k] = v.TCoords;
				}
				Faces.push_back(face);
			}
		}
	}

	static void TearDownTestSuite()
	{
		Pictures.clear();
		Faces.clear();
		if (Device)
			Device->drop();
		Device = nullptr;
	}

	static const CPicture& picture(const std::string& name)
	{
		std::unique_ptr<CPicture>& slot = Pictures[name];
		if (!slot)
		{
			video::IImage* image = Device->getVideoDriver()->createImageFromFile(name.c_str());
			EXPECT_NE(image, nullptr) << name;
			slot.reset(image ? new CPicture(image) : new CPicture(1, 1));
			if (image)
				image->drop();
		}
		return *slot;
	}

	//! The cell a face samples, or null.
	static const SCell* cellOf(const SFace& face, const std::vector<SCell>& cells)
	{
		rectf box(face.Uv[0], face.Uv[0]);
		box.addInternalPoint(face.Uv[1]);
		box.addInternalPoint(face.Uv[2]);
		const f32 slack = 1e-4f;
		for (const SCell& cell : cells)
		{
			if (cell.Picture != face.Picture)
				continue;
			const bool inU = cell.RepeatsU || (box.UpperLeftCorner.X >= cell.Uv.UpperLeftCorner.X - slack && box.LowerRightCorner.X <= cell.Uv.LowerRightCorner.X + slack);
			const bool inV = cell.RepeatsV || (box.UpperLeftCorner.Y >= cell.Uv.UpperLeftCorner.Y - slack && box.LowerRightCorner.Y <= cell.Uv.LowerRightCorner.Y + slack);
			if (inU && inV)
				return &cell;
		}
		return nullptr;
	}

	static IrrlichtDevice* Device;
	static std::vector<SFace> Faces;
	static std::map<std::string, std::unique_ptr<CPicture>> Pictures;
};

IrrlichtDevice* CityTextureTest::Device = nullptr;
std::vector<SFace> CityTextureTest::Faces;
std::map<std::string, std::unique_ptr<CPicture>> CityTextureTest::Pictures;

//! A cell's texels: its top-left texel and its size.
struct STexels
{
	s32 X, Y, W, H;
};

STexels texelsOf(const SCell& cell, const CPicture& p)
{
	const rectf& uv = cell.Uv;
	return {s32(std::lround(uv.UpperLeftCorner.X * p.width() - (cell.RepeatsU ? 0.f : 0.5f))),
		s32(std::lround(uv.UpperLeftCorner.Y * p.height() - (cell.RepeatsV ? 0.f : 0.5f))),
		s32(std::lround(uv.getWidth() * p.width() + (cell.RepeatsU ? 0.f : 1.f))),
		s32(std::lround(uv.getHeight() * p.height() + (cell.RepeatsV ? 0.f : 1.f)))};
}

//! How much a cell's repetition jumps where it joins itself: the mean difference between its last
//! and its first column (or row), against the mean difference between neighbouring columns inside.
//! About 1 joins seamlessly.
f32 seamRatio(const CPicture& p, const STexels& t, bool alongV)
{
	const s32 across = alongV ? t.H : t.W, length = alongV ? t.W : t.H;
	const auto texel = [&](s32 i, s32 j, u32 c) { return alongV ? p.at(t.X + j, t.Y + i, c) : p.at(t.X + i, t.Y + j, c); };
	f64 wrap = 0.0, inside = 0.0;
	for (s32 j = 0; j < length; ++j)
		for (u32 c = 0; c < 3; ++c)
		{
			wrap += std::fabs(texel(across - 1, j, c) - texel(0, j, c));
			for (s32 i = 0; i + 1 < across; ++i)
				inside += std::fabs(texel(i + 1, j, c) - texel(i, j, c));
		}
	return f32((wrap / length) / (inside / (length * (across - 1))));
}

//! The worst mean difference, in levels of 255, that filtering at the cell's edges makes between the
//! picture and the cell repeating alone, over the mip levels down to four texels across the cell.
f32 bleed(const CPicture& p, const SCell& cell)
{
	const STexels t = texelsOf(cell, p);
	u32 levels = 0;
	while ((std::min(t.W, t.H) >> (levels + 1)) >= 4)
		++levels;
	// A window round the cell, aligned to the last level's texels, taken from the picture and from
	// the cell repeating: their mip levels are the picture's and the reference's round the cell.
	const s32 step = 1 << levels;
	const s32 x0 = s32(std::floor(f32(t.X - 2 * step) / step)) * step, y0 = s32(std::floor(f32(t.Y - 2 * step) / step)) * step;
	const u32 w = u32(((t.X + t.W + 2 * step - x0 + step - 1) / step) * step), h = u32(((t.Y + t.H + 2 * step - y0 + step - 1) / step) * step);
	CPicture real(w, h), alone(w, h);
	for (u32 y = 0; y < h; ++y)
		for (u32 x = 0; x < w; ++x)
			for (u32 c = 0; c < 3; ++c)
			{
				real.set(x, y, c) = p.at(x0 + s32(x), y0 + s32(y), c);
				const s32 cx = ((x0 + s32(x) - t.X) % t.W + t.W) % t.W, cy = ((y0 + s32(y) - t.Y) % t.H + t.H) % t.H;
				alone.set(x, y, c) = p.at(t.X + cx, t.Y + cy, c);
			}
	// Points on the cell's edges, where its faces meet their neighbours, in the window's coordinates.
	std::vector<vector2df> points;
	const rectf& uv = cell.Uv;
	const auto window = [&](f32 u, f32 v) { return vector2df((u * p.width() - x0) / w, (v * p.height() - y0) / h); };
	for (u32 i = 0; i <= 32; ++i)
	{
		const f32 s = f32(i) / 32.f;
		const f32 u = uv.UpperLeftCorner.X + uv.getWidth() * s, v = uv.UpperLeftCorner.Y + uv.getHeight() * s;
		if (!cell.RepeatsV)
		{
			points.push_back(window(u, uv.UpperLeftCorner.Y));
			points.push_back(window(u, uv.LowerRightCorner.Y));
		}
		if (!cell.RepeatsU)
		{
			points.push_back(window(uv.UpperLeftCorner.X, v));
			points.push_back(window(uv.LowerRightCorner.X, v));
		}
	}
	f32 worst = 0.f;
	for (u32 level = 0; level <= levels && !points.empty(); ++level)
	{
		f64 sum = 0.0;
		for (const vector2df& at : points)
			for (u32 c = 0; c < 3; ++c)
				sum += std::fabs(real.sample(at.X, at.Y, c) - alone.sample(at.X, at.Y, c));
		worst = std::max(worst, f32(sum / (points.size() * 3)));
		real = real.half();
		alone = alone.half();
	}
	return worst;
}
}

TEST_F(CityTextureTest, EveryFaceSamplesOneCell)
{
	const std::vector<SCell> cells = bakedCells();
	std::map<std::string, u32> outside;
	for (const SFace& face : Faces)
		if (!cellOf(face, cells))
			++outside[face.Picture];
	for (const auto& entry : outside)
		ADD_FAILURE() << entry.second << " faces on " << entry.first << " sample no cell of their own";
	EXPECT_GT(Faces.size(), 1000u);
}

TEST_F(CityTextureTest, NoMipLevelMixesTwoCells)
{
	// Every cell that a face samples, down to the mip level where it is four texels across.
	const std::vector<SCell> cells = bakedCells();
	std::map<const SCell*, u32> used;
	for (const SFace& face : Faces)
		if (const SCell* cell = cellOf(face, cells))
			++used[cell];
	std::map<std::string, f32> worst;
	for (const auto& entry : used)
	{
		const SCell& cell = *entry.first;
		const f32 b = bleed(picture(cell.Picture), cell);
		worst[cell.Picture] = std::max(worst[cell.Picture], b);
		EXPECT_LE(b, 0.5f) << cell.Name << " in " << cell.Picture;
	}
	for (const auto& entry : worst)
		std::printf("bleed %-24s %.2f\n", entry.first.c_str(), entry.second);
	EXPECT_GE(used.size(), 60u);
}

TEST_F(CityTextureTest, RepeatingCellsJoinAcrossTheirWrap)
{
	struct SCase
	{
		const char* Name;
		SCell Cell;
		bool AlongV;
	};
	std::vector<SCase> cases;
	const auto whole = [](ECityPicture p) { return SCell{"", cityPictureFile(p), rectf(0.f, 0.f, 1.f, 1.f), true, true}; };
	for (ECityPicture p : {ECP_ASPHALT, ECP_SQUARE, ECP_LAWN, ECP_PATH})
	{
		cases.push_back({cityPictureFile(p), whole(p), false});
		cases.push_back({cityPictureFile(p), whole(p), true});
	}
	for (ECityPicture p : {ECP_LANE, ECP_CROSSING, ECP_TRACK, ECP_PAVEMENT, ECP_PLATFORM})
		cases.push_back({cityPictureFile(p), whole(p), false});
	const std::vector<SCell> cells = bakedCells();
	for (const SCell& cell : cells)
	{
		if (cell.Picture == cityPictureFile(ECP_ROOFS))
		{
			// Along the ridge, and strip on strip up the slope.
			cases.push_back({"roof band", cell, false});
			cases.push_back({"roof band", cell, true});
		}
		if (cell.Picture != cityPictureFile(ECP_FACADES) && cell.Picture != cityPictureFile(ECP_FACADES_LOWER))
			continue;
		// Bays stand side by side; plain walls and stone repeat storey on storey too.
		cases.push_back({"facade bays", cell, false});
		const bool stacked = cell.Name.find(" cell " + std::to_string(ECF_WALL)) != std::string::npos
			|| cell.Name == "special " + std::to_string(ECS_STONE) || cell.Name == "special " + std::to_string(ECS_SLIT);
		if (stacked)
			cases.push_back({"facade storeys", cell, true});
	}
	for (const SCase& c : cases)
	{
		const CPicture& p = picture(c.Cell.Picture);
		const f32 ratio = seamRatio(p, texelsOf(c.Cell, p), c.AlongV);
		std::printf("seam %-16s %-22s %-14s %s %.2f\n", c.Name, c.Cell.Picture.c_str(), c.Cell.Name.c_str(), c.AlongV ? "V" : "U", ratio);
		EXPECT_LE(ratio, 1.5f) << c.Name << " " << c.Cell.Name << (c.AlongV ? " along V" : " along U");
	}
}

TEST_F(CityTextureTest, CobblesAreSettsOfAboutTenCentimetresWithoutAPattern)
{
	// Units a texel covers, from a face of the square.
	const std::string name = cityPictureFile(ECP_SQUARE);
	const CPicture& p = picture(name);
	f32 unitsPerTexel = 0.f;
	for (const SFace& face : Faces)
		if (face.Picture == name && unitsPerTexel == 0.f)
		{
			const f32 world = face.At[0].getDistanceFrom(face.At[1]);
			const f32 texels = ((face.Uv[1] - face.Uv[0]) * vector2df(f32(p.width()), f32(p.height()))).getLength();
			if (texels > 1.f)
				unitsPerTexel = world / texels;
		}
	ASSERT_GT(unitsPerTexel, 0.f);
	// Brightness against its mean over the 17 x 17 texels round it, which leaves the setts and
	// whatever pattern they form, not the wear spread over metres; `inRow` besides against the mean of
	// its row, which leaves out the joints between the rows. Their normalised autocorrelation for a
	// shift along U or V.
	const s32 w = s32(p.width()), h = s32(p.height()), r = 8;
	std::vector<f32> light(size_t(w) * h), rows(size_t(w) * h), detail(size_t(w) * h);
	for (s32 y = 0; y < h; ++y)
		for (s32 x = 0; x < w; ++x)
			light[y * w + x] = p.at(x, y, 0) + p.at(x, y, 1) + p.at(x, y, 2);
	for (s32 y = 0; y < h; ++y)
		for (s32 x = 0; x < w; ++x)
		{
			f32 sum = 0.f;
			for (s32 d = -r; d <= r; ++d)
				sum += light[y * w + ((x + d) % w + w) % w];
			rows[y * w + x] = sum / (2 * r + 1);
		}
	for (s32 y = 0; y < h; ++y)
		for (s32 x = 0; x < w; ++x)
		{
			f32 sum = 0.f;
			for (s32 d = -r; d <= r; ++d)
				sum += rows[((y + d) % h + h) % h * w + x];
			detail[y * w + x] = light[y * w + x] - sum / (2 * r + 1);
		}
	std::vector<f32> inRow(detail);
	for (s32 y = 0; y < h; ++y)
	{
		const f32 mean = std::accumulate(&detail[y * w], &detail[y * w] + w, 0.f) / w;
		for (s32 x = 0; x < w; ++x)
			inRow[y * w + x] -= mean;
	}
	const auto correlation = [&](const std::vector<f32>& values, s32 dx, s32 dy) {
		f64 sum = 0.0, norm = 0.0;
		for (u32 y = 0; y < p.height(); ++y)
			for (u32 x = 0; x < p.width(); ++x)
			{
				const f64 a = values[y * p.width() + x];
				const f64 b = values[((y + u32(dy)) % p.height()) * p.width() + (x + u32(dx)) % p.width()];
				sum += a * b;
				norm += a * a;
			}
		return sum / norm;
	};
	// Rows of setts: the first peak of the correlation across them is the setts' size.
	s32 row = 0;
	for (s32 d = 2; d < 64 && row == 0; ++d)
		if (correlation(detail, 0, d) > correlation(detail, 0, d - 1) && correlation(detail, 0, d) >= correlation(detail, 0, d + 1))
			row = d;
	const f32 sett = row * unitsPerTexel;
	std::printf("cobbles: %.2f units a texel, setts %.1f units (%.1f cm)\n", unitsPerTexel, sett, sett * 2.5f);
	EXPECT_GE(sett, 3.f);
	EXPECT_LE(sett, 5.f);
	// Along the rows nothing repeats between a few setts and half the picture.
	f64 strongest = 0.0;
	for (s32 d = s32(16.f / unitsPerTexel); d <= s32(p.width() / 2); ++d)
		strongest = std::max(strongest, correlation(inRow, d, 0));
	std::printf("cobbles: strongest correlation along the rows %.2f\n", strongest);
	EXPECT_LT(strongest, 0.2);
}

TEST_F(CityTextureTest, EveryKindOfPropSamplesItsCells)
{
	const SCityLayout& city = cityLayout();
	struct SCase
	{
		const char* Kind;
		std::vector<rectf> Places; //!< plan rectangles that hold one prop each
		std::vector<ECityPropCell> Cells;
	};
	const auto around = [](const vector2df& at, f32 r) { return rectf(at - vector2df(r, r), at + vector2df(r, r)); };
	std::vector<SCase> cases = {
		{"market table", {}, {ECR_BARK, ECR_IRON, ECR_AWNING}},
		{"lamp", {}, {ECR_IRON, ECR_LAMP_GLASS}},
		{"advertising column", {}, {ECR_POSTERS, ECR_IRON}},
		{"fountain", {}, {ECR_STONE, ECR_WATER}},
		{"tree trunk", {}, {ECR_BARK}},
		{"stop sign", {}, {ECR_IRON, ECR_STOP_SIGN}},
		{"buffer stop", {}, {ECR_IRON, ECR_BUFFER_STRIPES, ECR_STEEL}}, // the rails end under it
	};
	for (const rectf& stall : city.Stalls)
		cases[0].Places.push_back(rectf(stall.UpperLeftCorner - vector2df(20.f, 20.f), stall.LowerRightCorner + vector2df(20.f, 20.f)));
	for (const vector2df& lamp : city.Lamps)
		cases[1].Places.push_back(around(lamp, 17.f));
	for (const vector2df& column : city.Columns)
		cases[2].Places.push_back(around(column, 40.f));
	for (const SCityFountain& fountain : city.Fountains)
		cases[3].Places.push_back(around(fountain.At, fountain.Radius + 1.f));
	for (const SCityTree& tree : city.Trees)
		cases[4].Places.push_back(around(tree.At, 11.f));
	for (const SCityStop& stop : city.Stops)
		for (f32 side : {-1.f, 1.f})
			cases[5].Places.push_back(around(vector2df(stop.U + side * 200.f, side * 130.f), 24.f));
	for (f32 u : {city.TrackBeginU - 20.f, city.TrackEndU + 20.f})
		cases[6].Places.push_back(around(vector2df(u, 0.f), 72.f));

	const std::string props = cityPictureFile(ECP_PROPS);
	std::vector<SCell> cells;
	for (u32 c = 0; c < ECR_COUNT; ++c)
		cells.push_back({std::to_string(c), props, cityPropCell(ECityPropCell(c)), false, false});
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Kind);
		ASSERT_FALSE(c.Places.empty());
		for (const rectf& place : c.Places)
		{
			u32 faces = 0;
			for (const SFace& face : Faces)
			{
				// Faces of the prop: within its place, and not the street under it.
				bool inside = face.Picture == props, raised = false;
				for (const vector3df& at : face.At)
				{
					inside = inside && place.isPointInside(city.Frame.toPlan(at));
					raised = raised || at.Y > CityGroundHeight + 0.5f;
				}
				if (!inside || !raised)
					continue;
				++faces;
				const SCell* cell = cellOf(face, cells);
				ASSERT_NE(cell, nullptr) << "a face at " << place.getCenter().X << ", " << place.getCenter().Y;
				const ECityPropCell kind = ECityPropCell(std::stoi(cell->Name));
				EXPECT_NE(std::find(c.Cells.begin(), c.Cells.end(), kind), c.Cells.end())
					<< "samples cell " << kind << " at " << place.getCenter().X << ", " << place.getCenter().Y;
			}
			EXPECT_GT(faces, 0u) << "nothing at " << place.getCenter().X << ", " << place.getCenter().Y;
		}
	}
}
