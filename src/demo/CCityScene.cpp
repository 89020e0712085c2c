#include "CCityScene.h"

#include "CCar.h"
#include "COctreeNode.h"
#include "COrbitCameraAnimator.h"
#include "CShadowScissor.h"
#include "CShadowVolumeNode.h"
#include "CSkyNode.h"
#include "CWalkerAnimator.h"
#include "CWithoutMipMaps.h"
#include "CollisionMesh.h"
#include "SelectorCheck.h"
#include "ShadowHull.h"
#include "WeldedMesh.h"
#include "kestrovaKeys.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"
#include "kestrovaWorld.h"

#include <cmath>

using namespace irr;
namespace media = kestrova::media;
namespace world = kestrova::world;
namespace figure = kestrova::figure;

namespace
{
// The node keeps the animator alive; our creation reference goes right away.
void attach(scene::ISceneNode* node, scene::ISceneNodeAnimator* animator)
{
	node->addAnimator(animator);
	animator->drop();
}

// The shadows' light stands this far along the sun's direction, so that its rays fall parallel over
// the whole city.
const f32 SunLightDistance = 1000000.f;
// Grid squares along a hull's longer side: enough for the shadow to keep its caster's outline, and few: every
// square of its outline adds a face that the renderer draws from the caster down to the street.
const u32 HullCells = 8;
// Triangles in a leaf of the city's octree, and of the engine's octree that finds what the camera and the
// walker collide with.
const u32 CityPolysPerNode = 512;
const s32 CollisionPolysPerNode = 32;

// The node casts the shadow of a hull around the parts, which lie in its mesh's space; the volume is its child
// and goes with it.
void castHullShadow(scene::IAnimatedMeshSceneNode* node, const std::vector<SShadowPart>& parts,
	scene::ILightSceneNode* light, CShadowScissor& scissor)
{
	core::matrix4 toMesh;
	node->getRelativeTransformation().getInverse(toMesh);
	core::vector3df up(0.f, 1.f, 0.f);
	toMesh.rotateVect(up);
	scene::SMesh* hull = createShadowHull(parts, up, HullCells);
	if (!hull)
		return;
	CShadowVolumeNode* volume = new CShadowVolumeNode(hull, light, node, node->getSceneManager());
	scissor.addVolume(volume);
	volume->drop();
	hull->drop();
}

scene::IAnimatedMeshSceneNode* animatedMeshNode(scene::ISceneNode* node)
{
	return node->getType() == scene::ESNT_ANIMATED_MESH ? static_cast<scene::IAnimatedMeshSceneNode*>(node) : 0;
}
}

CCityScene::CCityScene(IrrlichtDevice* device, bool castShadows)
	: Device(device), MapTexture(0), Camera(0), CityMesh(0), CityNode(0), CitySelector(0), SkyBox(0),
	  WalkerNode(0), CameraAnimator(0), WalkerAnimator(0), TramNode(0), Car(0), ShowMap(false)
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	driver->setAmbientLight(video::SColorf(0.50980395f, 0.50980395f, 0.50980395f, 1.0f));
	driver->setTextureCreationFlag(video::ETCF_OPTIMIZED_FOR_QUALITY, true);
	{
		CWithoutMipMaps flat(driver);
		MapTexture = driver->getTexture(media::CityMap);
	}

	// The city first: the camera and the walker collide with it, and the camera follows the walker.
	addCity();
	addWalker();
	addCamera();
	addTram();
	addCar();
	addSkyBox();
	addShadows(castShadows);
}

CCityScene::~CCityScene()
{
	// The shadow pass's scissor knows the shadow volumes, which go with the scene's nodes.
	if (SunLight)
		Device->getSceneManager()->setLightManager(0);
	if (CitySelector)
		CitySelector->drop();
	delete Car;
}

void CCityScene::addCity()
{
	scene::ISceneManager* smgr = Device->getSceneManager();
	CityMesh = smgr->getMesh(media::CityMesh);
	if (!CityMesh)
		return;
	scene::SMesh* welded = createWeldedMesh(CityMesh->getMesh(0, 255, -1, -1));
	// The root node keeps the city; our creation reference goes right away.
	CityNode = new COctreeNode(welded, CityPolysPerNode, smgr->getRootSceneNode(), smgr);
	CityNode->drop();
	CityNode->setRotation(world::CityRotation);
	CityNode->setMaterialFlag(video::EMF_LIGHTING, false);
	scene::SMesh* solid = createCollisionMesh(welded);
	// A city the engine's selector would split without end is drawn, and nothing collides with it.
	if (canSelectOctreeTriangles(solid, CollisionPolysPerNode))
		CitySelector = smgr->createOctreeTriangleSelector(solid, CityNode, CollisionPolysPerNode);
	solid->drop();
	welded->drop();
}

