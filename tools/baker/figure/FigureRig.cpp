/*
 * Builds the figure's resting skeleton from joint positions written in metres. Each position goes
 * through figurePoint and is stored as a translation from the parent joint, so adding the offsets
 * down a chain gives the joint's place again. The leg solving in posed() takes its thigh and shin
 * lengths from these offsets.
 */
#include "Figure.h"

using namespace irr;

namespace
{
const char* const BoneNames[EFB_COUNT] = {
	"Hips", "Spine", "Chest", "Neck", "Head",
	"UpperArm_L", "Forearm_L", "Hand_L",
	"UpperArm_R", "Forearm_R", "Hand_R",
	"Thigh_L", "Shin_L", "Foot_L",
	"Thigh_R", "Shin_R", "Foot_R" };

// EFB_COUNT marks the root. Each parent comes before its children, which lets posed() chain the
// global matrices in a single pass.
const EFigureBone Parents[EFB_COUNT] = {
	EFB_COUNT, EFB_HIPS, EFB_SPINE, EFB_CHEST, EFB_NECK,
	EFB_CHEST, EFB_UPPER_ARM_L, EFB_FOREARM_L,
	EFB_CHEST, EFB_UPPER_ARM_R, EFB_FOREARM_R,
	EFB_HIPS, EFB_THIGH_L, EFB_SHIN_L,
	EFB_HIPS, EFB_THIGH_R, EFB_SHIN_R };
}

core::vector3df figureJointMetres(EFigureBone bone)
{
	// Arms hang a little away from the body so that the hands clear the hips;
	// the legs are straight, so the knee's bending plane stays simple.
	const core::vector3df left[] = {
		{ 0.172f, 1.395f, 0.f }, { 0.200f, 1.108f, 0.005f }, { 0.224f, 0.860f, -0.005f },
		{ 0.09f, 0.90f, 0.f }, { 0.09f, 0.49f, 0.f }, { 0.09f, 0.085f, 0.f } };
	switch (bone)
	{
	case EFB_HIPS: return { 0.f, 0.93f, 0.f };
	case EFB_SPINE: return { 0.f, 1.05f, 0.f };
	case EFB_CHEST: return { 0.f, 1.24f, 0.f };
	case EFB_NECK: return { 0.f, 1.47f, 0.f };
	case EFB_HEAD: return { 0.f, 1.56f, 0.f };
	default: break;
	}
	const bool arm = bone < EFB_THIGH_L;
	const u32 first = arm ? EFB_UPPER_ARM_L : EFB_THIGH_L;
	const u32 side = (bone - first) / 3;
	// For EFB_SHIN_R, 4 past EFB_THIGH_L, side is 1 and the entry 3 + 1, the left knee, whose X
	// then takes that side's factor.
	core::vector3df p = left[(arm ? 0 : 3) + (bone - first) % 3];
	p.X *= f32(FigureSides[side]);
	return p;
}

std::vector<SXBone> createFigureSkeleton()
{
	std::vector<SXBone> bones(EFB_COUNT);
	for (u32 b = 0; b < EFB_COUNT; ++b)
	{
		const EFigureBone parent = Parents[b];
		const core::vector3df at = figurePoint(figureJointMetres(EFigureBone(b)));
		const core::vector3df parentAt = parent == EFB_COUNT ? core::vector3df(0.f)
			: figurePoint(figureJointMetres(parent));
		bones[b].Name = BoneNames[b];
		bones[b].Parent = parent == EFB_COUNT ? -1 : s32(parent);
		bones[b].Rest.setTranslation(at - parentAt);
	}
	return bones;
}
