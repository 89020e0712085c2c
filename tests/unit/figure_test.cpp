// The walking figure: the .x writer it goes out through, the body the baker builds, and
// "human.x" as the engine reads it from the archive and the scene draws it (scale 25).

#include "figure/CXFileWriter.h"
#include "figure/Figure.h"

#include "NullDeviceTest.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using core::vector3df;
namespace figure = kestrova::figure;

namespace
{
const f32 Scale = 25.f;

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
		f32 gap = 0.f;
		for (size_t v = 0; v < first.size(); ++v)
			gap = std::max(gap, f32(first[v].getDistanceFrom(last[v])));
		EXPECT_LT(gap, 0.01f) << "frames " << loop[0] << " and " << loop[1];
		// A neighbouring frame does differ, so the comparison can see a jump.
		EXPECT_GT(pose(mesh, loop[0] + 1).front().getDistanceFrom(first.front()), 0.f);
	}
}

TEST_F(FigureTest, WalkingStridesForwardWithCounterSwingingArms)
{
	scene::ISkinnedMesh* mesh = loadFigure();
	ASSERT_NE(mesh, nullptr);
	const s32 half = (figure::WalkFirst + figure::WalkLast) / 2;
	f32 nearest = 0.f, furthest = 0.f;
	for (s32 frame = figure::WalkFirst; frame < figure::WalkLast; ++frame)
	{
		SCOPED_TRACE(frame);
		const vector3df left = joint(mesh, "Foot_L", frame), right = joint(mesh, "Foot_R", frame);
		nearest = std::min(nearest, left.Z);
		furthest = std::max(furthest, left.Z);
		// The foot on the ground slides back under the walker, who faces -Z.
		const vector3df& planted = left.Y < right.Y ? left : right;
		const char* name = left.Y < right.Y ? "Foot_L" : "Foot_R";
		EXPECT_GE(joint(mesh, name, frame + 1).Z, planted.Z - 0.01f);
		// Always a foot on the ground, never one below it.
		EXPECT_NEAR(lowest(pose(mesh, frame)), -10.f, 0.3f);
	}
	EXPECT_GT(furthest - nearest, 15.f) << "a proper stride, in world units";

	// Half a cycle apart each leg is where the other was; each arm swings against its leg.
	for (s32 frame : { figure::WalkFirst, half })
	{
		SCOPED_TRACE(frame);
		const f32 leftFoot = joint(mesh, "Foot_L", frame).Z, rightFoot = joint(mesh, "Foot_R", frame).Z;
		const f32 leftHand = joint(mesh, "Hand_L", frame).Z, rightHand = joint(mesh, "Hand_R", frame).Z;
		EXPECT_LT((leftFoot - rightFoot) * (frame == half ? -1.f : 1.f), -10.f) << "left foot ahead first";
		EXPECT_LT((leftHand - rightHand) * (leftFoot - rightFoot), 0.f) << "hand goes back as its foot goes forward";
	}
	// The hips bob while walking.
	f32 low = 1000.f, high = -1000.f;
	for (s32 frame = figure::WalkFirst; frame < figure::WalkLast; ++frame)
	{
		low = std::min(low, joint(mesh, "Hips", frame).Y);
		high = std::max(high, joint(mesh, "Hips", frame).Y);
	}
	EXPECT_GT(high - low, 0.5f);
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
