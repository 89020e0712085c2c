// The walking figure: the .x writer it goes out through, the body the baker builds, and
// "human.x" as the engine reads it from the archive and the scene draws it (scale 25).

#include "mesh/CXFileWriter.h"
#include "figure/Figure.h"

#include "NullDeviceTest.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using core::vector3df;
namespace figure = kestrova::figure;

namespace
{
const f32 Scale = figure::Scale;

class FigureTest : public NullSceneTest
{
protected:
	//! The baked figure, as the scene loads it.
	scene::ISkinnedMesh* loadFigure()
	{
		if (!mountArchive())
			return nullptr;
		scene::IAnimatedMesh* mesh = SceneManager->getMesh(kestrova::media::FigureMesh);
		if (!mesh || mesh->getMeshType() != scene::EAMT_SKINNED)
			return nullptr;
		return static_cast<scene::ISkinnedMesh*>(mesh);
	}

	//! Loads a .x file from memory, under a name of its own.
	scene::IAnimatedMesh* loadText(const std::string& text, const char* name)
	{
		io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
			const_cast<char*>(text.data()), s32(text.size()), name, false);
		scene::IAnimatedMesh* mesh = SceneManager->getMesh(file);
		file->drop();
		return mesh;
	}

};

//! Every vertex of the mesh at a frame, in world units as the scene scales it.
std::vector<vector3df> pose(scene::ISkinnedMesh* mesh, s32 frame)
{
	scene::IMesh* posed = mesh->getMesh(frame);
	std::vector<vector3df> points;
	for (u32 b = 0; b < posed->getMeshBufferCount(); ++b)
		for (u32 v = 0; v < posed->getMeshBuffer(b)->getVertexCount(); ++v)
			points.push_back(posed->getMeshBuffer(b)->getPosition(v) * Scale);
	return points;
}

//! Where a joint is at a frame, in world units.
vector3df joint(scene::ISkinnedMesh* mesh, const char* name, s32 frame)
{
	mesh->getMesh(frame);
	const s32 index = mesh->getJointNumber(name);
	EXPECT_GE(index, 0) << name;
	return index < 0 ? vector3df() : mesh->getAllJoints()[index]->GlobalAnimatedMatrix.getTranslation() * Scale;
}

f32 lowest(const std::vector<vector3df>& points)
{
	f32 y = points.front().Y;
	for (const vector3df& p : points)
		y = std::min(y, p.Y);
	return y;
}

f32 largestMove(const std::vector<vector3df>& from, const std::vector<vector3df>& to)
{
	f32 move = 0.f;
	for (size_t v = 0; v < from.size() && v < to.size(); ++v)
		move = std::max(move, f32(from[v].getDistanceFrom(to[v])));
	return move;
}

//! How far the scene moves the figure while the running loop plays one frame, in world units.
const f32 TravelPerFrame = figure::WalkerSpeed * 1000.f / figure::WalkSpeed;

//! The running loop as the engine skins it between its keys too, with the figure carried forward
//! as the scene carries it; the ground lies 10 units below the node's origin.
struct SGait
{
	static const s32 SamplesPerFrame = 8;

	//! Per foot, left first: how often it is set down in a loop, the mean speed of its lowest
	//! point over the ground while it is down, as a share of the travel speed, and the share of
	//! the loop it spends on the ground.
	u32 Stances[2] = { 0, 0 };
	f32 Slip[2] = { 0.f, 0.f };
	f32 ContactShare[2] = { 0.f, 0.f };
	//! Forward distances between successive footprints, left and right in turn, round the loop.
	std::vector<f32> Steps;
	//! The lowest point of either foot.
	f32 Lowest = 0.f;
	//! The frames where either foot comes down onto the ground.
	std::vector<f32> TouchDowns;
};

//! The vertices that the engine's joint weights give mostly to a bone: buffer and index.
std::vector<std::pair<u16, u32>> boneVertices(scene::ISkinnedMesh* mesh, const char* bone)
{
	std::vector<std::pair<u16, u32>> vertices;
	const s32 index = mesh->getJointNumber(bone);
	if (index < 0)
		return vertices;
	const core::array<scene::ISkinnedMesh::SWeight>& weights = mesh->getAllJoints()[index]->Weights;
	for (u32 w = 0; w < weights.size(); ++w)
		if (weights[w].strength > 0.5f)
			vertices.push_back({ weights[w].buffer_id, weights[w].vertex_id });
	return vertices;
}

