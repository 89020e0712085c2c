// The demo's scene drawn by a real renderer in the X server that DISPLAY names: the figure, the car and the
// tram each darken the town beside them with a shadow when the device has a stencil buffer, and nothing
// darkens it without one. The frames are kept as PNG files in KESTROVA_SHOTS/shadows.

#include "CCar.h"
#include "CCityScene.h"
#include "WindowDevice.h"
#include "kestrovaScreen.h"
#include "kestrovaWorld.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

using namespace irr;
using core::vector3df;

namespace
{
const core::dimension2du FrameSize(400, 300);
//! What the frame that shows one caster alone is cleared to; nothing in the town has this colour.
const video::SColor Backdrop(255, 255, 0, 255);

enum ECaster
{
	EC_FIGURE,
	EC_CAR,
	EC_TRAM
};

//! A frame's pixels, with the driver's format left behind.
struct SFrame
{
	u32 Width = 0, Height = 0;
	std::vector<video::SColor> Pixels;

	const video::SColor& at(u32 x, u32 y) const { return Pixels[y * Width + x]; }
};

//! The demo's scene, stilled, on a device of its own over the baked archive.
class CStilledScene
{
public:
	CStilledScene(video::E_DRIVER_TYPE driver, bool stencil)
	{
		SIrrlichtCreationParameters parameters;
		parameters.DriverType = driver;
		parameters.WindowSize = FrameSize;
		parameters.Bits = 32;
		parameters.Stencilbuffer = stencil;
		parameters.LoggingLevel = ELL_ERROR;
		if (!(Device = createWindowDevice(parameters)))
			return;
		Device->getFileSystem()->addFileArchive(KESTROVA_ARCHIVE, true, true, io::EFAT_ZIP);
		City = new CCityScene(Device, stencil);
		for (scene::ISceneNode* node : {static_cast<scene::ISceneNode*>(City->getCamera()),
				 static_cast<scene::ISceneNode*>(City->getWalkerNode()), static_cast<scene::ISceneNode*>(City->getTramNode())})
			node->removeAnimators();
		Device->getTimer()->stop();
	}

	~CStilledScene()
	{
		delete City;
		if (Device)
			Device->drop();
	}

	CStilledScene(const CStilledScene&) = delete;
	CStilledScene& operator=(const CStilledScene&) = delete;

	scene::ISceneNode* caster(ECaster which) const
	{
		switch (which)
		{
		case EC_FIGURE: return City->getWalkerNode();
		case EC_CAR: return City->getCar()->getBody();
		default: return City->getTramNode();
		}
	}

	//! Looks down at the caster across the sun's way, from where its shadow shows beside it rather than
	//! behind it.
	void lookAt(const scene::ISceneNode* node)
	{
		Device->getSceneManager()->getRootSceneNode()->OnAnimate(0);
		const core::aabbox3df box = node->getTransformedBoundingBox();
		const f32 height = box.getExtent().Y;
		vector3df away(-kestrova::sun::Direction.X, 0.f, -kestrova::sun::Direction.Z);
		away.normalize();
		const vector3df across(away.Z, 0.f, -away.X);
		const vector3df target = vector3df(box.getCenter().X, box.MinEdge.Y, box.getCenter().Z) + away * height;
		City->getCamera()->setPosition(target + across * (2.5f * height) + vector3df(0.f, 2.f * height, 0.f));
		City->getCamera()->setTarget(target);
	}

	//! Draws the scene, with only what is visible now, and takes the frame.
	SFrame draw(video::SColor clear)
	{
		video::IVideoDriver* driver = Device->getVideoDriver();
		Device->run();
		driver->beginScene(true, true, clear);
		Device->getSceneManager()->drawAll();
		SFrame frame;
		frame.Width = FrameSize.Width;
		frame.Height = FrameSize.Height;
		frame.Pixels.resize(FrameSize.getArea());
		if (driver->getDriverType() == video::EDT_OPENGL)
			readOpenGL(frame);
		else
			readSoftware(frame);
		driver->endScene();
		keep(frame);
		return frame;
	}

	//! The root's children that are shown, the caster's among them, all but it and its shadow hidden or all
	//! shown again.
	void showOnly(scene::ISceneNode* node, bool only)
	{
		for (scene::ISceneNode* child : Device->getSceneManager()->getRootSceneNode()->getChildren())
			if (child != City->getCamera())
				child->setVisible(!only || child == node);
		for (scene::ISceneNode* child : node->getChildren())
			if (child->getType() == scene::ESNT_SHADOW_VOLUME)
				child->setVisible(!only);
	}