void CCityScene::addWalker()
{
	scene::IAnimatedMesh* figureMesh = Device->getSceneManager()->getMesh(media::FigureMesh);
	if (figureMesh)
		WalkerNode = Device->getSceneManager()->addAnimatedMeshSceneNode(figureMesh);
	if (!WalkerNode)
		return;
	WalkerNode->setFrameLoop(figure::StandFirst, figure::StandLast);
	WalkerNode->setAnimationSpeed(figure::StandSpeed);
	WalkerNode->setPosition(world::FigureSpawn);
	WalkerNode->setScale(core::vector3df(figure::Scale));
	WalkerNode->setMaterialFlag(video::EMF_LIGHTING, false);
}

void CCityScene::addCamera()
{
	scene::ISceneManager* smgr = Device->getSceneManager();
	// Without a figure the camera still orbits its spawn point, so the city can be looked at.
	scene::ISceneNode* orbitTarget = WalkerNode;
	if (!orbitTarget)
	{
		orbitTarget = smgr->addEmptySceneNode(0, -1);
		orbitTarget->setPosition(world::FigureSpawn);
	}

	Camera = smgr->addCameraSceneNode(0, core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 100.f), -1);
	Camera->setFarValue(kestrova::camera::FarValue);

	CameraAnimator = new COrbitCameraAnimator(smgr, Device->getCursorControl(), orbitTarget, kestrova::camera::Orbit);
	attach(Camera, CameraAnimator);

	if (CitySelector)
		attach(Camera, smgr->createCollisionResponseAnimator(CitySelector, Camera, core::vector3df(3.f, 5.f, 3.f),
			core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 5.f, 0.f), 0.0005f));

	if (!WalkerNode)
		return;
	WalkerAnimator = new CWalkerAnimator(Camera, figure::WalkerSpeed);
	attach(WalkerNode, WalkerAnimator);
	if (CitySelector)
		attach(WalkerNode, smgr->createCollisionResponseAnimator(CitySelector, WalkerNode, figure::Ellipsoid,
			core::vector3df(0.f, -100.f, 0.f), core::vector3df(0.f, 0.f, 0.f), 0.0005f));
}

void CCityScene::addTram()
{
	scene::ISceneManager* smgr = Device->getSceneManager();
	scene::IAnimatedMesh* tramMesh = smgr->getMesh(media::TramMesh);
	if (tramMesh)
	{
		// It does not bend: its vertices go to the driver once.
		tramMesh->setHardwareMappingHint(scene::EHM_STATIC);
		TramNode = smgr->addAnimatedMeshSceneNode(tramMesh);
	}
	if (!TramNode)
		return;
	TramNode->setPosition(world::TramStart);
	const f64 heading = angleBetween(world::TramEnd - world::TramStart, core::vector3df(1.f, 0.f, 0.f));
	TramNode->setRotation(core::vector3df(270.f, f32(180.0 - heading), 0.f));
	TramNode->setScale(core::vector3df(kestrova::tram::Scale));
	TramNode->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
	TramNode->setMaterialFlag(video::EMF_LIGHTING, false);
	attach(TramNode, smgr->createFlyStraightAnimator(TramNode->getPosition(), world::TramEnd, 100000, true));
}

void CCityScene::addCar()
{
	scene::ISceneManager* smgr = Device->getSceneManager();
	scene::IAnimatedMesh* bodyMesh = smgr->getMesh(media::CarBodyMesh);
	scene::IAnimatedMesh* wheelMesh = smgr->getMesh(media::CarWheelMesh);
	if (!bodyMesh || !wheelMesh)
		return;
	// Neither bends: their vertices go to the driver once.
	bodyMesh->setHardwareMappingHint(scene::EHM_STATIC);
	wheelMesh->setHardwareMappingHint(scene::EHM_STATIC);
	scene::ISceneNode* wheel4 = smgr->addAnimatedMeshSceneNode(wheelMesh);
	scene::ISceneNode* wheel3 = smgr->addAnimatedMeshSceneNode(wheelMesh);
	scene::ISceneNode* wheel2 = smgr->addAnimatedMeshSceneNode(wheelMesh);
	scene::ISceneNode* wheel1 = smgr->addAnimatedMeshSceneNode(wheelMesh);
	scene::ISceneNode* body = smgr->addAnimatedMeshSceneNode(bodyMesh);
	Car = new CCar(body, wheel1, wheel2, wheel3, wheel4, world::CarSpawn, 0.f, 0.f);
	body->setScale(core::vector3df(kestrova::car::Scale));
	body->setMaterialFlag(video::EMF_LIGHTING, false);
}

void CCityScene::addSkyBox()
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	scene::ISceneManager* smgr = Device->getSceneManager();
	CWithoutMipMaps flat(driver);
	// The root node keeps the sky; our creation reference goes right away.
	SkyBox = new CSkyNode(driver->getTexture(media::SkyTop), driver->getTexture(media::SkyBottom),
		driver->getTexture(media::SkyLeft), driver->getTexture(media::SkyRight), driver->getTexture(media::SkyFront),
		driver->getTexture(media::SkyBack), smgr->getRootSceneNode(), smgr);
	SkyBox->drop();
}

