"""Meshes of loose triangles in the formats the scene's casts are read from (3DS for the city and the tram,
MilkShape for the car, .x for the figure), and the degenerate shapes that the scene must do without or
build in bounded time: flat, a line, a point, huge, past the float range, one float step."""
import struct



def float_after(value, steps):
    """The float32 that many steps after value."""
    return struct.unpack("<f", struct.pack("<I", struct.unpack("<I", struct.pack("<f", value))[0] + steps))[0]


# Two floats one step apart, where a step is more than the engine's tolerance for equal coordinates (1e-6):
# the lower one is even, so that their middle rounds onto it, and a triangle of three corners at either
# has its corner for its centre.
LOW = float_after(64.0, 2)
HIGH = float_after(64.0, 3)


def chunk(id, body):
    return struct.pack("<HI", id, 6 + len(body)) + body


def three_ds(editor):
    return chunk(0x4D4D, chunk(0x3D3D, chunk(0x3D3E, struct.pack("<I", 3)) + editor))


def three_ds_mesh(corners):
    """One object whose triangles are the corners taken three at a time."""
    vertices = chunk(0x4110, struct.pack("<H", len(corners)) + b"".join(struct.pack("<3f", *c) for c in corners))
    count = len(corners) // 3
    faces = chunk(0x4120, struct.pack("<H", count) + b"".join(struct.pack("<4H", 3 * i, 3 * i + 1, 3 * i + 2, 0)
                                                               for i in range(count)))
    return three_ds(chunk(0x4000, b"o\0" + chunk(0x4100, vertices + faces)))


def ms3d_mesh(corners):
    data = b"MS3D000000" + struct.pack("<i", 4)
    data += struct.pack("<H", len(corners)) + b"".join(struct.pack("<B3fbB", 0, *c, -1, 1) for c in corners)
    count = len(corners) // 3
    data += struct.pack("<H", count)
    for i in range(count):
        data += struct.pack("<H3H9f3f3fBB", 0, 3 * i, 3 * i + 1, 3 * i + 2, *([0.0] * 9), 0, 1, 0, 0, 0, 1, 1, 0)
    data += struct.pack("<H", 1) + b"\0" + b"g".ljust(32, b"\0") + struct.pack("<H", count)
    data += b"".join(struct.pack("<H", i) for i in range(count)) + b"\xff"
    return data + struct.pack("<H", 0) + struct.pack("<ffi", 24, 0, 1) + struct.pack("<H", 0)


def x_mesh(corners):
    text = b"xof 0303txt 0032\nMesh {\n %d;\n" % len(corners)
    text += b",\n".join(b" %s;%s;%s;" % tuple(repr(v).encode() for v in c) for c in corners) + b";\n"
    count = len(corners) // 3
    text += b" %d;\n" % count
    text += b",\n".join(b" 3;%d,%d,%d;" % (3 * i, 3 * i + 1, 3 * i + 2) for i in range(count)) + b";\n}\n"
    return text


def around(centres, size=0.0):
    """A small triangle at each centre, in the plane across the up axis (y)."""
    corners = []
    for x, y, z in centres:
        corners += [(x, y, z), (x + size, y, z), (x, y, z + size)]
    return corners


def shapes():
    """The degenerate shapes, by name: each a list of corners."""
    yield "flat", [(0, 0, 0), (10, 0, 0), (0, 0, 10), (10, 0, 0), (10, 0, 10), (0, 0, 10)]
    yield "line", [(0, 0, 0), (0, 5, 0), (0, 10, 0)] * 2
    yield "point", [(1, 1, 1)] * 6
    yield "huge", [(-3e38, -3e38, -3e38), (3e38, -3e38, 3e38), (0, 3e38, 0)] * 2
    yield "past-the-float-range", around([(3e38 if i % 2 else -3e38, 0, 0) for i in range(600)])
    yield "one-float-step", around([(HIGH if i % 2 else LOW, 0, 0) for i in range(600)])
    yield "tall-and-thin", [(0, 0, 0), (0.01, 0, 0), (0, 1e6, 0.01), (0, 0, 0.01), (0.01, 0, 0.01), (0.01, 1e6, 0)]


def three_ds_city(objects, triangles):
    """A city of many small triangles over a square kilometre, `objects` objects of `triangles` each:
    well-formed, and slow to load, weld and sort for its size alone."""
    import random
    rng = random.Random(objects * triangles)
    editor = b""
    for o in range(objects):
        corners = []
        for _ in range(triangles):
            x, z = rng.uniform(-1500, 500), rng.uniform(-500, 1500)
            corners += [(x, 0, z), (x + 2, rng.uniform(0, 30), z), (x, 1, z + 2)]
        vertices = chunk(0x4110, struct.pack("<H", len(corners)) + b"".join(struct.pack("<3f", *c) for c in corners))
        faces = chunk(0x4120, struct.pack("<H", triangles) + b"".join(
            struct.pack("<4H", 3 * i, 3 * i + 1, 3 * i + 2, 0) for i in range(triangles)))
        editor += chunk(0x4000, b"o%d\0" % o + chunk(0x4100, vertices + faces))
    return three_ds(editor)
