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

//! The running loop: figure::WalkCycles gait cycles, each foot down once per cycle. Phase 0 is the left
//! foot's midstance, under the hip: the cycle's most upright pose, which the loop starts with because the
//! figure jumps into it straight from the standing loop.
const f32 RunCycles = f32(figure::WalkCycles);
//! Where the flat foot's ankle leaves the ground, behind the hip, in metres; between setting down (at
//! figure::TouchDown, ahead of the hip) and that it moves back with the ground.
const f32 ToeOffZ = 0.45f;
const f32 StrikePitch = 6.f, ToeOffPitch = -35.f;
//! Between two keys the engine turns each leg bone evenly, which swings the planted foot on an arc
//! around the hip that sags up to 1.4 cm below the ground; the keys hold it half that above.
const f32 StanceLift = 0.007f;

//! How far the ground passes under the runner in one gait cycle: the scene's walking speed over
//! the frames of one cycle, in metres.
f32 groundPerCycle()
{
	const f32 framesPerCycle = f32(figure::WalkLast - figure::WalkFirst) / RunCycles;
	return figure::WalkerSpeed * 1000.f / figure::WalkSpeed * framesPerCycle / (figure::Scale * FigureUnitsPerMetre);
}

//! Where the flat foot's ankle sets down, ahead of the hip (-), in metres: the ground passes under it from
//! then until midstance, a cycle after figure::TouchDown.
f32 touchDownZ()
{
	return (figure::TouchDown - 1.f) * groundPerCycle();
}

//! The foot in stance at a phase (0 when its ankle is under the hip): the ground's point under the
//! foot stays where it is, while the foot lands almost flat and rolls onto its toes.
void stanceFoot(f32 phase, core::vector3df& ankle, f32& pitch)
{
	const f32 z = phase * groundPerCycle();
	pitch = StrikePitch * (1.f - smoothStep(touchDownZ(), touchDownZ() + 0.15f, z))
		+ ToeOffPitch * smoothStep(0.05f, ToeOffZ, z);
	ankle = footOnGround(z, pitch);
	ankle.Y += StanceLift;
}

//! A smooth path through marks given by phase, passing each at the pace its neighbours set
//! (a Catmull-Rom curve over uneven steps); the first and last pace are given.
struct SSwingMark
{
	f32 Phase, Z, Y, Pitch;
};

SSwingMark swingAt(const std::vector<SSwingMark>& marks, const SSwingMark& firstPace, const SSwingMark& lastPace, f32 phase)
{
	size_t i = 1;
	while (i + 1 < marks.size() && marks[i].Phase < phase)
		++i;
	const SSwingMark& a = marks[i - 1];
	const SSwingMark& b = marks[i];
	const auto pace = [&](size_t k) {
		if (k == 0)
			return firstPace;
		if (k + 1 == marks.size())
			return lastPace;
		const SSwingMark& p = marks[k - 1];
		const SSwingMark& n = marks[k + 1];
		const f32 span = n.Phase - p.Phase;
		return SSwingMark{ 1.f, (n.Z - p.Z) / span, (n.Y - p.Y) / span, (n.Pitch - p.Pitch) / span };
	};
	const SSwingMark pa = pace(i - 1), pb = pace(i);
	const f32 span = b.Phase - a.Phase;
	const f32 t = (phase - a.Phase) / span;
	const f32 h00 = (1.f + 2.f * t) * (1.f - t) * (1.f - t), h10 = t * (1.f - t) * (1.f - t);
	const f32 h01 = t * t * (3.f - 2.f * t), h11 = t * t * (t - 1.f);
	const auto mix = [&](f32 SSwingMark::*channel) {
		return h00 * a.*channel + h10 * span * pa.*channel + h01 * b.*channel + h11 * span * pb.*channel;
	};
	return { phase, mix(&SSwingMark::Z), mix(&SSwingMark::Y), mix(&SSwingMark::Pitch) };
}