	//! Every shadow volume in the scene.
	u32 shadowVolumes() const
	{
		core::array<scene::ISceneNode*> nodes;
		Device->getSceneManager()->getSceneNodesFromType(scene::ESNT_SHADOW_VOLUME, nodes);
		return nodes.size();
	}

	std::string ShotName;
	IrrlichtDevice* Device = nullptr;
	CCityScene* City = nullptr;

private:
	// Under Xvfb the engine's screenshot of an OpenGL window, taken from the front buffer, is black: the
	// frame is read from the back buffer before it is shown.
	static void readOpenGL(SFrame& frame)
	{
		std::vector<u8> bytes(frame.Pixels.size() * 4);
		glReadBuffer(GL_BACK);
		glReadPixels(0, 0, GLsizei(frame.Width), GLsizei(frame.Height), GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
		for (u32 y = 0; y < frame.Height; ++y)
			for (u32 x = 0; x < frame.Width; ++x)
			{
				const u8* b = &bytes[((frame.Height - 1 - y) * frame.Width + x) * 4];
				frame.Pixels[y * frame.Width + x] = video::SColor(255, b[2], b[1], b[0]);
			}
	}

	void readSoftware(SFrame& frame) const
	{
		video::IImage* shot = Device->getVideoDriver()->createScreenShot();
		if (!shot)
			return;
		// Burning's Video leaves the alpha of the pixels it shades at 0; a frame on the screen has none.
		for (u32 y = 0; y < frame.Height; ++y)
			for (u32 x = 0; x < frame.Width; ++x)
			{
				video::SColor c = shot->getPixel(x, y);
				c.setAlpha(255);
				frame.Pixels[y * frame.Width + x] = c;
			}
		shot->drop();
	}

	void keep(const SFrame& frame) const
	{
		video::IVideoDriver* driver = Device->getVideoDriver();
		video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, FrameSize);
		for (u32 y = 0; y < frame.Height; ++y)
			for (u32 x = 0; x < frame.Width; ++x)
				image->setPixel(x, y, frame.at(x, y));
		const std::string path = std::string(KESTROVA_SHOTS) + "/" + ShotName + ".png";
		driver->writeImageToFile(image, path.c_str());
		image->drop();
	}
};

u32 luminance(const video::SColor& c)
{
	return (c.getRed() * 299 + c.getGreen() * 587 + c.getBlue() * 114) / 1000;
}

//! Pixels outside the caster's own that the caster darkens by the shadow's colour: `with` and
//! `without` are the town with and without it, `alone` the caster on the backdrop.
u32 shadowPixels(const SFrame& with, const SFrame& without, const SFrame& alone)
{
	const video::SColor shadow = kestrova::sun::shadowColour();
	const f32 keep = 1.f - f32(shadow.getAlpha()) / 255.f;
	u32 count = 0;
	for (u32 y = 2; y + 2 < with.Height; ++y)
		for (u32 x = 2; x + 2 < with.Width; ++x)
		{
			// The caster's pixels and their edge: there it shows itself, not its shadow.
			bool caster = false;
			for (s32 dy = -2; dy <= 2; ++dy)
				for (s32 dx = -2; dx <= 2; ++dx)
					caster = caster || alone.at(x + dx, y + dy) != Backdrop;
			const video::SColor& a = with.at(x, y);
			const video::SColor& b = without.at(x, y);
			if (caster || luminance(b) < 40 || luminance(a) + 8 > luminance(b))
				continue;
			const u32 channelsA[3] = {a.getRed(), a.getGreen(), a.getBlue()};
			const u32 channelsB[3] = {b.getRed(), b.getGreen(), b.getBlue()};
			bool shaded = true;
			for (u32 c = 0; c < 3; ++c)
				shaded = shaded && std::abs(f32(channelsA[c]) - f32(channelsB[c]) * keep) <= 4.f;
			count += shaded;
		}
	return count;
}
}

