#pragma once

#include "CPadInput.h"

#include <irrlicht.h>

class CCar;
class COrbitCameraAnimator;
class CWalkerAnimator;

//! The city as the demo shows it: built from the mounted archive into a device's scene manager, one frame
//! drawn at a time, steered by the events its window hands on. Parts whose media are missing are left out
//! and the rest still stands. What moves casts a shadow when the device has a stencil buffer. The device is
//! borrowed; its scene manager owns the nodes and animators. The scene owns the car and holds a reference
//! on the city's triangle selector.
class CCityScene
{
public:
	//! `castShadows`: the device was asked for a stencil buffer, and what moves is to cast shadows with it
	//! where its driver has one.
	explicit CCityScene(irr::IrrlichtDevice* device, bool castShadows = false);
	~CCityScene();

	CCityScene(const CCityScene&) = delete;
	CCityScene& operator=(const CCityScene&) = delete;

	//! Moves the car one step, draws the scene and, when shown, the map over it, and presents the frame.
	void drawFrame();

	//! The frame, handed to the driver and not yet presented.
	void drawScene();

	//! TAB shows or hides the map on its release. Every event goes to the active camera and, while that
	//! is the scene's own, to the camera, the walker and the car; a gamepad's through CPadInput. True when
	//! the scene took the event.
	bool onEvent(const irr::SEvent& event);

	//! The axes of the engine's pad `joystick` that its events leave out, read beside it.
	void setPadAxesBeyond(irr::u8 joystick, const irr::s16* values) { Pad.setAxesBeyond(joystick, values); }

	//! The engine's pad `joystick` is gone: if it was the one followed, nothing it held stays held.
	void unplugPad(irr::u8 joystick);

	//! The gamepad has asked to end the demo.
	bool isEndAsked() const { return EndAsked; }
	const CPadInput& getPadInput() const { return Pad; }

	bool isMapShown() const { return ShowMap; }
	irr::video::ITexture* getMapTexture() const { return MapTexture; }
	irr::scene::ICameraSceneNode* getCamera() const { return Camera; }
	irr::scene::IAnimatedMesh* getCityMesh() const { return CityMesh; }
	irr::scene::ISceneNode* getCityNode() const { return CityNode; }
	irr::scene::ITriangleSelector* getCitySelector() const { return CitySelector; }
	irr::scene::ISceneNode* getSkyBox() const { return SkyBox; }
	irr::scene::IAnimatedMeshSceneNode* getWalkerNode() const { return WalkerNode; }
	COrbitCameraAnimator* getCameraAnimator() const { return CameraAnimator; }
	CWalkerAnimator* getWalkerAnimator() const { return WalkerAnimator; }
	irr::scene::IAnimatedMeshSceneNode* getTramNode() const { return TramNode; }
	CCar* getCar() const { return Car; }
	//! The one light, which casts the shadows of the figure, the car and the tram; null when the device has
	//! no stencil buffer, and then there are no shadows either.
	irr::scene::ILightSceneNode* getSunLight() const { return SunLight; }

private:
	void addCity();
	void applyPad(const SPadActions& actions);
	void addWalker();
	void addCamera();
	void addTram();
	void addCar();
	void addSkyBox();
	void addShadows(bool castShadows);

	irr::IrrlichtDevice* Device;
	irr::video::ITexture* MapTexture;
	irr::scene::ICameraSceneNode* Camera;
	irr::scene::IAnimatedMesh* CityMesh;
	irr::scene::ISceneNode* CityNode;
	irr::scene::ITriangleSelector* CitySelector;
	irr::scene::ISceneNode* SkyBox;
	irr::scene::IAnimatedMeshSceneNode* WalkerNode;
	COrbitCameraAnimator* CameraAnimator;
	CWalkerAnimator* WalkerAnimator;
	irr::scene::IAnimatedMeshSceneNode* TramNode;
	CCar* Car;
	bool ShowMap;
	CPadInput Pad;
	bool EndAsked = false;
	irr::scene::ILightSceneNode* SunLight = nullptr;
};

//! Angle between two vectors in degrees; the tram's heading along its track is set with it. Its factor,
//! 57.296, is 180/pi as the tram's heading was first worked out, rounded; a shade past the exact one, it
//! turns the tram a ten-thousandth of a degree further, which no picture shows.
irr::f64 angleBetween(const irr::core::vector3df& a, const irr::core::vector3df& b);
