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
	// Lets the unit tests set up and inspect a demo on a null device.
	friend struct CCityDemoProbe;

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

//! The demo window's running caption, formatted only when the frame rate changes.
struct SFrameRateCaption
{
	//! Formats Text and returns true when fps differs from the rate shown last.
	bool update(irr::s32 fps, irr::u32 triangles);

	//! -1, so that the first drawn frame always sets the caption.
	irr::s32 ShownFps = -1;
	wchar_t Text[256] = {};
};

//! Angle between two vectors in degrees, with the factor 57.296.
irr::f64 angleBetween(const irr::core::vector3df& a, const irr::core::vector3df& b);
