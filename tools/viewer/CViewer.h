#pragma once

#include <irrlicht.h>

#include <string>

//! An OpenGL window over the baked archive whose scene is drawn into a texture and saved as PNG files:
//! under Xvfb, reading OpenGL's own buffers back gives black. Owns its device.
class CViewer
{
public:
	//! Opens a window of the pictures' size and mounts the archive; isOpen() tells whether both worked.
	CViewer(const char* archive, const std::string& folder, const irr::core::dimension2du& size);
	~CViewer();

	CViewer(const CViewer&) = delete;
	CViewer& operator=(const CViewer&) = delete;

	bool isOpen() const { return Target != 0; }
	irr::IrrlichtDevice* getDevice() const { return Device; }
	irr::scene::ISceneManager* getSceneManager() const { return Device->getSceneManager(); }
	irr::video::IVideoDriver* getVideoDriver() const { return Device->getVideoDriver(); }
	//! The camera that the pictures are taken with.
	irr::scene::ICameraSceneNode* getCamera() const { return Camera; }

	//! Draws `frames` frames, so that animators and the octree catch up, and writes the last one to
	//! FOLDER/NAME.png. False when nothing could be written.
	bool shoot(const std::string& name, irr::video::SColor clear, irr::u32 frames = 1);

private:
	irr::IrrlichtDevice* Device;
	irr::video::ITexture* Target;
	irr::scene::ICameraSceneNode* Camera;
	std::string Folder;
};

//! Lights off for every material of the node; backfaces shown too unless cullBack.
void switchOffLighting(irr::scene::ISceneNode* node, bool cullBack = true);

//! The modes: each builds its scene and takes its pictures; they return the program's exit code.
int viewCity(CViewer& viewer, int argc, char** argv);
int viewFigure(CViewer& viewer, int argc, char** argv);
int viewVehicles(CViewer& viewer, int argc, char** argv);
