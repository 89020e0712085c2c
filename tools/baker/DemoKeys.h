#pragma once

#include <iterator>

//! A key of the demo and what it does, as the pictures tell the user.
struct SDemoKey
{
	const char* Key;
	const char* Action;
};

//! Heading over the keys in the start menu's picture and on the city map.
const char* const DemoKeysHeading = "Steuerung";

//! Walking and the camera first, then the car, the map and the end.
const SDemoKey DemoKeys[] = {
	{"Pfeiltasten", "gehen"},
	{"Maus", "Kamera drehen"},
	{"Ziffernblock + / −", "Zoom"},
	{"W A S D", "Auto fahren"},
	{"TAB", "Stadtplan"},
	{"ESC", "Ende"},
};
const unsigned DemoKeyCount = unsigned(std::size(DemoKeys));
