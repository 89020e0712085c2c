// The sun baked into the city as the engine loads it: faces the sun reaches stand out from those it does
// not, and what stands on the street darkens the street beside it, as much as the demo's shadows do.

#include "NullDeviceTest.h"
#include "city/CityLayout.h"
#include "vehicles/CarLayout.h"
#include "vehicles/TramLayout.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace irr;
using core::vector2df;
using core::vector3df;

namespace
{
//! A triangle of the city in the world, with what a viewer sees of it.
struct SFace
{
	vector3df Corners[3];
	vector2df Uv[3];
	vector3df Normal;
	std::string Texture;
	//! Mean luminance of its picture under it, tinted by its vertex colour, 0 to 255.
	f32 Luminance;
	//! Its vertices' grey, the sun's tint, and their alpha: below 255 it is laid over what lies beneath.
	u32 Tint;
	u32 Alpha;
};

class Sunlight : public NullSceneTest
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(mountArchive());
		scene::IAnimatedMesh* city = SceneManager->getMesh(kestrova::media::CityMesh);
		ASSERT_NE(city, nullptr);
		core::matrix4 toWorld;
		toWorld.setRotationDegrees(kestrova::world::CityRotation);
		addFaces(city->getMesh(0), toWorld);
	}

	//! Adds the mesh's triangles, each taken by `toWorld`, to Faces.
	void addFaces(scene::IMesh* mesh, const core::matrix4& toWorld = core::matrix4())
	{
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
			const video::ITexture* texture = buffer->getMaterial().getTexture(0);
			const std::string name = texture ? Device->getFileSystem()->getFileBasename(texture->getName().getPath()).c_str() : "";
			video::IImage* picture = name.empty() ? nullptr : image(name);
			const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
			for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
			{
				SFace face;
				vector2df uv;
				for (u32 k = 0; k < 3; ++k)
				{
					const video::S3DVertex& v = vertices[buffer->getIndices()[i + k]];
					face.Corners[k] = v.Pos;
					toWorld.transformVect(face.Corners[k]);
					face.Uv[k] = v.TCoords;
					uv += v.TCoords / 3.f;
				}
				face.Normal = (face.Corners[1] - face.Corners[0]).crossProduct(face.Corners[2] - face.Corners[0]);
				if (face.Normal.getLength() < 1e-4f)
					continue;
				face.Normal.normalize();
				face.Texture = name;
				const video::SColor tint = vertices[buffer->getIndices()[i]].Color;
				face.Tint = tint.getRed();
				face.Alpha = tint.getAlpha();
				f32 seen = 255.f;
				if (picture)
				{
					const core::dimension2du size = picture->getDimension();
					const u32 x = u32(std::fmod(std::fmod(uv.X, 1.f) + 1.f, 1.f) * f32(size.Width)) % size.Width;
					const u32 y = u32(std::fmod(std::fmod(uv.Y, 1.f) + 1.f, 1.f) * f32(size.Height)) % size.Height;
					seen = picture->getPixel(x, y).getLuminance();
				}
				face.Luminance = seen * f32(tint.getRed()) / 255.f;
				Faces.push_back(face);
			}
		}
	}

	void TearDown() override
	{
		for (auto& picture : Pictures)
			picture.second->drop();
	}

	video::IImage* image(const std::string& name)
	{
		video::IImage*& picture = Pictures[name];
		if (!picture)
			picture = Device->getVideoDriver()->createImageFromFile(name.c_str());
		return picture;
	}

	//! The first face over this point of the world, seen from above, for which `wanted` holds.
	template <typename F>
	const SFace* faceOver(const vector3df& at, F wanted) const
	{
		const vector2df p(at.X, at.Z);
		const auto side = [](const vector2df& o, const vector2df& u, const vector2df& v) {
			return (u.X - o.X) * (v.Y - o.Y) - (u.Y - o.Y) * (v.X - o.X);
		};
		for (const SFace& face : Faces)
		{
			if (!wanted(face))
				continue;
			const vector2df a(face.Corners[0].X, face.Corners[0].Z), b(face.Corners[1].X, face.Corners[1].Z),
				c(face.Corners[2].X, face.Corners[2].Z);
			const f32 s0 = side(a, b, p), s1 = side(b, c, p), s2 = side(c, a, p);
			if ((s0 >= 0.f && s1 >= 0.f && s2 >= 0.f) || (s0 <= 0.f && s1 <= 0.f && s2 <= 0.f))
				return &face;
		}
		return nullptr;
	}

	//! Whether a translucent face lies over the street at this point of the world, and how opaque it is.
	u32 shadeAt(const vector3df& at) const
	{
		const SFace* shade = faceOver(at, [](const SFace& face) { return face.Alpha != 255; });
		return shade ? shade->Alpha : 0;
	}

	//! How bright the street looks at this point of the world, as a share of its picture in full sun: the
	//! ground's tint, and what a shade over it leaves.
	f32 lightAt(const vector3df& at) const
	{
		const SFace* ground = faceOver(at, isGround);
		return ground ? f32(ground->Tint) / 255.f * (1.f - f32(shadeAt(at)) / 255.f) : 0.f;
	}

	static bool isGround(const SFace& face)
	{
		for (const vector3df& corner : face.Corners)
			if (std::fabs(corner.Y - CityGroundHeight) > 0.01f)
				return false;
		return face.Alpha == 255;
	}

	std::vector<SFace> Faces;
	std::map<std::string, video::IImage*> Pictures;
};