TEST(CastShadows, WithAStencilBufferWhatMovesDarkensTheTownAndWithoutNothingDoes)
{
	ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests draw in an X server";
	const struct
	{
		const char* Name;
		video::E_DRIVER_TYPE Driver;
		bool Stencil;
		bool Shadows;
	} devices[] = {
		{"opengl_ticked", video::EDT_OPENGL, true, true},
		{"opengl_unticked", video::EDT_OPENGL, false, false},
		// Burning's Video would shade only where two volumes overlap, and the engine's first software
		// renderer has no stencil buffer: ticked, both run as unticked.
		{"burnings_ticked", video::EDT_BURNINGSVIDEO, true, false},
		{"software_ticked", video::EDT_SOFTWARE, true, false},
	};
	const struct
	{
		const char* Name;
		ECaster Caster;
		//! Shadow volumes: the car's body and wheels cast one.
		u32 Volumes;
	} casters[] = {
		{"figure", EC_FIGURE, 1},
		{"car", EC_CAR, 1},
		{"tram", EC_TRAM, 1},
	};
	u32 volumes = 0;
	for (const auto& c : casters)
		volumes += c.Volumes;

	for (const auto& d : devices)
	{
		SCOPED_TRACE(d.Name);
		CStilledScene staged(d.Driver, d.Stencil);
		ASSERT_NE(staged.Device, nullptr);
		ASSERT_NE(staged.City->getCityNode(), nullptr);
		EXPECT_EQ(staged.City->getSunLight() != nullptr, d.Shadows);
		EXPECT_EQ(staged.shadowVolumes(), d.Shadows ? volumes : 0u);
		scene::ISceneManager* smgr = staged.Device->getSceneManager();
		core::array<scene::ISceneNode*> lights;
		smgr->getSceneNodesFromType(scene::ESNT_LIGHT, lights);
		EXPECT_EQ(lights.size(), d.Shadows ? 1u : 0u);

		std::vector<SFrame> shadowed;
		for (const auto& c : casters)
		{
			SCOPED_TRACE(c.Name);
			scene::ISceneNode* node = staged.caster(c.Caster);
			staged.lookAt(node);
			const std::string name = std::string(d.Name) + "_" + c.Name;
			staged.ShotName = name;
			const SFrame with = staged.draw(kestrova::demo::ClearColour);
			node->setVisible(false);
			staged.ShotName = name + "_without";
			const SFrame without = staged.draw(kestrova::demo::ClearColour);
			node->setVisible(true);
			staged.showOnly(node, true);
			staged.ShotName = name + "_alone";
			const SFrame alone = staged.draw(Backdrop);
			staged.showOnly(node, false);
			ASSERT_EQ(with.Pixels.size(), FrameSize.getArea());

			shadowed.push_back(with);
			const u32 pixels = shadowPixels(with, without, alone);
			std::printf("%s %s: %u shadow pixels\n", d.Name, c.Name, pixels);
			if (d.Shadows)
				EXPECT_GE(pixels, FrameSize.getArea() / 400);
			else
				EXPECT_EQ(pixels, 0u);
		}
		if (!d.Shadows)
			continue;

		// The shadow pass kept to the rectangles round the volumes darkens what the pass over the whole
		// window darkens, give or take a pixel along the edges; that of the figure beside the car too,
		// where their shadows overlap and are darkened once.
		scene::ISceneNode* walker = staged.caster(EC_FIGURE);
		const vector3df walkerAt = walker->getPosition();
		const vector3df carAt = staged.caster(EC_CAR)->getAbsolutePosition();
		const vector3df besideAt = vector3df(carAt.X, walkerAt.Y, carAt.Z) -
			vector3df(kestrova::sun::Direction.X, 0.f, kestrova::sun::Direction.Z).normalize() * 40.f;
		walker->setPosition(besideAt);
		staged.lookAt(staged.caster(EC_CAR));
		staged.ShotName = std::string(d.Name) + "_figure_beside_car";
		shadowed.push_back(staged.draw(kestrova::demo::ClearColour));
		smgr->setLightManager(nullptr);
		for (u32 i = 0; i < shadowed.size(); ++i)
		{
			const bool beside = i == std::size(casters);
			const std::string name = beside ? "figure_beside_car" : casters[i].Name;
			SCOPED_TRACE(name);
			walker->setPosition(beside ? besideAt : walkerAt);
			staged.lookAt(staged.caster(beside ? EC_CAR : casters[i].Caster));
			staged.ShotName = std::string(d.Name) + "_" + name + "_whole_window";
			const SFrame whole = staged.draw(kestrova::demo::ClearColour);
			u32 differing = 0;
			for (u32 p = 0; p < whole.Pixels.size(); ++p)
				differing += std::abs(s32(luminance(whole.Pixels[p])) - s32(luminance(shadowed[i].Pixels[p]))) > 8;
			EXPECT_LE(differing, FrameSize.getArea() / 1000);
		}
	}
}
