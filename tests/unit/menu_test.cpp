/*
 * Drives the start menu on Irrlicht's null device with made-up events and checks the launch
 * settings it writes. A test calls open, which hands the menu a device and a faked mode list, then
 * acts on widgets by id, then calls close, which runs the menu's loop to its end and fills
 * Settings. Tests that walk a table call reset before each open, since the fixture keeps a single
 * menu and record. The last two tests differ: one ends the loop by a signal in a child process,
 * the other calls show without a display.
 */
#include "CStartMenu.h"
#include "CStartMenuProbe.h"
#include "CStopSignals.h"
#include "NullDeviceTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

using namespace irr;

namespace
{
struct SMode
{
	u32 Width;
	u32 Height;
	s32 Depth;
};

// The display's modes, which the null device cannot report.
struct CFakeVideoModes : public video::IVideoModeList
{
	s32 getVideoModeCount() const override { return s32(Modes.size()); }
	core::dimension2d<u32> getVideoModeResolution(s32 n) const override
	{
		return core::dimension2d<u32>(Modes[n].Width, Modes[n].Height);
	}
	// Answers with the smaller bound, whatever Modes holds.
	core::dimension2d<u32> getVideoModeResolution(const core::dimension2d<u32>& minSize,
		const core::dimension2d<u32>&) const override
	{
		return minSize;
	}
	s32 getVideoModeDepth(s32 n) const override { return Modes[n].Depth; }
	const core::dimension2d<u32>& getDesktopResolution() const override { return Desktop; }
	s32 getDesktopDepth() const override { return 24; }

	std::vector<SMode> Modes;
	core::dimension2d<u32> Desktop{1920, 1080};
};

// The menu lists two of these six: 640 is too narrow and 16 bits are too few, which leaves
// 800x600x32 as item 0 and 1024x768x32 as item 1.
const std::vector<SMode> DesktopModes = {
	{640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}};

// The ids have to match those the menu creates its widgets with. It leaves 4 free, which one test
// checks and another uses.
enum
{
	DriverList = 1,
	ResolutionList = 2,
	FullscreenBox = 3,
	StencilBox = 5,
	StartButton = 101,
	QuitButton = 102
};

// Cuts each wide character down to a char, so it suits ASCII texts only.
std::string narrow(const wchar_t* text)
{
	return std::string(text, text + std::wcslen(text));
}

// Device doubles as the fixture's state: it is set between open and close and null otherwise, and
// TearDown relies on that.
class StartMenuTest : public ::testing::Test
{
protected:
	// The menu takes over the device and releases it when its window closes.
	void open(const std::vector<SMode>& modes = DesktopModes)
	{
		Modes.Modes = modes;
		// The menu is the device's event receiver, so posted events and the widgets' answers reach
		// its OnEvent.
		Device = createDevice(video::EDT_NULL, core::dimension2d<u32>(800, 600), 32, false, false, false, &Menu);
		Env = Device->getGUIEnvironment();
		CStartMenuProbe::open(Menu, Device, &Modes);
	}

	// A fresh menu and record for the next case of a table.
	void reset(video::E_DRIVER_TYPE callersDriver = video::EDT_DIRECT3D9)
	{
		Menu = CStartMenu();
		Settings = SLaunchSettings();
		Settings.DriverType = callersDriver;
	}

	void TearDown() override
	{
		if (Device)
			close();
	}

	// Closes the window as its close box does, unless a button has closed it; then the record holds the choices.
	bool close()
	{
		// Has to come before the loop: the null device does not close by itself, and
		// runUntilClosed would not return.
		Device->closeDevice();
		// The menu releases the device in the call below; with the pointer cleared, TearDown does
		// not close it again.
		Device = 0;
		return CStartMenuProbe::runUntilClosed(Menu, Settings);
	}

	bool windowClosed() { return !Device->run(); }

	gui::IGUIElement* element(s32 id) { return Env->getRootGUIElement()->getElementFromId(id, true); }
	gui::IGUIListBox* list(s32 id) { return static_cast<gui::IGUIListBox*>(element(id)); }

	void mouse(EMOUSE_INPUT_EVENT kind, core::position2d<s32> at)
	{
		SEvent event;
		event.EventType = EET_MOUSE_INPUT_EVENT;
		event.MouseInput.Event = kind;
		event.MouseInput.X = at.X;
		event.MouseInput.Y = at.Y;
		event.MouseInput.Wheel = 0;
		event.MouseInput.Shift = false;
		event.MouseInput.Control = false;
		event.MouseInput.ButtonStates = kind == EMIE_LMOUSE_PRESSED_DOWN ? EMBSM_LEFT : 0;
		Device->postEventFromUser(event);
	}