//! Luminance of faces, added up by their area.
struct SBrightness
{
	f32 Sum = 0.f, Area = 0.f;

	void add(const SFace& face)
	{
		const f32 area = (face.Corners[1] - face.Corners[0]).crossProduct(face.Corners[2] - face.Corners[0]).getLength();
		Sum += face.Luminance * area;
		Area += area;
	}
	f32 mean() const { return Area > 0.f ? Sum / Area : 0.f; }
};

vector3df worldDirection(const vector2df& plan)
{
	const SCityFrame& frame = cityLayout().Frame;
	const vector2df d = frame.AxisU * plan.X + frame.AxisV * plan.Y;
	return vector3df(d.X, 0.f, d.Y);
}

vector3df towardsSun()
{
	return vector3df(kestrova::sun::Direction.X, 0.f, kestrova::sun::Direction.Z).normalize();
}

//! A point on the street of the plan.
vector3df street(const vector2df& plan)
{
	return cityLayout().Frame.toWorld(plan.X, plan.Y, CityGroundHeight);
}

//! Where the shadow of a point `height` above the street at `plan` falls.
vector3df shadowOf(const vector2df& plan, f32 height)
{
	return street(plan) - towardsSun() * (height * std::sqrt(1.f - kestrova::sun::Direction.Y * kestrova::sun::Direction.Y) /
		kestrova::sun::Direction.Y);
}

//! One thing standing on the street: where it stands in the plan and how far it reaches from there.
struct SProp
{
	vector2df At;
	f32 Reach;
};

//! A kind of thing on the street, and how high it throws its shadow from.
struct SPropKind
{
	const char* Name;
	std::vector<SProp> Props;
	f32 Height;
	//! Round, with its shadow a crescent round its foot rather than a patch beside it.
	bool Round;
};

std::vector<SPropKind> propKinds()
{
	const SCityLayout& city = cityLayout();
	SPropKind benches{"bench", {}, 40.f, false}, stalls{"market stall", {}, 157.f, false};
	SPropKind fountains{"fountain", {}, 18.f, true}, columns{"advertising column", {}, 130.f, false};
	SPropKind lamps{"lamp post", {}, 300.f, false};
	for (const SCityBench& bench : city.Benches)
		benches.Props.push_back({bench.At, 55.f});
	for (const core::rectf& stall : city.Stalls)
		stalls.Props.push_back({stall.getCenter(), vector2df(stall.getWidth(), stall.getHeight()).getLength() / 2.f + 20.f});
	for (const SCityFountain& fountain : city.Fountains)
		fountains.Props.push_back({fountain.At, fountain.Radius});
	for (const vector2df& column : city.Columns)
		columns.Props.push_back({column, 33.f});
	for (const vector2df& lamp : city.Lamps)
		lamps.Props.push_back({lamp, 16.f});
	return {benches, stalls, fountains, columns, lamps};
}
}

