#pragma once

#include <irrlicht.h>

#include <iterator>

// What each key and each control of a gamepad does in the demo: the controllers and the demo take their
// bindings from this table, and the baker paints its labels on the start menu's card and the city map's
// legend.

namespace kestrova
{
namespace keys
{
//! The rows of the table, in the order they are painted: walking and the camera first, then the car, the
//! map, the sound and the end.
enum E_DEMO_ACTION
{
	//! Forward, back, left, right, as the camera looks.
	EDA_WALK,
	//! The mouse turns the camera: no key.
	EDA_LOOK,
	//! Closer, farther, while held.
	EDA_ZOOM,
	//! Faster, slower, steer left, steer right.
	EDA_DRIVE,
	//! Shows or hides the city map.
	EDA_MAP,
	//! Switches all sound off and on.
	EDA_SOUND,
	//! Ends the program.
	EDA_END,
	EDA_COUNT
};

//! The axes of the common gamepad as Linux's joystick interface numbers them. Sticks read -32767 to 32767,
//! negative to the left and up; the triggers rest at -32767 and read 32767 pulled fully; the D-pad reads
//! -32767, 0 or 32767 on each of its two axes.
enum E_PAD_AXIS
{
	EPA_LEFT_X,
	EPA_LEFT_Y,
	EPA_LEFT_TRIGGER,
	EPA_RIGHT_X,
	EPA_RIGHT_Y,
	EPA_RIGHT_TRIGGER,
	EPA_DPAD_X,
	EPA_DPAD_Y
};

//! The common gamepad's buttons, as Linux's joystick interface numbers them.
enum E_PAD_BUTTON
{
	EPB_A,
	EPB_B,
	EPB_X,
	EPB_Y,
	EPB_LB,
	EPB_RB,
	EPB_BACK,
	EPB_START
};

//! The gamepad's control for an action: its axes and its buttons, each in the order the action's comment
//! names its parts where it has parts, and how the pictures and the English documents name it. A stick is
//! its across and its up-down axis; the rows say which of the two lists their controls use.
struct SPadControl
{
	irr::u8 Axes[2];
	irr::u8 Buttons[2];
	const char* Label;
	const char* English;
};

//! An action's keys, in the order its comment names them, the German label and meaning the pictures show,
//! and how the English documents (README, manual page, package descriptions) name the keys.
struct SKeyRow
{
	E_DEMO_ACTION Action;
	irr::u32 CodeCount;
	irr::EKEY_CODE Codes[4];
	const char* Label;
	const char* Meaning;
	const char* English;
	//! A row without one has no gamepad control.
	SPadControl Pad = {};
};

constexpr SKeyRow Rows[] = {
	{EDA_WALK, 4, {irr::KEY_UP, irr::KEY_DOWN, irr::KEY_LEFT, irr::KEY_RIGHT}, "Pfeiltasten", "gehen", "arrow keys",
		{{EPA_LEFT_X, EPA_LEFT_Y}, {}, "linker Stick", "left stick"}},
	{EDA_LOOK, 0, {}, "Maus", "Kamera drehen", "mouse",
		{{EPA_RIGHT_X, EPA_RIGHT_Y}, {}, "rechter Stick", "right stick"}},
	{EDA_ZOOM, 2, {irr::KEY_ADD, irr::KEY_SUBTRACT}, "Ziffernblock + / −", "Zoom", "keypad",
		{{EPA_RIGHT_TRIGGER, EPA_LEFT_TRIGGER}, {EPB_RB, EPB_LB}, "RT / LT", "triggers"}},
	{EDA_DRIVE, 4, {irr::KEY_KEY_W, irr::KEY_KEY_S, irr::KEY_KEY_A, irr::KEY_KEY_D}, "W A S D", "Auto fahren",
		"W, A, S and D", {{EPA_DPAD_Y, EPA_DPAD_X}, {}, "Steuerkreuz", "D-pad"}},
	{EDA_MAP, 1, {irr::KEY_TAB}, "TAB", "Stadtplan", "TAB", {{}, {EPB_BACK}, "Back", "Back button"}},
	{EDA_SOUND, 1, {irr::KEY_KEY_M}, "M", "Ton aus / an", "M"},
	{EDA_END, 1, {irr::KEY_ESCAPE}, "ESC", "Ende", "ESC", {{}, {EPB_START}, "Start halten", "Start button"}},
};
static_assert(std::size(Rows) == EDA_COUNT, "one row an action");

constexpr bool rowsInActionOrder()
{
	for (irr::u32 i = 0; i < EDA_COUNT; ++i)
		if (Rows[i].Action != E_DEMO_ACTION(i))
			return false;
	return true;
}
static_assert(rowsInActionOrder(), "row(action) reads the row at the action's place");

//! The key that does the given part of an action: row(EDA_DRIVE).Codes[1] slows the car.
constexpr const SKeyRow& row(E_DEMO_ACTION action)
{
	return Rows[action];
}

//! The gamepad's limits and times, shared by the controls above.
namespace pad
{
//! A stick's full travel from the middle.
const irr::s32 Travel = 32767;
//! A stick moves nothing within a quarter of its travel from the middle: sticks rarely rest exactly there.
const irr::s32 DeadZone = Travel / 4;
//! A trigger counts as held pulled past the middle of its travel; a shoulder button when pressed.
const irr::s32 TriggerHeld = 0;
//! The D-pad steps the car once a press, and again at the X server's usual key repeat while held.
const irr::u32 RepeatDelayMs = 660;
const irr::u32 RepeatIntervalMs = 40;
//! Start ends the program only held this long, so that a brushed button does not.
const irr::u32 EndHoldMs = 1000;
//! A stick pushed fully turns the camera a frame as far as the mouse moved by this share of the window's
//! width (or height) in that frame.
const irr::f32 LookTravel = 1.f / 40.f;
} // namespace pad

//! The heading over the keys on the menu's card and the map's legend, and the one over the pad's column.
const char* const Heading = "Steuerung";
const char* const PadHeading = "Gamepad";
} // namespace keys
} // namespace kestrova