	void click(core::position2d<s32> at)
	{
		// The gui has to know the widget under the pointer before the press, and a button acts on
		// the release.
		mouse(EMIE_MOUSE_MOVED, at);
		mouse(EMIE_LMOUSE_PRESSED_DOWN, at);
		mouse(EMIE_LMOUSE_LEFT_UP, at);
	}

	void click(s32 id) { click(element(id)->getAbsolutePosition().getCenter()); }

	void clickItem(s32 id, s32 item)
	{
		// Probes down the list's middle column until a point lies on the item, so neither row
		// height nor scroll position is assumed. An item scrolled out of view is not found and
		// fails the test.
		const core::rect<s32> box = list(id)->getAbsolutePosition();
		const s32 x = box.getCenter().X;
		for (s32 y = box.UpperLeftCorner.Y; y < box.LowerRightCorner.Y; ++y)
			if (list(id)->getItemAt(x, y) == item)
			{
				click(core::position2d<s32>(x, y));
				return;
			}
		FAIL() << "no item " << item << " in list " << id;
	}

	void pressKey(s32 id, EKEY_CODE code)
	{
		Env->setFocus(element(id));
		Device->postEventFromUser(keyEvent(code, true));
	}

	// The size that the record would get if the window closed now.
	core::dimension2d<s32> finalSize()
	{
		// A record of its own leaves Settings untouched, and the window stays open.
		SLaunchSettings settings;
		CStartMenuProbe::writeSettings(Menu, settings);
		return settings.WindowSize;
	}

	// What a list box sends when something else than a click sets its selection.
	bool announceSelection(s32 id, s32 selected)
	{
		// setSelected sends no event, so it is sent by hand; -1 stands for no selection.
		list(id)->setSelected(selected);
		return sendGuiEvent(id, gui::EGET_LISTBOX_CHANGED);
	}

	// Hands the event straight to the menu, past device and gui, and returns the menu's answer.
	bool sendGuiEvent(s32 id, gui::EGUI_EVENT_TYPE type)
	{
		SEvent event;
		event.EventType = EET_GUI_EVENT;
		event.GUIEvent.Caller = element(id);
		event.GUIEvent.Element = 0;
		event.GUIEvent.EventType = type;
		return Menu.OnEvent(event);
	}

	std::vector<std::string> items(s32 id)
	{
		std::vector<std::string> texts;
		for (u32 i = 0; i < list(id)->getItemCount(); ++i)
			texts.push_back(narrow(list(id)->getListItem(i)));
		return texts;
	}