//! One leg over the run cycle, phase 0 at its midstance: on the ground from touch-down to toe-off,
//! then kicked up behind, tucked under the hip, and reached forward to land again.
void runningLeg(f32 phase, core::vector3df& ankle, f32& pitch)
{
	const f32 stride = groundPerCycle();
	const f32 down = touchDownZ() / stride, off = ToeOffZ / stride;
	// Stance runs from `down` (below 0) to `off`; the swing from `off` to `down` + 1.
	if (phase >= down + 1.f)
		phase -= 1.f;
	if (phase <= off)
	{
		stanceFoot(phase, ankle, pitch);
		return;
	}
	// Leaving and meeting the ground, the foot moves as it does in stance.
	const f32 step = 0.001f;
	core::vector3df from, fromBefore, to, toAfter;
	f32 fromPitch, fromPitchBefore, toPitch, toPitchAfter;
	stanceFoot(off, from, fromPitch);
	stanceFoot(off - step, fromBefore, fromPitchBefore);
	stanceFoot(down, to, toPitch);
	stanceFoot(down + step, toAfter, toPitchAfter);
	const std::vector<SSwingMark> marks = {
		{ off, from.Z, from.Y, fromPitch },
		{ off + 0.12f, 0.45f, 0.40f, -50.f },
		{ 0.48f, 0.08f, 0.35f, -25.f },
		{ 0.70f, -0.33f, 0.30f, 0.f },
		{ 0.82f, -0.40f, 0.17f, 10.f },
		{ down + 1.f, to.Z, to.Y, toPitch } };
	const SSwingMark leave = { 1.f, (from.Z - fromBefore.Z) / step, (from.Y - fromBefore.Y) / step,
		(fromPitch - fromPitchBefore) / step };
	const SSwingMark land = { 1.f, (toAfter.Z - to.Z) / step, (toAfter.Y - to.Y) / step, (toPitchAfter - toPitch) / step };
	const SSwingMark at = swingAt(marks, leave, land, phase);
	ankle.set(0.f, at.Y, at.Z);
	pitch = at.Pitch;
}

SPose running(f32 phase)
{
	SPose pose;
	const f32 turnPhase = 2.f * core::PI * phase;
	// The pelvis sinks as each leg takes the landing and rises into the flight; it sways a little
	// over the standing foot, drops on the side of the swinging leg and turns with it.
	pose.Pelvis.set(0.008f * std::cos(turnPhase), 0.872f - 0.018f * std::cos(2.f * turnPhase), 0.f);
	const f32 yaw = 7.f * std::cos(turnPhase + 0.6f);
	const f32 roll = 4.f * std::cos(turnPhase);
	// The trunk leans into the run; the shoulders turn against the hips; the head keeps looking ahead.
	pose.Turns[EFB_HIPS].set(-5.f, yaw, roll);
	pose.Turns[EFB_SPINE].set(-4.f, -0.7f * yaw, -0.6f * roll);
	pose.Turns[EFB_CHEST].set(-2.f, -0.6f * yaw, -0.3f * roll);
	pose.Turns[EFB_NECK].set(5.f, 0.2f * yaw, 0.f);
	pose.Turns[EFB_HEAD].set(5.f, 0.2f * yaw, 0.f);

	for (u32 side = 0; side < 2; ++side)
	{
		const f32 legPhase = std::fmod(phase + 0.5f * side, 1.f);
		runningLeg(legPhase, pose.Ankles[side], pose.FootPitch[side]);
		pose.Ankles[side].X = 0.065f * FigureSides[side];
		pose.FootYaw[side] = -4.f * FigureSides[side];

		// Each arm swings against the leg of its side, forward while that leg pushes off behind;
		// the elbow stays bent, most in front.
		const f32 swing = std::sin(2.f * core::PI * legPhase);
		pose.Turns[sideBone(EFB_UPPER_ARM_L, side)].set(-6.f + 34.f * swing, 9.f * (1.f + swing) * FigureSides[side], -4.f * FigureSides[side]);
		pose.Turns[sideBone(EFB_FOREARM_L, side)].set(64.f + 20.f * swing, 0.f, 0.f);
		pose.Turns[sideBone(EFB_HAND_L, side)].set(8.f, 0.f, 0.f);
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
			pose = running(std::fmod(RunCycles * f32(frame - figure::WalkFirst) / f32(figure::WalkLast - figure::WalkFirst), 1.f));
		else
			pose = standing(std::fmod(f32(std::max(frame - figure::StandFirst, 0))
				/ f32(figure::StandLast - figure::StandFirst), 1.f));
		const std::vector<core::matrix4> local = posed(bones, pose);
		for (size_t b = 0; b < bones.size(); ++b)
			keys[b].push_back(local[b]);
	}
	return keys;
}
