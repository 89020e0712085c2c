#include "CShadowCrop.h"

#include "kestrovaWorld.h"

#include <GL/gl.h>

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

void CShadowCrop::addVolume(scene::ISceneNode* volume, f32 reach)
{
	Volumes.push_back({volume, kestrova::sun::Direction * -reach});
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

void CShadowCrop::OnPreRender(core::array<scene::ISceneNode*>&)
{
	// Nothing is drawn yet: llvmpipe merges this clear with the frame's first.
	glClear(GL_STENCIL_BUFFER_BIT);
}

void CShadowCrop::OnRenderPassPreRender(scene::E_SCENE_NODE_RENDER_PASS pass)
{
	core::rect<s32> rectangle;
	if (pass != scene::ESNRP_SHADOW || !volumeRectangle(rectangle))
		return;
	// Nothing else in the pass sets the scissor test, and the engine's saved states keep its switch.
	const s32 height = s32(SceneManager->getVideoDriver()->getCurrentRenderTargetSize().Height);
	glScissor(rectangle.UpperLeftCorner.X, height - rectangle.LowerRightCorner.Y, rectangle.getWidth(),
		rectangle.getHeight());
	glEnable(GL_SCISSOR_TEST);
}

void CShadowCrop::OnRenderPassPostRender(scene::E_SCENE_NODE_RENDER_PASS pass)
{
	// Switched off whether the pass had it on or not: nothing else turns it on there.
	if (pass == scene::ESNRP_SHADOW)
		glDisable(GL_SCISSOR_TEST);
}
