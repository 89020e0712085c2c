#include "CSkyNode.h"

using namespace irr;

namespace
{
// How far short of the far clip plane the sky's faces land, in clip space: enough for a 24-bit depth buffer,
// which the demo asks for, to tell them from its cleared value, and little enough that only geometry in the
// last hundredth of the camera's reach falls behind the sky (the near plane is a ten-thousandth of the far
// one). A 16-bit buffer could not tell them apart.
const f32 DepthShortOfFar = 1e-6f;

// The corners of each face seen from inside the cube, and where its picture's corners go.
struct SFace
{
	core::vector3df Corners[4];
	core::vector3df Normal;
};

const SFace Faces[] = {
	// front
	{{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, {0, 0, 1}},
	// left
	{{{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}}, {-1, 0, 0}},
	// back
	{{{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}, {0, 0, -1}},
	// right
	{{{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {1, 0, 0}},
	// top
	{{{1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {0, -1, 0}},
	// bottom
	{{{1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {0, 1, 0}},
};
const u16 Indices[] = {0, 1, 2, 3};
}

CSkyNode::CSkyNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
	video::ITexture* front, video::ITexture* back, scene::ISceneNode* parent, scene::ISceneManager* manager)
	: scene::ISceneNode(parent, manager, -1), DrawnLast(manager->getVideoDriver()->getDriverType() == video::EDT_OPENGL)
{
	setAutomaticCulling(scene::EAC_OFF);

	video::SMaterial material;
	material.Lighting = false;
	material.ZBuffer = DrawnLast ? video::ECFN_LESSEQUAL : video::ECFN_NEVER;
	material.ZWriteEnable = false;
	material.AntiAliasing = 0;
	material.TextureLayer[0].TextureWrapU = video::ETC_CLAMP_TO_EDGE;
	material.TextureLayer[0].TextureWrapV = video::ETC_CLAMP_TO_EDGE;

	// Each picture's edge is moved in by two thirds of a texel, as the engine's sky box does, so that the
	// sky shows its pictures as that box did; clamped at their edges, they need it no more.
	video::ITexture* const textures[FaceCount] = {front, left, back, right, top, bottom};
	video::ITexture* sized = 0;
	for (video::ITexture* texture : textures)
		if (!sized)
			sized = texture;
	const f32 inset = sized ? 1.f / (sized->getSize().Width * 1.5f) : 0.f;
	const f32 t = 1.f - inset, o = inset;
	const core::vector2df corners[4] = {{t, t}, {o, t}, {o, o}, {t, o}};
	// The bottom's picture lies turned by a half turn against the others.
	const core::vector2df bottomCorners[4] = {{o, o}, {t, o}, {t, t}, {o, t}};

	for (u32 face = 0; face < FaceCount; ++face)
	{
		Material[face] = material;
		Material[face].setTexture(0, textures[face]);
		for (u32 corner = 0; corner < 4; ++corner)
		{
			const core::vector2df& uv = face == 5 ? bottomCorners[corner] : corners[corner];
			Vertices[face * 4 + corner] = video::S3DVertex(Faces[face].Corners[corner], Faces[face].Normal,
				video::SColor(255, 255, 255, 255), uv);
		}
	}
}

void CSkyNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	if (!DrawnLast)
		SceneManager->registerNodeForRendering(this, scene::ESNRP_SKY_BOX);
	else if (scene::ICameraSceneNode* camera = SceneManager->getActiveCamera())
	{
		// The translucent pass draws what is farthest first: the sky stands beyond the far plane, so that
		// whatever translucent thing is seen against it is drawn over it.
		AbsoluteTransformation.setTranslation(
			camera->getAbsolutePosition() + core::vector3df(2.f * camera->getFarValue(), 0.f, 0.f));
		SceneManager->registerNodeForRendering(this, scene::ESNRP_TRANSPARENT);
	}
	ISceneNode::OnRegisterSceneNode();
}

void CSkyNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera || !driver)
		return;

	// The cube around the camera, halfway between its near and far planes.
	core::matrix4 world;
	const f32 size = (camera->getNearValue() + camera->getFarValue()) * 0.5f;
	world.setScale(core::vector3df(size, size, size));
	world.setTranslation(camera->getAbsolutePosition());
	driver->setTransform(video::ETS_WORLD, world);

	const core::matrix4 projection = driver->getTransform(video::ETS_PROJECTION);
	if (DrawnLast)
	{
		// Depth becomes w times a shade under 1: every face lands just short of the far end.
		core::matrix4 far(projection);
		for (u32 row = 0; row < 4; ++row)
			far[row * 4 + 2] = far[row * 4 + 3] * (1.f - DepthShortOfFar);
		driver->setTransform(video::ETS_PROJECTION, far);
	}
	for (u32 face = 0; face < FaceCount; ++face)
	{
		driver->setMaterial(Material[face]);
		driver->drawIndexedTriangleFan(&Vertices[face * 4], 4, Indices, 2);
	}
	if (DrawnLast)
		driver->setTransform(video::ETS_PROJECTION, projection);
}
