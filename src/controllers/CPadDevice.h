#pragma once

#include "CPadInput.h"

#include <irrlicht.h>

//! One joystick device read beside the engine, for what the engine's joystick events leave out: the axes
//! past its sixth, where the common pad has its D-pad, and that the pad is gone (the engine stops reading
//! an unplugged pad without a word and keeps sending its last state). Owns its file descriptor.
class CPadDevice
{
public:
	//! Opens the device `number` at the first of the places the engine looks for it.
	explicit CPadDevice(irr::u32 number);
	~CPadDevice();

	CPadDevice(const CPadDevice&) = delete;
	CPadDevice& operator=(const CPadDevice&) = delete;

	//! Reads what the device sent since; false once a read has failed (the pad is unplugged) or it could
	//! not be opened.
	bool poll();

	//! The axes from CPadInput::EngineAxes on, as read last; 0 before the device names them.
	const irr::s16* getAxesBeyond() const { return Beyond; }

private:
	int Fd;
	irr::s16 Beyond[CPadInput::BeyondAxes] = {};
};
