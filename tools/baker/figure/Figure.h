#pragma once

// Shared by the parts of the figure baker: its units, bones, frames and texture atlas.

#include "mesh/CXFileWriter.h"
#include "kestrovaWorld.h"

#include <irrlicht.h>

#include <vector>

//! The figure is modelled in metres, about 1.77 m tall, and stored in file units: the scene
//! draws it at scale 25 and its collision ellipsoid puts the ground 10 units below the
//! node's origin, so 70 world units tall means 2.8 file units, with the soles at -0.4.
const irr::f32 FigureUnitsPerMetre = 1.6f;
const irr::f32 FigureGroundY = -kestrova::figure::Ellipsoid.Y / kestrova::figure::Scale;

//! A point given in metres (x to the figure's left, y above the ground, z backwards) in file units.
inline irr::core::vector3df figurePoint(irr::f32 x, irr::f32 y, irr::f32 z)
{
	return irr::core::vector3df(x, y, z) * FigureUnitsPerMetre + irr::core::vector3df(0.f, FigureGroundY, 0.f);
}

inline irr::core::vector3df figurePoint(const irr::core::vector3df& metres)
{
	return figurePoint(metres.X, metres.Y, metres.Z);
}

//! 0 up to `from`, 1 from `to` on, and a smooth S between; `from` may lie above `to`.
inline irr::f32 smoothStep(irr::f32 from, irr::f32 to, irr::f32 x)
{
	const irr::f32 t = irr::core::clamp((x - from) / (to - from), 0.f, 1.f);
	return t * t * (3.f - 2.f * t);
}

//! The bones, parents before children, in the order the .x file's frames list them.
enum EFigureBone
{
	EFB_HIPS, EFB_SPINE, EFB_CHEST, EFB_NECK, EFB_HEAD,
	EFB_UPPER_ARM_L, EFB_FOREARM_L, EFB_HAND_L,
	EFB_UPPER_ARM_R, EFB_FOREARM_R, EFB_HAND_R,
	EFB_THIGH_L, EFB_SHIN_L, EFB_FOOT_L,
	EFB_THIGH_R, EFB_SHIN_R, EFB_FOOT_R,
	EFB_COUNT
};

//! Left side first: the figure's left is +X, since it faces -Z.
const irr::s32 FigureSides[2] = { 1, -1 };

//! The bone of the given side (0 left, 1 right) that matches a left bone.
inline EFigureBone sideBone(EFigureBone leftBone, irr::u32 side)
{
	return EFigureBone(leftBone + 3 * side);
}

//! Where each joint sits in the bind pose, in metres.
irr::core::vector3df figureJointMetres(EFigureBone bone);

//! Bones with their bind pose (pure translations: every bone's rest rotation is the identity).
std::vector<SXBone> createFigureSkeleton();

//! The keys run one frame past the walking loop's end (kestrova::figure), because the engine's
//! node clamps a loop's end to the frame count minus one.
const irr::s32 FigureLastKey = kestrova::figure::WalkLast + 1;

//! Keys[bone][frame] for frames 0 to FigureLastKey.
std::vector<std::vector<irr::core::matrix4>> animateFigure(const std::vector<SXBone>& bones);

//! The texture atlas: each body part has its rectangle, and along the rectangle's height runs
//! the part's station (height in metres for trunk and head, distance from the first joint for
//! limbs, depth for the shoe); across its width runs the angle around the part.
struct SFigureRegion
{
	irr::u32 X, Y, Width, Height;  //!< pixels
	irr::f32 StationTop, StationBottom;
};

const irr::u32 FigureSkinSize = 512;

//! Regions keep a gutter of FigureSkinGutter texels to each side, painted on past their
//! edges, so that the smaller mipmap levels do not bleed one part's colours into another.
const irr::u32 FigureSkinGutter = 4;
const SFigureRegion FigureTrunkRegion = { 4, 4, 248, 248, 1.50f, 0.78f };
const SFigureRegion FigureHeadRegion = { 260, 4, 248, 248, 1.77f, 1.50f };
const SFigureRegion FigureArmRegion = { 4, 260, 120, 248, -0.06f, 0.73f };
const SFigureRegion FigureLegRegion = { 132, 260, 120, 248, -0.07f, 0.83f };
const SFigureRegion FigureShoeRegion = { 260, 260, 120, 120, 0.08f, -0.23f };
//! Plain skin, for the nose and the thumbs.
const SFigureRegion FigureSkinPatchRegion = { 388, 260, 24, 24, 0.f, 1.f };

//! Texture coordinates of an angle-station pair inside a region, kept half a texel off its edges.
irr::core::vector2df figureTCoords(const SFigureRegion& region, irr::f32 around, irr::f32 station);

//! Vertices, triangles and skin weights of the figure in its bind pose.
void buildFigureBody(SXSkinnedMesh& mesh);

//! The figure's texture, FigureSkinSize square; the caller drops it.
irr::video::IImage* paintFigureSkin(irr::video::IVideoDriver* driver);
