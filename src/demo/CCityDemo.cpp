#include "CCityDemo.h"

#include "CCheckedArchive.h"
#include "CCityScene.h"
#include "CCitySound.h"
#include "CGroundSounds.h"
#include "CPadDevice.h"
#include "CitySoundFrame.h"
#include "CStopSignals.h"
#include "CWithoutMipMaps.h"
#include "DesktopWindow.h"
#include "kestrovaKeys.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"
#include "ManagedFullscreen.h"

#include <cwchar>
#include <iterator>

using namespace irr;

namespace
{
// Opens the demo window with the chosen driver, or else with the first driver that this engine build and
// this machine can give (Direct3D does not exist on Linux). Null when none can be made.
IrrlichtDevice* createDemoDevice(const SLaunchSettings& settings, IEventReceiver* receiver)
{
	// The X server refuses a window with a zero side, which ends the process.
	core::dimension2d<u32> size = kestrova::demo::FallbackSize;
	if (settings.WindowSize.Width > 0 && settings.WindowSize.Height > 0)
		size.set(settings.WindowSize.Width, settings.WindowSize.Height);

	// A compositor focuses only managed windows, which the engine's full-screen window is not.
	const bool managedFullscreen = settings.Fullscreen && isXwayland();
	const bool engineFullscreen = settings.Fullscreen && !managedFullscreen;

	const video::E_DRIVER_TYPE drivers[] = {settings.DriverType, video::EDT_OPENGL, video::EDT_BURNINGSVIDEO,
		video::EDT_SOFTWARE};
	for (std::size_t i = 0; i < std::size(drivers); ++i)
	{
		if ((i > 0 && drivers[i] == settings.DriverType) || !IrrlichtDevice::isDriverSupported(drivers[i]))
			continue;
		SIrrlichtCreationParameters parameters;
		parameters.DriverType = drivers[i];
		parameters.WindowSize = size;
		parameters.Bits = 32;
		parameters.Fullscreen = engineFullscreen;
		// The menu's "Stencil Buffer" box asks for the buffer that the shadows of what moves are drawn with.
		parameters.Stencilbuffer = settings.StencilBuffer;
		// The sky lands just short of the far plane, which 16 bits, the engine's default, cannot tell from it.
		parameters.ZBufferBits = 24;
		parameters.EventReceiver = receiver;
		if (IrrlichtDevice* device = createDeviceEx(parameters))
		{
			CCheckedArchive::mount(device->getFileSystem(), kestrova::media::Archive);
			const video::SExposedVideoData& video = device->getVideoDriver()->getExposedVideoData();
			video::IImage* icon = createWindowIcon(device);
			if (managedFullscreen)
				enterManagedFullscreen(video, size, icon);
			else
				markDesktopWindow(video, icon);
			if (icon)
				icon->drop();
			return device;
		}
	}
	return 0;
}
}

CCityDemo::CCityDemo(SLaunchSettings settings) :
	Settings(settings), Device(0), Scene(0), Grounds(0), Sound(0)
{
}

CCityDemo::~CCityDemo() = default;

void CCityDemo::run()
{
	Device = createDemoDevice(Settings, this);
	if (!Device)
		return;

	// None found leaves the list empty, and nothing else changes.
	core::array<SJoystickInfo> pads;
	Device->activateJoysticks(pads);
	for (u32 i = 0; i < pads.size() && i < CPadInput::NoPad; ++i)
		Pads.push_back(std::make_unique<CPadDevice>(pads[i].Joystick));
	video::IVideoDriver* driver = Device->getVideoDriver();
	gui::IGUIEnvironment* env = Device->getGUIEnvironment();

	Device->setWindowCaption(L"Devozir Kestrova");
	showLoadingText();
	if (Device->run())
	{
		driver->beginScene(true, true, kestrova::demo::ClearColour);
		env->drawAll();
		driver->endScene();
	}

	Scene = new CCityScene(Device, Settings.StencilBuffer);
	Grounds = new CGroundSounds(Scene->getCityMesh() ? Scene->getCityMesh()->getMesh(0) : 0,
		Scene->getCityNode() ? Scene->getCityNode()->getRelativeTransformation() : core::matrix4());
	Sound = new CCitySound(Device->getFileSystem(), cityFountains());
	// The root element has no parent to leave, so clearing the root is what takes the loading text away.
	env->clear();

	SFrameRateCaption caption;
	while (Device->run() && driver && !CStopSignals::received())
	{
		checkPads();
		if (Scene->isEndAsked())
			break;
		const bool active = Device->isWindowActive();
		Sound->setHeard(active);
		if (!active)
			continue;

		Scene->drawFrame();
		// Without an audio device there is nobody to hear where anything is.
		if (Sound->isOpen())
			Sound->update(citySoundFrame(*Scene, *Grounds));
		if (caption.update(driver->getFPS(), driver->getPrimitiveCountDrawn()))
			Device->setWindowCaption(caption.Text);
	}

	// Events that the device sends while it goes down must find no device and no scene any more.
	IrrlichtDevice* device = Device;
	Device = 0;
	delete Sound;
	Sound = 0;
	delete Grounds;
	Grounds = 0;
	delete Scene;
	Scene = 0;
	Pads.clear();
	device->drop();
}

void CCityDemo::showLoadingText()
{
	Device->getCursorControl()->setVisible(false);

	gui::IGUIEnvironment* env = Device->getGUIEnvironment();
	CWithoutMipMaps flat(Device->getVideoDriver());
	if (gui::IGUIFont* font = env->getFont(kestrova::media::LoadingFont))
		env->getSkin()->setFont(font);
	env->addStaticText(L"Laden...", kestrova::demo::LoadingText, false, true, 0, -1);
}

void CCityDemo::checkPads()
{
	for (u32 i = 0; i < Pads.size(); ++i)
	{
		if (!Pads[i])
			continue;
		if (Pads[i]->poll())
		{
			Scene->setPadAxesBeyond(u8(i), Pads[i]->getAxesBeyond());
			continue;
		}
		Pads[i].reset();
		Scene->unplugPad(u8(i));
	}
}

bool CCityDemo::OnEvent(const SEvent& event)
{
	if (!Device)
		return false;

	if (endsDemo(event))
		Device->closeDevice();
	if (Sound && switchesSound(event))
		Sound->toggleMuted();
	return Scene && Scene->onEvent(event);
}

namespace
{
// On its release, as the map's key acts.
bool releases(const SEvent& event, kestrova::keys::E_DEMO_ACTION action)
{
	return event.EventType == EET_KEY_INPUT_EVENT && !event.KeyInput.PressedDown &&
		event.KeyInput.Key == kestrova::keys::row(action).Codes[0];
}
}

bool CCityDemo::endsDemo(const SEvent& event)
{
	return releases(event, kestrova::keys::EDA_END);
}

bool CCityDemo::switchesSound(const SEvent& event)
{
	return releases(event, kestrova::keys::EDA_SOUND);
}

bool SFrameRateCaption::update(s32 fps, u32 triangles)
{
	if (fps == ShownFps)
		return false;
	std::swprintf(Text, std::size(Text), L"Devozir Kestrova (fps:%d) Triangles:%u", fps, triangles);
	ShownFps = fps;
	return true;
}
