#pragma once

struct _XDisplay;

//! The X display's video mode as the program found it, on a connection of its own, so that it can be put
//! back from any thread while the main thread is held up elsewhere. The engine switches modes with the
//! XFree86 video mode extension and switches back only when its device closes; this does the same. Without
//! a display or the extension it does nothing.
class CDesktopVideoMode
{
public:
	CDesktopVideoMode();
	~CDesktopVideoMode();

	CDesktopVideoMode(const CDesktopVideoMode&) = delete;
	CDesktopVideoMode& operator=(const CDesktopVideoMode&) = delete;

	//! Switches the display back to the mode found, when it shows another one now.
	void restore();

private:
	_XDisplay* Connection = nullptr;
	int Screen = 0;
	//! The mode found, as the extension describes it.
	struct SMode* Found = nullptr;
};
