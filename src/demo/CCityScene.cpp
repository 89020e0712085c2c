#include "CCityDemo.h"

#include "CCar.h"
#include "COrbitCameraAnimator.h"
#include "CWalkerAnimator.h"
#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <cmath>

using namespace irr;
namespace media = kestrova::media;
namespace world = kestrova::world;
namespace figure = kestrova::figure;

namespace
{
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

	MapTexture = driver->getTexture(media::CityMap);
	ShowMap = false;

	CityMesh = smgr->getMesh(media::CityMesh);
	if (CityMesh)
		CityNode = smgr->addOctreeSceneNode(CityMesh->getMesh(0, 255, -1, -1), 0, -1, 512);
	if (CityNode)
	{
		CityNode->setRotation(world::CityRotation);
		switchOffLighting(CityNode);
		CitySelector = smgr->createOctreeTriangleSelector(CityMesh->getMesh(0, 255, -1, -1), CityNode, 32);
	}

	scene::IAnimatedMesh* figureMesh = smgr->getMesh(media::FigureMesh);
	if (figureMesh)
		WalkerNode = smgr->addAnimatedMeshSceneNode(figureMesh);
	if (WalkerNode)
	{
		WalkerNode->setFrameLoop(figure::StandFirst, figure::StandLast);
		WalkerNode->setAnimationSpeed(figure::StandSpeed);
		WalkerNode->setPosition(world::FigureSpawn);
		WalkerNode->setScale(core::vector3df(figure::Scale));
		switchOffLighting(WalkerNode);
	}
	// Without a figure the camera still orbits its spawn point, so the city can be looked at.
	scene::ISceneNode* orbitTarget = WalkerNode;
	if (!orbitTarget)
	{
		orbitTarget = smgr->addEmptySceneNode(0, -1);
		orbitTarget->setPosition(world::FigureSpawn);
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
		WalkerAnimator = new CWalkerAnimator(Camera, figure::WalkerSpeed);
		attach(WalkerNode, WalkerAnimator);
		if (CitySelector)
			attach(WalkerNode, smgr->createCollisionResponseAnimator(CitySelector, WalkerNode,
				figure::Ellipsoid, core::vector3df(0.f, -100.f, 0.f),
				core::vector3df(0.f, 0.f, 0.f), 0.0005f));
	}

	scene::IAnimatedMesh* tramMesh = smgr->getMesh(media::TramMesh);
	if (tramMesh)
		TramNode = smgr->addAnimatedMeshSceneNode(tramMesh);
	if (TramNode)
	{
		TramNode->setPosition(world::TramStart);
		const f64 heading = angleBetween(world::TramEnd - world::TramStart, core::vector3df(1.f, 0.f, 0.f));
		TramNode->setRotation(core::vector3df(270.f, f32(180.0 - heading), 0.f));
		TramNode->setScale(core::vector3df(kestrova::tram::Scale));
		switchOffBackfaceCulling(TramNode);
		switchOffLighting(TramNode);
		attach(TramNode, smgr->createFlyStraightAnimator(TramNode->getPosition(), world::TramEnd, 100000, true));
	}

	scene::IAnimatedMesh* bodyMesh = smgr->getMesh(media::CarBodyMesh);
	scene::IAnimatedMesh* wheelMesh = smgr->getMesh(media::CarWheelMesh);
	if (bodyMesh && wheelMesh)
	{
		scene::ISceneNode* wheel4 = smgr->addAnimatedMeshSceneNode(wheelMesh);
		scene::ISceneNode* wheel3 = smgr->addAnimatedMeshSceneNode(wheelMesh);
		scene::ISceneNode* wheel2 = smgr->addAnimatedMeshSceneNode(wheelMesh);
		scene::ISceneNode* wheel1 = smgr->addAnimatedMeshSceneNode(wheelMesh);
		scene::ISceneNode* body = smgr->addAnimatedMeshSceneNode(bodyMesh);
		Car = new CCar(body, wheel1, wheel2, wheel3, wheel4, world::CarSpawn, 0.f, 0.f);
		Car->getBody()->setScale(core::vector3df(kestrova::car::Scale));
		switchOffLighting(Car->getBody());
	}

	SkyBox = smgr->addSkyBoxSceneNode(driver->getTexture(media::SkyTop), driver->getTexture(media::SkyBottom),
		driver->getTexture(media::SkyLeft), driver->getTexture(media::SkyRight),
		driver->getTexture(media::SkyFront), driver->getTexture(media::SkyBack), 0, -1);
}

f64 angleBetween(const core::vector3df& a, const core::vector3df& b)
{
	const f64 dot = f64(a.X) * b.X + f64(a.Y) * b.Y + f64(a.Z) * b.Z;
	const f64 lengths = (f64(a.X) * a.X + f64(a.Y) * a.Y + f64(a.Z) * a.Z) *
		(f64(b.X) * b.X + f64(b.Y) * b.Y + f64(b.Z) * b.Z);
	return std::acos(dot / std::sqrt(lengths)) * 57.296;
}
