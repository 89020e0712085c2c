#pragma once

#include "SLaunchSettings.h"

#include <irrlicht.h>

#include <memory>
#include <vector>

class CCityScene;
class CCitySound;
class CGroundSounds;
class CPadDevice;

//! The demo window: its device, the loading frame, the frame loop and the keys that belong to the window.
//! The scene it shows is a CCityScene of its own, built once the loading frame is up and deleted before the
//! device goes; the town's sound, which it owns too, is heard from the scene's camera once the scene stands.
class CCityDemo : public irr::IEventReceiver
{
public:
	explicit CCityDemo(SLaunchSettings settings);
	~CCityDemo();

	CCityDemo(const CCityDemo&) = delete;
	CCityDemo& operator=(const CCityDemo&) = delete;

	//! Opens the demo window and returns when it has closed.
	void run();

	//! ESC ends the demo and M switches the sound off or on, each on its release; the scene, once there,
	//! takes every event.
	bool OnEvent(const irr::SEvent& event) override;

	//! Whether the event is the key that ends the demo, released.
	static bool endsDemo(const irr::SEvent& event);

	//! Whether the event is the key that switches the sound, released.
	static bool switchesSound(const irr::SEvent& event);

private:
	void showLoadingText();
	void checkPads();

	SLaunchSettings Settings;
	irr::IrrlichtDevice* Device;
	CCityScene* Scene;
	//! The joysticks the device opened, each read beside it, in the engine's order; null once unplugged.
	std::vector<std::unique_ptr<CPadDevice>> Pads;
	CGroundSounds* Grounds;
	CCitySound* Sound;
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
