// Looks at the baked figure with the real engine: figureview ARCHIVE OUTDIR
// Writes screenshots of both frame loops from the side, the front, the back and the
// demo's own camera angle, so that shape, animation and facing can be judged by eye.
#include <irrlicht.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace irr;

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

int main(int argc, char** argv)
{
	if (argc < 3)
	{
		std::fprintf(stderr, "usage: %s ARCHIVE OUTDIR\n", argv[0]);
		return 2;
	}
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_OPENGL;
	parameters.WindowSize = core::dimension2du(480, 480);
	parameters.LoggingLevel = ELL_WARNING;
	IrrlichtDevice* device = createDeviceEx(parameters);
	if (!device)
		return 1;
	video::IVideoDriver* driver = device->getVideoDriver();
	scene::ISceneManager* scene = device->getSceneManager();
	device->getFileSystem()->addFileArchive(argv[1], true, true);

	scene::IAnimatedMesh* mesh = scene->getMesh("human.x");
	if (!mesh)
	{
		std::fprintf(stderr, "human.x did not load\n");
		device->drop();
		return 1;
	}
	scene::IAnimatedMeshSceneNode* figure = scene->addAnimatedMeshSceneNode(mesh);
	figure->setScale(core::vector3df(25.f));
	figure->setMaterialFlag(video::EMF_LIGHTING, false);
	figure->setAnimationSpeed(0.f);
	figure->setFrameLoop(0, s32(mesh->getFrameCount()) - 1);

	// A white floor where the collision ellipsoid puts the ground.
	scene::IAnimatedMesh* floorMesh = scene->addHillPlaneMesh("floor", core::dimension2df(20.f, 20.f),
		core::dimension2du(10, 10));
	scene::ISceneNode* floor = scene->addMeshSceneNode(floorMesh->getMesh(0), 0, -1, core::vector3df(0.f, -10.f, 0.f));
	floor->setMaterialFlag(video::EMF_LIGHTING, false);
	scene::ICameraSceneNode* camera = scene->addCameraSceneNode();
	video::ITexture* target = driver->addRenderTargetTexture(core::dimension2du(512, 512), "shot", video::ECF_A8R8G8B8);

	const SShot shots[] = {
		{ "stand02_side", 2, 0, 5, 62, 25, false }, { "stand08_side", 8, 0, 5, 62, 25, false },
		{ "stand14_side", 14, 0, 5, 62, 25, false }, { "stand02_front", 2, 90, 5, 62, 25, false },
		{ "stand08_front", 8, 90, 5, 62, 25, false }, { "stand14_front", 14, 90, 5, 62, 25, false },
		{ "stand02_back", 2, 270, 5, 62, 25, false }, { "face", 2, 90, 0, 14, 55, false },
		{ "walk25_side", 25, 0, 5, 62, 25, false }, { "walk30_side", 30, 0, 5, 62, 25, false },
		{ "walk35_side", 35, 0, 5, 62, 25, false }, { "walk40_side", 40, 0, 5, 62, 25, false },
		{ "walk25_front", 25, 90, 5, 62, 25, false }, { "walk30_front", 30, 90, 5, 62, 25, false },
		{ "walk35_back", 35, 270, 5, 62, 25, false }, { "walk40_back", 40, 270, 5, 62, 25, false },
		{ "orbit_start", 2, 270, 40, 200, 50, true }, { "orbit_near", 30, 30, 20, 80, 50, true },
		{ "orbit_yaw160", 36, 160, 10, 120, 50, true }, { "three_quarter", 28, 60, 15, 40, 35, false },
		{ "upper_front", 2, 100, 10, 30, 45, false }, { "upper_back", 32, 250, 15, 30, 45, false },
		{ "feet_side", 29, 20, 10, 30, 0, false }, { "head_back", 2, 300, 10, 16, 55, false } };

	for (const SShot& shot : shots)
	{
		figure->setCurrentFrame(shot.Frame);
		figure->setRotation(core::vector3df(0.f, shot.Orbit ? shot.Yaw + 90.f : 0.f, 0.f));
		// The orbit camera's placement around the figure, centred at the orbit animator's offset.
		const core::vector3df centre(0.f, shot.Height, shot.Orbit ? -5.f : 0.f);
		const f64 p = shot.Pitch * core::DEGTORAD64, q = -shot.Yaw * core::DEGTORAD64;
		const f64 h = shot.Distance * std::cos(p);
		camera->setPosition(centre + core::vector3df(f32(h * std::cos(q)), f32(shot.Distance * std::sin(p)), f32(h * std::sin(q))));
		camera->setTarget(centre);

		// Drawn into a texture and read back from it: under Xvfb, OpenGL's front buffer reads black.
		const video::SColor sky(255, 120, 150, 185);
		device->run();
		driver->beginScene(true, true, sky);
		driver->setRenderTarget(target, true, true, sky);
		scene->drawAll();
		driver->setRenderTarget(0, false, false);
		driver->endScene();
		void* pixels = target->lock(video::ETLM_READ_ONLY);
		if (pixels)
		{
			video::IImage* image = driver->createImageFromData(target->getColorFormat(), target->getSize(),
				pixels, true, false);
			const std::string path = std::string(argv[2]) + "/" + shot.Name + ".png";
			driver->writeImageToFile(image, path.c_str());
			image->drop();
		}
		target->unlock();
	}

	for (s32 frame : { 2, 11, 25, 30, 35, 40 })
	{
		mesh->getMesh(frame);
		const core::aabbox3df box = mesh->getBoundingBox();
		std::printf("frame %d: y %.2f..%.2f  z %.2f..%.2f (x25)\n", frame, box.MinEdge.Y * 25.f, box.MaxEdge.Y * 25.f,
			box.MinEdge.Z * 25.f, box.MaxEdge.Z * 25.f);
	}
	u32 triangles = 0, vertices = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		triangles += mesh->getMeshBuffer(i)->getIndexCount() / 3;
		vertices += mesh->getMeshBuffer(i)->getVertexCount();
	}
	std::printf("%u frames, %u vertices, %u triangles\n", mesh->getFrameCount(), vertices, triangles);
	device->drop();
	return 0;
}
