#include "Figure.h"

#include <algorithm>
#include <cmath>

using namespace irr;
namespace figure = kestrova::figure;

namespace
{
//! Everything that shapes one frame: the pelvis and the turns of the upper body's joints are
//! given directly; the legs are solved to put each ankle where the foot stands.
struct SPose
{
	core::vector3df Pelvis;              //!< metres
	core::vector3df Turns[EFB_COUNT];    //!< degrees, relative to the parent; the pelvis's is global
	core::vector3df Ankles[2];           //!< metres
	f32 FootPitch[2] = { 0.f, 0.f };     //!< degrees, positive lifts the toes
	f32 FootYaw[2] = { 0.f, 0.f };       //!< degrees
};

f32 wave(f32 phase, f32 shift = 0.f)
{
	return std::sin(2.f * core::PI * (phase - shift));
}

core::matrix4 turn(const core::vector3df& degrees)
{
	core::matrix4 m;
	m.setRotationDegrees(degrees);
	return m;
}

//! The rotation that takes a bone hanging along -Y to `direction`, with its local +Z
//! (the back of the knee) turned towards `back`.
core::matrix4 hangingBone(const core::vector3df& direction, const core::vector3df& back)
{
	const core::vector3df y = -direction;
	const core::vector3df z = (back - y * back.dotProduct(y)).normalize();
	const core::vector3df x = y.crossProduct(z);
	core::matrix4 m;
	m[0] = x.X; m[1] = x.Y; m[2] = x.Z;
	m[4] = y.X; m[5] = y.Y; m[6] = y.Z;
	m[8] = z.X; m[9] = z.Y; m[10] = z.Z;
	return m;
}

//! The ankle of a foot rolled by `pitch` over its heel (toes up) or the tip of its stiff sole (toes down),
//! where the flat foot's ankle would stand at depth z; metres.
core::vector3df footOnGround(f32 z, f32 pitch)
{
	const core::vector3df heel(0.f, -0.085f, 0.055f), toe(0.f, -0.080f, -0.212f);
	const core::vector3df pivot = pitch > 0.f ? heel : toe;
	const f32 a = pitch * core::DEGTORAD;
	const f32 y = pivot.Y * std::cos(a) - pivot.Z * std::sin(a);
	const f32 rolledZ = pivot.Y * std::sin(a) + pivot.Z * std::cos(a);
	return { 0.f, -y, z + pivot.Z - rolledZ };
}

//! One leg over the walk cycle, phase 0 at its heel strike: on the ground for 60 percent
//! of the cycle while the ground slides back under the walker, then swung forward.
void walkingLeg(f32 phase, core::vector3df& ankle, f32& pitch)
{
	const f32 stance = 0.6f, front = -0.28f, back = 0.32f;
	const f32 strikePitch = 18.f, toeOffPitch = -30.f;
	if (phase < stance)
	{
		const f32 s = phase / stance;
		pitch = strikePitch * (1.f - smoothStep(0.f, 0.16f, s)) + toeOffPitch * smoothStep(0.55f, 1.f, s);
		ankle = footOnGround(front + (back - front) * s, pitch);
		return;
	}
	const f32 t = (phase - stance) / (1.f - stance);
	const core::vector3df toeOff = footOnGround(back, toeOffPitch);
	const core::vector3df strike = footOnGround(front, strikePitch);
	ankle = toeOff + (strike - toeOff) * smoothStep(0.f, 1.f, t);
	ankle.Y += 0.075f * std::pow(std::sin(core::PI * t), 0.7f);
	pitch = toeOffPitch + (strikePitch - toeOffPitch) * smoothStep(0.f, 0.8f, t);
}

SPose walking(f32 phase)
{
	SPose pose;
	// The pelvis rises over the standing leg, sways towards it and turns with the swinging one.
	pose.Pelvis.set(0.012f * wave(phase), 0.915f + 0.012f * std::cos(4.f * core::PI * (phase - 0.3f)), 0.f);
	const f32 yaw = 5.f * std::cos(2.f * core::PI * phase);
	const f32 roll = 3.f * wave(phase);
	pose.Turns[EFB_HIPS].set(2.f, yaw, roll);
	// Shoulders turn against the hips; the head keeps looking ahead.
	pose.Turns[EFB_SPINE].set(-4.f, -0.6f * yaw, -0.6f * roll);
	pose.Turns[EFB_CHEST].set(-1.f, -0.4f * yaw - 3.f * std::cos(2.f * core::PI * phase), -0.4f * roll);
	pose.Turns[EFB_NECK].set(1.5f, 1.5f * std::cos(2.f * core::PI * phase), 0.f);
	pose.Turns[EFB_HEAD].set(2.f, 1.5f * std::cos(2.f * core::PI * phase), 0.f);

	for (u32 side = 0; side < 2; ++side)
	{
		const f32 legPhase = std::fmod(phase + 0.5f * side, 1.f);
		walkingLeg(legPhase, pose.Ankles[side], pose.FootPitch[side]);
		pose.Ankles[side].X = 0.085f * FigureSides[side];
		pose.FootYaw[side] = -4.f * FigureSides[side];

		// Each arm swings against the leg of its side, a little late: back while that leg
		// steps forward, bending at the elbow as it comes forward itself.
		const f32 swing = -std::cos(2.f * core::PI * (legPhase - 0.05f));
		const f32 forward = 0.5f + 0.5f * swing;
		pose.Turns[sideBone(EFB_UPPER_ARM_L, side)].set(3.f + 20.f * swing, 0.f, 0.f);
		pose.Turns[sideBone(EFB_FOREARM_L, side)].set(14.f + 14.f * forward, 0.f, 0.f);
		pose.Turns[sideBone(EFB_HAND_L, side)].set(4.f + 6.f * forward, 0.f, 0.f);
	}
	return pose;
}

SPose standing(f32 phase)
{
	SPose pose;
	// The weight moves from one leg to the other and back; the feet stay where they are.
	const f32 shift = wave(phase);
	const f32 breath = wave(phase, 0.15f);
	pose.Pelvis.set(0.011f * shift, 0.9275f - 0.002f * shift * shift, 0.f);
	pose.Turns[EFB_HIPS].set(1.f, 1.2f * wave(phase, -0.1f), 1.6f * shift);
	pose.Turns[EFB_SPINE].set(-0.3f * breath, -0.6f * wave(phase, -0.1f), -1.f * shift);
	pose.Turns[EFB_CHEST].set(0.8f * breath, 0.f, -0.6f * shift);
	pose.Turns[EFB_NECK].set(-0.5f * breath, 0.f, 0.f);
	pose.Turns[EFB_HEAD].set(1.f * wave(phase, 0.3f), 3.f * wave(phase, -0.2f), 0.f);
	for (u32 side = 0; side < 2; ++side)
	{
		pose.Ankles[side].set(0.09f * FigureSides[side], 0.085f, 0.f);
		pose.FootYaw[side] = -6.f * FigureSides[side];
		pose.Turns[sideBone(EFB_UPPER_ARM_L, side)].set(2.f + 1.5f * wave(phase, 0.2f), 0.f,
			0.5f * shift + 0.4f * FigureSides[side] * breath);
		pose.Turns[sideBone(EFB_FOREARM_L, side)].set(9.f + 1.f * breath, 0.f, 0.f);
		pose.Turns[sideBone(EFB_HAND_L, side)].set(5.f, 0.f, 0.f);
	}
	return pose;
}

std::vector<core::matrix4> posed(const std::vector<SXBone>& bones, const SPose& pose)
{
	std::vector<core::matrix4> local(EFB_COUNT), global(EFB_COUNT);
	for (u32 b = 0; b < EFB_COUNT; ++b)
	{
		if (b >= EFB_THIGH_L)
			continue;
		local[b] = turn(pose.Turns[b]);
		local[b].setTranslation(b == EFB_HIPS ? figurePoint(pose.Pelvis) : bones[b].Rest.getTranslation());
		global[b] = bones[b].Parent < 0 ? local[b] : global[bones[b].Parent] * local[b];
	}

	core::matrix4 hips = global[EFB_HIPS];
	hips.setTranslation(core::vector3df(0.f));
	// The knees point half way between the hips' front and straight ahead.
	core::vector3df forward(0.f, 0.f, -1.f);
	hips.rotateVect(forward);
	forward = (forward + core::vector3df(0.f, 0.f, -1.f)).normalize();

	for (u32 side = 0; side < 2; ++side)
	{
		const EFigureBone thigh = sideBone(EFB_THIGH_L, side), shin = sideBone(EFB_SHIN_L, side),
			foot = sideBone(EFB_FOOT_L, side);
		const f32 upper = bones[shin].Rest.getTranslation().getLength();
		const f32 lower = bones[foot].Rest.getTranslation().getLength();
		core::vector3df hip;
		global[EFB_HIPS].transformVect(hip, bones[thigh].Rest.getTranslation());

		// Two-bone reach: the knee bends forward just enough to put the ankle on its mark.
		core::vector3df toAnkle = figurePoint(pose.Ankles[side]) - hip;
		const f32 reach = std::min(f32(toAnkle.getLength()), (upper + lower) * 0.99999f);
		toAnkle.normalize();
		const f32 cosHip = core::clamp((upper * upper + reach * reach - lower * lower) / (2.f * upper * reach), -1.f, 1.f);
		const core::vector3df bend = (forward - toAnkle * forward.dotProduct(toAnkle)).normalize();
		const core::vector3df thighDirection = toAnkle * cosHip + bend * std::sqrt(1.f - cosHip * cosHip);
		const core::vector3df knee = hip + thighDirection * upper;
		const core::vector3df shinDirection = (hip + toAnkle * reach - knee).normalize();

		const core::matrix4 thighTurn = hangingBone(thighDirection, -forward);
		const core::matrix4 shinTurn = hangingBone(shinDirection, -forward);
		const core::matrix4 footTurn = turn(core::vector3df(0.f, pose.FootYaw[side], 0.f))
			* turn(core::vector3df(pose.FootPitch[side], 0.f, 0.f));

		local[thigh] = hips.getTransposed() * thighTurn;
		local[shin] = thighTurn.getTransposed() * shinTurn;
		local[foot] = shinTurn.getTransposed() * footTurn;
		for (EFigureBone b : { thigh, shin, foot })
			local[b].setTranslation(bones[b].Rest.getTranslation());
	}
	return local;
}
}

std::vector<std::vector<core::matrix4>> animateFigure(const std::vector<SXBone>& bones)
{
	std::vector<std::vector<core::matrix4>> keys(bones.size());
	for (s32 frame = 0; frame <= FigureLastKey; ++frame)
	{
		// Outside the two loops the figure holds the loops' first poses.
		SPose pose;
		if (frame >= figure::WalkFirst)
			pose = walking(std::fmod(f32(frame - figure::WalkFirst) / f32(figure::WalkLast - figure::WalkFirst), 1.f));
		else
			pose = standing(std::fmod(f32(std::max(frame - figure::StandFirst, 0))
				/ f32(figure::StandLast - figure::StandFirst), 1.f));
		const std::vector<core::matrix4> local = posed(bones, pose);
		for (size_t b = 0; b < bones.size(); ++b)
			keys[b].push_back(local[b]);
	}
	return keys;
}
