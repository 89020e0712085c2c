#include "Figure.h"

#include "kestrovaWorld.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace irr;

namespace
{
//! One cross-section of a lofted body part, in metres: a superellipse around the part's path.
struct SRing
{
	f32 Station;     //!< where along the part's path
	f32 HalfWidth;   //!< across the part, to the side
	f32 HalfDepth;   //!< front to back (for the shoe: top to bottom)
	f32 Shift;       //!< the section's centre, moved along the depth axis
	f32 Roundness;   //!< superellipse exponent: 2 is an ellipse, more is boxier
};

//! A ring of zero size closes the part with a single point.
bool isPole(const SRing& ring)
{
	return ring.HalfWidth == 0.f && ring.HalfDepth == 0.f;
}

//! Where a part's ring sits: centre and the two axes of its section, in metres.
struct SFrame
{
	core::vector3df Centre, WidthAxis, DepthAxis;
};

//! Bones along a part's path, blended smoothly between neighbouring marks.
struct SWeightMark
{
	f32 Station;
	EFigureBone Bone;
};

struct SInfluence
{
	EFigureBone Bone;
	f32 Strength;
};

std::vector<SInfluence> weightsAlong(const std::vector<SWeightMark>& marks, f32 station)
{
	if (station <= marks.front().Station)
		return { { marks.front().Bone, 1.f } };
	for (size_t i = 1; i < marks.size(); ++i)
	{
		if (station > marks[i].Station)
			continue;
		const SWeightMark& a = marks[i - 1];
		const SWeightMark& b = marks[i];
		if (a.Bone == b.Bone)
			return { { a.Bone, 1.f } };
		const f32 t = smoothStep(a.Station, b.Station, station);
		return { { a.Bone, 1.f - t }, { b.Bone, t } };
	}
	return { { marks.back().Bone, 1.f } };
}

//! Hands part of a vertex's weight to another bone.
void share(std::vector<SInfluence>& weights, EFigureBone bone, f32 part)
{
	if (part <= 0.f)
		return;
	for (SInfluence& i : weights)
		i.Strength *= 1.f - part;
	weights.push_back({ bone, part });
}

f32 superellipse(f32 c, f32 exponent)
{
	return (c < 0.f ? -1.f : 1.f) * std::pow(std::fabs(c), 2.f / exponent);
}

class CBodyBuilder
{
public:
	explicit CBodyBuilder(SXSkinnedMesh& mesh) : Mesh(mesh) {}

	//! Adds a lofted part. Around each ring the angle starts at the depth axis and turns
	//! towards the width axis; that angle runs across the part's atlas region.
	void addLoft(const std::vector<SRing>& rings, u32 sides, const SFigureRegion& region,
		const std::function<SFrame(f32)>& place,
		const std::function<std::vector<SInfluence>(f32, const core::vector3df&)>& weigh)
	{
		// A pole has one vertex per triangle around it, each with its own place across the texture.
		std::vector<u32> starts;
		for (const SRing& ring : rings)
		{
			starts.push_back(u32(Mesh.Vertices.size()));
			const SFrame frame = place(ring.Station);
			const u32 count = isPole(ring) ? sides : sides + 1;
			for (u32 k = 0; k < count; ++k)
			{
				const f32 around = isPole(ring) ? (f32(k) + 0.5f) / f32(sides) : f32(k) / f32(sides);
				const f32 angle = 2.f * core::PI * f32(k % sides) / f32(sides);
				const core::vector3df metres = frame.Centre
					+ frame.WidthAxis * (ring.HalfWidth * superellipse(std::sin(angle), ring.Roundness))
					+ frame.DepthAxis * (ring.Shift + ring.HalfDepth * superellipse(std::cos(angle), ring.Roundness));
				addVertex(metres, figureTCoords(region, around, ring.Station), weigh(ring.Station, metres));
			}
		}

		// Wind every triangle clockwise seen from outside: test one side wall against the centre line.
		const core::vector3df a = place(rings[1].Station).Centre, b = place(rings[2].Station).Centre;
		const core::vector3df p0 = Metres[starts[1]], p1 = Metres[starts[1] + 1], q0 = Metres[starts[2]];
		const bool flip = (p1 - p0).crossProduct(q0 - p0).dotProduct(p0 - (a + b) * 0.5f) < 0.f;

		for (u32 r = 0; r + 1 < rings.size(); ++r)
			for (u32 k = 0; k < sides; ++k)
			{
				const u32 v00 = starts[r] + k, v01 = v00 + 1, v10 = starts[r + 1] + k, v11 = v10 + 1;
				if (isPole(rings[r]))
					addTriangle(v00, v11, v10, flip);
				else if (isPole(rings[r + 1]))
					addTriangle(v00, v01, v10, flip);
				else
				{
					addTriangle(v00, v01, v10, flip);
					addTriangle(v01, v11, v10, flip);
				}
			}
	}

