/*
 * Shows a small window on a software-rendered device and turns the user's clicks into launch
 * settings. show() makes the device, open() puts the widgets on it, and runUntilClosed() polls and
 * draws until a button, the close box or a stop signal ends the loop. While run() polls, OnEvent()
 * copies each change from the widgets into members. These outlast the device, so writeSettings()
 * can read them after it has been dropped.
 */
#include "CStartMenu.h"

#include "CCheckedArchive.h"
#include "CMenuWindow.h"
#include "CStopSignals.h"
#include "DesktopWindow.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"

#include <cwchar>
#include <iterator>

using namespace irr;
namespace layout = kestrova::menu;

namespace
{
// OnEvent tells the widgets apart by these ids alone, so each must differ from the others.
enum EMenuElement
{
	EME_DRIVER_LIST = 1,
	EME_RESOLUTION_LIST = 2,
	EME_FULLSCREEN_BOX = 3,
	EME_STENCIL_BOX = 5,
	EME_START_BUTTON = 101,
	EME_QUIT_BUTTON = 102
};

// Index n of the driver list stands for entry n.
const video::E_DRIVER_TYPE DriverTypes[] = {video::EDT_DIRECT3D9, video::EDT_DIRECT3D8, video::EDT_OPENGL};
// Runs parallel to DriverTypes: a driver added to one needs its entry at the same place in the
// other.
const wchar_t* const DriverNames[] = {L"DirectX 9", L"DirectX 8.1", L"OpenGL"};

// X11 reports the display's depth, 24, for true-colour modes that store 32 bits per pixel.
bool isTrueColour(s32 depth)
{
	return depth == 32 || depth == 24;
}
}

CStartMenu::CStartMenu()
	: Device(0), Window(0), DriverIndex(0), StartPressed(false), Shown(false), Fullscreen(true), StencilBuffer(true),
	  Resolution(0, 0), VideoModeList(0)
{
}

bool CStartMenu::show(SLaunchSettings& settings)
{
	CMenuWindow window;
	window.watch();
	IrrlichtDevice* device = createDevice(video::EDT_SOFTWARE, layout::Size, 32,
		false, false, false, this);
	// No display: the user saw no menu, so nothing is started.
	if (!device)
	{
		// The caller still gets the constructor's defaults here, with a window size of 0x0, as no
		// mode list was read.
		writeSettings(settings);
		return false;
	}
	Shown = true;
	window.fixSize(layout::Size);
	open(device, device->getVideoModeList());
	video::IImage* icon = createWindowIcon(device);
	window.mark(icon);
	if (icon)
		icon->drop();
	Window = &window;
	const bool started = runUntilClosed(settings);
	// The window object is local to this call, so the pointer must not outlast it.
	Window = 0;
	return started;
}

void CStartMenu::open(IrrlichtDevice* device, video::IVideoModeList* videoModes)
{
	Device = device;
	VideoModeList = videoModes;
	CCheckedArchive::mount(Device->getFileSystem(), kestrova::media::Archive);

	video::IVideoDriver* driver = Device->getVideoDriver();
	gui::IGUIEnvironment* env = Device->getGUIEnvironment();

	wchar_t caption[256];
	std::swprintf(caption, std::size(caption), L"Devozir Kestrova (Irrlicht Engine v%s)", Device->getVersion());
	Device->setWindowCaption(caption);

	gui::IGUISkin* skin = env->getSkin();
	if (gui::IGUIFont* font = env->getFont(kestrova::media::MenuFont))
		skin->setFont(font);
	skin->setColor(gui::EGDC_3D_FACE, video::SColor(255, 255, 255, 255));

	// Added before the other widgets, so it is drawn first and they appear on top of it.
	gui::IGUIImage* picture = env->addImage(core::rect<s32>(core::position2d<s32>(0, 0), layout::Size), 0, -1);
	picture->setImage(driver->getTexture(kestrova::media::MenuPicture));

	gui::IGUIListBox* drivers = env->addListBox(layout::DriverList, 0, EME_DRIVER_LIST, false);
	for (const wchar_t* name : DriverNames)
		drivers->addItem(name);
	// The list and the field start on the same entry, so pressing start without touching the list
	// picks the first driver.
	drivers->setSelected(0);
	DriverIndex = 0;

	addResolutionList(env);

	// Both boxes start ticked to match the constructor's values for Fullscreen and StencilBuffer;
	// OnEvent hears only of changes, so a different start here would show one thing and hand on
	// another.
	env->addCheckBox(true, layout::FullscreenBox, 0, EME_FULLSCREEN_BOX, L"Vollbild");
	env->addCheckBox(true, layout::StencilBox, 0, EME_STENCIL_BOX, L"Stencil Buffer");
	env->addButton(layout::StartButton, 0, EME_START_BUTTON, L"Starten");
	env->addButton(layout::QuitButton, 0, EME_QUIT_BUTTON, L"Beenden");
}

