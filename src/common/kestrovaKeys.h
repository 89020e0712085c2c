#pragma once

#include <irrlicht.h>

#include <iterator>

// What each key of the demo does: the controllers and the demo take their bindings from this table, and
// the baker paints its labels on the start menu's card and the city map's legend.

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
};

constexpr SKeyRow Rows[] = {
	{EDA_WALK, 4, {irr::KEY_UP, irr::KEY_DOWN, irr::KEY_LEFT, irr::KEY_RIGHT}, "Pfeiltasten", "gehen", "arrow keys"},
	{EDA_LOOK, 0, {}, "Maus", "Kamera drehen", "mouse"},
	{EDA_ZOOM, 2, {irr::KEY_ADD, irr::KEY_SUBTRACT}, "Ziffernblock + / −", "Zoom", "keypad"},
	{EDA_DRIVE, 4, {irr::KEY_KEY_W, irr::KEY_KEY_S, irr::KEY_KEY_A, irr::KEY_KEY_D}, "W A S D", "Auto fahren",
		"W, A, S and D"},
	{EDA_MAP, 1, {irr::KEY_TAB}, "TAB", "Stadtplan", "TAB"},
	{EDA_SOUND, 1, {irr::KEY_KEY_M}, "M", "Ton aus / an", "M"},
	{EDA_END, 1, {irr::KEY_ESCAPE}, "ESC", "Ende", "ESC"},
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

//! The heading over the keys on the menu's card and the map's legend.
const char* const Heading = "Steuerung";
} // namespace keys
} // namespace kestrova
