#include "Bakers.h"
#include "CBakery.h"
#include "CShapeBuilder.h"
#include "TramLayout.h"
#include "kestrovaMedia.h"
#include "mesh/C3dsWriter.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using core::vector2df;
using core::vector3df;
using namespace tram;

namespace
{
//! Where the three bogies stand, and the half distance between a bogie's two axles.
const f32 BogieX[3] = {-86, 0, 86};
const f32 AxleHalfSpacing = 7.2f;
const f32 WheelRadius = 2.64f;
const f32 AxleZ = RailZ + WheelRadius;
const f32 GaugeHalf = 5.74f; //!< standard gauge, 1435 mm, from rail middle to rail middle

FUvMap rampOf(ERamp r)
{
	return rampMap(Texture.ramp(r), shade);
}

//! A ring across the tram at x: the section's (across, up) become (Y, Z).
std::vector<vector3df> ringAt(f32 x, const std::vector<vector2df>& section)
{
	std::vector<vector3df> ring;
	for (const vector2df& p : section)
		ring.push_back({x, p.X, p.Y});
	return ring;
}

std::vector<vector2df> bodySection(f32 halfWidth, f32 top)
{
	const f32 corner = 3;
	return roundedSection(halfWidth, BodyBottom, std::min(Sill, top - corner - 0.5f), top, 0.4f, corner, 0.25f);
}

//! Chooses a texture region per face: the cab front, the side picture, the roof or the underside.
FUvMap bodyMap(const SPicture& side, const SPicture* front)
{
	const FUvMap sides = Texture.pictureMap(side, 0, 2);
	const FUvMap cab = front ? Texture.pictureMap(*front, 1, 2) : FUvMap();
	const FUvMap roof = rampOf(ERAMP_ROOF);
	const FUvMap under = rampOf(ERAMP_METAL);
	const FUvMap joint = rampOf(ERAMP_SKIRT);
	return [=](const vector3df& pos, const vector3df& normal, const SShapeFace& face) {
		const vector3df& n = face.Normal;
		if (front && std::fabs(n.X) > 0.6f && std::fabs(face.Centre.X) > NoseX - 10)
			return cab(pos, normal, face);
		if (std::fabs(n.Y) > 0.55f)
			return sides(pos, normal, face);
		if (n.Z > 0.4f)
			return roof(pos, normal, face);
		return n.Z < -0.4f ? under(pos, normal, face) : joint(pos, normal, face);
	};
}

//! An end section with its cab; `ahead` is -1 for the front one, +1 for the back one.
void endSection(CShapeBuilder& b, f32 ahead)
{
	struct SStation
	{
		f32 X, HalfWidth, Top;
	};
	// From the nose back: the lower front, the raked windscreen rounding into the roof.
	const SStation stations[] = {{NoseX, 7.6f, 9.5f}, {NoseX - 0.4f, 8.8f, 12.5f}, {NoseX - 1.4f, 9.3f, 17},
		{NoseX - 2.6f, 9.5f, 21}, {NoseX - 4, HalfWidth, 23.6f}, {NoseX - 5.6f, HalfWidth, 25},
		{NoseX - 7.2f, HalfWidth, RoofTop}, {JointX, HalfWidth, RoofTop}};
	std::vector<std::vector<vector3df>> rings;
	for (const SStation& s : stations)
		rings.push_back(ringAt(ahead * s.X, bodySection(s.HalfWidth, s.Top)));
	b.loft(rings, true, true, bodyMap(ahead < 0 ? EndSide : EndSideMirrored, ahead < 0 ? &Front : &Rear));

	// Equipment on the roof, and mirrors on arms at the cab's corners.
	const std::vector<vector2df> cover = roundedSection(6.5f, 24.8f, 25.8f, 27.3f, 0.3f, 0.9f, 0.1f);
	b.loft({ringAt(ahead * 92, cover), ringAt(ahead * 48, cover)}, true, true, rampOf(ERAMP_EQUIPMENT));
	for (f32 side : {-1.f, 1.f})
	{
		const f32 x = ahead * (NoseX - 5);
		b.rod({x, side * 9.3f, 18}, {x + ahead * 0.6f, side * 11.2f, 18.6f}, 0.18f, rampOf(ERAMP_METAL));
		b.box({x + ahead * 0.3f - 0.5f, side < 0 ? -11.8f : 10.8f, 16.4f},
			{x + ahead * 0.3f + 0.5f, side < 0 ? -10.8f : 11.8f, 19.4f}, rampOf(ERAMP_METAL));
	}
	b.box({ahead * (NoseX - 1) - 0.6f, -7, -0.9f}, {ahead * (NoseX - 1) + 0.6f, 7, 1.4f}, rampOf(ERAMP_SKIRT));
}

void middleSection(CShapeBuilder& b)
{
	const std::vector<vector2df> section = bodySection(HalfWidth, RoofTop);
	b.loft({ringAt(-MiddleHalfLength, section), ringAt(MiddleHalfLength, section)}, true, true,
		bodyMap(MiddleSide, nullptr));
	b.box({10, -4, 24.8f}, {19, 4, 26.6f}, rampOf(ERAMP_EQUIPMENT));
}

//! The folded rubber between two sections, around x.
void bellows(CShapeBuilder& b, f32 x)
{
	std::vector<std::vector<vector3df>> rings;
	for (int i = 0; i <= 8; ++i)
	{
		const f32 inset = i % 2 ? 0.5f : 0;
		rings.push_back(ringAt(x - 1.4f + 0.35f * f32(i),
			roundedSection(8.9f - inset, 1.6f, 8, 24.3f - inset, 0.3f, 2.5f, 0.2f)));
	}
	b.loft(rings, false, false, rampOf(ERAMP_BELLOWS));
}

//! A single-arm pantograph raised from the middle section's roof.
void pantograph(CShapeBuilder& b)
{
	const FUvMap metal = rampOf(ERAMP_EQUIPMENT);
	const FUvMap insulator = rampOf(ERAMP_INSULATOR);
	for (f32 x : {-3.5f, 3.5f})
		for (f32 y : {-2.5f, 2.5f})
			b.lathe({x, y, RoofTop - 0.2f}, {0, 0, 1}, {{0, 0}, {0.5f, 0}, {0.4f, 0.5f}, {0.5f, 0.9f}, {0, 1.0f}}, 8, insulator);
	b.box({-4.5f, -3.2f, RoofTop + 0.8f}, {4.5f, 3.2f, RoofTop + 1.3f}, metal);

	const vector3df hinge(3.5f, 0, RoofTop + 1.6f), knee(-7, 0, RoofTop + 7.6f), head(1.5f, 0, RoofTop + 13.6f);
	for (f32 y : {-1.f, 1.f})
	{
		b.rod(hinge + vector3df(0, y * 1.8f, 0), knee + vector3df(0, y * 0.4f, 0), 0.28f, metal);
		b.rod(knee + vector3df(0, y * 0.3f, 0), head + vector3df(0, y * 1.5f, 0), 0.2f, metal);
	}
	b.rod(hinge + vector3df(-1.2f, 0, -0.2f), knee + vector3df(0.6f, 0, -0.6f), 0.12f, metal);
	for (f32 x : {0.4f, 2.4f})
	{
		b.box({x - 0.5f, -4.6f, head.Z}, {x + 0.5f, 4.6f, head.Z + 0.5f}, rampOf(ERAMP_METAL));
		for (f32 y : {-1.f, 1.f})
			b.rod({x, y * 4.5f, head.Z + 0.25f}, {x, y * 5.7f, head.Z - 0.6f}, 0.12f, metal);
	}
}

//! A bogie: four wheels on two axles, frames with axle boxes, a motor between.
void bogie(CShapeBuilder& b, f32 middle)
{
	const FUvMap steel = rampOf(ERAMP_STEEL);
	const FUvMap metal = rampOf(ERAMP_METAL);
	for (f32 axle : {middle - AxleHalfSpacing, middle + AxleHalfSpacing})
	{
		for (f32 side : {-1.f, 1.f})
		{
			// Mostly hidden by the skirts: twelve sides, one of them at the very bottom on the rail.
			b.lathe({axle, side * GaugeHalf - 0.4f, AxleZ}, {0, 1, 0},
				{{0, 0}, {WheelRadius - 0.5f, 0}, {WheelRadius, 0.15f}, {WheelRadius, 0.8f}, {0, 0.8f}}, 12, steel);
			b.box({axle - 1.1f, side * 6.9f - 0.7f, -0.2f}, {axle + 1.1f, side * 6.9f + 0.7f, 1.5f}, metal);
		}
		b.rod({axle, -6.3f, AxleZ}, {axle, 6.3f, AxleZ}, 0.45f, metal);
	}
	for (f32 side : {-1.f, 1.f})
		b.box({middle - 10, side * 6.9f - 0.4f, 0.3f}, {middle + 10, side * 6.9f + 0.4f, 1.7f}, metal);
	b.box({middle - 3.5f, -4.2f, -0.6f}, {middle + 3.5f, 4.2f, BodyBottom + 0.2f}, metal);
}

//! Skirts along the sides, leaving the bogies free.
void skirts(CShapeBuilder& b)
{
	const f32 spans[4][2] = {{-NoseX + 0.5f, BogieX[0] - 11}, {BogieX[0] + 11, BogieX[1] - 11},
		{BogieX[1] + 11, BogieX[2] - 11}, {BogieX[2] + 11, NoseX - 0.5f}};
	for (const auto& span : spans)
		for (f32 side : {-1.f, 1.f})
			b.box({span[0], side < 0 ? -HalfWidth : HalfWidth - 0.4f, -0.9f},
				{span[1], side < 0 ? -HalfWidth + 0.4f : HalfWidth, BodyBottom + 0.3f}, rampOf(ERAMP_SKIRT));
}
}

void bakeTram(CBakery& bakery)
{
	SMeshRecord record;
	CShapeBuilder b(record, record.addMaterial({"tram", kestrova::media::TramBody}));
	endSection(b, -1);
	endSection(b, 1);
	middleSection(b);
	bellows(b, -(JointX + MiddleHalfLength) / 2);
	bellows(b, (JointX + MiddleHalfLength) / 2);
	pantograph(b);
	for (f32 x : BogieX)
		bogie(b, x);
	skirts(b);
	bakery.addFile(kestrova::media::TramMesh, C3dsWriter().write(record));

	cairo_surface_t* surface = paintTexture();
	bakery.addSurface(kestrova::media::TramBody, surface);
	cairo_surface_destroy(surface);
}
