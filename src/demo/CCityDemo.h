#pragma once

#include "SLaunchSettings.h"

#include <irrlicht.h>

class CCar;
class COrbitCameraAnimator;
class CWalkerAnimator;

//! The demo window: its device, the frame loop, event routing and the city scene.
class CCityDemo : public irr::IEventReceiver
{
public:
	explicit CCityDemo(SLaunchSettings settings);
	~CCityDemo();

	CCityDemo(const CCityDemo&) = delete;
	CCityDemo& operator=(const CCityDemo&) = delete;

	//! Opens the demo window and returns when it has closed.
	void run();

	bool OnEvent(const irr::SEvent& event) override;

private:
	void showLoadingText();
	void createScene();

	SLaunchSettings Settings;
	irr::IrrlichtDevice* Device;
	irr::video::ITexture* MapTexture;
	irr::scene::ICameraSceneNode* Camera;
	irr::scene::IAnimatedMesh* CityMesh;
	irr::scene::ISceneNode* CityNode;
	irr::scene::ISceneNode* SkyBox;
	irr::scene::IAnimatedMeshSceneNode* WalkerNode;
	COrbitCameraAnimator* CameraAnimator;
	CWalkerAnimator* WalkerAnimator;
	irr::scene::IAnimatedMeshSceneNode* TramNode;
	CCar* Car;
	irr::scene::ITriangleSelector* CitySelector;
	bool ShowMap;
	bool SceneReady;
};

//! Angle between two vectors in degrees, with the factor 57.296.
irr::f64 angleBetween(const irr::core::vector3df& a, const irr::core::vector3df& b);
