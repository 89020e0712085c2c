#include "CCityDemo.h"

#include "CCar.h"
#include "CCheckedArchive.h"
#include "CStopSignals.h"
#include "COrbitCameraAnimator.h"
#include "CWalkerAnimator.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"

#include <cwchar>
#include <iterator>

using namespace irr;

namespace
{
const video::SColor White(255, 255, 255, 255);

// Opens the demo window with the chosen driver, or else with the first driver that this engine build and
// this machine can give (Direct3D does not exist on Linux). Null when none can be made.
IrrlichtDevice* createDemoDevice(const SLaunchSettings& settings, IEventReceiver* receiver)
{
	// The X server refuses a window with a zero side, which ends the process.
	core::dimension2d<u32> size(800, 600);
	if (settings.WindowSize.Width > 0 && settings.WindowSize.Height > 0)
		size.set(settings.WindowSize.Width, settings.WindowSize.Height);

	const video::E_DRIVER_TYPE drivers[] = {settings.DriverType, video::EDT_OPENGL, video::EDT_BURNINGSVIDEO,
		video::EDT_SOFTWARE};
	for (std::size_t i = 0; i < std::size(drivers); ++i)
	{
		if ((i > 0 && drivers[i] == settings.DriverType) || !IrrlichtDevice::isDriverSupported(drivers[i]))
			continue;
		// The stencil buffer is always asked for, whatever the menu's box says.
		if (IrrlichtDevice* device = createDevice(drivers[i], size, 32, settings.Fullscreen, true, false, receiver))
			return device;
	}
	return 0;
}
}

CCityDemo::CCityDemo(SLaunchSettings settings)
	: Settings(settings), Device(0), MapTexture(0), Camera(0), CityMesh(0), CityNode(0), SkyBox(0),
	  WalkerNode(0), CameraAnimator(0), WalkerAnimator(0), TramNode(0), Car(0), CitySelector(0),
	  ShowMap(false), SceneReady(false)
{
}

CCityDemo::~CCityDemo()
{
	if (CitySelector)
		CitySelector->drop();
	delete Car;
}

void CCityDemo::run()
{
	Device = createDemoDevice(Settings, this);
	if (!Device)
		return;

	CCheckedArchive::mount(Device->getFileSystem(), kestrova::media::Archive);
	video::IVideoDriver* driver = Device->getVideoDriver();
	scene::ISceneManager* smgr = Device->getSceneManager();
	gui::IGUIEnvironment* env = Device->getGUIEnvironment();

	Device->setWindowCaption(L"Devozir Kestrova");
	showLoadingText();
	if (Device->run())
	{
		driver->beginScene(true, true, White);
		env->drawAll();
		driver->endScene();
	}

	createScene();
	// The root element has no parent to leave, so clearing the root is what takes the loading text away.
	env->clear();
	SceneReady = true;

	SFrameRateCaption caption;
	while (Device->run() && driver && !CStopSignals::received())
	{
		if (!Device->isWindowActive())
			continue;

		if (Car)
			Car->update();
		driver->beginScene(true, true, White);
		smgr->drawAll();
		if (ShowMap && MapTexture)
			driver->draw2DImage(MapTexture, core::position2d<s32>(0, 0),
				core::rect<s32>(core::position2d<s32>(0, 0), kestrova::demo::MapSize), 0,
				video::SColor(100, 255, 255, 255), true);
		driver->endScene();

		if (caption.update(driver->getFPS(), driver->getPrimitiveCountDrawn()))
			Device->setWindowCaption(caption.Text);
	}

	// Events that the device sends while it goes down must find no device any more.
	IrrlichtDevice* device = Device;
	Device = 0;
	device->drop();
}

void CCityDemo::showLoadingText()
{
	Device->getCursorControl()->setVisible(false);

	gui::IGUIEnvironment* env = Device->getGUIEnvironment();
	if (gui::IGUIFont* font = env->getFont(kestrova::media::LoadingFont))
		env->getSkin()->setFont(font);
	env->addStaticText(L"Laden...", kestrova::demo::LoadingText, false, true, 0, -1);
}

bool CCityDemo::OnEvent(const SEvent& event)
{
	if (!Device)
		return false;

	// Both keys act on their release, so holding TAB does not make the map flicker.
	if (event.EventType == EET_KEY_INPUT_EVENT && !event.KeyInput.PressedDown)
	{
		if (event.KeyInput.Key == KEY_TAB)
			ShowMap = !ShowMap;
		else if (event.KeyInput.Key == KEY_ESCAPE)
			Device->closeDevice();
	}

	if (!SceneReady)
		return false;
	scene::ICameraSceneNode* active = Device->getSceneManager()->getActiveCamera();
	if (!active)
		return false;

	active->OnEvent(event);
	if (active == Camera)
	{
		if (CameraAnimator)
			CameraAnimator->OnEvent(event);
		if (WalkerAnimator)
			WalkerAnimator->OnEvent(event);
		if (Car)
			Car->onKeyEvent(event);
	}
	return true;
}

bool SFrameRateCaption::update(s32 fps, u32 triangles)
{
	if (fps == ShownFps)
		return false;
	std::swprintf(Text, std::size(Text), L"Devozir Kestrova (fps:%d) Triangles:%u", fps, triangles);
	ShownFps = fps;
	return true;
}