SGait measureGait(scene::ISkinnedMesh* mesh)
{
	SGait gait;
	const s32 loop = (figure::WalkLast - figure::WalkFirst) * SGait::SamplesPerFrame;
	const f32 step = TravelPerFrame / SGait::SamplesPerFrame;
	const f32 ground = -10.f, touching = 1.f;
	const std::vector<std::pair<u16, u32>> feet[2] = { boneVertices(mesh, "Foot_L"), boneVertices(mesh, "Foot_R") };
	// Per foot and sample, taken once more at the loop's end: each vertex in the world, the lowest one,
	// and whether that one is on the ground.
	std::vector<std::vector<vector3df>> world[2];
	std::vector<size_t> lowest[2];
	std::vector<bool> down[2];
	gait.Lowest = ground + 100.f;
	for (s32 i = 0; i <= loop; ++i)
	{
		mesh->animateMesh(figure::WalkFirst + f32(i) / SGait::SamplesPerFrame, 1.f);
		mesh->skinMesh();
		for (u32 side = 0; side < 2; ++side)
		{
			std::vector<vector3df> points;
			size_t low = 0;
			for (const auto& v : feet[side])
			{
				// The figure faces -Z, and the scene carries it that way.
				points.push_back(mesh->getMeshBuffer(v.first)->getPosition(v.second) * Scale - vector3df(0.f, 0.f, step * i));
				if (points.back().Y < points[low].Y)
					low = points.size() - 1;
			}
			gait.Lowest = std::min(gait.Lowest, points[low].Y);
			down[side].push_back(points[low].Y < ground + touching);
			lowest[side].push_back(low);
			world[side].push_back(points);
		}
	}

	std::vector<std::pair<s32, f32>> prints;
	for (u32 side = 0; side < 2; ++side)
	{
		f32 slip = 0.f;
		u32 pairs = 0, samplesDown = 0;
		for (s32 i = 0; i < loop; ++i)
		{
			samplesDown += down[side][i];
			if (!down[side][i] || !down[side][i + 1])
				continue;
			vector3df moved = world[side][i + 1][lowest[side][i]] - world[side][i][lowest[side][i]];
			moved.Y = 0.f;
			slip += moved.getLength() / step;
			++pairs;
		}
		gait.Slip[side] = pairs ? slip / pairs : 1.f;
		gait.ContactShare[side] = f32(samplesDown) / loop;
		// Each stance, followed round the loop's join, leaves a print where the foot is half way through it.
		for (s32 i = 0; i < loop; ++i)
		{
			if (!down[side][i] || down[side][(i + loop - 1) % loop])
				continue;
			gait.TouchDowns.push_back(figure::WalkFirst + f32(i) / SGait::SamplesPerFrame);
			s32 end = i;
			while (down[side][(end + 1) % loop] && end + 1 < i + loop)
				++end;
			const s32 middle = (i + end) / 2;
			const std::vector<vector3df>& foot = world[side][middle % loop];
			f32 z = 0.f;
			for (const vector3df& p : foot)
				z += p.Z;
			prints.push_back({ middle, z / foot.size() - step * loop * (middle / loop) });
			++gait.Stances[side];
		}
	}
	std::sort(prints.begin(), prints.end());
	for (size_t p = 0; p < prints.size(); ++p)
	{
		const f32 next = p + 1 < prints.size() ? prints[p + 1].second : prints.front().second - step * loop;
		gait.Steps.push_back(prints[p].second - next);
	}
	return gait;
}

//! A root bone and a child one unit above it, and a triangle that only the child pulls.
SXSkinnedMesh twoBones()
{
	SXSkinnedMesh mesh;
	mesh.Bones = { { "Root", -1, core::matrix4() }, { "Tip", 0, core::matrix4() } };
	mesh.Bones[1].Rest.setTranslation(vector3df(0.f, 1.f, 0.f));
	for (const vector3df& p : { vector3df(0.f, 2.f, 0.f), vector3df(0.5f, 1.5f, 0.f), vector3df(0.f, 1.5f, 0.5f) })
	{
		SXVertex v;
		v.Pos = p;
		mesh.Vertices.push_back(v);
	}
	mesh.Indices = { 0, 1, 2 };
	mesh.Weights = { { 0, 1, 1.f }, { 1, 1, 1.f }, { 2, 1, 1.f } };
	// Over ten frames the root slides two units along X while the tip turns 90 degrees about Z.
	mesh.Keys.resize(2);
	for (s32 frame = 0; frame <= 10; ++frame)
	{
		core::matrix4 root, tip;
		root.setTranslation(vector3df(0.2f * frame, 0.f, 0.f));
		tip.setRotationDegrees(vector3df(0.f, 0.f, 9.f * frame));
		tip.setTranslation(vector3df(0.f, 1.f, 0.f));
		mesh.Keys[0].push_back(root);
		mesh.Keys[1].push_back(tip);
	}
	return mesh;
}

