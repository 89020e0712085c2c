// The baker's mesh writers, read back by the engine's own loaders.
#include "mesh/C3dsWriter.h"
#include "mesh/CMs3dWriter.h"

#include "NullDeviceTest.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace irr;

namespace
{
// Feeds the writers' bytes to the engine's loaders from memory, so no mesh file touches the disk.
class MeshWritersTest : public NullSceneTest
{
protected:
	//! Loads the bytes through the engine's loader for the name's format; the caller drops the mesh.
	scene::IAnimatedMesh* load(std::vector<unsigned char> bytes, const char* name)
	{
		// With the false below, the memory file neither copies nor frees the buffer, so a member
		// keeps the bytes alive while the loader reads.
		Bytes = std::move(bytes);
		io::IReadFile* file =
			Device->getFileSystem()->createMemoryReadFile(Bytes.data(), s32(Bytes.size()), name, false);
		scene::IAnimatedMesh* mesh = Device->getSceneManager()->getMesh(file);
		file->drop();
		// The cache owns the mesh and would destroy it when cleared; the extra reference is the
		// caller's. A failed load returns null.
		if (mesh)
			mesh->grab();
		// Names repeat between calls, and a cached mesh would be returned in place of the new
		// bytes.
		Device->getSceneManager()->getMeshCache()->clear();
		return mesh;
	}

	scene::IAnimatedMesh* load(const SMeshRecord& record) { return load(C3dsWriter().write(record), "written.3ds"); }

