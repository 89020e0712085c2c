#include "CSkyNode.h"
#include "WindowDevice.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cstdlib>

using namespace irr;

namespace
{
const core::dimension2du Size(64, 48);
const video::SColor SkyBlue(255, 40, 90, 230);
const video::SColor Far(255, 230, 30, 30);
const video::SColor Near(255, 30, 200, 40);
const video::SColor Glass(128, 30, 200, 40);

video::ITexture* plainTexture(video::IVideoDriver* driver, const char* name, video::SColor colour)
{
	video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(4, 4));
	image->fill(colour);
	video::ITexture* texture = driver->addTexture(name, image);
	image->drop();
	return texture;
}

// An unlit square facing the camera, of the given colour, side long, centred `across` to the right of the
// line of sight; translucent by its colour's alpha when `material` says so.
scene::IMeshSceneNode* addSquare(scene::ISceneManager* smgr, f32 distance, f32 side, video::SColor colour,
	f32 across = 0.f, video::E_MATERIAL_TYPE material = video::EMT_SOLID)
{
	scene::IMesh* mesh = smgr->getGeometryCreator()->createPlaneMesh(core::dimension2df(side, side));
	scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh, 0, -1, core::vector3df(across, 0.f, distance),
		core::vector3df(-90.f, 0.f, 0.f));
	mesh->drop();
	node->setMaterialFlag(video::EMF_LIGHTING, false);
	node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
	node->setMaterialType(material);
	smgr->getMeshManipulator()->setVertexColors(node->getMesh(), colour);
	return node;
}

bool near(video::SColor a, video::SColor b)
{
	return core::abs_(s32(a.getRed()) - s32(b.getRed())) < 12 && core::abs_(s32(a.getGreen()) - s32(b.getGreen())) < 12 &&
		core::abs_(s32(a.getBlue()) - s32(b.getBlue())) < 12;
}
}

// The sky fills what nothing else covers and covers nothing the camera reaches: a square just inside the
// far plane and one close by stay in front of it, and a translucent one seen against the sky is blended
// over it, whichever way the driver draws the sky.
TEST(SkyNode, FillsOnlyWhatNothingElseCoversAndShowsThroughWhatIsTranslucent)
{
	if (!std::getenv("DISPLAY"))
		GTEST_SKIP() << "draws in a window: needs an X server (scripts/test starts one)";
	for (video::E_DRIVER_TYPE type : {video::EDT_OPENGL, video::EDT_BURNINGSVIDEO})
	{
		SCOPED_TRACE(type == video::EDT_OPENGL ? "OpenGL" : "Burning's Video");
		SIrrlichtCreationParameters parameters;
		parameters.DriverType = type;
		parameters.WindowSize = Size;
		parameters.ZBufferBits = 24;
		parameters.LoggingLevel = ELL_NONE;
		IrrlichtDevice* device = createWindowDevice(parameters);
		if (!device)
		{
			ADD_FAILURE() << "no window for this driver on DISPLAY";
			continue;
		}
		video::IVideoDriver* driver = device->getVideoDriver();
		scene::ISceneManager* smgr = device->getSceneManager();
		video::ITexture* target = driver->addRenderTargetTexture(Size, "shot", video::ECF_A8R8G8B8);

		scene::ICameraSceneNode* camera =
			smgr->addCameraSceneNode(0, core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 1.f));
		camera->setFarValue(10000.f);
		camera->setAspectRatio(f32(Size.Width) / f32(Size.Height));
		// Seen from the camera, the far square fills the middle third and the near one a small spot in it.
		addSquare(smgr, 9800.f, 9800.f * 0.6f, Far);
		addSquare(smgr, 100.f, 8.f, Near);
		// Half see-through, one on each side, where only the sky lies behind them.
		// Burning's Video blends by vertex alpha only over a texture.
		video::ITexture* white = plainTexture(driver, "white", video::SColor(255, 255, 255, 255));
		for (f32 side : {-1.f, 1.f})
			addSquare(smgr, 100.f, 16.f, Glass, side * 66.f, video::EMT_TRANSPARENT_VERTEX_ALPHA)
				->setMaterialTexture(0, white);
		video::ITexture* sky = plainTexture(driver, "sky", SkyBlue);
		CSkyNode* node = new CSkyNode(sky, sky, sky, sky, sky, sky, smgr->getRootSceneNode(), smgr);
		EXPECT_EQ(node->isDrawnLast(), type == video::EDT_OPENGL);
		node->drop();

		for (int frame = 0; frame < 2; ++frame)
		{
			driver->beginScene(true, true, video::SColor(255, 255, 255, 255));
			driver->setRenderTarget(target, true, true, video::SColor(255, 255, 255, 255));
			smgr->drawAll();
			driver->setRenderTarget(0, false, false);
			driver->endScene();
		}
		video::IImage* shot = driver->createImage(target, core::position2di(0, 0), Size);
		ASSERT_NE(shot, nullptr);
		// A render target's rows may come bottom up; the picture is symmetric top to bottom.
		const struct
		{
			const char* Where;
			u32 X, Y;
			video::SColor Expected;
		} points[] = {
			{"corner", 2, 2, SkyBlue},
			{"edge", Size.Width - 3, Size.Height / 2, SkyBlue},
			{"far square", Size.Width / 2 + 8, Size.Height / 2 + 4, Far},
			{"near square", Size.Width / 2, Size.Height / 2, Near},
		};
		for (const auto& p : points)
			EXPECT_TRUE(near(shot->getPixel(p.X, p.Y), p.Expected))
				<< p.Where << ": " << shot->getPixel(p.X, p.Y).color << " not " << p.Expected.color;
		// The drivers blend differently; either way the glass lies over the sky and the sky shows through.
		for (u32 x : {10u, Size.Width - 11})
		{
			const video::SColor seen = shot->getPixel(x, Size.Height / 2);
			EXPECT_FALSE(near(seen, SkyBlue) || near(seen, Near)) << "glass at " << x << ": " << seen.color;
		}
		shot->drop();
		device->drop();
	}
}
