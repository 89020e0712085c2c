#!/usr/bin/python3
"""Asks an X window to close, as a window manager does on a click on the window's close box:
a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Usage: close_window.py WINDOW_ID"""

import sys

from Xlib import X, display, protocol


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    conn = display.Display()
    window = conn.create_resource_object("window", int(sys.argv[1], 0))
    wm_protocols = conn.intern_atom("WM_PROTOCOLS")
    wm_delete = conn.intern_atom("WM_DELETE_WINDOW")
    # Not checked against the window's WM_PROTOCOLS: the engine can announce WM_DELETE_WINDOW only when
    # the atom exists before its window opens, which a window manager sees to and a bare X server does not.
    message = protocol.event.ClientMessage(
        window=window, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    # A round trip, not a flush: a connection that closes right after its last request may lose it in the
    # server (a close box now and then went unanswered under Xwayland).
    conn.sync()


if __name__ == "__main__":
    main()