	std::vector<unsigned char> Bytes;
};

//! A unit cube, each side a quad facing outwards, the top and bottom in materials of their own.
SMeshRecord makeCube()
{
	// Materials are numbered 0, 1 and 2 in the order added, and the tests find their mesh buffers
	// by these numbers.
	SMeshRecord cube;
	const u32 sides = cube.addMaterial({"sides", "", video::SColor(255, 200, 150, 100)});
	const u32 top = cube.addMaterial({"top", "", video::SColor(255, 255, 255, 255), 128});
	const u32 bottom = cube.addMaterial({"bottom", "", video::SColor(255, 10, 20, 30)});
	// Each face adds four vertices of its own, because a shared position can need other texture
	// coordinates on each face: the origin has (0, 1) on -Z, (1, 1) on -X and (0, 0) on -Y.
	auto face = [&](core::vector3df a, core::vector3df b, core::vector3df c, core::vector3df d, u32 material) {
		cube.addQuad(cube.addVertex(a, {0, 1}), cube.addVertex(b, {0, 0}),
			cube.addVertex(c, {1, 0}), cube.addVertex(d, {1, 1}), material);
	};
	// Each face listed clockwise as seen from outside.
	face({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, sides); // -Z
	face({1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}, sides); // +Z
	face({0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}, sides); // -X
	face({1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, sides); // +X
	face({0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, top);   // +Y
	face({0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, bottom); // -Y
	return cube;
}
}

// Each writer's file loads back as the record: a buffer a material in its colour, the same corners with
// their texture coordinates, every face turned outwards.
TEST_F(MeshWritersTest, EngineLoadsTheRecordBackUnchanged)
{
	const struct
	{
		const char* Name;
		std::vector<unsigned char> (*Write)(const SMeshRecord&);
	} writers[] = {
		{"written.3ds", [](const SMeshRecord& record) { return C3dsWriter().write(record); }},
		{"written.ms3d", writeMs3d},
	};
	const SMeshRecord cube = makeCube();
	const core::vector3df centre(0.5f, 0.5f, 0.5f);
	for (const auto& writer : writers)
	{
		SCOPED_TRACE(writer.Name);
		scene::IAnimatedMesh* animated = load(writer.Write(cube), writer.Name);
		ASSERT_NE(animated, nullptr);
		scene::IMesh* mesh = animated->getMesh(0);
		// Has to hold first, as the loop takes buffer m for material m.
		ASSERT_EQ(mesh->getMeshBufferCount(), cube.Materials.size());
		for (u32 m = 0; m < cube.Materials.size(); ++m)
		{
			SCOPED_TRACE(cube.Materials[m].Name);
			scene::IMeshBuffer* buffer = mesh->getMeshBuffer(m);
			ASSERT_EQ(buffer->getVertexType(), video::EVT_STANDARD);
			const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
			const u16* indices = buffer->getIndices();
			// One row for each triangle corner, position and texture coordinates. Vertices may
			// come back in another order, so both lists are sorted. Comparing floats exactly works
			// here because the cube's values are just 0 and 1.
			std::vector<std::vector<f32>> seen, expected;
			for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
			{
				const video::S3DVertex* t[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
				// The cross product of a clockwise triangle points outwards. For -Z, edges (0, 1,
				// 0) and (1, 1, 0) give (0, 0, -1); with (-0.5, -0.5, -0.5) from the centre to the
				// corner the product is 0.5, above zero.
				const core::vector3df face = (t[1]->Pos - t[0]->Pos).crossProduct(t[2]->Pos - t[0]->Pos);
				EXPECT_GT(face.dotProduct(t[0]->Pos - centre), 0.f) << "a face turned inwards";
				for (const video::S3DVertex* c : t)
				{
					seen.push_back({c->Pos.X, c->Pos.Y, c->Pos.Z, c->TCoords.X, c->TCoords.Y});
					// Red and blue differ on the sides, 200 and 100, and on the bottom, 10 and 30,
					// so swapped channels show.
					EXPECT_EQ(c->Color.getRed(), cube.Materials[m].Diffuse.getRed());
					EXPECT_EQ(c->Color.getBlue(), cube.Materials[m].Diffuse.getBlue());
				}
			}
			for (const SMeshTriangle& triangle : cube.Triangles)
				if (triangle.Material == m)
					for (u32 corner : triangle.Corners)
					{
						const SMeshVertex& v = cube.Vertices[corner];
						expected.push_back({v.Pos.X, v.Pos.Y, v.Pos.Z, v.TCoords.X, v.TCoords.Y});
					}
			std::sort(seen.begin(), seen.end());
			std::sort(expected.begin(), expected.end());
			EXPECT_EQ(seen, expected);
		}
		animated->drop();
	}
}

// A 3DS material with a transparency becomes translucent by its vertices' alpha; the others stay solid.
TEST_F(MeshWritersTest, ThreeDsTransparencyBecomesVertexAlpha)
{
	scene::IAnimatedMesh* animated = load(makeCube());
	ASSERT_NE(animated, nullptr);
	scene::IMesh* mesh = animated->getMesh(0);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getMaterial().MaterialType, video::EMT_SOLID);
	EXPECT_EQ(mesh->getMeshBuffer(1)->getMaterial().MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
	// The tolerance of one allows for rounding on the way through the file.
	EXPECT_NEAR(static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(1)->getVertices())[0].Color.getAlpha(), 128, 1);
	animated->drop();
}

TEST_F(MeshWritersTest, MaterialsNameTheirTextureFiles)
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	// The texture is read while the mesh loads, so a real picture has to lie at the path.
	video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(4, 4));
	image->fill(video::SColor(255, 0, 128, 255));
	const std::string path = ::testing::TempDir() + "mesh_writers_test_texture.png";
	ASSERT_TRUE(driver->writeImageToFile(image, path.c_str()));
	image->drop();

	SMeshRecord quad;
	const u32 material = quad.addMaterial({"textured", path});
	quad.addQuad(quad.addVertex({0, 0, 0}, {0, 1}), quad.addVertex({0, 1, 0}, {0, 0}),
		quad.addVertex({1, 1, 0}, {1, 0}), quad.addVertex({1, 0, 0}, {1, 1}), material);
	scene::IAnimatedMesh* mesh = load(quad);
	// Removed before the assertions, so that a failing one does not leave the file behind.
	std::remove(path.c_str());
	ASSERT_NE(mesh, nullptr);
	const video::ITexture* texture = mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getTexture(0);
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(core::stringc(texture->getName().getPath()), core::stringc(path.c_str()));
	mesh->drop();
}

TEST_F(MeshWritersTest, BigMeshesGoOutAsSeveralObjectsAndComeBackWhole)
{
	struct SCase
	{
		const char* Name;
		u32 Triangles;
		bool SharedCorners; // all triangles on three vertices: only the face count overflows
	};
	// A 3DS object counts its vertices and faces in 16 bits, at most 65535 of each. 30000 separate
	// triangles need 90000 vertices; 70000 on three shared vertices exceed the face count alone.
	const SCase cases[] = {
		{"too many vertices", 30000, false},
		{"too many faces", 70000, true},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		SMeshRecord record;
		const u32 material = record.addMaterial({"only", ""});
		for (u32 t = 0; t < c.Triangles; ++t)
		{
			// The first triangle passes this by and creates vertices 0, 1 and 2 for the others.
			if (c.SharedCorners && t > 0)
			{
				record.addTriangle(0, 1, 2, material);
				continue;
			}
			// Triangle t spans x from t to t + 1, so the row's far edge equals the triangle count.
			const f32 x = f32(t);
			record.addTriangle(record.addVertex({x, 0, 0}, {0, 0}),
				record.addVertex({x, 1, 0}, {0, 0}), record.addVertex({x + 1, 0, 0}, {0, 0}), material);
		}
		scene::IAnimatedMesh* mesh = load(record);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(triangleCount(mesh->getMesh(0)), c.Triangles);
		EXPECT_EQ(mesh->getBoundingBox().MaxEdge.X, c.SharedCorners ? 1.f : f32(c.Triangles));
		mesh->drop();
	}
}

TEST_F(MeshWritersTest, RefusesIndicesOutOfRange)
{
	// The material exists but there are no vertices, so only the corners can be refused.
	SMeshRecord badCorner;
	badCorner.addMaterial({"m", ""});
	badCorner.addTriangle(0, 1, 2, 0);
	EXPECT_THROW(C3dsWriter().write(badCorner), std::runtime_error);

	// Corner 0 is valid here, while the record has no material at all.
	SMeshRecord badMaterial;
	badMaterial.addVertex({0, 0, 0}, {0, 0});
	badMaterial.addTriangle(0, 0, 0, 1);
	EXPECT_THROW(C3dsWriter().write(badMaterial), std::runtime_error);
}