TEST_F(FigureTest, EngineReproducesTheWrittenBonesWeightsAndKeys)
{
	const SXSkinnedMesh source = twoBones();
	scene::IAnimatedMesh* loaded = loadText(writeXFile(source), "two_bones.x");
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->getMeshType(), scene::EAMT_SKINNED);
	EXPECT_EQ(loaded->getFrameCount(), 10u) << "the last key's time is the last frame";

	for (s32 frame : { 0, 4, 10 })
	{
		SCOPED_TRACE(frame);
		scene::IMesh* posed = loaded->getMesh(frame);
		ASSERT_EQ(posed->getMeshBufferCount(), 1u);
		scene::IMeshBuffer* buffer = posed->getMeshBuffer(0);
		ASSERT_EQ(buffer->getVertexCount(), 3u);
		const core::matrix4 pull = source.Keys[0][frame] * source.Keys[1][frame];
		for (u32 v = 0; v < 3; ++v)
		{
			vector3df expected = source.Vertices[v].Pos - vector3df(0.f, 1.f, 0.f);
			pull.transformVect(expected);
			EXPECT_TRUE(buffer->getPosition(v).equals(expected, 1e-3f))
				<< v << ": " << buffer->getPosition(v).X << " " << buffer->getPosition(v).Y << " " << buffer->getPosition(v).Z;
		}
	}
}

TEST_F(FigureTest, WriterRefusesBonesBeforeTheirParents)
{
	SXSkinnedMesh mesh = twoBones();
	std::swap(mesh.Bones[0], mesh.Bones[1]);
	mesh.Bones[0].Parent = 1;
	mesh.Bones[1].Parent = -1;
	EXPECT_THROW(writeXFile(mesh), std::runtime_error);
}

TEST(FigureBody, EveryVertexIsDrawnAndFullyWeighted)
{
	SXSkinnedMesh mesh;
	mesh.Bones = createFigureSkeleton();
	buildFigureBody(mesh);
	ASSERT_EQ(mesh.Indices.size() % 3, 0u);

	// The engine drops vertices that no triangle uses, but not their weights.
	std::vector<bool> drawn(mesh.Vertices.size(), false);
	for (u32 i : mesh.Indices)
	{
		ASSERT_LT(i, mesh.Vertices.size());
		drawn[i] = true;
	}
	EXPECT_EQ(std::count(drawn.begin(), drawn.end(), false), 0);

	std::vector<f32> total(mesh.Vertices.size(), 0.f);
	for (const SXWeight& w : mesh.Weights)
		total[w.Vertex] += w.Strength;
	for (size_t v = 0; v < total.size(); ++v)
		ASSERT_NEAR(total[v], 1.f, 1e-4f) << "vertex " << v;
}

TEST_F(FigureTest, LoadsSkinnedAndTexturedWithEveryBone)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	EXPECT_GE(mesh->getFrameCount(), 46u);
	for (const char* bone : { "Hips", "Spine", "Chest", "Neck", "Head", "UpperArm_L", "Forearm_L", "UpperArm_R",
			 "Forearm_R", "Thigh_L", "Shin_L", "Foot_L", "Thigh_R", "Shin_R", "Foot_R" })
		EXPECT_GE(mesh->getJointNumber(bone), 0) << bone;

	u32 triangles = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		triangles += mesh->getMeshBuffer(b)->getIndexCount() / 3;
		const video::ITexture* texture = mesh->getMeshBuffer(b)->getMaterial().getTexture(0);
		ASSERT_NE(texture, nullptr);
		const io::path name = texture->getName().getPath();
		EXPECT_EQ(std::string(name.c_str()).rfind("figure_", 0), 0u);
		// The null driver's textures have no size; the picture itself does.
		video::IImage* image = Device->getVideoDriver()->createImageFromFile(name);
		ASSERT_NE(image, nullptr);
		const core::dimension2du size = image->getDimension();
		image->drop();
		EXPECT_GE(size.Width, 256u);
		EXPECT_EQ(size, size.getOptimalSize(true, false)) << "power of two";
	}
	EXPECT_GE(triangles, 300u);
	EXPECT_LE(triangles, 2500u);
}

