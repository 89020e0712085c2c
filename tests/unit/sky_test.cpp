// The six sky box faces in the baked archive, read by the engine, seen the way its sky box node
// puts them on the cube.

#include "kestrovaWorld.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace irr;
using core::vector3df;

namespace
{
struct SCorner
{
	vector3df Position;
	f32 U, V;
};

struct SFace
{
	const char* Texture;
	SCorner Corners[4];
};

// The engine's sky box node, face by face as it builds its vertices (the tiny inset of its texture
// coordinates left out), with the textures the demo hands it for top, bottom, left, right, front, back.
const SFace Faces[6] = {
	{"Skyboxr2.bmp", {{{-1, -1, -1}, 1, 1}, {{1, -1, -1}, 0, 1}, {{1, 1, -1}, 0, 0}, {{-1, 1, -1}, 1, 0}}},
	{"Skyboxh2.bmp", {{{1, -1, -1}, 1, 1}, {{1, -1, 1}, 0, 1}, {{1, 1, 1}, 0, 0}, {{1, 1, -1}, 1, 0}}},
	{"Skyboxl2.bmp", {{{1, -1, 1}, 1, 1}, {{-1, -1, 1}, 0, 1}, {{-1, 1, 1}, 0, 0}, {{1, 1, 1}, 1, 0}}},
	{"Skyboxv2.bmp", {{{-1, -1, 1}, 1, 1}, {{-1, -1, -1}, 0, 1}, {{-1, 1, -1}, 0, 0}, {{-1, 1, 1}, 1, 0}}},
	{"Skyboxo2.bmp", {{{1, 1, -1}, 1, 1}, {{1, 1, 1}, 0, 1}, {{-1, 1, 1}, 0, 0}, {{-1, 1, -1}, 1, 0}}},
	{"Skyboxu2.bmp", {{{1, -1, 1}, 0, 0}, {{1, -1, -1}, 1, 0}, {{-1, -1, -1}, 1, 1}, {{-1, -1, 1}, 0, 1}}},
};

class SkyBoxFaces : public ::testing::Test
{
protected:
	SkyBoxFaces() : Device(createDevice(video::EDT_NULL))
	{
		Device->getLogger()->setLogLevel(ELL_NONE);
		Device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true);
		for (const SFace& face : Faces)
			Images.push_back(Device->getVideoDriver()->createImageFromFile(face.Texture));
	}

	~SkyBoxFaces() override
	{
		for (video::IImage* image : Images)
			if (image)
				image->drop();
		Device->drop();
	}

	//! The texel of face f at texture coordinates (u, v), the edges included.
	video::SColor texel(size_t f, f32 u, f32 v) const
	{
		const core::dimension2du size = Images[f]->getDimension();
		const u32 x = std::min(u32(u * f32(size.Width)), size.Width - 1);
		const u32 y = std::min(u32(v * f32(size.Height)), size.Height - 1);
		return Images[f]->getPixel(x, y);
	}

	//! Where texel (x, y) of face f lies on the cube: bilinear between the corners.
	vector3df position(size_t f, u32 x, u32 y) const
	{
		const f32 u = (f32(x) + 0.5f) / f32(Images[f]->getDimension().Width);
		const f32 v = (f32(y) + 0.5f) / f32(Images[f]->getDimension().Height);
		vector3df sum;
		for (const SCorner& c : Faces[f].Corners)
			sum += c.Position * ((c.U > 0.5f ? u : 1.f - u) * (c.V > 0.5f ? v : 1.f - v));
		return sum;
	}

	IrrlichtDevice* Device;
	std::vector<video::IImage*> Images;
};

s32 channelDifference(video::SColor a, video::SColor b)
{
	return std::max({std::abs(s32(a.getRed()) - s32(b.getRed())),
		std::abs(s32(a.getGreen()) - s32(b.getGreen())),
		std::abs(s32(a.getBlue()) - s32(b.getBlue()))});
}
}

TEST_F(SkyBoxFaces, AreEqualPowerOfTwoSquares)
{
	for (size_t f = 0; f < 6; ++f)
	{
		ASSERT_NE(Images[f], nullptr) << Faces[f].Texture;
		const core::dimension2du size = Images[f]->getDimension();
		EXPECT_EQ(size, Images[0]->getDimension()) << Faces[f].Texture;
		EXPECT_EQ(size.Width, size.Height) << Faces[f].Texture;
		EXPECT_GE(size.Width, 256u) << Faces[f].Texture;
		EXPECT_EQ(size.Width & (size.Width - 1), 0u) << Faces[f].Texture;
	}
}