	CStartMenu Menu;
	SLaunchSettings Settings;
	CFakeVideoModes Modes;
	IrrlichtDevice* Device = 0;
	gui::IGUIEnvironment* Env = 0;
};

TEST_F(StartMenuTest, WindowHoldsTheWidgetsInTheirStartingState)
{
	open();
	EXPECT_EQ(items(DriverList), (std::vector<std::string>{"DirectX 9", "DirectX 8.1", "OpenGL"}));
	EXPECT_EQ(list(DriverList)->getSelected(), 0);
	EXPECT_EQ(list(ResolutionList)->getSelected(), 0);
	EXPECT_TRUE(static_cast<gui::IGUICheckBox*>(element(FullscreenBox))->isChecked());
	EXPECT_TRUE(static_cast<gui::IGUICheckBox*>(element(StencilBox))->isChecked());
	EXPECT_EQ(narrow(element(StartButton)->getText()), "Starten");
	EXPECT_EQ(narrow(element(QuitButton)->getText()), "Beenden");
	EXPECT_EQ(element(4), nullptr);
}

// Items are the texts expected in the list, FirstSize the size written when the window closes
// untouched, 0 by 0 for an empty list.
struct SModeCase
{
	const char* Name;
	std::vector<SMode> Modes;
	std::vector<std::string> Items;
	core::dimension2d<s32> FirstSize;
};

TEST_F(StartMenuTest, ResolutionListShowsTrueColourModesAtLeast800Wide)
{
	std::vector<SMode> many;
	std::vector<std::string> firstFifteen;
	for (u32 i = 0; i < 20; ++i)
	{
		many.push_back({800 + i, 600, 32});
		if (i < 15)
			firstFifteen.push_back(std::to_string(800 + i) + "x600x32");
	}

	// Widths 800 and 2560 pass and 799 does not; height plays no part. Depths 24 and 32 both show
	// as x32, while 8, 15 and 16 are dropped.
	const SModeCase cases[] = {
		{"desktop", DesktopModes, {"800x600x32", "1024x768x32"}, {800, 600}},
		{"width bounds, any height", {{799, 600, 32}, {800, 100, 32}, {2560, 4000, 32}},
			{"800x100x32", "2560x4000x32"}, {800, 100}},
		{"X11 depth 24 stands for 32", {{1920, 1080, 24}, {1280, 1024, 24}}, {"1920x1080x32", "1280x1024x32"},
			{1920, 1080}},
		{"other depths never", {{1920, 1080, 16}, {1920, 1080, 8}, {1920, 1080, 15}}, {}, {0, 0}},
		{"engine order, duplicates kept", {{1280, 1024, 24}, {1024, 768, 24}, {1280, 1024, 24}},
			{"1280x1024x32", "1024x768x32", "1280x1024x32"}, {1280, 1024}},
		{"no modes at all", {}, {}, {0, 0}},
		{"first fifteen of twenty", many, firstFifteen, {800, 600}},
	};
	for (const SModeCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		reset();
		open(c.Modes);
		EXPECT_EQ(items(ResolutionList), c.Items);
		EXPECT_FALSE(close());
		EXPECT_EQ(Settings.WindowSize, c.FirstSize);
	}
}

TEST_F(StartMenuTest, StartenUntouchedStartsWithTheDefaults)
{
	Settings.DriverType = video::EDT_OPENGL;
	open();
	click(StartButton);
	// Asked before close, which would shut the window itself and hide whether the button did.
	EXPECT_TRUE(windowClosed());
	EXPECT_TRUE(close());
	EXPECT_TRUE(Settings.Fullscreen);
	EXPECT_TRUE(Settings.StencilBuffer);
	EXPECT_EQ(Settings.WindowSize, core::dimension2d<s32>(800, 600));
	EXPECT_EQ(Settings.DriverType, video::EDT_DIRECT3D9);
}

TEST_F(StartMenuTest, BeendenAndTheCloseBoxStartNothingButWriteTheChoices)
{
	for (bool quitButton : {true, false})
	{
		SCOPED_TRACE(quitButton ? "Beenden" : "close box");
		reset();
		open();
		click(FullscreenBox);
		clickItem(ResolutionList, 1);
		clickItem(DriverList, 2);
		if (quitButton)
		{
			click(QuitButton);
			EXPECT_TRUE(windowClosed());
		}
		EXPECT_FALSE(close());
		EXPECT_FALSE(Settings.Fullscreen);
		EXPECT_EQ(Settings.WindowSize, core::dimension2d<s32>(1024, 768));
		EXPECT_EQ(Settings.DriverType, video::EDT_OPENGL);
	}
}

TEST_F(StartMenuTest, DriverListPicksTheDriver)
{
	const video::E_DRIVER_TYPE expected[] = {video::EDT_DIRECT3D9, video::EDT_DIRECT3D8, video::EDT_OPENGL};
	for (s32 item : {0, 1, 2})
	{
		SCOPED_TRACE(item);
		reset(video::EDT_NULL);
		open();
		// Moving away first makes every item a change, the first one included.
		clickItem(DriverList, item == 0 ? 1 : 0);
		clickItem(DriverList, item);
		close();
		EXPECT_EQ(Settings.DriverType, expected[item]);
	}
}

TEST_F(StartMenuTest, DriverListWithoutAValidSelectionKeepsTheCallersDriver)
{
	for (bool outOfRange : {false, true})
	{
		SCOPED_TRACE(outOfRange ? "item past the drivers" : "no selection");
		reset(video::EDT_BURNINGSVIDEO);
		open();
		// OpenGL comes first to show that losing the selection brings back the caller's driver,
		// not the last valid pick.
		clickItem(DriverList, 2);
		if (outOfRange)
		{
			list(DriverList)->addItem(L"Vulkan");
			clickItem(DriverList, 3);
		}
		else
			EXPECT_FALSE(announceSelection(DriverList, -1));
		close();
		EXPECT_EQ(Settings.DriverType, video::EDT_BURNINGSVIDEO);
	}
}

TEST_F(StartMenuTest, ResolutionListPicksItsEntryAndKeepsItWithoutAValidSelection)
{
	// Fifteen distinct sizes, 800 + 10 * i by 600 + i. The item added after opening is number 15
	// and has no size behind it.
	std::vector<SMode> modes;
	for (u32 i = 0; i < 15; ++i)
		modes.push_back({800 + 10 * i, 600 + i, 32});
	open(modes);
	list(ResolutionList)->addItem(L"past the table");

	clickItem(ResolutionList, 1);
	EXPECT_EQ(finalSize(), core::dimension2d<s32>(810, 601));
	// END selects item 15, which has no size, so item 1's 810x601 stays.
	pressKey(ResolutionList, KEY_END);
	EXPECT_EQ(list(ResolutionList)->getSelected(), 15);
	EXPECT_EQ(finalSize(), core::dimension2d<s32>(810, 601));
	// One up is item 14: 800 + 140 by 600 + 14.
	pressKey(ResolutionList, KEY_UP);
	EXPECT_EQ(finalSize(), core::dimension2d<s32>(940, 614));
	// Unlike the driver, the size keeps its last valid pick when the selection goes.
	EXPECT_FALSE(announceSelection(ResolutionList, -1));
	EXPECT_EQ(finalSize(), core::dimension2d<s32>(940, 614));
}

TEST_F(StartMenuTest, TickBoxesFollowEveryClick)
{
	struct SCase
	{
		s32 Box;
		int Clicks;
		bool Fullscreen;
		bool Stencil;
	};
	const SCase cases[] = {
		{FullscreenBox, 1, false, true},
		{FullscreenBox, 2, true, true},
		{StencilBox, 1, true, false},
		{StencilBox, 2, true, true},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "box " << c.Box << ", clicks " << c.Clicks);
		reset();
		open();
		for (int i = 0; i < c.Clicks; ++i)
			click(c.Box);
		click(StartButton);
		EXPECT_TRUE(close());
		EXPECT_EQ(Settings.Fullscreen, c.Fullscreen);
		EXPECT_EQ(Settings.StencilBuffer, c.Stencil);
	}
}