TEST_F(FigureTest, NodePlaysBothLoopsToTheirLastFrame)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	scene::IAnimatedMeshSceneNode* node = SceneManager->addAnimatedMeshSceneNode(mesh);
	// The node clamps a loop's end to the frame count minus one.
	node->setFrameLoop(figure::WalkFirst, figure::WalkLast);
	EXPECT_EQ(node->getStartFrame(), figure::WalkFirst);
	EXPECT_EQ(node->getEndFrame(), figure::WalkLast);
	node->setFrameLoop(figure::StandFirst, figure::StandLast);
	EXPECT_EQ(node->getStartFrame(), figure::StandFirst);
	EXPECT_EQ(node->getEndFrame(), figure::StandLast);
}

TEST_F(FigureTest, StandsSeventyUnitsTallOnTheGroundTenBelowItsOrigin)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	for (s32 frame = figure::StandFirst; frame <= figure::StandLast; ++frame)
	{
		const std::vector<vector3df> points = pose(mesh, frame);
		f32 top = points.front().Y;
		for (const vector3df& p : points)
			top = std::max(top, p.Y);
		EXPECT_NEAR(lowest(points), -10.f, 0.2f) << "frame " << frame;
		EXPECT_NEAR(top - lowest(points), 70.f, 2.f) << "frame " << frame;
	}
}

TEST_F(FigureTest, StandingKeepsTheFeetInPlace)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	for (const char* foot : { "Foot_L", "Foot_R" })
	{
		const vector3df first = joint(mesh, foot, figure::StandFirst);
		for (s32 frame = figure::StandFirst + 1; frame <= figure::StandLast; ++frame)
			EXPECT_TRUE(joint(mesh, foot, frame).equals(first, 0.05f)) << foot << " at frame " << frame;
	}
	// ...while the body above them does move.
	EXPECT_GT(joint(mesh, "Hips", 6).getDistanceFrom(joint(mesh, "Hips", 15)), 0.3f);
}

TEST_F(FigureTest, LoopsJoinWithoutAJump)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	const s32 joins[][2] = { { figure::StandFirst, figure::StandLast }, { figure::WalkFirst, figure::WalkLast } };
	for (const auto& loop : joins)
	{
		const std::vector<vector3df> first = pose(mesh, loop[0]);
		const std::vector<vector3df> last = pose(mesh, loop[1]);
		ASSERT_EQ(first.size(), last.size());
		EXPECT_LT(largestMove(first, last), 0.01f) << "frames " << loop[0] << " and " << loop[1];
		// A neighbouring frame does differ, so the comparison can see a jump.
		EXPECT_GT(pose(mesh, loop[0] + 1).front().getDistanceFrom(first.front()), 0.f);
	}
}

TEST_F(FigureTest, RunningStridesFillTheDistanceTravelled)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	const SGait gait = measureGait(mesh);
	// Two gait cycles a loop: each foot is set down twice and stays put while it is down.
	for (u32 side = 0; side < 2; ++side)
	{
		SCOPED_TRACE(side == 0 ? "left foot" : "right foot");
		EXPECT_EQ(gait.Stances[side], 2u);
		EXPECT_LT(gait.Slip[side], 0.1f);
		EXPECT_GT(gait.ContactShare[side], 0.15f);
	}
	EXPECT_LT(gait.ContactShare[0] + gait.ContactShare[1], 0.9f) << "a run has its moments in the air";
	EXPECT_GT(gait.Lowest, -10.5f) << "hardly into the street, between the keys either";
	// Four even steps cover the loop's distance.
	ASSERT_EQ(gait.Steps.size(), 4u);
	for (f32 step : gait.Steps)
		EXPECT_NEAR(step, TravelPerFrame * (figure::WalkLast - figure::WalkFirst) / 4.f, 3.f);
}

// The program plays a footstep at each of the walking loop's foot contacts: a foot comes down there,
// within half a frame (20 ms).
TEST_F(FigureTest, FeetComeDownAtTheFootContacts)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	std::vector<f32> touchDowns = measureGait(mesh).TouchDowns;
	std::sort(touchDowns.begin(), touchDowns.end());
	ASSERT_EQ(touchDowns.size(), std::size(figure::FootContacts));
	for (size_t i = 0; i < touchDowns.size(); ++i)
		EXPECT_NEAR(touchDowns[i], figure::FootContacts[i], 0.5f);
}

