#include "CShadowScissor.h"

#include "CShadowVolumeNode.h"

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

// A volume the pass does not draw: it or one above it is hidden.
const u32 NoGroup = u32(-1);

bool isEmpty(const core::rect<s32>& rectangle)
{
	return rectangle.getWidth() <= 0 || rectangle.getHeight() <= 0;
}
}

void CShadowScissor::addVolume(CShadowVolumeNode* volume)
{
	Volumes.push_back({volume, NoGroup});
}

core::rect<s32> CShadowScissor::volumeRectangle(const SVolume& volume) const
{
	const scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	const core::rect<s32>& view = driver->getViewPort();
	if (!camera)
		return view;
	core::vector3df corners[16];
	volume.Node->getTransformedBoundingBox().getEdges(corners);
	const core::vector3df reach = volume.Node->getReach();
	for (u32 i = 0; i < 8; ++i)
		corners[i + 8] = corners[i] + reach;
	if (outside(*camera->getViewFrustum(), corners))
		return core::rect<s32>();
	const core::matrix4 toClip = driver->getTransform(video::ETS_PROJECTION) * driver->getTransform(video::ETS_VIEW);
	core::rectf covered;
	for (u32 i = 0; i < 16; ++i)
	{
		f32 clip[4] = {corners[i].X, corners[i].Y, corners[i].Z, 1.f};
		toClip.multiplyWith1x4Matrix(clip);
		// Behind the eye a corner has no place in the window.
		if (clip[3] <= 1e-3f)
			return view;
		const core::vector2df pixel(view.UpperLeftCorner.X + (clip[0] / clip[3] + 1.f) * 0.5f * view.getWidth(),
			view.UpperLeftCorner.Y + (1.f - clip[1] / clip[3]) * 0.5f * view.getHeight());
		if (i == 0)
			covered = core::rectf(pixel, pixel);
		covered.addInternalPoint(pixel);
	}
	// Whole pixels round it, and a pixel more for the rasterizer's rounding.
	core::rect<s32> rectangle(s32(std::floor(covered.UpperLeftCorner.X)) - 1, s32(std::floor(covered.UpperLeftCorner.Y)) - 1,
		s32(std::ceil(covered.LowerRightCorner.X)) + 1, s32(std::ceil(covered.LowerRightCorner.Y)) + 1);
	rectangle.clipAgainst(view);
	return isEmpty(rectangle) ? core::rect<s32>() : rectangle;
}

void CShadowScissor::groupVolumes()
{
	Groups.clear();
	for (SVolume& volume : Volumes)
	{
		volume.Group = NoGroup;
		if (!volume.Node->isTrulyVisible())
			continue;
		volume.Group = u32(Groups.size());
		Groups.push_back({volumeRectangle(volume), 1});
	}
	// Merged until no two rectangles overlap: a merged one may reach a third.
	for (bool merged = true; merged;)
	{
		merged = false;
		for (u32 a = 0; a < Groups.size(); ++a)
			for (u32 b = a + 1; b < Groups.size(); ++b)
			{
				SGroup& into = Groups[a];
				SGroup& from = Groups[b];
				if (isEmpty(into.Rectangle) || isEmpty(from.Rectangle) || !into.Rectangle.isRectCollided(from.Rectangle))
					continue;
				into.Rectangle.addInternalPoint(from.Rectangle.UpperLeftCorner);
				into.Rectangle.addInternalPoint(from.Rectangle.LowerRightCorner);
				into.Waiting += from.Waiting;
				for (SVolume& volume : Volumes)
					if (volume.Group == b)
						volume.Group = a;
				from = {core::rect<s32>(), 0};
				merged = true;
			}
	}
}

CShadowScissor::SVolume* CShadowScissor::findVolume(const scene::ISceneNode* node)
{
	if (SceneManager->getSceneNodeRenderPass() != scene::ESNRP_SHADOW)
		return nullptr;
	for (SVolume& volume : Volumes)
		if (volume.Node == node && volume.Group != NoGroup)
			return &volume;
	return nullptr;
}

void CShadowScissor::scissor(const core::rect<s32>& rectangle) const
{
	if (isEmpty(rectangle))
	{
		glScissor(0, 0, 0, 0);
		return;
	}
	const s32 height = s32(SceneManager->getVideoDriver()->getCurrentRenderTargetSize().Height);
	glScissor(rectangle.UpperLeftCorner.X, height - rectangle.LowerRightCorner.Y, rectangle.getWidth(),
		rectangle.getHeight());
}

void CShadowScissor::OnPreRender(core::array<scene::ISceneNode*>&)
{
	// Nothing is drawn yet: llvmpipe merges this clear with the frame's first.
	glClear(GL_STENCIL_BUFFER_BIT);
}

void CShadowScissor::OnRenderPassPreRender(scene::E_SCENE_NODE_RENDER_PASS pass)
{
	if (pass != scene::ESNRP_SHADOW)
		return;
	groupVolumes();
	// Nothing else in the pass sets the scissor test, and the engine's saved states keep its switch.
	glEnable(GL_SCISSOR_TEST);
	scissor(core::rect<s32>());
}

void CShadowScissor::OnNodePreRender(scene::ISceneNode* node)
{
	if (const SVolume* volume = findVolume(node))
		scissor(Groups[volume->Group].Rectangle);
}

void CShadowScissor::OnNodePostRender(scene::ISceneNode* node)
{
	const SVolume* volume = findVolume(node);
	if (!volume)
		return;
	SGroup& group = Groups[volume->Group];
	if (--group.Waiting == 0 && !isEmpty(group.Rectangle))
	{
		const video::SColor colour = SceneManager->getShadowColor();
		SceneManager->getVideoDriver()->drawStencilShadow(true, colour, colour, colour, colour);
	}
	// Whatever comes next in the pass, the engine's own darkening too, goes through no pixel.
	scissor(core::rect<s32>());
}

void CShadowScissor::OnRenderPassPostRender(scene::E_SCENE_NODE_RENDER_PASS pass)
{
	// Switched off whether the pass had it on or not: nothing else turns it on there.
	if (pass == scene::ESNRP_SHADOW)
		glDisable(GL_SCISSOR_TEST);
}
