// A libFuzzer target for one cast of the scene: the input is the entry KESTROVA_FUZZ_ENTRY names, and the
// city scene is built from it (with the fixed entries of KESTROVA_FUZZ_FIXED from the baked archive, such as
// the car's wheel beside its body) as the demo builds it, the city welded, put into its octree and checked
// for the collision selector. Each cast that moves gets its shadow hull and volume, and a few frames are
// drawn from the spawn points with the scene's own camera, which collides with the city, and from others.
// A font is used as the loading frame uses it. Built by tests/fuzz/run.sh.
#include "CCar.h"
#include "CCityScene.h"
#include "CShadowVolumeNode.h"
#include "FuzzHarness.h"
#include "ShadowHull.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"
#include "kestrovaWorld.h"

#include <irrlicht.h>

#include <cstddef>
#include <cstdint>

using namespace irr;
namespace world = kestrova::world;

namespace
{
void drawFrames(IrrlichtDevice* device, CCityScene& scene)
{
	scene::ISceneManager* smgr = device->getSceneManager();
	for (u32 i = 0; i < 2; ++i)
		scene.drawFrame();
	scene::ICameraSceneNode* camera = smgr->addCameraSceneNode();
	for (const core::vector3df& at : {world::FigureSpawn, world::CarSpawn, world::TramStart})
	{
		camera->setPosition(at + core::vector3df(0.f, 40.f, -60.f));
		camera->setTarget(at);
		scene.drawFrame();
	}
}

// The hulls' and volumes' part of the scene, which the null device, having no stencil buffer, leaves out.
void castShadows(IrrlichtDevice* device, CCityScene& scene)
{
	scene::ISceneManager* smgr = device->getSceneManager();
	scene::ILightSceneNode* light = smgr->addLightSceneNode(0, core::vector3df(1e6f, 1e6f, 0.f));
	std::vector<scene::IAnimatedMeshSceneNode*> casters = {scene.getWalkerNode(), scene.getTramNode()};
	if (scene.getCar() && scene.getCar()->getBody()->getType() == scene::ESNT_ANIMATED_MESH)
		casters.push_back(static_cast<scene::IAnimatedMeshSceneNode*>(scene.getCar()->getBody()));
	for (scene::IAnimatedMeshSceneNode* caster : casters)
	{
		if (!caster)
			continue;
		std::vector<SShadowPart> parts = {{caster->getMesh()->getMesh(0), core::IdentityMatrix}};
		for (scene::ISceneNode* child : caster->getChildren())
			if (child->getType() == scene::ESNT_ANIMATED_MESH)
				parts.push_back({static_cast<scene::IAnimatedMeshSceneNode*>(child)->getMesh()->getMesh(0),
					child->getRelativeTransformation()});
		if (scene::SMesh* hull = createShadowHull(parts, core::vector3df(0.f, 1.f, 0.f), 8))
		{
			(new CShadowVolumeNode(hull, light, caster, smgr))->drop();
			hull->drop();
		}
	}
}

void showLoadingText(IrrlichtDevice* device)
{
	gui::IGUIEnvironment* env = device->getGUIEnvironment();
	gui::IGUIFont* font = env->getFont(kestrova::media::LoadingFont);
	if (!font)
		return;
	env->getSkin()->setFont(font);
	env->addStaticText(L"Laden...", kestrova::demo::LoadingText, false, true, 0, -1);
	env->drawAll();
	env->clear();
	env->getSkin()->setFont(0);
	env->removeFont(font);
	if (gui::IGUISpriteBank* bank = env->getSpriteBank(kestrova::media::LoadingFont))
		bank->clear();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	SFuzzEngine& fuzz = engine({KESTROVA_FUZZ_FIXED});
	fuzz.Input->setInput(data, size);
	limitTime(MaxSeconds);
	IrrlichtDevice* device = fuzz.Device;
	showLoadingText(device);
	{
		CCityScene scene(device);
		castShadows(device, scene);
		drawFrames(device, scene);
	}
	device->getSceneManager()->clear();
	device->getSceneManager()->getMeshCache()->clear();
	device->getVideoDriver()->removeAllTextures();
	limitTime(0);
	return 0;
}
