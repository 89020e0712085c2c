#include "CCityDemo.h"

#include "CCheckedArchive.h"
#include "CCityScene.h"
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
		// The menu's "Stencil Buffer" box asks for the buffer that the shadows of what moves are drawn with.
		if (IrrlichtDevice* device =
				createDevice(drivers[i], size, 32, engineFullscreen, settings.StencilBuffer, false, receiver))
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

CCityDemo::CCityDemo(SLaunchSettings settings) : Settings(settings), Device(0), Scene(0)
{
}

void CCityDemo::run()
{
	Device = createDemoDevice(Settings, this);
	if (!Device)
		return;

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
	// The root element has no parent to leave, so clearing the root is what takes the loading text away.
	env->clear();

	SFrameRateCaption caption;
	while (Device->run() && driver && !CStopSignals::received())
	{
		if (!Device->isWindowActive())
			continue;

		Scene->drawFrame();
		if (caption.update(driver->getFPS(), driver->getPrimitiveCountDrawn()))
			Device->setWindowCaption(caption.Text);
	}

	// Events that the device sends while it goes down must find no device and no scene any more.
	IrrlichtDevice* device = Device;
	Device = 0;
	delete Scene;
	Scene = 0;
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

bool CCityDemo::OnEvent(const SEvent& event)
{
	if (!Device)
		return false;

	if (endsDemo(event))
		Device->closeDevice();
	return Scene && Scene->onEvent(event);
}

bool CCityDemo::endsDemo(const SEvent& event)
{
	// On its release, as the map's key acts.
	return event.EventType == EET_KEY_INPUT_EVENT && !event.KeyInput.PressedDown &&
		event.KeyInput.Key == kestrova::keys::row(kestrova::keys::EDA_END).Codes[0];
}

bool SFrameRateCaption::update(s32 fps, u32 triangles)
{
	if (fps == ShownFps)
		return false;
	std::swprintf(Text, std::size(Text), L"Devozir Kestrova (fps:%d) Triangles:%u", fps, triangles);
	ShownFps = fps;
	return true;
}