// For each of the four ways the plan's walls face, the facades' brightness: every way the sun reaches is
// brighter, by a ratio a viewer sees, than every way it does not.
TEST_F(Sunlight, FacadesTheSunReachesAreBrighterThanThoseInShade)
{
	const vector2df sides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
	SBrightness facades[4];
	for (const SFace& face : Faces)
		if (face.Texture.find("city_facades") == 0)
			for (u32 s = 0; s < 4; ++s)
				if (face.Normal.dotProduct(worldDirection(sides[s])) > 0.99f)
					facades[s].add(face);
	for (u32 lit = 0; lit < 4; ++lit)
		for (u32 shaded = 0; shaded < 4; ++shaded)
		{
			if (worldDirection(sides[lit]).dotProduct(towardsSun()) <= 0.f ||
				worldDirection(sides[shaded]).dotProduct(towardsSun()) >= 0.f)
				continue;
			ASSERT_GT(facades[shaded].Area, 0.f);
			const f32 ratio = facades[lit].mean() / facades[shaded].mean();
			std::printf("facades facing (%g, %g) against (%g, %g): %.2f\n", sides[lit].X, sides[lit].Y, sides[shaded].X,
				sides[shaded].Y, ratio);
			EXPECT_GE(ratio, 1.3f);
		}
}

// Each kind of thing on the street: the sides the sun reaches are brighter than the sides in shade, by a
// ratio a viewer sees, and no side is tinted brighter than a top.
TEST_F(Sunlight, PropsShowATopASunlitSideAndAShadedSide)
{
	for (const SPropKind& kind : propKinds())
	{
		SCOPED_TRACE(kind.Name);
		ASSERT_FALSE(kind.Props.empty());
		SBrightness sunlit, shaded;
		u32 dimmestTop = 255, brightestSide = 0;
		for (const SFace& face : Faces)
		{
			if (face.Texture != kestrova::media::CityProps)
				continue;
			bool near = false;
			const vector3df middle = (face.Corners[0] + face.Corners[1] + face.Corners[2]) / 3.f;
			for (const SProp& prop : kind.Props)
				near = near || vector2df(middle.X, middle.Z).getDistanceFrom(vector2df(street(prop.At).X, street(prop.At).Z)) <= prop.Reach + 5.f;
			if (!near)
				continue;
			const f32 facing = face.Normal.dotProduct(towardsSun());
			if (face.Normal.Y > 0.7f)
				dimmestTop = core::min_(dimmestTop, face.Tint);
			else
				brightestSide = core::max_(brightestSide, face.Tint);
			if (std::fabs(face.Normal.Y) < 0.3f && facing > 0.3f)
				sunlit.add(face);
			else if (std::fabs(face.Normal.Y) < 0.3f && facing < -0.3f)
				shaded.add(face);
		}
		ASSERT_GT(shaded.Area, 0.f);
		std::printf("%s: sunlit sides %.2f times as bright as shaded ones; tops tinted %u, sides at most %u\n", kind.Name,
			sunlit.mean() / shaded.mean(), dimmestTop, brightestSide);
		EXPECT_GE(sunlit.mean() / shaded.mean(), 1.3f);
		EXPECT_GE(dimmestTop, brightestSide);
	}
}

//! Whether a point of the world lies on the city's open ground rather than under a building.
bool onOpenGround(const vector3df& at)
{
	const SCityLayout& city = cityLayout();
	const vector2df plan = city.Frame.toPlan(at);
	bool open = city.Bounds.isPointInside(plan);
	for (const SCityBuilding& building : city.Buildings)
		open = open && !building.Footprint.isPointInside(plan);
	return open;
}

//! How bright level ground out of the sun is, as a share of ground in full sun.
f32 groundInShade()
{
	return kestrova::sun::brightness(vector3df(0.f, 1.f, 0.f), 0.f);
}

