#include "Figure.h"

#include <cmath>
#include <functional>

using namespace irr;

namespace
{
typedef video::SColorf SColour;

const SColour Skin(0.95f, 0.78f, 0.65f);
const SColour Hair(0.30f, 0.19f, 0.12f);
const SColour Shirt(0.78f, 0.28f, 0.22f);
const SColour Trousers(0.25f, 0.33f, 0.48f);
const SColour Leather(0.40f, 0.25f, 0.15f);
const SColour Sole(0.17f, 0.15f, 0.14f);
const SColour Belt(0.28f, 0.18f, 0.12f);
const SColour Brass(0.80f, 0.68f, 0.38f);
const SColour Thread(0.86f, 0.70f, 0.38f);
const SColour Cream(0.93f, 0.90f, 0.82f);

SColour mix(const SColour& a, const SColour& b, f32 t)
{
	t = core::clamp(t, 0.f, 1.f);
	return SColour(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
}

SColour scaled(const SColour& c, f32 f)
{
	return SColour(c.r * f, c.g * f, c.b * f);
}

//! Coverage of a shape whose signed distance is d (negative inside), softened over about one texel.
f32 inside(f32 d, f32 texel)
{
	return core::clamp(0.5f - d / texel, 0.f, 1.f);
}

f32 ellipse(f32 x, f32 y, f32 rx, f32 ry)
{
	// Distance-like measure in units of the smaller radius, good enough for small marks.
	return (std::sqrt((x / rx) * (x / rx) + (y / ry) * (y / ry)) - 1.f) * core::min_(rx, ry);
}

//! One texel of a region: where it lies on the body part, and how big it is there in metres.
struct STexel
{
	f32 Around, Station, Size;
	u32 X, Y;
};

//! Cloth: a fine knit for the shirt, a diagonal twill for the trousers. Regular patterns
//! keep the picture small once compressed.
SColour knit(const SColour& c, const STexel& t)
{
	return scaled(c, (t.X + t.Y) % 2 ? 1.03f : 0.97f);
}

SColour twill(const SColour& c, const STexel& t)
{
	const u32 step = (t.X + 4 * FigureSkinSize - t.Y) % 4;
	return scaled(c, step == 0 ? 0.92f : step == 2 ? 1.05f : 1.f);
}

//! Angle from the front of a part, -pi to pi; the parts start their angle at the back.
f32 fromFront(f32 around)
{
	return 2.f * core::PI * around - core::PI;
}

//! A smooth curve through (x, y) points given in order of x, flat beyond both ends.
f32 interpolate(const std::vector<std::pair<f32, f32>>& points, f32 x)
{
	if (x <= points.front().first)
		return points.front().second;
	for (size_t i = 1; i < points.size(); ++i)
		if (x <= points[i].first)
			return points[i - 1].second
				+ (points[i].second - points[i - 1].second) * smoothStep(points[i - 1].first, points[i].first, x);
	return points.back().second;
}

SColour trunk(const STexel& t)
{
	const f32 a = fromFront(t.Around), height = t.Station, texel = t.Size;
	const f32 across = a * 0.13f;     // metres from the front line, roughly
	const f32 neckline = 1.478f - 0.026f * std::pow(0.5f + 0.5f * std::cos(a), 2.f);
	if (height > neckline + 0.5f * texel)
		return Skin;

	if (height > 1.03f)
	{
		SColour c = Shirt;
		// Collar band, button placket, buttons and side seams.
		const f32 collar = inside(neckline - 0.010f - height, texel);
		c = mix(c, scaled(Shirt, 0.86f), collar);
		c = mix(c, Skin, inside(neckline - height, texel));
		c = mix(c, scaled(Shirt, 0.72f), inside(std::fabs(std::fabs(across) - 0.011f) - 0.0008f, texel) * (1.f - collar));
		for (f32 button = 1.08f; button < neckline - 0.02f; button += 0.075f)
			c = mix(c, Cream, inside(ellipse(across, height - button, 0.0045f, 0.0045f), texel));
		c = mix(c, scaled(Shirt, 0.75f), inside(std::fabs(std::fabs(a) - core::HALF_PI) * 0.13f - 0.001f, texel));
		// Soft folds where the shirt is tucked in.
		const f32 tuck = 1.f - core::clamp((height - 1.03f) / 0.05f, 0.f, 1.f);
		c = scaled(c, 1.f - 0.10f * tuck * (0.5f + 0.5f * std::sin(a * 9.f)));
		return knit(c, t);
	}

	if (height > 0.993f)
	{
		SColour c = scaled(Belt, 1.f + 0.25f * inside(std::fabs(height - 1.011f) - 0.015f, texel)
			- 0.25f * inside(std::fabs(std::fabs(height - 1.011f) - 0.014f) - 0.0008f, texel));
		// Buckle: a brass frame.
		const f32 frame = std::fabs(ellipse(across, height - 1.0115f, 0.021f, 0.017f)) - 0.0025f;
		return mix(c, Brass, inside(frame, texel));
	}

	SColour c = twill(Trousers, t);
	// Fly stitching, back pockets, side seams.
	const f32 fly = std::fabs(across + 0.018f * (1.f - std::pow(core::clamp((0.95f - height) / 0.05f, 0.f, 1.f), 2.f))) - 0.0006f;
	c = mix(c, Thread, 0.7f * inside(fly, texel) * (height > 0.90f) * (across < 0.001f));
	for (f32 side : { -1.f, 1.f })
	{
		const f32 x = (a - side * (core::PI - 0.45f)) * 0.13f;
		const f32 pocket = std::fmax(std::fabs(x) - 0.045f, std::fabs(height - 0.925f) - 0.035f);
		c = mix(c, scaled(c, 0.85f), inside(pocket, texel));
		c = mix(c, Thread, 0.6f * inside(std::fabs(pocket + 0.003f) - 0.0006f, texel));
	}
	c = mix(c, scaled(Trousers, 0.7f), inside(std::fabs(std::fabs(a) - core::HALF_PI) * 0.13f - 0.001f, texel));
	return c;
}

SColour head(const STexel& t)
{
	const f32 a = fromFront(t.Around), height = t.Station, texel = t.Size;
	const f32 across = a * 0.095f;
	SColour c = Skin;

	// Shade under the jaw, a little colour on the cheeks.
	c = scaled(c, 1.f - 0.12f * inside(std::fabs(height - 1.552f) - 0.01f, 0.01f) * (std::fabs(a) < 1.1f));
	for (f32 side : { -1.f, 1.f })
		c = mix(c, SColour(0.92f, 0.58f, 0.52f), 0.18f * inside(ellipse(across - side * 0.05f, height - 1.627f, 0.018f, 0.012f), 0.012f));

	// Eyes, brows, mouth and the shadow under the nose.
	for (f32 side : { -1.f, 1.f })
	{
		const f32 x = across - side * 0.034f, y = height - 1.668f;
		const f32 white = ellipse(x, y, 0.011f, 0.0055f);
		c = mix(c, Cream, inside(white, texel));
		c = mix(c, SColour(0.32f, 0.22f, 0.14f), inside(ellipse(x, y + 0.0005f, 0.0048f, 0.0052f), texel) * inside(white, texel));
		c = mix(c, SColour(0.05f, 0.04f, 0.04f), inside(ellipse(x, y + 0.0005f, 0.0022f, 0.0024f), texel) * inside(white, texel));
		c = mix(c, SColour(0.25f, 0.15f, 0.10f), inside(std::fabs(white - 0.0005f) - 0.0009f, texel) * (y > -0.001f));
		const f32 arch = height - (1.687f + 0.003f * (1.f - (x / 0.015f) * (x / 0.015f)));
		c = mix(c, Hair, inside(std::fmax(std::fabs(arch) - 0.0022f, std::fabs(x) - 0.015f), texel));
	}
	const f32 mouthY = height - (1.597f + 0.0015f * (across / 0.02f) * (across / 0.02f));
	c = mix(c, SColour(0.80f, 0.48f, 0.45f), inside(std::fmax(std::fabs(mouthY + 0.003f) - 0.003f, std::fabs(across) - 0.016f), texel));
	c = mix(c, SColour(0.50f, 0.22f, 0.20f), inside(std::fmax(std::fabs(mouthY) - 0.001f, std::fabs(across) - 0.019f), texel));
	c = scaled(c, 1.f - 0.15f * inside(std::fmax(std::fabs(height - 1.616f) - 0.004f, std::fabs(across) - 0.013f), texel));

	// Hair over the crown and the back, with a wavy fringe, a parting on the left and a
	// tapered nape; the ears sit on top of it.
	const f32 fringe = 0.003f * std::sin(a * 19.f) * (1.f - core::clamp(std::fabs(a) - 0.6f, 0.f, 1.f));
	const f32 hairline = fringe + interpolate({ { 0.f, 1.714f }, { 0.85f, 1.706f }, { 1.15f, 1.668f },
		{ 1.4f, 1.645f }, { 1.9f, 1.632f }, { 2.4f, 1.600f }, { core::PI, 1.585f } }, std::fabs(a));
	f32 strands = 0.9f + 0.05f * std::sin(a * 38.f + 1.5f * std::sin(height * 70.f)) + 0.05f * std::sin(a * 11.f);
	strands *= 1.f + 0.18f * inside(std::fabs(height - 1.745f) - 0.008f, 0.012f);   // sheen on the crown
	strands *= 1.f - 0.2f * inside(height - hairline - 0.006f, 0.006f);             // thinner at the edge
	strands *= 1.f - 0.35f * inside(std::fabs(a - 0.5f) * 0.095f - 0.0008f, texel) * (height > 1.70f);
	c = mix(c, scaled(Hair, strands), inside(hairline - height, texel));
	for (f32 side : { -1.f, 1.f })
	{
		const f32 x = (a - side * (core::HALF_PI + 0.05f)) * 0.09f, y = height - 1.655f;
		const f32 ear = ellipse(x, y, 0.013f, 0.028f);
		c = mix(c, scaled(Skin, 0.96f), inside(ear, texel));
		c = mix(c, scaled(Skin, 0.78f), inside(std::fabs(ellipse(x, y, 0.008f, 0.020f)) - 0.0012f, texel));
	}
	return c;
}

SColour arm(const STexel& t)
{
	const f32 around = t.Around, station = t.Station, texel = t.Size;
	const f32 a = fromFront(around);
	if (station > 0.53f)
	{
		// The hand: fingers part on both flat faces.
		SColour c = Skin;
		const f32 depth = std::cos(2.f * core::PI * around);
		const f32 gap = core::min_(std::fabs(depth), std::fabs(std::fabs(depth) - 0.55f)) * 0.04f - 0.0007f;
		c = scaled(c, 1.f - 0.25f * inside(gap, texel) * core::clamp((station - 0.665f) / 0.01f, 0.f, 1.f));
		return c;
	}
	SColour c = knit(Shirt, t);
	c = mix(c, scaled(Shirt, 0.82f), inside(std::fabs(station - 0.512f) - 0.014f, texel));
	c = mix(c, scaled(Shirt, 0.6f), inside(std::fabs(station - 0.497f) - 0.0008f, texel));
	// Creases inside the elbow.
	const f32 crease = std::fabs(std::fmod(station - 0.26f + 1.f, 0.022f) - 0.011f) - 0.0015f;
	c = scaled(c, 1.f - 0.12f * inside(crease, texel) * (station > 0.25f && station < 0.33f) * (std::fabs(a) < 0.9f));
	// The seam along the back of the sleeve.
	c = mix(c, scaled(Shirt, 0.75f), inside((core::PI - std::fabs(a)) * 0.04f - 0.0008f, texel));
	return c;
}

SColour leg(const STexel& t)
{
	const f32 around = t.Around, station = t.Station, texel = t.Size;
	const f32 a = fromFront(around);
	if (station > 0.806f)
		return scaled(Trousers, 0.45f);
	SColour c = twill(Trousers, t);
	// Seams down both sides, a lighter worn patch on the knee, creases behind it and the hem.
	const f32 side = std::fabs(std::fabs(a) - core::HALF_PI) * 0.07f;
	c = mix(c, scaled(Trousers, 0.7f), inside(side - 0.001f, texel));
	c = mix(c, Thread, 0.5f * inside(std::fabs(side - 0.003f) - 0.0005f, texel));
	c = mix(c, SColour(0.36f, 0.45f, 0.60f), 0.5f * inside(ellipse(a * 0.06f, station - 0.40f, 0.035f, 0.06f), 0.03f));
	const f32 crease = std::fabs(std::fmod(station - 0.37f + 1.f, 0.025f) - 0.0125f) - 0.0015f;
	c = scaled(c, 1.f - 0.15f * inside(crease, texel) * (station > 0.37f && station < 0.46f) * (std::fabs(a) > 2.2f));
	c = mix(c, scaled(Trousers, 0.8f), inside(0.775f - station, texel));
	c = mix(c, Thread, 0.5f * inside(std::fabs(station - 0.78f) - 0.0005f, texel));
	return c;
}

SColour shoe(const STexel& t)
{
	const f32 around = t.Around, station = t.Station, texel = t.Size;
	const f32 up = std::cos(2.f * core::PI * around);
	const f32 a = fromFront(around);   // here: 0 at the sole, +-pi on top
	if (up < -0.5f)
		return mix(Sole, scaled(Sole, 1.6f), inside(std::fabs(up + 0.52f) - 0.03f, 0.02f));
	SColour c = Leather;
	// Polished toe, darker heel, laces over the instep.
	c = mix(c, scaled(Leather, 1.25f), inside(ellipse(station + 0.19f, up - 0.3f, 0.05f, 0.7f), 0.03f));
	c = mix(c, scaled(Leather, 0.75f), inside(0.045f - station, 0.005f));
	const f32 top = (core::PI - std::fabs(a)) * 0.045f;
	if (station < 0.01f && station > -0.10f && top < 0.018f)
	{
		const f32 lace = std::fabs(std::fmod(station + 1.f, 0.018f) - 0.009f) - 0.0018f;
		c = mix(c, scaled(Leather, 0.55f), inside(top - 0.016f, texel));
		c = mix(c, Cream, inside(lace, texel) * inside(top - 0.014f, texel));
	}
	return c;
}

void paintRegion(video::IImage* image, const SFigureRegion& region, const std::function<SColour(const STexel&)>& paint)
{
	STexel t;
	t.Size = std::fabs(region.StationBottom - region.StationTop) / f32(region.Height - 1);
	const s32 gutter = s32(FigureSkinGutter);
	for (s32 y = -gutter; y < s32(region.Height) + gutter; ++y)
		for (s32 x = -gutter; x < s32(region.Width) + gutter; ++x)
		{
			// Across the seam the angle goes round; along the part the station goes on.
			t.Around = std::fmod(f32(x) / f32(region.Width - 1) + 1.f, 1.f);
			t.Station = region.StationTop + (region.StationBottom - region.StationTop) * f32(y) / f32(region.Height - 1);
			t.X = u32(s32(region.X) + x);
			t.Y = u32(s32(region.Y) + y);
			SColour c = paint(t);
			c.a = 1.f;
			image->setPixel(t.X, t.Y, c.toSColor());
		}
}
}

video::IImage* paintFigureSkin(video::IVideoDriver* driver)
{
	video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(FigureSkinSize, FigureSkinSize));
	image->fill(Skin.toSColor());
	paintRegion(image, FigureTrunkRegion, trunk);
	paintRegion(image, FigureHeadRegion, head);
	paintRegion(image, FigureArmRegion, arm);
	paintRegion(image, FigureLegRegion, leg);
	paintRegion(image, FigureShoeRegion, shoe);
	paintRegion(image, FigureSkinPatchRegion, [](const STexel&) { return Skin; });
	return image;
}
