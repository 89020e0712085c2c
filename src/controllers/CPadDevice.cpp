/*
 * Opens one joystick device and, on each poll, drains its waiting events, keeping the latest value
 * of each axis past the engine's own.
 */
#include "CPadDevice.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <linux/joystick.h>
#include <unistd.h>

using namespace irr;

CPadDevice::CPadDevice(u32 number) : Fd(-1)
{
	for (const char* folder : {"/dev/js", "/dev/input/js", "/dev/joy"})
	{
		// Without O_NONBLOCK, poll() would stall the frame once the queue is empty.
		Fd = open((core::stringc(folder) + core::stringc(number)).c_str(), O_RDONLY | O_NONBLOCK);
		if (Fd >= 0)
			return;
	}
}

CPadDevice::~CPadDevice()
{
	if (Fd >= 0)
		close(Fd);
}

bool CPadDevice::poll()
{
	if (Fd < 0)
		return false;
	js_event event;
	ssize_t got;
	while ((got = read(Fd, &event, sizeof(event))) == ssize_t(sizeof(event)))
	{
		// With six engine axes, axis 7 gives slot 1; a lower number wraps to a huge unsigned
		// value.
		const u32 beyond = u32(event.number) - CPadInput::EngineAxes;
		// Masking JS_EVENT_INIT lets the starting state, sent on opening, fill Beyond too.
		if ((event.type & ~JS_EVENT_INIT) == JS_EVENT_AXIS && event.number >= CPadInput::EngineAxes &&
			beyond < CPadInput::BeyondAxes)
			Beyond[beyond] = event.value;
	}
	// Nothing more to read is the one failure a pad that is still there gives.
	return got >= 0 || errno == EAGAIN || errno == EINTR;
}