// Each kind of thing on the street darkens the street where its shadow falls, as much as the demo's
// shadows darken it (by a shade of its own, or as the shadow of a building it stands in), and mostly not
// on its sunny side, where only a neighbour's shade may fall.
TEST_F(Sunlight, PropsDarkenTheStreetWhereTheirShadowFalls)
{
	const u32 shadow = kestrova::sun::shadowColour().getAlpha();
	for (const SPropKind& kind : propKinds())
	{
		SCOPED_TRACE(kind.Name);
		u32 onWalls = 0, shaded = 0, inBuildingShadow = 0, sunny = 0;
		for (const SProp& prop : kind.Props)
		{
			sunny += shadeAt(street(prop.At) + towardsSun() * (prop.Reach + 25.f)) != 0;
			const vector3df beside = kind.Round ? street(prop.At) - towardsSun() * (prop.Reach + 10.f)
				: shadowOf(prop.At, kind.Height / 2.f);
			if (!onOpenGround(beside))
			{
				++onWalls;
				continue;
			}
			shaded += std::fabs(lightAt(beside) - groundInShade()) < 0.02f;
			inBuildingShadow += shadeAt(beside) == 0;
		}
		const f32 darkening = 1.f - f32(shadow) / 255.f;
		std::printf("%s: %u of %zu darken the street beside them to %.2f (%u within a building's shadow; %u throw it on a "
			"wall), %u have shade on their sunny side\n", kind.Name, shaded, kind.Props.size() - onWalls, darkening,
			inBuildingShadow, onWalls, sunny);
		EXPECT_EQ(shaded, kind.Props.size() - onWalls);
		// Lamp posts by the houses throw theirs up the walls across the pavement.
		EXPECT_GE(kind.Props.size() - onWalls, (kind.Props.size() + 1) / 2);
		EXPECT_LT(sunny, kind.Props.size() / 2 + 1);
		EXPECT_LE(darkening, 1.f / 1.3f);
	}
}

// Where the middle of a building's roof throws its shadow on open ground, the street looks as ground in shade,
// and never darker, as no shade lies over a building's shadow.
TEST_F(Sunlight, BuildingsThrowTheirShadowsOnTheStreet)
{
	const SCityLayout& city = cityLayout();
	u32 open = 0, shaded = 0;
	for (const SCityBuilding& building : city.Buildings)
	{
		const vector3df at = shadowOf(building.Footprint.getCenter(), building.eaveHeight());
		if (!onOpenGround(at))
			continue;
		++open;
		shaded += std::fabs(lightAt(at) - groundInShade()) < 0.02f;
	}
	std::printf("%u of %u buildings whose roof's middle throws its shadow on open ground darken it to %.2f\n", shaded,
		open, groundInShade());
	EXPECT_GE(open, city.Buildings.size() / 3);
	EXPECT_EQ(shaded, open);
}

// Ground of each picture in the buildings' shadows against the same picture in the sun: a ratio a viewer sees.
// The pictures repeat over the ground, so each face shows its picture's mean, tinted.
TEST_F(Sunlight, GroundInTheShadowOfBuildingsIsDarkerThanTheSameGroundInTheSun)
{
	const char* const pictures[] = {kestrova::media::CityAsphalt, kestrova::media::CitySquare, kestrova::media::CityLane,
		kestrova::media::CityCrossing, kestrova::media::CityTrack, kestrova::media::CityPavement,
		kestrova::media::CityPlatform, kestrova::media::CityLawn, kestrova::media::CityPath};
	for (const char* picture : pictures)
	{
		SCOPED_TRACE(picture);
		const video::IImage* image = Pictures.at(picture);
		f32 mean = 0.f;
		for (u32 y = 0; y < image->getDimension().Height; ++y)
			for (u32 x = 0; x < image->getDimension().Width; ++x)
				mean += image->getPixel(x, y).getLuminance();
		mean /= f32(image->getDimension().getArea());
		SBrightness sunlit, shaded;
		for (SFace face : Faces)
			if (face.Texture == picture && isGround(face))
			{
				face.Luminance = mean * f32(face.Tint) / 255.f;
				(face.Tint == 255 ? sunlit : shaded).add(face);
			}
		ASSERT_GT(sunlit.Area, 0.f);
		ASSERT_GT(shaded.Area, 0.f);
		const f32 ratio = sunlit.mean() / shaded.mean();
		std::printf("%s: sunlit %.2f times as bright as in the shadow of buildings, %.0f%% of it in shadow\n", picture, ratio,
			100.f * shaded.Area / (sunlit.Area + shaded.Area));
		EXPECT_GE(ratio, 1.3f);
	}
}