TEST_F(StartMenuTest, OtherEventsChangeNothing)
{
	open();
	// These setters send no event, so the widgets now differ from the choices the menu has stored.
	// If an event below made it read its widgets, the starting values expected at the end would
	// not hold.
	list(DriverList)->setSelected(2);
	list(ResolutionList)->setSelected(1);
	static_cast<gui::IGUICheckBox*>(element(FullscreenBox))->setChecked(false);

	const struct
	{
		s32 Id;
		gui::EGUI_EVENT_TYPE Type;
	} guiEvents[] = {
		{DriverList, gui::EGET_LISTBOX_SELECTED_AGAIN},
		{ResolutionList, gui::EGET_ELEMENT_FOCUSED},
		{FullscreenBox, gui::EGET_BUTTON_CLICKED},
		{StartButton, gui::EGET_ELEMENT_HOVERED},
		{QuitButton, gui::EGET_ELEMENT_FOCUS_LOST},
	};
	for (const auto& e : guiEvents)
		EXPECT_FALSE(sendGuiEvent(e.Id, e.Type)) << e.Id;

	Env->addButton(core::rect<s32>(10, 10, 60, 40), 0, 4, L"Vier");
	click(4);
	for (bool down : {true, false})
		EXPECT_FALSE(Menu.OnEvent(keyEvent(KEY_ESCAPE, down)));

	EXPECT_FALSE(windowClosed());
	EXPECT_FALSE(close());
	EXPECT_TRUE(Settings.Fullscreen);
	EXPECT_EQ(Settings.WindowSize, core::dimension2d<s32>(800, 600));
	EXPECT_EQ(Settings.DriverType, video::EDT_DIRECT3D9);
}

// A stop signal ends the window's loop, which on the null device would otherwise run for ever, as the close
// box does; the process then ends by the signal. In a child process: a caught signal stays caught.
TEST_F(StartMenuTest, StopSignalEndsTheWindowAsTheCloseBoxDoes)
{
	open();
	// The parent's Device is untouched by what the child does, so TearDown closes it as usual. The
	// signal is raised before the loop starts and so has to be remembered until the loop looks.
	// Reaching the exit with 0 fails the test, as the child must die by SIGTERM.
	EXPECT_EXIT(
		{
			// A loop that does not end fails by SIGALRM instead of hanging the test.
			alarm(10);
			CStopSignals::install();
			std::raise(SIGTERM);
			Device = 0;
			std::fprintf(stderr, "closed, started %d\n", int(CStartMenuProbe::runUntilClosed(Menu, Settings)));
			CStopSignals::endByReceived();
			std::exit(0);
		},
		::testing::KilledBySignal(SIGTERM), "closed, started 0");
}

TEST(StartMenuWithoutDisplay, ShowStartsNothingSaysSoAndWritesTheStartingChoices)
{
	CStartMenu menu;
	SLaunchSettings settings;
	// Set against the menu's starting choices, so the values expected below prove that show wrote
	// them.
	settings.StencilBuffer = false;
	settings.WindowSize = core::dimension2d<s32>(640, 480);
	settings.DriverType = video::EDT_OPENGL;
	bool started;
	{
		const CWithoutDisplay noDisplay;
		started = menu.show(settings);
	}
	EXPECT_FALSE(started);
	EXPECT_FALSE(menu.wasShown());
	EXPECT_TRUE(settings.Fullscreen);
	EXPECT_TRUE(settings.StencilBuffer);
	EXPECT_EQ(settings.WindowSize, core::dimension2d<s32>(0, 0));
	EXPECT_EQ(settings.DriverType, video::EDT_DIRECT3D9);
}
}
