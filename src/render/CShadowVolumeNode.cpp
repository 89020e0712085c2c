#include "CShadowVolumeNode.h"

#include <algorithm>
#include <map>
#include <utility>

using namespace irr;
using core::vector3df;

namespace
{
// How far below its lowest point the volume reaches, as a share of the hull's height.
const f32 FloorDepth = 0.2f;

using SPoint = std::pair<std::pair<f32, f32>, f32>;

SPoint key(const vector3df& at)
{
	return {{at.X, at.Y}, at.Z};
}
}

CShadowVolumeNode::CShadowVolumeNode(const scene::IMesh* hull, scene::ILightSceneNode* light, scene::ISceneNode* caster,
	scene::ISceneManager* manager)
	: scene::ISceneNode(caster, manager), Light(light), Box(hull->getBoundingBox())
{
	Light->grab();
	setAutomaticCulling(scene::EAC_OFF);
	for (u32 b = 0; b < hull->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = hull->getMeshBuffer(b);
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
			Corners.push_back(buffer->getPosition(buffer->getIndices()[i]));
	}
	// Triangles meet where one runs along an edge the other way round.
	std::map<std::pair<SPoint, SPoint>, u32> edges;
	const u32 triangles = u32(Corners.size() / 3);
	for (u32 t = 0; t < triangles; ++t)
		for (u32 e = 0; e < 3; ++e)
			edges[{key(Corners[3 * t + e]), key(Corners[3 * t + (e + 1) % 3])}] = t;
	Across.resize(Corners.size());
	for (u32 t = 0; t < triangles; ++t)
		for (u32 e = 0; e < 3; ++e)
		{
			const auto other = edges.find({key(Corners[3 * t + (e + 1) % 3]), key(Corners[3 * t + e])});
			Across[3 * t + e] = other == edges.end() ? t : other->second;
		}
	World.resize(Corners.size());
	Ends.resize(Corners.size());
	Lit.resize(triangles);
}

CShadowVolumeNode::~CShadowVolumeNode()
{
	Light->drop();
}

void CShadowVolumeNode::OnRegisterSceneNode()
{
	if (IsVisible)
	{
		SceneManager->registerNodeForRendering(this, scene::ESNRP_SHADOW);
		ISceneNode::OnRegisterSceneNode();
	}
}

bool CShadowVolumeNode::mayHoldEye(const vector3df& toLight) const
{
	const scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return true;
	// In a frame along the light's rays the volume lies within a box: across them, where the hull's corners
	// lie; along them, from the lowest end to the highest corner. The near plane lies within a sphere
	// round the eye.
	const vector3df eye = camera->getAbsolutePosition();
	const scene::SViewFrustum& frustum = *camera->getViewFrustum();
	const f32 reach = std::max({eye.getDistanceFrom(frustum.getNearLeftUp()), eye.getDistanceFrom(frustum.getNearRightDown()),
		eye.getDistanceFrom(frustum.getNearLeftDown()), eye.getDistanceFrom(frustum.getNearRightUp())});
	vector3df across = toLight.crossProduct(vector3df(0.f, 0.f, 1.f));
	if (across.getLengthSQ() < 1e-6f)
		across = toLight.crossProduct(vector3df(1.f, 0.f, 0.f));
	across.normalize();
	const vector3df axes[3] = {toLight, across, toLight.crossProduct(across).normalize()};
	for (const vector3df& axis : axes)
	{
		f32 low = axis.dotProduct(World[0]), high = low;
		for (const std::vector<vector3df>* points : {&World, &Ends})
			for (const vector3df& at : *points)
			{
				low = std::min(low, axis.dotProduct(at));
				high = std::max(high, axis.dotProduct(at));
			}
		const f32 position = axis.dotProduct(eye);
		if (position < low - reach || position > high + reach)
			return false;
	}
	return true;
}

core::aabbox3df CShadowVolumeNode::worldBox(vector3df& toLight) const
{
	core::aabbox3df box = Box;
	Parent->getAbsoluteTransformation().transformBoxEx(box);
	// The light stands far off: its rays fall parallel over the hull.
	toLight = Light->getAbsolutePosition() - box.getCenter();
	toLight.normalize();
	return box;
}

vector3df CShadowVolumeNode::getReach() const
{
	vector3df toLight;
	const core::aabbox3df box = worldBox(toLight);
	return toLight.Y <= 0.f ? vector3df() : toLight * (-(1.f + FloorDepth) * box.getExtent().Y / toLight.Y);
}

void CShadowVolumeNode::render()
{
	vector3df toLight;
	const core::aabbox3df box = worldBox(toLight);
	// A light at or below the horizon casts no shadow on the town.
	if (toLight.Y <= 0.f)
		return;
	const f32 floor = box.MinEdge.Y - FloorDepth * box.getExtent().Y;
	const core::matrix4& toWorld = Parent->getAbsoluteTransformation();
	for (u32 i = 0; i < Corners.size(); ++i)
	{
		toWorld.transformVect(World[i], Corners[i]);
		Ends[i] = World[i] - toLight * ((World[i].Y - floor) / toLight.Y);
	}
	const u32 triangles = u32(Lit.size());
	for (u32 t = 0; t < triangles; ++t)
		Lit[t] = core::triangle3df(World[3 * t], World[3 * t + 1], World[3 * t + 2]).isFrontFacing(toLight);
	DepthFail = mayHoldEye(toLight);
	Triangles.set_used(0);
	for (u32 t = 0; t < triangles; ++t)
	{
		if (!Lit[t])
			continue;
		const u32 first = 3 * t;
		// The lit side of the hull closes the volume towards the light: the hull is larger than its caster,
		// and a ray through it that missed the caster would count as leaving a volume it never entered. The
		// far end, under the street, only counts where depth fails.
		Triangles.push_back(World[first + 2]);
		Triangles.push_back(World[first + 1]);
		Triangles.push_back(World[first]);
		if (DepthFail)
		{
			Triangles.push_back(Ends[first]);
			Triangles.push_back(Ends[first + 1]);
			Triangles.push_back(Ends[first + 2]);
		}
		// The outline: edges towards an unlit triangle or none.
		for (u32 e = 0; e < 3; ++e)
		{
			const u32 other = Across[first + e];
			if (other != t && Lit[other])
				continue;
			const u32 a = first + e, b = first + (e + 1) % 3;
			Triangles.push_back(World[a]);
			Triangles.push_back(World[b]);
			Triangles.push_back(Ends[a]);
			Triangles.push_back(World[b]);
			Triangles.push_back(Ends[b]);
			Triangles.push_back(Ends[a]);
		}
	}
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	driver->drawStencilShadowVolume(Triangles, DepthFail, DebugDataVisible);
}
