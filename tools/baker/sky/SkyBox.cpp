#include "Bakers.h"
#include "CBakery.h"
#include "CNoise.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <cmath>

using namespace irr;
using core::vector3df;

namespace
{
const u32 FaceSize = 512;

//! Red, green and blue from 0 to 1.
using Rgb = vector3df;

//! A face as the engine's sky box node lays it on the cube from -1 to 1: the corner
//! that shows texture coordinate (0, 0), and the edges along which u and v grow.
struct SSkyFace
{
	const char* Name;
	vector3df Origin;
	vector3df AlongU;
	vector3df AlongV;
};

// The node's vertices in the order it builds them, with the demo's textures for them.
const SSkyFace Faces[] = {
	{kestrova::media::SkyFront, {1, 1, -1}, {-2, 0, 0}, {0, -2, 0}},  // z = -1
	{kestrova::media::SkyLeft, {1, 1, 1}, {0, 0, -2}, {0, -2, 0}},    // x = +1
	{kestrova::media::SkyBack, {-1, 1, 1}, {2, 0, 0}, {0, -2, 0}},    // z = +1
	{kestrova::media::SkyRight, {-1, 1, -1}, {0, 0, 2}, {0, -2, 0}},  // x = -1
	{kestrova::media::SkyTop, {-1, 1, 1}, {0, 0, -2}, {2, 0, 0}},     // y = +1
	{kestrova::media::SkyBottom, {1, -1, 1}, {0, 0, -2}, {-2, 0, 0}}, // y = -1
};

const Rgb Zenith(0.23f, 0.44f, 0.78f);
const Rgb Horizon(0.76f, 0.85f, 0.93f);
const Rgb Haze(0.87f, 0.89f, 0.91f);
const Rgb SunGlow(1.f, 0.86f, 0.62f);
const Rgb SunHalo(1.f, 0.97f, 0.90f);
const Rgb SunDisc(1.f, 1.f, 1.f);
const Rgb Hills(0.52f, 0.60f, 0.69f);
const Rgb Ground(0.47f, 0.51f, 0.48f);

const f32 SunRadius = 0.016f; // radians, about twice the real sun's

//! Clouds lie on a shell: a direction d meets it at d.xz / (d.y + CloudCurve), so
//! they flatten towards the horizon without running off to infinity there.
const f32 CloudCurve = 0.12f;

Rgb mix(const Rgb& a, const Rgb& b, f32 t)
{
	return a + (b - a) * t;
}

class CSky
{
public:
	//! `pixelAngle`: the angle one texel covers at the middle of a face.
	explicit CSky(f32 pixelAngle)
		: PixelAngle(pixelAngle), CloudNoise(20260101), HillNoise(7)
	{
	}

	//! The sky's colour seen along the unit direction d.
	Rgb colour(const vector3df& d) const
	{
		const f32 up = d.Y;
		const f32 ridge = hillTop(d);
		if (up < ridge)
			return land(d);

		Rgb sky = mix(Horizon, Zenith, std::pow(core::clamp(up, 0.f, 1.f), 0.5f));
		const f32 towardsSun = core::max_(0.f, d.dotProduct(kestrova::sun::Direction));
		// A warm glow, then a halo that whitens the sky (adding it would turn the blue cyan).
		sky += SunGlow * (0.18f * std::pow(towardsSun, 5.f));
		sky = mix(sky, SunHalo, 0.8f * std::pow(towardsSun, 60.f));
		const f32 sunAngle = std::acos(core::min_(1.f, towardsSun));
		sky = mix(sky, SunDisc, 1.f - smoothStep(SunRadius - PixelAngle, SunRadius + PixelAngle, sunAngle));

		sky = mix(sky, cloudColour(towardsSun, up), cloudCover(d));
		sky = mix(sky, Haze, 0.8f * std::exp(-12.f * up));
		// A soft edge against the hills, one texel wide.
		const f32 edge = smoothStep(0.f, PixelAngle, up - ridge);
		return mix(land(d), sky, edge);
	}

private:
	//! Elevation (as the sine) of the distant hills' ridge in the direction of d.
	f32 hillTop(const vector3df& d) const
	{
		const f32 across = std::sqrt(d.X * d.X + d.Z * d.Z);
		if (across < 1e-4f)
			return -1.f;
		// On a circle, so the ridge closes up all the way round.
		const f32 x = d.X / across * 3.f, z = d.Z / across * 3.f;
		const f32 ridge = HillNoise.octaves(x, z, 4, 1.f, 0.f);
		return 0.004f + 0.06f * core::max_(0.f, ridge + 0.15f);
	}

