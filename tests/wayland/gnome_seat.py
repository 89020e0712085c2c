#!/usr/bin/python3
"""GNOME's seat and screen for the Wayland tests, through mutter's own interfaces.

  gnome_seat.py serve SOCKET   in mutter's D-Bus session: starts a remote desktop session against a screen
                               cast of the monitor, keeps the latest picture of the monitor, and takes
                               commands on the Unix socket SOCKET; prints "ready" once the first picture came.
  gnome_seat.py SOCKET ARG...  sends one command and waits until it is done. The commands are the part of
                               xdotool's that the tests use (key [--delay MS] KEY..., keydown KEY, keyup KEY,
                               mousemove [--sync] X Y, mousemove_relative [--sync] [--] DX DY, click BUTTON,
                               getmouselocation), and shot FILE.PNG, which writes the latest picture.

Real input: mutter takes the keysyms and pointer events as a remote desktop's, through its own seat.
A screen cast sends a picture only when the screen changed, so the server keeps the last one it got.
"""
import os
import socket
import struct
import sys
import threading
import time
import zlib

BTN_LEFT = 0x110
# xdotool's button numbers as evdev codes: left, middle, right.
BUTTONS = {"1": BTN_LEFT, "2": BTN_LEFT + 2, "3": BTN_LEFT + 1}
# Time for mutter to pass an event on, as xdotool's --sync waits for the move.
SETTLE = 0.1


def write_png(path, width, height, rgb):
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path + ".part", "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 1)))
        f.write(chunk(b"IEND", b""))
    os.replace(path + ".part", path)


class Seat:
    def __init__(self):
        import gi
        gi.require_version("Gst", "1.0")
        from gi.repository import Gio, GLib, Gst
        from Xlib import XK
        self.GLib, self.Gst, self.XK = GLib, Gst, XK
        Gst.init(None)
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.frame = None
        self.frame_lock = threading.Condition()
        self.pointer = [0, 0]

        remote = self.call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
                           None, "(o)")[0]
        self.remote = remote
        session_id = self.call(remote, "org.freedesktop.DBus.Properties", "Get",
                               GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")),
                               "(v)")[0]
        cast = self.call("/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast", "CreateSession",
                         GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
                         "(o)")[0]
        # The primary monitor, without the pointer drawn in, as an X screenshot has it.
        self.stream = self.call(cast, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                                GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})), "(o)")[0]
        self.node = None
        self.bus.signal_subscribe(None, "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded", self.stream,
                                  None, 0, self.on_stream, None)
        self.loop = GLib.MainLoop()
        threading.Thread(target=self.loop.run, daemon=True).start()
        self.call(remote, "org.gnome.Mutter.RemoteDesktop.Session", "Start", None, None)

    def call(self, path, interface, method, args, reply):
        result = self.bus.call_sync("org.gnome.Mutter.RemoteDesktop" if "RemoteDesktop" in interface
                                    else "org.gnome.Mutter.ScreenCast", path, interface, method, args,
                                    self.GLib.VariantType(reply) if reply else None, 0, 10000, None)
        return result.unpack() if result is not None else None

    def notify(self, method, signature, *args):
        self.call(self.remote, "org.gnome.Mutter.RemoteDesktop.Session", method,
                  self.GLib.Variant(signature, args), None)

    def on_stream(self, _bus, _sender, _path, _interface, _signal, parameters, _data):
        Gst = self.Gst
        self.node = parameters.unpack()[0]
        pipeline = Gst.parse_launch(
            "pipewiresrc path=%d always-copy=true ! videoconvert ! video/x-raw,format=RGB ! "
            "appsink name=sink emit-signals=true max-buffers=1 drop=true sync=false" % self.node)
        pipeline.get_by_name("sink").connect("new-sample", self.on_sample)
        pipeline.set_state(Gst.State.PLAYING)
        self.pipeline = pipeline

    def on_sample(self, sink):
        sample = sink.emit("pull-sample")
        structure = sample.get_caps().get_structure(0)
        width, height = structure.get_value("width"), structure.get_value("height")
        buffer = sample.get_buffer()
        data = buffer.extract_dup(0, buffer.get_size())
        stride = len(data) // height
        rgb = data if stride == width * 3 else b"".join(data[y * stride:y * stride + width * 3] for y in range(height))
        with self.frame_lock:
            self.frame = (width, height, rgb)
            self.frame_lock.notify_all()
        return self.Gst.FlowReturn.OK

    def await_frame(self, seconds):
        with self.frame_lock:
            return self.frame_lock.wait_for(lambda: self.frame is not None, seconds)

    def key(self, name, pressed):
        keysym = self.XK.string_to_keysym(name)
        if not keysym:
            raise ValueError("unknown key " + name)
        self.notify("NotifyKeyboardKeysym", "(ub)", keysym, pressed)

    def move_to(self, x, y):
        width, height = self.frame[0], self.frame[1]
        self.pointer = [min(max(x, 0), width - 1), min(max(y, 0), height - 1)]
        self.notify("NotifyPointerMotionAbsolute", "(sdd)", self.stream, *map(float, self.pointer))

    def run(self, args):
        command, args = args[0], [a for a in args[1:] if a not in ("--sync", "--")]
        if command == "key":
            delay = 0.012
            if args[:1] == ["--delay"]:
                delay, args = int(args[1]) / 1000, args[2:]
            for name in args:
                self.key(name, True)
                self.key(name, False)
                time.sleep(delay)
        elif command in ("keydown", "keyup"):
            self.key(args[0], command == "keydown")
        elif command == "mousemove":
            # xdotool takes several moves in one call.
            while args:
                self.move_to(int(args[0]), int(args[1]))
                args = args[3:] if args[2:3] == ["mousemove"] else args[2:]
                time.sleep(SETTLE)
        elif command == "mousemove_relative":
            dx, dy = int(args[0]), int(args[1])
            self.notify("NotifyPointerMotionRelative", "(dd)", float(dx), float(dy))
            self.pointer = [self.pointer[0] + dx, self.pointer[1] + dy]
            time.sleep(SETTLE)
        elif command == "click":
            for pressed in (True, False):
                self.notify("NotifyPointerButton", "(ib)", BUTTONS[args[0]], pressed)
        elif command == "getmouselocation":
            return "x:%d y:%d screen:0 window:0" % tuple(self.pointer)
        elif command == "shot":
            with self.frame_lock:
                width, height, rgb = self.frame
            write_png(args[0], width, height, rgb)
        else:
            raise ValueError("unknown command " + command)
        return ""


def serve(path):
    seat = Seat()
    if not seat.await_frame(30):
        sys.exit("no picture of the monitor came in 30 seconds")
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(4)
    print("ready", flush=True)
    while True:
        connection, _ = server.accept()
        with connection:
            request = connection.makefile("r").readline().rstrip("\n").split("\t")
            try:
                reply = "ok\t" + seat.run(request)
            except Exception as error:  # the test sees what went wrong, and the seat stays up for the next
                reply = "error\t%s" % error
            connection.sendall((reply + "\n").encode())


def send(path, args):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.connect(path)
    client.sendall(("\t".join(args) + "\n").encode())
    status, _, text = client.makefile("r").readline().rstrip("\n").partition("\t")
    if text:
        print(text, file=sys.stdout if status == "ok" else sys.stderr)
    return 0 if status == "ok" else 1


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "serve":
        serve(sys.argv[2])
    elif len(sys.argv) >= 3:
        sys.exit(send(sys.argv[1], sys.argv[2:]))
    else:
        sys.exit(__doc__)