// What turns about the vertical is lit from above, alike all round: its tops brighter than its sides by a ratio
// a viewer sees, its undersides darkest. The figure carries that light in its vertex colours; the car and the
// tram in where their faces lie along the shading ramps in their pictures, each row of which is one paint.
TEST_F(Sunlight, WhatTurnsIsLitFromAbove)
{
	struct SCase
	{
		const char* Mesh;
		//! Up in the mesh: the scene stands the tram's upright.
		vector3df Up;
		//! The picture's shading ramps, and how many; none for the figure.
		const vehiclepaint::STextureLayout* Ramps;
		int RampCount;
	};
	const SCase cases[] = {{kestrova::media::FigureMesh, {0.f, 1.f, 0.f}, nullptr, 0},
		{kestrova::media::CarBodyMesh, {0.f, 1.f, 0.f}, &car::BodyTexture, car::ERAMP_COUNT},
		{kestrova::media::TramMesh, {0.f, 0.f, 1.f}, &tram::Texture, tram::ERAMP_COUNT}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Mesh);
		scene::IAnimatedMesh* mesh = SceneManager->getMesh(c.Mesh);
		ASSERT_NE(mesh, nullptr);
		Faces.clear();
		addFaces(mesh->getMesh(0));
		// Tops, sides and undersides, for each paint: the figure's one, or each ramp row.
		std::map<int, SBrightness[3]> paints;
		for (SFace face : Faces)
		{
			int paint = 0;
			if (c.Ramps)
			{
				paint = -1;
				for (int r = 0; r < c.RampCount; ++r)
					if (std::fabs(face.Uv[0].Y - c.Ramps->ramp(r).V0) < 1e-4f && face.Uv[1].Y == face.Uv[0].Y && face.Uv[2].Y == face.Uv[0].Y)
						paint = r;
			}
			else
				face.Luminance = f32(face.Tint);
			const f32 up = face.Normal.dotProduct(c.Up);
			const u32 way = up > 0.7f ? 0 : up < -0.7f ? 2 : std::fabs(up) < 0.3f ? 1 : 3;
			if (paint >= 0 && way < 3)
				paints[paint][way].add(face);
		}
		u32 shaded = 0;
		for (const auto& paint : paints)
		{
			const SBrightness* ways = paint.second;
			if (ways[0].Area == 0.f || ways[1].Area == 0.f || ways[2].Area == 0.f)
				continue;
			++shaded;
			std::printf("%s, paint %d: tops %.2f times as bright as sides, sides %.2f times as bright as undersides\n",
				c.Mesh, paint.first, ways[0].mean() / ways[1].mean(), ways[1].mean() / ways[2].mean());
			EXPECT_GE(ways[0].mean(), 1.2f * ways[1].mean()) << paint.first;
			EXPECT_GE(ways[1].mean(), 1.2f * ways[2].mean()) << paint.first;
		}
		EXPECT_GT(shaded, 0u);
	}
}

// Under the eaves a shade lies on the walls, over a wall of the city's facades just behind it; every building
// but the church's nave has some.
TEST_F(Sunlight, EavesDarkenTheTopsOfTheWalls)
{
	const auto covers = [](const SFace& wall, const vector3df& at) {
		for (u32 k = 0; k < 3; ++k)
			if ((wall.Corners[(k + 1) % 3] - wall.Corners[k]).crossProduct(at - wall.Corners[k]).dotProduct(wall.Normal) < -1e-3f)
				return false;
		return true;
	};
	u32 bands = 0, onWalls = 0;
	for (const SFace& band : Faces)
	{
		if (band.Alpha == 255 || std::fabs(band.Normal.Y) > 0.1f)
			continue;
		++bands;
		const vector3df middle = (band.Corners[0] + band.Corners[1] + band.Corners[2]) / 3.f;
		for (const SFace& wall : Faces)
		{
			const f32 out = (middle - wall.Corners[0]).dotProduct(wall.Normal);
			if (wall.Alpha == 255 && wall.Texture.find("city_facades") == 0 && wall.Normal.dotProduct(band.Normal) > 0.99f &&
				out > 0.5f && out < 3.f && covers(wall, middle - wall.Normal * out))
			{
				++onWalls;
				break;
			}
		}
	}
	u32 buildings = 0;
	for (const SCityBuilding& building : cityLayout().Buildings)
		buildings += building.Kind != ECB_NAVE;
	std::printf("%u shades under the eaves, %u of them over a facade, darkening it to %.2f\n", bands, onWalls,
		1.f - f32(kestrova::sun::shadowColour().getAlpha()) / 255.f);
	EXPECT_EQ(onWalls, bands);
	// Two triangles each, on one side at least of every building with eaves.
	EXPECT_GE(bands, 2 * buildings);
}