	void addTriangle(u32 a, u32 b, u32 c, bool flip)
	{
		Mesh.Indices.insert(Mesh.Indices.end(), { a, flip ? c : b, flip ? b : c });
	}

	u32 addVertex(const core::vector3df& metres, const core::vector2df& tcoords,
		const std::vector<SInfluence>& influences)
	{
		const u32 index = u32(Mesh.Vertices.size());
		SXVertex v;
		v.Pos = figurePoint(metres);
		v.TCoords = tcoords;
		Mesh.Vertices.push_back(v);
		Metres.push_back(metres);
		for (const SInfluence& i : influences)
			if (i.Strength > 0.f)
				Mesh.Weights.push_back({ index, u32(i.Bone), i.Strength });
		return index;
	}

	const core::vector3df& metresOf(u32 vertex) const { return Metres[vertex]; }

	//! Smooth normals, shared across the texture seams, then the shading baked into the vertex
	//! colours: the scene draws the figure unlit, and this keeps its shape readable.
	void finish()
	{
		std::map<std::tuple<f32, f32, f32>, core::vector3df> sums;
		auto key = [](const core::vector3df& p) { return std::make_tuple(p.X, p.Y, p.Z); };
		for (size_t i = 0; i + 2 < Mesh.Indices.size(); i += 3)
		{
			const core::vector3df& a = Metres[Mesh.Indices[i]];
			const core::vector3df& b = Metres[Mesh.Indices[i + 1]];
			const core::vector3df& c = Metres[Mesh.Indices[i + 2]];
			const core::vector3df n = (b - a).crossProduct(c - a);
			for (const core::vector3df* p : { &a, &b, &c })
				sums[key(*p)] += n;
		}
		// The figure turns every way, so it is lit from above: the sun taken over every way it may face.
		for (size_t i = 0; i < Mesh.Vertices.size(); ++i)
		{
			SXVertex& v = Mesh.Vertices[i];
			v.Normal = sums[key(Metres[i])].normalize();
			const f32 shade = core::clamp(kestrova::sun::brightnessTurning(v.Normal), 0.f, 1.f);
			const u32 level = u32(shade * 255.f + 0.5f);
			v.Color.set(255, level, level, level);
		}
	}

private:
	SXSkinnedMesh& Mesh;
	std::vector<core::vector3df> Metres;
};

SFrame upright(f32 height)
{
	return { { 0.f, height, 0.f }, { 1.f, 0.f, 0.f }, { 0.f, 0.f, 1.f } };
}

//! A limb's frame along the bones from `joints[0]`: stations are distances along them,
//! the section turns smoothly through each bend, and its width axis points away from the body.
SFrame alongLimb(const std::vector<core::vector3df>& joints, f32 side, f32 station)
{
	std::vector<f32> starts(1, 0.f);
	for (size_t i = 1; i < joints.size(); ++i)
		starts.push_back(starts.back() + joints[i].getDistanceFrom(joints[i - 1]));
	size_t segment = 0;
	while (segment + 2 < joints.size() && station > starts[segment + 1])
		++segment;
	core::vector3df direction = (joints[segment + 1] - joints[segment]).normalize();
	const core::vector3df centre = joints[segment] + direction * (station - starts[segment]);
	// Near a joint, the section leans half way towards the next or previous bone.
	const f32 blend = 0.05f;
	if (segment + 2 < joints.size() && station > starts[segment + 1] - blend)
	{
		const core::vector3df next = (joints[segment + 2] - joints[segment + 1]).normalize();
		const f32 t = 0.5f * (station - starts[segment + 1] + blend) / blend;
		direction = (direction * (1.f - t) + next * t).normalize();
	}
	else if (segment > 0 && station < starts[segment] + blend)
	{
		const core::vector3df previous = (joints[segment] - joints[segment - 1]).normalize();
		const f32 t = 0.5f * (starts[segment] + blend - station) / blend;
		direction = (direction * (1.f - t) + previous * t).normalize();
	}
	const core::vector3df back(0.f, 0.f, 1.f);
	const core::vector3df depth = (back - direction * back.dotProduct(direction)).normalize();
	core::vector3df width = depth.crossProduct(direction).normalize();
	if (width.X * side < 0.f)
		width = -width;
	return { centre, width, depth };
}

const std::vector<SRing> TrunkRings = {
	{ 0.785f, 0.f, 0.f, 0.005f, 2.f },
	{ 0.80f, 0.085f, 0.070f, 0.005f, 2.2f },
	{ 0.835f, 0.148f, 0.100f, 0.008f, 2.4f },
	{ 0.88f, 0.170f, 0.113f, 0.010f, 2.6f },
	{ 0.94f, 0.168f, 0.110f, 0.006f, 2.6f },
	{ 1.00f, 0.155f, 0.102f, 0.002f, 2.5f },
	{ 1.06f, 0.143f, 0.097f, 0.f, 2.4f },
	{ 1.13f, 0.146f, 0.102f, -0.004f, 2.4f },
	{ 1.21f, 0.158f, 0.112f, -0.010f, 2.5f },
	{ 1.29f, 0.166f, 0.115f, -0.012f, 2.6f },
	{ 1.35f, 0.175f, 0.108f, -0.008f, 2.8f },
	{ 1.40f, 0.186f, 0.094f, -0.002f, 3.f },
	{ 1.432f, 0.176f, 0.080f, 0.003f, 2.8f },
	{ 1.46f, 0.128f, 0.068f, 0.006f, 2.4f },
	{ 1.484f, 0.084f, 0.061f, 0.008f, 2.1f },
	{ 1.50f, 0.060f, 0.058f, 0.008f, 2.f } };

const std::vector<SRing> HeadRings = {
	{ 1.50f, 0.060f, 0.058f, 0.008f, 2.f },
	{ 1.532f, 0.060f, 0.062f, 0.008f, 2.f },
	{ 1.560f, 0.072f, 0.084f, -0.006f, 2.1f },
	{ 1.592f, 0.081f, 0.098f, -0.009f, 2.2f },
	{ 1.628f, 0.085f, 0.104f, -0.005f, 2.2f },
	{ 1.665f, 0.088f, 0.107f, 0.f, 2.2f },
	{ 1.702f, 0.087f, 0.105f, 0.002f, 2.2f },
	{ 1.734f, 0.077f, 0.094f, 0.004f, 2.1f },
	{ 1.757f, 0.055f, 0.069f, 0.004f, 2.f },
	{ 1.770f, 0.f, 0.f, 0.004f, 2.f } };

// From the top of the shoulder down the sleeve to the cuff, then the hand.
const std::vector<SRing> ArmRings = {
	{ -0.036f, 0.f, 0.f, 0.f, 2.f },
	{ -0.029f, 0.027f, 0.028f, 0.f, 2.f },
	{ -0.014f, 0.040f, 0.042f, 0.f, 2.f },
	{ 0.01f, 0.046f, 0.047f, 0.f, 2.f },
	{ 0.08f, 0.045f, 0.047f, 0.f, 2.f },
	{ 0.16f, 0.043f, 0.046f, -0.002f, 2.f },
	{ 0.23f, 0.039f, 0.041f, 0.f, 2.f },
	{ 0.29f, 0.037f, 0.039f, 0.002f, 2.f },
	{ 0.34f, 0.039f, 0.041f, 0.f, 2.f },
	{ 0.42f, 0.035f, 0.037f, 0.f, 2.f },
	{ 0.50f, 0.031f, 0.033f, 0.f, 2.f },
	{ 0.525f, 0.032f, 0.034f, 0.f, 2.f },
	{ 0.545f, 0.022f, 0.029f, 0.f, 2.f },
	{ 0.575f, 0.020f, 0.040f, -0.004f, 2.4f },
	{ 0.62f, 0.019f, 0.046f, -0.003f, 2.6f },
	{ 0.665f, 0.016f, 0.043f, 0.f, 2.6f },
	{ 0.70f, 0.013f, 0.036f, 0.002f, 2.4f },
	{ 0.722f, 0.009f, 0.024f, 0.003f, 2.2f },
	{ 0.732f, 0.f, 0.f, 0.003f, 2.f } };

const std::vector<SRing> ThumbRings = {
	{ -0.01f, 0.f, 0.f, 0.f, 2.f },
	{ 0.f, 0.011f, 0.012f, 0.f, 2.f },
	{ 0.025f, 0.010f, 0.011f, 0.f, 2.f },
	{ 0.045f, 0.008f, 0.009f, 0.f, 2.f },
	{ 0.056f, 0.f, 0.f, 0.f, 2.f } };

// From the dome of the thigh inside the pelvis down to the trouser hem.
const std::vector<SRing> LegRings = {
	{ -0.07f, 0.f, 0.f, 0.f, 2.f },
	{ -0.055f, 0.045f, 0.048f, 0.f, 2.f },
	{ -0.03f, 0.072f, 0.076f, 0.f, 2.f },
	{ 0.f, 0.085f, 0.089f, 0.f, 2.1f },
	{ 0.07f, 0.084f, 0.088f, 0.002f, 2.1f },
	{ 0.16f, 0.077f, 0.080f, 0.f, 2.1f },
	{ 0.26f, 0.068f, 0.071f, -0.002f, 2.1f },
	{ 0.35f, 0.060f, 0.062f, -0.002f, 2.1f },
	{ 0.41f, 0.057f, 0.059f, 0.f, 2.1f },
	{ 0.47f, 0.058f, 0.062f, 0.004f, 2.1f },
	{ 0.55f, 0.059f, 0.062f, 0.006f, 2.1f },
	{ 0.65f, 0.056f, 0.058f, 0.004f, 2.1f },
	{ 0.74f, 0.054f, 0.056f, 0.002f, 2.1f },
	{ 0.80f, 0.055f, 0.058f, 0.f, 2.1f },
	{ 0.81f, 0.040f, 0.044f, 0.f, 2.f },
	{ 0.815f, 0.f, 0.f, 0.f, 2.f } };

// From the heel to the toe; the depth axis points up, so a ring's shift is its height.
const std::vector<SRing> ShoeRings = {
	{ 0.068f, 0.f, 0.f, 0.035f, 2.f },
	{ 0.062f, 0.026f, 0.026f, 0.036f, 2.2f },
	{ 0.045f, 0.038f, 0.040f, 0.042f, 2.6f },
	{ 0.015f, 0.044f, 0.052f, 0.054f, 2.8f },
	{ -0.02f, 0.046f, 0.050f, 0.052f, 2.8f },
	{ -0.06f, 0.048f, 0.040f, 0.040f, 2.8f },
	{ -0.11f, 0.050f, 0.031f, 0.031f, 2.8f },
	{ -0.16f, 0.047f, 0.026f, 0.026f, 2.8f },
	{ -0.195f, 0.038f, 0.021f, 0.022f, 2.6f },
	{ -0.215f, 0.024f, 0.015f, 0.017f, 2.2f },
	{ -0.224f, 0.f, 0.f, 0.015f, 2.f } };

void addTrunk(CBodyBuilder& body)
{
	const std::vector<SWeightMark> spine = {
		{ 0.98f, EFB_HIPS }, { 1.12f, EFB_SPINE }, { 1.18f, EFB_SPINE }, { 1.30f, EFB_CHEST },
		{ 1.44f, EFB_CHEST }, { 1.50f, EFB_NECK } };
	body.addLoft(TrunkRings, 16, FigureTrunkRegion, upright, [&](f32 height, const core::vector3df& p) {
		std::vector<SInfluence> w = weightsAlong(spine, height);
		// The seat and the groin follow the thighs part of the way, the shoulders the arms.
		const u32 side = p.X > 0.f ? 0 : 1;
		share(w, sideBone(EFB_THIGH_L, side), 0.45f * smoothStep(0.90f, 0.80f, height) * smoothStep(0.03f, 0.11f, std::fabs(p.X)));
		share(w, sideBone(EFB_UPPER_ARM_L, side), 0.5f * smoothStep(1.32f, 1.40f, height) * smoothStep(0.11f, 0.18f, std::fabs(p.X)));
		return w;
	});
}

void addHead(CBodyBuilder& body)
{
	const std::vector<SWeightMark> neck = { { 1.52f, EFB_NECK }, { 1.58f, EFB_HEAD } };
	body.addLoft(HeadRings, 16, FigureHeadRegion, upright, [&](f32 height, const core::vector3df&) {
		return weightsAlong(neck, height);
	});

	// A nose: a small wedge on the face, front being -Z.
	const core::vector3df corners[] = {
		{ 0.f, 1.668f, -0.100f }, { 0.f, 1.630f, -0.125f },
		{ 0.014f, 1.624f, -0.100f }, { -0.014f, 1.624f, -0.100f }, { 0.f, 1.621f, -0.106f } };
	const core::vector2df nose[] = { { 0.5f, 0.05f }, { 0.5f, 0.6f }, { 0.05f, 0.95f }, { 0.95f, 0.95f }, { 0.5f, 0.95f } };
	const SFigureRegion& r = FigureSkinPatchRegion;
	u32 v[5];
	for (u32 i = 0; i < 5; ++i)
		v[i] = body.addVertex(corners[i], figureTCoords(r, nose[i].X, r.StationTop + nose[i].Y * (r.StationBottom - r.StationTop)),
			{ { EFB_HEAD, 1.f } });
	const core::vector3df inside(0.f, 1.645f, -0.09f);
	const u32 faces[4][3] = { { 0, 1, 2 }, { 0, 3, 1 }, { 2, 1, 4 }, { 4, 1, 3 } };
	for (const auto& f : faces)
	{
		const core::vector3df& a = body.metresOf(v[f[0]]);
		const core::vector3df n = (body.metresOf(v[f[1]]) - a).crossProduct(body.metresOf(v[f[2]]) - a);
		body.addTriangle(v[f[0]], v[f[1]], v[f[2]], n.dotProduct(a - inside) < 0.f);
	}
}

void addLimbs(CBodyBuilder& body, u32 side)
{
	const f32 s = f32(FigureSides[side]);
	const EFigureBone upperArm = sideBone(EFB_UPPER_ARM_L, side), forearm = sideBone(EFB_FOREARM_L, side),
		hand = sideBone(EFB_HAND_L, side);
	const core::vector3df shoulder = figureJointMetres(upperArm), elbow = figureJointMetres(forearm),
		wrist = figureJointMetres(hand);
	// Each path starts a little before its first joint, for the cap above it.
	const f32 lead = 0.1f;
	const std::vector<core::vector3df> arm = {
		shoulder - (elbow - shoulder).normalize() * lead, shoulder, elbow, wrist,
		wrist + (wrist - elbow).normalize() * 0.3f };
	const std::vector<SWeightMark> armMarks = {
		{ 0.23f, upperArm }, { 0.35f, forearm }, { 0.53f, forearm }, { 0.57f, hand } };
	body.addLoft(ArmRings, 8, FigureArmRegion,
		[&](f32 station) { return alongLimb(arm, s, station + lead); },
		[&](f32 station, const core::vector3df&) { return weightsAlong(armMarks, station); });

	// The thumb leaves the palm at its front and points down and forward.
	const core::vector3df down = (wrist - elbow).normalize();
	const core::vector3df thumbRoot = wrist + down * 0.035f + core::vector3df(-0.004f * s, 0.f, -0.028f);
	const core::vector3df thumbTip = thumbRoot + down * 0.05f + core::vector3df(-0.006f * s, 0.f, -0.02f);
	const core::vector3df thumbWay = (thumbTip - thumbRoot).normalize();
	const std::vector<core::vector3df> thumb = { thumbRoot - thumbWay * lead, thumbRoot, thumbTip, thumbTip + thumbWay * lead };
	body.addLoft(ThumbRings, 6, FigureSkinPatchRegion,
		[&](f32 station) { return alongLimb(thumb, s, station + lead); },
		[&](f32, const core::vector3df&) { return std::vector<SInfluence>{ { hand, 1.f } }; });

	const EFigureBone thigh = sideBone(EFB_THIGH_L, side), shin = sideBone(EFB_SHIN_L, side),
		foot = sideBone(EFB_FOOT_L, side);
	const core::vector3df hip = figureJointMetres(thigh), knee = figureJointMetres(shin),
		ankle = figureJointMetres(foot);
	const std::vector<core::vector3df> leg = { hip + core::vector3df(0.f, lead, 0.f), hip, knee, ankle,
		ankle - core::vector3df(0.f, 0.1f, 0.f) };
	const std::vector<SWeightMark> legMarks = { { 0.36f, thigh }, { 0.46f, shin } };
	body.addLoft(LegRings, 10, FigureLegRegion,
		[&](f32 station) { return alongLimb(leg, s, station + lead); },
		[&](f32 station, const core::vector3df&) { return weightsAlong(legMarks, station); });

	body.addLoft(ShoeRings, 10, FigureShoeRegion,
		[&](f32 station) {
			return SFrame{ { ankle.X, 0.f, ankle.Z + station }, { s, 0.f, 0.f }, { 0.f, 1.f, 0.f } };
		},
		[&](f32, const core::vector3df&) { return std::vector<SInfluence>{ { foot, 1.f } }; });
}
}

core::vector2df figureTCoords(const SFigureRegion& region, f32 around, f32 station)
{
	const f32 along = core::clamp((station - region.StationTop) / (region.StationBottom - region.StationTop), 0.f, 1.f);
	const f32 x = f32(region.X) + 0.5f + around * (f32(region.Width) - 1.f);
	const f32 y = f32(region.Y) + 0.5f + along * (f32(region.Height) - 1.f);
	return { x / f32(FigureSkinSize), y / f32(FigureSkinSize) };
}

void buildFigureBody(SXSkinnedMesh& mesh)
{
	CBodyBuilder body(mesh);
	addTrunk(body);
	addHead(body);
	for (u32 side = 0; side < 2; ++side)
		addLimbs(body, side);
	body.finish();
}
