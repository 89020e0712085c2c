#include "NullDeviceTest.h"
#include "WeldedMesh.h"
#include "kestrovaMedia.h"

#include <cstdio>

using namespace irr;

namespace
{
video::S3DVertex corner(f32 x, f32 y, f32 u, f32 normalY = 1.f, u32 colour = 0xffffffff)
{
	return video::S3DVertex(core::vector3df(x, y, 0.f), core::vector3df(0.f, normalY, 0.f), video::SColor(colour),
		core::vector2df(u, 0.f));
}

// Each corner of the welded buffer is the original corner, up to its normal.
void expectSameCorners(const scene::IMeshBuffer* original, const scene::IMeshBuffer* welded)
{
	ASSERT_EQ(welded->getIndexCount(), original->getIndexCount());
	const video::S3DVertex* a = static_cast<const video::S3DVertex*>(original->getVertices());
	const video::S3DVertex* b = static_cast<const video::S3DVertex*>(welded->getVertices());
	for (u32 i = 0; i < original->getIndexCount(); ++i)
	{
		const video::S3DVertex& from = a[original->getIndices()[i]];
		const video::S3DVertex& to = b[welded->getIndices()[i]];
		ASSERT_TRUE(from.Pos == to.Pos && from.Color == to.Color && from.TCoords == to.TCoords) << "corner " << i;
	}
}
}

TEST(WeldedMesh, MergesCornersThatDifferOnlyInTheirNormalAndKeepsTheRest)
{
	scene::SMeshBuffer* quad = new scene::SMeshBuffer;
	quad->Material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
	// Two triangles of a quad, each corner its own vertex as the 3DS loader makes them; the second
	// triangle's copy of (1,1) has another normal, and a third triangle meets (0,0) with other texture
	// coordinates and (1,0) with another colour: those two stay apart.
	const video::S3DVertex corners[] = {corner(0, 0, 0), corner(1, 0, 1), corner(1, 1, 1),
		corner(0, 0, 0), corner(1, 1, 1, -1.f), corner(0, 1, 0),
		corner(0, 0, 0.5f), corner(1, 0, 1, 1.f, 0xff808080), corner(0, 1, 0)};
	for (u16 i = 0; i < 9; ++i)
	{
		quad->Vertices.push_back(corners[i]);
		quad->Indices.push_back(i);
	}
	quad->recalculateBoundingBox();
	scene::SMesh* mesh = new scene::SMesh;
	mesh->addMeshBuffer(quad);
	// A buffer of another vertex type passes as it is.
	scene::SMeshBufferLightMap* other = new scene::SMeshBufferLightMap;
	mesh->addMeshBuffer(other);
	mesh->recalculateBoundingBox();

	scene::SMesh* welded = createWeldedMesh(mesh);
	ASSERT_EQ(welded->getMeshBufferCount(), 2u);
	const scene::IMeshBuffer* result = welded->getMeshBuffer(0);
	EXPECT_EQ(result->getVertexCount(), 6u);
	expectSameCorners(quad, result);
	EXPECT_EQ(result->getMaterial().MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
	EXPECT_EQ(result->getBoundingBox(), quad->getBoundingBox());
	EXPECT_EQ(welded->getMeshBuffer(1), other);
	EXPECT_EQ(welded->getBoundingBox(), mesh->getBoundingBox());

	welded->drop();
	other->drop();
	quad->drop();
	mesh->drop();
}

class WeldedCity : public NullSceneTest
{
};

TEST_F(WeldedCity, KeepsEveryTriangleWithFarFewerVertices)
{
	ASSERT_TRUE(mountArchive());
	scene::IAnimatedMesh* city = SceneManager->getMesh(kestrova::media::CityMesh);
	ASSERT_NE(city, nullptr);
	scene::SMesh* welded = createWeldedMesh(city->getMesh(0));
	ASSERT_EQ(welded->getMeshBufferCount(), city->getMesh(0)->getMeshBufferCount());
	u32 before = 0, after = 0;
	for (u32 i = 0; i < welded->getMeshBufferCount(); ++i)
	{
		SCOPED_TRACE(i);
		expectSameCorners(city->getMesh(0)->getMeshBuffer(i), welded->getMeshBuffer(i));
		before += city->getMesh(0)->getMeshBuffer(i)->getVertexCount();
		after += welded->getMeshBuffer(i)->getVertexCount();
	}
	std::printf("city vertices: %u before, %u welded\n", before, after);
	// Two triangles of a flat quad share two corners at least.
	EXPECT_LE(after, before * 2 / 3);
	welded->drop();
}