	Rgb land(const vector3df& d) const
	{
		// Hills in the haze at the horizon, the nearer land darker below them.
		const f32 down = core::max_(0.f, -d.Y);
		const Rgb distant = mix(Hills, Haze, 0.35f);
		return mix(distant, Ground, smoothStep(0.f, 0.35f, down));
	}

	f32 cloudCover(const vector3df& d) const
	{
		const f32 up = d.Y;
		if (up <= 0.f)
			return 0.f;
		const f32 scale = 1.2f;
		const f32 x = d.X / (up + CloudCurve) * scale;
		const f32 z = d.Z / (up + CloudCurve) * scale;
		// How far along the shell one texel reaches here: the shell is squeezed
		// most steeply towards the horizon.
		const f32 footprint = PixelAngle * scale * (1.f + CloudCurve * up) /
			((up + CloudCurve) * (up + CloudCurve));
		const f32 density = CloudNoise.octaves(x + 31.7f, z - 12.4f, 6, 1.f, footprint);
		return smoothStep(0.05f, 0.55f, density) * 0.92f * smoothStep(0.02f, 0.2f, up);
	}

	//! Bright tops, greyer where they stand low, warm on the side of the sun.
	Rgb cloudColour(f32 towardsSun, f32 up) const
	{
		const Rgb lit(0.98f, 0.98f, 0.97f);
		const Rgb shade(0.80f, 0.83f, 0.87f);
		Rgb colour = mix(shade, lit, 0.55f + 0.45f * smoothStep(0.f, 0.5f, up));
		return colour + SunGlow * (0.12f * std::pow(towardsSun, 8.f));
	}

	f32 PixelAngle;
	CNoise CloudNoise;
	CNoise HillNoise;
};

//! A tiny ordered dither, so the gradients show no steps.
f32 dither(u32 x, u32 y)
{
	static const u8 Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
	return (f32(Bayer[y & 3][x & 3]) + 0.5f) / 16.f;
}

u32 channel(f32 value, f32 offset)
{
	return u32(core::clamp(value * 255.f + offset, 0.f, 255.f));
}
}

void bakeSkyBox(CBakery& bakery)
{
	const CSky sky(2.f / f32(FaceSize));
	// The node draws each face from half a texel and a bit inside its edges, so that
	// the neighbours' texels never bleed in; the texel centres are placed to match.
	const f32 inset = 1.f / (f32(FaceSize) * 1.5f);
	for (const SSkyFace& face : Faces)
	{
		video::IImage* image = bakery.getVideoDriver()->createImage(video::ECF_A8R8G8B8,
			core::dimension2du(FaceSize, FaceSize));
		for (u32 y = 0; y < FaceSize; ++y)
			for (u32 x = 0; x < FaceSize; ++x)
			{
				const f32 u = ((f32(x) + 0.5f) / f32(FaceSize) - inset) / (1.f - 2.f * inset);
				const f32 v = ((f32(y) + 0.5f) / f32(FaceSize) - inset) / (1.f - 2.f * inset);
				const vector3df direction = (face.Origin + face.AlongU * u + face.AlongV * v).normalize();
				const Rgb c = sky.colour(direction);
				const f32 offset = dither(x, y);
				image->setPixel(x, y, video::SColor(255, channel(c.X, offset), channel(c.Y, offset), channel(c.Z, offset)));
			}
		bakery.addImage(face.Name, image);
		image->drop();
	}
}
