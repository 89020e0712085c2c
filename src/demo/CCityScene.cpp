#include "CCityDemo.h"

#include "CCar.h"
#include "COrbitCameraAnimator.h"
#include "CWalkerAnimator.h"

#include <cmath>

using namespace irr;

namespace
{
const core::vector3df FigureSpawn(-676.f, 15.f, 16.f);
const core::vector3df CarSpawn(-976.f, 15.f, 16.f);
const core::vector3df TramStart(-691.f, 15.f, 761.f);
const core::vector3df TramEnd(9878.f, 15.f, 7383.f);

void switchOffLighting(scene::ISceneNode* node)
{
	for (u32 i = 0; i < node->getMaterialCount(); ++i)
		node->getMaterial(i).Lighting = false;
}

void switchOffBackfaceCulling(scene::ISceneNode* node)
{
	for (u32 i = 0; i < node->getMaterialCount(); ++i)
		node->getMaterial(i).BackfaceCulling = false;
}

// The node keeps the animator alive; our creation reference goes right away.
void attach(scene::ISceneNode* node, scene::ISceneNodeAnimator* animator)
{
	node->addAnimator(animator);
	animator->drop();
}
}

void CCityDemo::createScene()
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	scene::ISceneManager* smgr = Device->getSceneManager();

	driver->setAmbientLight(video::SColorf(0.50980395f, 0.50980395f, 0.50980395f, 1.0f));
	driver->setTextureCreationFlag(video::ETCF_OPTIMIZED_FOR_QUALITY, true);

	MapTexture = driver->getTexture("karte.tga");
	ShowMap = false;

	CityMesh = smgr->getMesh("map3.3ds");
	if (CityMesh)
		CityNode = smgr->addOctreeSceneNode(CityMesh->getMesh(0, 255, -1, -1), 0, -1, 512);
	if (CityNode)
	{
		CityNode->setRotation(core::vector3df(270.f, 180.f, 0.f));
		switchOffLighting(CityNode);
		CitySelector = smgr->createOctreeTriangleSelector(CityMesh->getMesh(0, 255, -1, -1), CityNode, 32);
	}

	scene::IAnimatedMesh* figureMesh = smgr->getMesh("human.x");
	if (figureMesh)
		WalkerNode = smgr->addAnimatedMeshSceneNode(figureMesh);
	if (WalkerNode)
	{
		WalkerNode->setFrameLoop(2, 20);
		WalkerNode->setAnimationSpeed(20.f);
		WalkerNode->setPosition(FigureSpawn);
		WalkerNode->setScale(core::vector3df(25.f, 25.f, 25.f));
		switchOffLighting(WalkerNode);
	}
	// Without a figure the camera still orbits its spawn point, so the city can be looked at.
	scene::ISceneNode* orbitTarget = WalkerNode;
	if (!orbitTarget)
	{
		orbitTarget = smgr->addEmptySceneNode(0, -1);
		orbitTarget->setPosition(FigureSpawn);
	}

	Camera = smgr->addCameraSceneNode(0, core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 100.f), -1);
	Camera->setFarValue(10000.f);

	CameraAnimator = new COrbitCameraAnimator(smgr, Device->getCursorControl(), orbitTarget, 300.f, -90.f,
		40.f, core::vector3df(0.f, 50.f, -5.f), 20.f, 200.f, -45.f, 89.f, 75.f, 4.f);
	attach(Camera, CameraAnimator);

	if (CitySelector)
		attach(Camera, smgr->createCollisionResponseAnimator(CitySelector, Camera, core::vector3df(3.f, 5.f, 3.f),
			core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 5.f, 0.f), 0.0005f));

	if (WalkerNode)
	{
		WalkerAnimator = new CWalkerAnimator(Camera, 0.3f);
		attach(WalkerNode, WalkerAnimator);
		if (CitySelector)
			attach(WalkerNode, smgr->createCollisionResponseAnimator(CitySelector, WalkerNode,
				core::vector3df(30.f, 10.f, 30.f), core::vector3df(0.f, -100.f, 0.f),
				core::vector3df(0.f, 0.f, 0.f), 0.0005f));
	}

	scene::IAnimatedMesh* tramMesh = smgr->getMesh("straba.3ds");
	if (tramMesh)
		TramNode = smgr->addAnimatedMeshSceneNode(tramMesh);
	if (TramNode)
	{
		TramNode->setPosition(TramStart);
		const f64 heading = angleBetween(TramEnd - TramStart, core::vector3df(1.f, 0.f, 0.f));
		TramNode->setRotation(core::vector3df(270.f, f32(180.0 - heading), 0.f));
		TramNode->setScale(core::vector3df(5.f, 5.f, 5.f));
		switchOffBackfaceCulling(TramNode);
		switchOffLighting(TramNode);
		attach(TramNode, smgr->createFlyStraightAnimator(TramNode->getPosition(), TramEnd, 100000, true));
	}

	scene::IAnimatedMesh* bodyMesh = smgr->getMesh("ford_or.ms3d");
	scene::IAnimatedMesh* wheelMesh = smgr->getMesh("ford_rad.ms3d");
	if (bodyMesh && wheelMesh)
	{
		scene::ISceneNode* wheel4 = smgr->addAnimatedMeshSceneNode(wheelMesh);
		scene::ISceneNode* wheel3 = smgr->addAnimatedMeshSceneNode(wheelMesh);
		scene::ISceneNode* wheel2 = smgr->addAnimatedMeshSceneNode(wheelMesh);
		scene::ISceneNode* wheel1 = smgr->addAnimatedMeshSceneNode(wheelMesh);
		scene::ISceneNode* body = smgr->addAnimatedMeshSceneNode(bodyMesh);
		Car = new CCar(body, wheel1, wheel2, wheel3, wheel4, CarSpawn, 0.f, 0.f);
		Car->getBody()->setScale(core::vector3df(0.3f, 0.3f, 0.3f));
		switchOffLighting(Car->getBody());
	}

	SkyBox = smgr->addSkyBoxSceneNode(driver->getTexture("Skyboxo2.bmp"), driver->getTexture("Skyboxu2.bmp"),
		driver->getTexture("Skyboxh2.bmp"), driver->getTexture("Skyboxv2.bmp"),
		driver->getTexture("Skyboxr2.bmp"), driver->getTexture("Skyboxl2.bmp"), 0, -1);
}

f64 angleBetween(const core::vector3df& a, const core::vector3df& b)
{
	const f64 dot = f64(a.X) * b.X + f64(a.Y) * b.Y + f64(a.Z) * b.Z;
	const f64 lengths = (f64(a.X) * a.X + f64(a.Y) * a.Y + f64(a.Z) * a.Z) *
		(f64(b.X) * b.X + f64(b.Y) * b.Y + f64(b.Z) * b.Z);
	return std::acos(dot / std::sqrt(lengths)) * 57.296;
}