void CStartMenu::addResolutionList(gui::IGUIEnvironment* env)
{
	gui::IGUIListBox* list = env->addListBox(layout::ResolutionList, 0, EME_RESOLUTION_LIST, false);

	// Modes beyond the table's end are left out, so item n always names entry n.
	u32 listed = 0;
	for (s32 i = 0; i < VideoModeList->getVideoModeCount() && listed < std::size(Resolutions); ++i)
	{
		const core::dimension2d<u32> size = VideoModeList->getVideoModeResolution(i);
		// Skipped modes take no place in the table, as `listed` moves only for accepted ones. From
		// 640x480x32, 800x600x16 and 1024x768x24, only the last is listed: as item 0, with the
		// text 1024x768x32.
		if (!isTrueColour(VideoModeList->getVideoModeDepth(i)) || size.Width < 800)
			continue;

		wchar_t text[1024];
		std::swprintf(text, std::size(text), L"%dx%dx%d", s32(size.Width), s32(size.Height), 32);
		list->addItem(text);
		Resolutions[listed++] = core::dimension2d<s32>(size.Width, size.Height);
	}
	list->setSelected(0);
	// On a fresh menu with no mode accepted, entry 0 is still the 0x0 of its default construction,
	// and that is what the settings receive.
	Resolution = Resolutions[0];
}

bool CStartMenu::runUntilClosed(SLaunchSettings& settings)
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	gui::IGUIEnvironment* env = Device->getGUIEnvironment();
	bool drawn = false;
	while (Device->run() && !CStopSignals::received())
	{
		// Some window managers show a window only once it has drawn, and give it the focus only then.
		const bool exposed = (Window && Window->takeExposed()) || !drawn;
		// An inactive window that needs no redraw skips only the drawing; the loop goes on
		// polling, so events and stop signals still get through.
		if (!exposed && !Device->isWindowActive())
			continue;
		drawn = true;
		// The picture covers the whole window, so the back buffer is never cleared.
		driver->beginScene(false, true, video::SColor(0, 0, 0, 0));
		env->drawAll();
		driver->endScene();
	}

	// The widgets, the font and the textures go with the device; nothing reaches them after this.
	IrrlichtDevice* device = Device;
	Device = 0;
	device->drop();
	writeSettings(settings);
	return StartPressed;
}

void CStartMenu::writeSettings(SLaunchSettings& settings) const
{
	settings.Fullscreen = Fullscreen;
	settings.StencilBuffer = StencilBuffer;
	settings.WindowSize = Resolution;
	// A list without a selection gives -1; the caller's driver type then stays as it was.
	if (DriverIndex >= 0 && DriverIndex < s32(std::size(DriverTypes)))
		settings.DriverType = DriverTypes[DriverIndex];
}

// Returns false even for the events it has used, so the engine carries on with its own handling of
// them.
bool CStartMenu::OnEvent(const SEvent& event)
{
	if (event.EventType != EET_GUI_EVENT)
		return false;

	gui::IGUIElement* caller = event.GUIEvent.Caller;
	switch (event.GUIEvent.EventType)
	{
	case gui::EGET_LISTBOX_CHANGED:
		if (caller->getID() == EME_DRIVER_LIST)
			DriverIndex = static_cast<gui::IGUIListBox*>(caller)->getSelected();
		else if (caller->getID() == EME_RESOLUTION_LIST)
		{
			// No selection, or an item past the table's end, keeps the size chosen before.
			const s32 selected = static_cast<gui::IGUIListBox*>(caller)->getSelected();
			if (selected >= 0 && u32(selected) < std::size(Resolutions))
				Resolution = Resolutions[selected];
		}
		break;
	case gui::EGET_CHECKBOX_CHANGED:
		if (caller->getID() == EME_FULLSCREEN_BOX)
			Fullscreen = static_cast<gui::IGUICheckBox*>(caller)->isChecked();
		else if (caller->getID() == EME_STENCIL_BOX)
			StencilBuffer = static_cast<gui::IGUICheckBox*>(caller)->isChecked();
		break;
	case gui::EGET_BUTTON_CLICKED:
		if (caller->getID() == EME_START_BUTTON)
		{
			// Only asks run() to return false. The device has to live on until then, because this
			// handler is called from inside it; runUntilClosed drops it.
			Device->closeDevice();
			StartPressed = true;
		}
		else if (caller->getID() == EME_QUIT_BUTTON)
		{
			Device->closeDevice();
			StartPressed = false;
		}
		break;
	default:
		break;
	}
	return false;
}