// Wherever two faces meet, their edge texels show the same sky: a face turned or mirrored, or two
// files swapped, breaks one of the twelve seams.
TEST_F(SkyBoxFaces, AgreeAlongAllTwelveEdges)
{
	for (video::IImage* image : Images)
		ASSERT_NE(image, nullptr);
	const int samples = 256;
	int edges = 0;
	for (size_t a = 0; a < 6; ++a)
		for (size_t b = a + 1; b < 6; ++b)
			for (int i = 0; i < 4; ++i)
				for (int j = 0; j < 4; ++j)
				{
					// Edge i of face a runs from its corner i to the next; edge j of face b
					// is the same one if it joins the same two points, either way round.
					const SCorner& a0 = Faces[a].Corners[i];
					const SCorner& a1 = Faces[a].Corners[(i + 1) % 4];
					const bool reversed = a0.Position.equals(Faces[b].Corners[(j + 1) % 4].Position);
					const SCorner& b0 = Faces[b].Corners[reversed ? (j + 1) % 4 : j];
					const SCorner& b1 = Faces[b].Corners[reversed ? j : (j + 1) % 4];
					if (!a0.Position.equals(b0.Position) || !a1.Position.equals(b1.Position))
						continue;
					++edges;
					s32 worst = 0, total = 0;
					for (int k = 0; k < samples; ++k)
					{
						const f32 t = (f32(k) + 0.5f) / f32(samples);
						const s32 d = channelDifference(
							texel(a, core::lerp(a0.U, a1.U, t), core::lerp(a0.V, a1.V, t)),
							texel(b, core::lerp(b0.U, b1.U, t), core::lerp(b0.V, b1.V, t)));
						worst = std::max(worst, d);
						total += d;
					}
					EXPECT_LE(worst, 12) << Faces[a].Texture << " against " << Faces[b].Texture;
					EXPECT_LE(f32(total) / samples, 2.f) << Faces[a].Texture << " against " << Faces[b].Texture;
				}
	EXPECT_EQ(edges, 12);
}

// Up is up: the sun, the brightest texels, stands where the town's light comes from, well above the
// horizon, and the top face is blue.
TEST_F(SkyBoxFaces, ShowTheSunWhereTheTownIsLitFromAndABlueSkyOnTop)
{
	for (video::IImage* image : Images)
		ASSERT_NE(image, nullptr);
	u32 brightest = 0;
	for (size_t f = 0; f < 6; ++f)
		for (u32 y = 0; y < Images[f]->getDimension().Height; ++y)
			for (u32 x = 0; x < Images[f]->getDimension().Width; ++x)
			{
				const video::SColor c = Images[f]->getPixel(x, y);
				brightest = std::max(brightest, c.getRed() + c.getGreen() + c.getBlue());
			}
	// The sun's disc is many texels of the same white: its middle is where they lie.
	vector3df sun;
	for (size_t f = 0; f < 6; ++f)
		for (u32 y = 0; y < Images[f]->getDimension().Height; ++y)
			for (u32 x = 0; x < Images[f]->getDimension().Width; ++x)
			{
				const video::SColor c = Images[f]->getPixel(x, y);
				if (c.getRed() + c.getGreen() + c.getBlue() + 6 >= brightest)
					sun += position(f, x, y).normalize();
			}
	sun.normalize();
	EXPECT_GT(sun.Y, 0.3f);
	EXPECT_GT(sun.dotProduct(kestrova::sun::Direction), std::cos(2.f * core::DEGTORAD)) << sun.X << " " << sun.Y << " " << sun.Z;

	// The top face, clouds and all.
	const core::dimension2du size = Images[4]->getDimension();
	u32 red = 0, blue = 0;
	for (u32 y = 0; y < size.Height; ++y)
		for (u32 x = 0; x < size.Width; ++x)
		{
			red += Images[4]->getPixel(x, y).getRed();
			blue += Images[4]->getPixel(x, y).getBlue();
		}
	EXPECT_GT(blue, red + 40 * size.getArea());
}