TEST_F(FigureTest, RunningArmsAndTrunkGoWithTheLegs)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	const auto lean = [&](s32 frame) { return joint(mesh, "Hips", frame).Z - joint(mesh, "Head", frame).Z; };
	const auto elbowReach = [&](s32 frame) {
		return joint(mesh, "Hand_L", frame).getDistanceFrom(joint(mesh, "UpperArm_L", frame));
	};
	f32 low = 1000.f, high = -1000.f;
	for (s32 frame = figure::WalkFirst; frame < figure::WalkLast; ++frame)
	{
		SCOPED_TRACE(frame);
		const f32 feet = joint(mesh, "Foot_L", frame).Z - joint(mesh, "Foot_R", frame).Z;
		const f32 hands = joint(mesh, "Hand_L", frame).Z - joint(mesh, "Hand_R", frame).Z;
		if (std::fabs(feet) > 10.f)
		{
			EXPECT_LT(hands * feet, 0.f) << "each hand goes back as its foot goes forward";
		}
		EXPECT_GT(lean(frame), lean(figure::StandFirst) + 2.f) << "the trunk leans into the run";
		EXPECT_LT(elbowReach(frame), 0.95f * elbowReach(figure::StandFirst)) << "the elbows stay bent";
		low = std::min(low, joint(mesh, "Hips", frame).Y);
		high = std::max(high, joint(mesh, "Hips", frame).Y);
	}
	EXPECT_GT(high - low, 0.5f) << "the hips bob";
}

TEST_F(FigureTest, RunStartsFromItsPoseNearestToStanding)
{
	// The node switches loops without blending: the figure jumps from any standing frame straight
	// into the running loop's first.
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	std::vector<std::vector<vector3df>> standing;
	for (s32 frame = figure::StandFirst; frame <= figure::StandLast; ++frame)
		standing.push_back(pose(mesh, frame));
	const auto jump = [&](s32 frame) {
		const std::vector<vector3df> running = pose(mesh, frame);
		f32 worst = 0.f;
		for (const std::vector<vector3df>& stand : standing)
			worst = std::max(worst, largestMove(stand, running));
		return worst;
	};
	const f32 first = jump(figure::WalkFirst);
	EXPECT_LT(first, 13.f) << "world units";
	for (s32 frame = figure::WalkFirst + 1; frame < figure::WalkLast; ++frame)
		EXPECT_LE(first, jump(frame)) << "frame " << frame;
}

TEST_F(FigureTest, FacesMinusZSoTheOrbitCameraSeesItsBack)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	// The shoes reach forward past the toes' joint, the nose sticks out of the face.
	const vector3df ankle = joint(mesh, "Foot_L", figure::StandFirst);
	const vector3df head = joint(mesh, "Head", figure::StandFirst);
	f32 toes = 0.f, heels = 0.f, nose = 0.f, crown = 0.f;
	for (const vector3df& p : pose(mesh, figure::StandFirst))
	{
		if (p.Y < ankle.Y + 1.f && p.X > 0.f)
		{
			toes = std::min(toes, p.Z - ankle.Z);
			heels = std::max(heels, p.Z - ankle.Z);
		}
		if (p.Y > head.Y + 1.f && p.Y < head.Y + 3.f)
		{
			nose = std::min(nose, p.Z - head.Z);
			crown = std::max(crown, p.Z - head.Z);
		}
	}
	EXPECT_GT(-toes, 2.f * heels);
	EXPECT_GT(-nose, crown + 0.3f);

	// The orbit camera at yaw 270 stands on +Z and turns the figure by 360 degrees: the face
	// points away from it.
	scene::IAnimatedMeshSceneNode* node = SceneManager->addAnimatedMeshSceneNode(mesh);
	node->setRotation(vector3df(0.f, 270.f + 90.f, 0.f));
	node->updateAbsolutePosition();
	vector3df facing(0.f, 0.f, -1.f);
	node->getAbsoluteTransformation().rotateVect(facing);
	const vector3df cameraSide(std::cos(270.f * core::DEGTORAD), 0.f, -std::sin(270.f * core::DEGTORAD));
	EXPECT_LT(facing.dotProduct(cameraSide), -0.99f);
}
}
