// The figure in both frame loops from the side, the front, the back and the demo's own camera angle, so
// that shape, animation and facing can be judged by eye; then its size at a few frames.
#include "CViewer.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <cmath>
#include <cstdio>

using namespace irr;
namespace figure = kestrova::figure;

namespace
{
struct SShot
{
	const char* Name;
	f32 Frame;
	f32 Yaw;      //!< the orbit camera's angle: 0 puts the camera on the figure's +X side
	f32 Pitch;
	f32 Distance;
	f32 Height;   //!< of the point looked at; the demo's orbit centre is 50 units above the origin
	bool Orbit;   //!< turn the figure the way the orbit camera does
};
}

int viewFigure(CViewer& viewer, int, char**)
{
	scene::ISceneManager* scene = viewer.getSceneManager();
	scene::IAnimatedMesh* mesh = scene->getMesh(kestrova::media::FigureMesh);
	if (!mesh)
	{
		std::fprintf(stderr, "%s did not load\n", kestrova::media::FigureMesh);
		return 1;
	}
	scene::IAnimatedMeshSceneNode* node = scene->addAnimatedMeshSceneNode(mesh);
	node->setScale(core::vector3df(figure::Scale));
	switchOffLighting(node);
	node->setAnimationSpeed(0.f);
	node->setFrameLoop(0, s32(mesh->getFrameCount()) - 1);

	// A white floor where the collision ellipsoid puts the ground.
	scene::IAnimatedMesh* floorMesh = scene->addHillPlaneMesh("floor", core::dimension2df(20.f, 20.f),
		core::dimension2du(10, 10));
	scene::ISceneNode* floor = scene->addMeshSceneNode(floorMesh->getMesh(0), 0, -1,
		core::vector3df(0.f, -figure::Ellipsoid.Y, 0.f));
	switchOffLighting(floor);
	scene::ICameraSceneNode* camera = viewer.getCamera();

	const SShot shots[] = {
		{ "stand02_side", 2, 0, 5, 62, 25, false }, { "stand08_side", 8, 0, 5, 62, 25, false },
		{ "stand14_side", 14, 0, 5, 62, 25, false }, { "stand02_front", 2, 90, 5, 62, 25, false },
		{ "stand08_front", 8, 90, 5, 62, 25, false }, { "stand14_front", 14, 90, 5, 62, 25, false },
		{ "stand02_back", 2, 270, 5, 62, 25, false }, { "face", 2, 90, 0, 14, 55, false },
		// One step of the run, a quarter of its loop: midstance, push-off, flight, reach, landing.
		{ "run25_side", 25, 0, 5, 62, 25, false }, { "run26_side", 26, 0, 5, 62, 25, false },
		{ "run27_side", 27, 0, 5, 62, 25, false }, { "run28_side", 28, 0, 5, 62, 25, false },
		{ "run29_side", 29, 0, 5, 62, 25, false }, { "run25_front", 25, 90, 5, 62, 25, false },
		{ "run27_front", 27, 90, 5, 62, 25, false }, { "run26_back", 26, 270, 5, 62, 25, false },
		{ "run28_back", 28, 270, 5, 62, 25, false },
		{ "orbit_start", 2, 270, 40, 200, 50, true }, { "orbit_near", 30, 30, 20, 80, 50, true },
		{ "orbit_yaw160", 36, 160, 10, 120, 50, true }, { "three_quarter", 28, 60, 15, 40, 35, false },
		{ "upper_front", 2, 100, 10, 30, 45, false }, { "upper_back", 32, 250, 15, 30, 45, false },
		{ "feet_side", 29, 20, 10, 30, 0, false }, { "head_back", 2, 300, 10, 16, 55, false } };

	for (const SShot& shot : shots)
	{
		node->setCurrentFrame(shot.Frame);
		node->setRotation(core::vector3df(0.f, shot.Orbit ? shot.Yaw + 90.f : 0.f, 0.f));
		// The orbit camera's placement around the figure, centred at the orbit animator's offset.
		const core::vector3df centre(0.f, shot.Height, shot.Orbit ? -5.f : 0.f);
		const f64 p = shot.Pitch * core::DEGTORAD64, q = -shot.Yaw * core::DEGTORAD64;
		const f64 h = shot.Distance * std::cos(p);
		camera->setPosition(centre + core::vector3df(f32(h * std::cos(q)), f32(shot.Distance * std::sin(p)), f32(h * std::sin(q))));
		camera->setTarget(centre);
		viewer.shoot(shot.Name, video::SColor(255, 120, 150, 185));
	}

	for (s32 frame : { figure::StandFirst, 11, figure::WalkFirst, 26, 27, 28, 29 })
	{
		mesh->getMesh(frame);
		const core::aabbox3df box = mesh->getBoundingBox();
		std::printf("frame %d: y %.2f..%.2f  z %.2f..%.2f (x%g)\n", frame, box.MinEdge.Y * figure::Scale,
			box.MaxEdge.Y * figure::Scale, box.MinEdge.Z * figure::Scale, box.MaxEdge.Z * figure::Scale,
			double(figure::Scale));
	}
	u32 triangles = 0, vertices = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		triangles += mesh->getMeshBuffer(i)->getIndexCount() / 3;
		vertices += mesh->getMeshBuffer(i)->getVertexCount();
	}
	std::printf("%u frames, %u vertices, %u triangles\n", mesh->getFrameCount(), vertices, triangles);
	return 0;
}
