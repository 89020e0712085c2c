#pragma once

#include "CCityDemo.h"

// Reaches into a CCityDemo, so that tests can hand it a device of their own (a null device opens no
// window), build or stage its scene and look at what it holds. Whoever sets Device keeps its reference
// and must set Device back to null before dropping it.
struct CCityDemoProbe
{
	explicit CCityDemoProbe(CCityDemo& demo) : Demo(demo) {}

	void createScene() { Demo.createScene(); }

	irr::IrrlichtDevice*& device() { return Demo.Device; }
	irr::video::ITexture*& mapTexture() { return Demo.MapTexture; }
	irr::scene::ICameraSceneNode*& camera() { return Demo.Camera; }
	irr::scene::IAnimatedMesh*& cityMesh() { return Demo.CityMesh; }
	irr::scene::ISceneNode*& cityNode() { return Demo.CityNode; }
	irr::scene::ISceneNode*& skyBox() { return Demo.SkyBox; }
	irr::scene::IAnimatedMeshSceneNode*& walkerNode() { return Demo.WalkerNode; }
	COrbitCameraAnimator*& cameraAnimator() { return Demo.CameraAnimator; }
	CWalkerAnimator*& walkerAnimator() { return Demo.WalkerAnimator; }
	irr::scene::IAnimatedMeshSceneNode*& tramNode() { return Demo.TramNode; }
	CCar*& car() { return Demo.Car; }
	irr::scene::ITriangleSelector*& citySelector() { return Demo.CitySelector; }
	bool& showMap() { return Demo.ShowMap; }
	bool& sceneReady() { return Demo.SceneReady; }

	CCityDemo& Demo;
};