void CCityScene::addShadows(bool castShadows)
{
	// Without a stencil buffer, asked for or given, no light and no shadow volume cost anything. The shadow
	// pass's scissor is OpenGL's own, so the other drivers get none either (Burning's Video would shade only
	// where two shadow volumes overlap). The shadows fall on the town, whose street the volumes end under:
	// without it they would darken the sky.
	video::IVideoDriver* driver = Device->getVideoDriver();
	if (!castShadows || !CityNode || !driver->queryFeature(video::EVDF_STENCIL_BUFFER) ||
		driver->getDriverType() != video::EDT_OPENGL)
		return;
	scene::ISceneManager* smgr = Device->getSceneManager();
	// Every material is unlit: the light only casts the shadows.
	const core::vector3df middle = (world::TramStart + world::TramEnd) * 0.5f;
	SunLight = smgr->addLightSceneNode(0, middle + kestrova::sun::Direction * SunLightDistance,
		video::SColorf(1.f, 1.f, 1.f), SunLightDistance);
	smgr->setShadowColor(kestrova::sun::shadowColour());
	CShadowScissor* scissor = new CShadowScissor(smgr);
	smgr->setLightManager(scissor);
	scissor->drop();

	// The figure too casts the shadow of a hull, of it standing: a volume of its own bending mesh, rebuilt
	// every frame, would cost the frame a tenth of its time.
	if (WalkerNode)
		castHullShadow(WalkerNode, {{WalkerNode->getMesh()->getMesh(0), core::IdentityMatrix}}, SunLight, *scissor);
	if (TramNode)
		castHullShadow(TramNode, {{TramNode->getMesh()->getMesh(0), core::IdentityMatrix}}, SunLight, *scissor);
	if (!Car)
		return;
	// One hull for the body and the wheels, its children: they cast one shadow.
	scene::IAnimatedMeshSceneNode* body = animatedMeshNode(Car->getBody());
	std::vector<SShadowPart> parts = {{body->getMesh()->getMesh(0), core::IdentityMatrix}};
	for (scene::ISceneNode* child : body->getChildren())
		if (scene::IAnimatedMeshSceneNode* wheel = animatedMeshNode(child))
			parts.push_back({wheel->getMesh()->getMesh(0), wheel->getRelativeTransformation()});
	castHullShadow(body, parts, SunLight, *scissor);
}

void CCityScene::drawFrame()
{
	drawScene();
	Device->getVideoDriver()->endScene();
}

void CCityScene::drawScene()
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	if (Car)
		Car->update();
	driver->beginScene(true, true, kestrova::demo::ClearColour);
	Device->getSceneManager()->drawAll();
	if (ShowMap && MapTexture)
		driver->draw2DImage(MapTexture, core::position2d<s32>(0, 0),
			core::rect<s32>(core::position2d<s32>(0, 0), kestrova::demo::MapSize), 0,
			video::SColor(kestrova::demo::MapAlpha, 255, 255, 255), true);
}

bool CCityScene::onEvent(const SEvent& event)
{
	// On its release, so holding TAB does not make the map flicker.
	if (event.EventType == EET_KEY_INPUT_EVENT && !event.KeyInput.PressedDown &&
		event.KeyInput.Key == kestrova::keys::row(kestrova::keys::EDA_MAP).Codes[0])
		ShowMap = !ShowMap;

	scene::ICameraSceneNode* active = Device->getSceneManager()->getActiveCamera();
	if (!active)
		return false;

	SPadActions pad;
	if (event.EventType == EET_JOYSTICK_INPUT_EVENT &&
		Pad.onEvent(event.JoystickEvent, Device->getTimer()->getTime(), pad))
	{
		ShowMap = ShowMap != pad.ToggleMap;
		EndAsked = EndAsked || pad.End;
		if (active == Camera)
			applyPad(pad);
		return true;
	}

	active->OnEvent(event);
	if (active == Camera)
	{
		CameraAnimator->OnEvent(event);
		if (WalkerAnimator)
			WalkerAnimator->OnEvent(event);
		if (Car)
			Car->onKeyEvent(event);
	}
	return true;
}

void CCityScene::unplugPad(u8 joystick)
{
	if (Pad.unplug(joystick))
		applyPad(SPadActions());
}

void CCityScene::applyPad(const SPadActions& actions)
{
	CameraAnimator->setPad(actions.Turn, actions.Tilt, actions.Zoom);
	if (WalkerAnimator)
		WalkerAnimator->setStickHeld(actions.Walk);
	if (!Car)
		return;
	for (u32 part = 0; part < 4; ++part)
		for (u32 i = 0; i < actions.Drive[part]; ++i)
			Car->step(part);
}

f64 angleBetween(const core::vector3df& a, const core::vector3df& b)
{
	const f64 dot = f64(a.X) * b.X + f64(a.Y) * b.Y + f64(a.Z) * b.Z;
	const f64 lengths = (f64(a.X) * a.X + f64(a.Y) * a.Y + f64(a.Z) * a.Z) *
		(f64(b.X) * b.X + f64(b.Y) * b.Y + f64(b.Z) * b.Z);
	return std::acos(dot / std::sqrt(lengths)) * 57.296;
}
