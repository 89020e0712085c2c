/*
 * Opens an OpenGL device on an archive, then draws the scene into a texture of the window's size
 * and writes that texture out as PNG. The constructor sets Target only after the device and the
 * archive have both worked, so the other methods may be used only once isOpen() says yes. The
 * modes fill the scene manager, place a camera and call shoot() for each picture.
 */
#include "CViewer.h"

#include <cstdio>

using namespace irr;

CViewer::CViewer(const char* archive, const std::string& folder, const core::dimension2du& size)
	: Device(0), Target(0), Camera(0), Folder(folder)
{
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_OPENGL;
	parameters.WindowSize = size;
	parameters.Bits = 32;
	parameters.Stencilbuffer = true;
	// The render target's depth buffer takes this depth; 16 bits let the street cut through low props in
	// the views from high above.
	parameters.ZBufferBits = 24;
	parameters.LoggingLevel = ELL_WARNING;
	Device = createDeviceEx(parameters);
	if (!Device)
		return;
	if (!Device->getFileSystem()->addFileArchive(archive, true, true, io::EFAT_ZIP))
	{
		std::fprintf(stderr, "%s could not be read\n", archive);
		return;
	}
	video::IVideoDriver* driver = Device->getVideoDriver();
	driver->setTextureCreationFlag(video::ETCF_OPTIMIZED_FOR_QUALITY, true);
	Target = driver->addRenderTargetTexture(size, "shot", video::ECF_A8R8G8B8);
	Camera = Device->getSceneManager()->addCameraSceneNode();
	Camera->setAspectRatio(f32(size.Width) / f32(size.Height));
}

CViewer::~CViewer()
{
	// Needed even when the archive failed and Target is 0, since the device exists by then.
	if (Device)
		Device->drop();
}

bool CViewer::shoot(const std::string& name, video::SColor clear, u32 frames)
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	// Ends early if the device is told to close; the texture then keeps the last frame drawn.
	for (u32 frame = 0; frame < frames && Device->run(); ++frame)
	{
		driver->beginScene(true, true, clear);
		driver->setRenderTarget(Target, true, true, clear);
		Device->getSceneManager()->drawAll();
		driver->setRenderTarget(0, false, false);
		driver->endScene();
	}
	void* pixels = Target->lock(video::ETLM_READ_ONLY);
	bool written = false;
	if (pixels)
	{
		// The image uses the locked pixels in place and does not free them, so it must be written
		// and dropped before the unlock.
		video::IImage* image = driver->createImageFromData(Target->getColorFormat(), Target->getSize(), pixels,
			true, false);
		const std::string path = Folder + "/" + name + ".png";
		written = driver->writeImageToFile(image, path.c_str());
		image->drop();
		std::printf("%s: %d triangles drawn\n", path.c_str(), driver->getPrimitiveCountDrawn());
	}
	Target->unlock();
	return written;
}

void switchOffLighting(scene::ISceneNode* node, bool cullBack)
{
	node->setMaterialFlag(video::EMF_LIGHTING, false);
	// With cullBack true the flag is left as it was, not switched on.
	if (!cullBack)
		node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
}
