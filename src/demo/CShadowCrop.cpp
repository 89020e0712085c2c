#include "CShadowCrop.h"

#include <cmath>

using namespace irr;

namespace
{
// Whether all the corners lie beyond one of the frustum's planes, so that nothing between them is seen.
bool outside(const scene::SViewFrustum& frustum, const core::vector3df (&corners)[16])
{
	for (const core::plane3df& plane : frustum.planes)
	{
		bool allBeyond = true;
		for (const core::vector3df& corner : corners)
			allBeyond = allBeyond && plane.classifyPointRelation(corner) == core::ISREL3D_FRONT;
		if (allBeyond)
			return true;
	}
	return false;
}
}

void CShadowCrop::addVolume(scene::ISceneNode* volume, f32 reach, const core::vector3df& towardsLight)
{
	Volumes.push_back({volume, towardsLight * -reach});
}

bool CShadowCrop::volumeRectangle(core::rect<s32>& rectangle) const
{
	const scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return false;
	const scene::SViewFrustum& frustum = *camera->getViewFrustum();
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	const core::matrix4 toClip = driver->getTransform(video::ETS_PROJECTION) * driver->getTransform(video::ETS_VIEW);
	const core::rect<s32>& view = driver->getViewPort();
	core::rectf covered;
	bool any = false;
	for (const SVolume& volume : Volumes)
	{
		if (!volume.Node->isTrulyVisible())
			continue;
		core::vector3df corners[16];
		volume.Node->getTransformedBoundingBox().getEdges(corners);
		for (u32 i = 0; i < 8; ++i)
			corners[i + 8] = corners[i] + volume.Reach;
		if (outside(frustum, corners))
			continue;
		for (const core::vector3df& at : corners)
		{
			f32 clip[4] = {at.X, at.Y, at.Z, 1.f};
			toClip.multiplyWith1x4Matrix(clip);
			// Behind the eye a corner has no place in the window: the pass keeps the whole viewport.
			if (clip[3] <= 1e-3f)
				return false;
			const core::vector2df pixel(view.UpperLeftCorner.X + (clip[0] / clip[3] + 1.f) * 0.5f * view.getWidth(),
				view.UpperLeftCorner.Y + (1.f - clip[1] / clip[3]) * 0.5f * view.getHeight());
			if (!any)
				covered = core::rectf(pixel, pixel);
			covered.addInternalPoint(pixel);
			any = true;
		}
	}
	if (!any)
		return false;
	// Whole pixels round it, and a pixel more for the rasterizer's rounding.
	rectangle = core::rect<s32>(s32(std::floor(covered.UpperLeftCorner.X)) - 1, s32(std::floor(covered.UpperLeftCorner.Y)) - 1,
		s32(std::ceil(covered.LowerRightCorner.X)) + 1, s32(std::ceil(covered.LowerRightCorner.Y)) + 1);
	rectangle.clipAgainst(view);
	return rectangle.getWidth() > 0 && rectangle.getHeight() > 0 && rectangle != view;
}

void CShadowCrop::OnRenderPassPreRender(scene::E_SCENE_NODE_RENDER_PASS pass)
{
	core::rect<s32> rectangle;
	if (pass != scene::ESNRP_SHADOW || !volumeRectangle(rectangle))
		return;
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	ViewPort = driver->getViewPort();
	Projection = driver->getTransform(video::ETS_PROJECTION);
	// What lands on the rectangle, stretched over the whole of the new viewport.
	const f32 width = f32(ViewPort.getWidth()), height = f32(ViewPort.getHeight());
	const f32 left = 2.f * (rectangle.UpperLeftCorner.X - ViewPort.UpperLeftCorner.X) / width - 1.f;
	const f32 right = 2.f * (rectangle.LowerRightCorner.X - ViewPort.UpperLeftCorner.X) / width - 1.f;
	const f32 top = 1.f - 2.f * (rectangle.UpperLeftCorner.Y - ViewPort.UpperLeftCorner.Y) / height;
	const f32 bottom = 1.f - 2.f * (rectangle.LowerRightCorner.Y - ViewPort.UpperLeftCorner.Y) / height;
	core::matrix4 crop;
	crop[0] = 2.f / (right - left);
	crop[5] = 2.f / (top - bottom);
	crop[12] = -(right + left) / (right - left);
	crop[13] = -(top + bottom) / (top - bottom);
	driver->setViewPort(rectangle);
	driver->setTransform(video::ETS_PROJECTION, crop * Projection);
	Cropped = true;
}

void CShadowCrop::OnRenderPassPostRender(scene::E_SCENE_NODE_RENDER_PASS pass)
{
	if (pass != scene::ESNRP_SHADOW || !Cropped)
		return;
	SceneManager->getVideoDriver()->setViewPort(ViewPort);
	SceneManager->getVideoDriver()->setTransform(video::ETS_PROJECTION, Projection);
	Cropped = false;
}
