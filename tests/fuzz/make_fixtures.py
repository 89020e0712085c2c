#!/usr/bin/env python3
"""Writes the damaged fixtures whose faults are a matter of size or structure rather than of a byte or
two: each is the smallest file of its kind that makes the engine's loader fault or hang when nothing
checks it (tests/fuzz/replay.sh --unchecked shows which), named what-is-wrong.ENTRY like the others, and
the sounds whose chunks or format the player must not be handed.
Beside them, in FOLDER/scene/, the entries that pass every check and break what the scene builds from
them when it does not guard against them.
Usage: make_fixtures.py [FOLDER] (tests/fixtures/archive-damaged by default)"""
import os
import struct
import sys

import meshes

X_HEADER = b"xof 0303txt 0032\n"
MATERIAL = b"Material {\n 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\n"
IDENTITY = b" 1;0;0;0; 0;1;0;0; 0;0;1;0; 0;0;0;1;;"


def x_mesh(vertices, faces, inside=b""):
    """A mesh of the given vertex count whose faces are lists of vertex indices."""
    text = b"Mesh {\n %d;\n" % vertices
    text += b",\n".join(b" %d;0;0;" % i for i in range(vertices)) + b";\n"
    text += b" %d;\n" % len(faces)
    text += b",\n".join(b" %d;%s;" % (len(f), b",".join(b"%d" % i for i in f)) for f in faces) + b";\n"
    return text + inside + b"}\n"


def x_files():
    # A texture's object name with a zero byte: the loader still takes it for TextureFilename (it compares
    # names up to the zero), where a check comparing whole names skips it as an unknown object. From a
    # string holding a brace on, the two read different objects, and the texture coordinates past the
    # vertices, which the loader writes into them, are seen by the loader only.
    texture = b"  Texture\0ilename { \"}\"; }\n"
    material_list = b" MeshMaterialList { 1; 1; 0;;\n" + MATERIAL + texture + b" }\n }\n"
    coordinates = b" MeshTextureCoords { 9; " + b"0;0;," * 8 + b"0;0;; }\n"
    yield "zero-byte-in-texture-name.human.x", X_HEADER + x_mesh(3, [[0, 1, 2]], material_list + coordinates) + b"}\n}\n}\n"

    # A weight on a vertex that no face uses: the loader maps it to no buffer at all.
    weights = b" SkinWeights { \"Bone\"; 1; 3; 1.0;%s }\n" % IDENTITY
    yield "weight-on-vertex-without-face.human.x", X_HEADER + b"Frame Bone { }\n" + x_mesh(4, [[0, 1, 2]], weights)

    # A frame inside a frame of its own name: the joint becomes its own child.
    yield "joint-below-itself.human.x", X_HEADER + b"Frame Root { Frame Bone { Frame Bone { } } }\n"

    # Frames naming joints made before: each joint is listed twice below the one above it, so walking
    # the skeleton takes 2^40 steps.
    frames = b"Frame J0 { Frame J1 { } Frame J1 { } }\n"
    for level in range(1, 40):
        frames += b"Frame J%d { Frame J%d { } Frame J%d { } }\n" % (level, level + 1, level + 1)
    yield "frames-sharing-joints.human.x", X_HEADER + frames

    # Shared materials of one name, each referenced as often: every reference copies all of them, and the
    # mesh gets a buffer for each copy (a million).
    count = 1000
    shared = b"".join(b"Material M {\n 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\n}\n" for _ in range(count))
    references = b" MeshMaterialList { 1; 1; 0;;\n" + b" { M }\n" * count + b" }\n"
    yield "shared-material-references.human.x", X_HEADER + shared + x_mesh(3, [[0, 1, 2]], references)

    # A frame's name of a quarter megabyte: the loader grows a token a byte at a time, each time into a
    # new allocation that all bytes before are copied into (34 billion bytes).
    yield "name-of-a-quarter-megabyte.human.x", X_HEADER + b"Frame " + b"N" * (1 << 18) + b" { }\n"


def chunk(id, body):
    return struct.pack("<HI", id, 6 + len(body)) + body


def three_ds(editor):
    return chunk(0x4D4D, chunk(0x3D3D, chunk(0x3D3E, struct.pack("<I", 3)) + editor))


def three_ds_files():
    # Materials and objects in turn: every object after a new material makes a buffer for every material
    # again, half a million in all.
    material = chunk(0xAFFF, chunk(0xA000, b"m\0"))
    object = chunk(0x4000, b"o\0")
    yield "materials-times-objects.map3.3ds", three_ds((material + object) * 1000)

    # A transparency of 1e30 percent, which the loader scales to an integer alpha for the faces in it.
    transparent = chunk(0xAFFF, chunk(0xA000, b"m\0") + chunk(0xA050, chunk(0x0031, struct.pack("<f", 1e30))))
    vertices = chunk(0x4110, struct.pack("<H9f", 3, 0, 0, 0, 1, 0, 0, 0, 1, 0))
    faces = chunk(0x4120, struct.pack("<H4H", 1, 0, 1, 2, 0) + chunk(0x4130, b"m\0" + struct.pack("<HH", 1, 0)))
    mesh = chunk(0x4000, b"o\0" + chunk(0x4100, vertices + faces))
    yield "transparency-past-integers.map3.3ds", three_ds(transparent + mesh)

    # An object's name of a quarter megabyte, grown a byte at a time as the .x loader grows its tokens.
    yield "name-of-a-quarter-megabyte.map3.3ds", three_ds(chunk(0x4000, b"N" * (1 << 18) + b"\0"))


def ms3d_files():
    # One vertex, and triangles whose corners all differ in their texture coordinates: the loader compares
    # each corner with every vertex of its buffer so far, half a billion comparisons.
    triangles = 10000
    data = b"MS3D000000" + struct.pack("<i", 4)
    data += struct.pack("<H", 1) + struct.pack("<B3fbB", 0, 0, 0, 0, -1, 0)
    data += struct.pack("<H", triangles)
    for i in range(triangles):
        s = [float(3 * i + j) for j in range(3)]
        data += struct.pack("<H3H9f3f3fBB", 0, 0, 0, 0, *([0.0] * 9), *s, 0, 0, 0, 1, 0)
    data += struct.pack("<H", 1) + b"\0" + b"g".ljust(32, b"\0") + struct.pack("<H", 0) + b"\xff"
    data += struct.pack("<H", 0) + struct.pack("<ffi", 24, 0, 1) + struct.pack("<H", 0)
    yield "distinct-corners.ford_or.ms3d", data


def segment(marker, body):
    return b"\xff" + bytes([marker]) + struct.pack(">H", 2 + len(body)) + body


def jpeg_files(good):
    # A grey progressive picture of 4096 x 4096 given in 500 scans of its AC coefficients, each one run
    # of end-of-band codes over all its blocks: every scan is a pass over the whole picture.
    frame = segment(0xC2, struct.pack(">BHHB", 8, 4096, 4096, 1) + b"\x01\x11\x00")
    quant = segment(0xDB, b"\x00" + b"\x01" * 64)
    # One AC code of one bit: an end-of-band run of 2^14 and more (symbol 0xE0), with 14 more bits.
    table = segment(0xC4, b"\x10" + b"\x01" + b"\x00" * 15 + b"\xe0")
    bits = "0" + "0" * 14  # a run of 16384 blocks
    bits = bits * (512 * 512 // 16384)
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xff", b"\xff\x00")
    scan = segment(0xDA, b"\x01\x01\x00\x01\x3f\x00") + data
    yield "hundreds-of-scans.menu.jpg", b"\xff\xd8" + quant + frame + table + scan * 500 + b"\xff\xd9"

    # A table of a quantization index libjpeg refuses, after the only scan of a sequential picture: it
    # fails once the loader has allocated the picture.
    yield "table-after-the-scan.menu.jpg", good[:-2] + segment(0xDB, b"\x07" + b"\x01" * 64) + b"\xff\xd9"


def font_files():
    # A picture that reads as an XML font without glyphs: the element's name runs over the zero bytes of
    # the header to a space among the pixels, and the GUI environment compares it only up to the first.
    pixels = b' type="bitmap">'.ljust(48, b"\x01")
    header = b"BM<fon" + b"t\0\0\0" + struct.pack("<I", 54)
    header += struct.pack("<IiiHHIIiiII", 40, 4, 4, 1, 24, 0, 48, 0, 0, 0, 0)
    yield "font-name-with-zero-byte.CorvellMod.bmp", header + pixels

    # A picture of 2048 x 2048 pixels in two colours by turns, in runs of 4-bit run-length data: the font
    # loader takes each pair for a glyph, two million of them.
    side = 2048
    row = b"".join(bytes([min(254, side - x), 0x01]) for x in range(0, side, 254)) + b"\0\0"
    pixels = row * side + b"\0\1"
    palette = struct.pack("<2I", 0xFF0000, 0x00FF00)
    header = b"BM" + struct.pack("<IiI", 62 + len(pixels), 0, 62)
    header += struct.pack("<IiiHHIIiiII", 40, side, side, 1, 4, 2, len(pixels), 0, 0, 2, 0)
    yield "two-million-glyphs.CorvellMod.bmp", header + palette + pixels

    # A picture whose header reads as a closing font element and then an opening element, named by every
    # byte up to the pixels, whose last attribute's value never starts before a zero byte: the reader
    # leaves that element half read, with the attributes so far and the name of the element before it, so
    # that the GUI environment finds a font element of the bitmap type and loads the picture as a font
    # description without textures or characters.
    header = b"BM</font><" + struct.pack("<I", 54)
    header += struct.pack("<IiiHHIIiiII", 40, 4, 4, 1, 24, 0, 48, 0, 0, 0, 0)
    pixels = b' type="bitmap" y=\0'.ljust(48, b"\x01")
    for font in ("CorvellMod", "Palatino12"):
        yield "font-name-of-the-element-before.%s.bmp" % font, header + pixels


def riff_chunk(tag, body, size=None):
    """A chunk of a RIFF file, padded to an even length; SIZE, when given, is the size it claims."""
    return tag + struct.pack("<I", len(body) if size is None else size) + body + b"\0" * (len(body) & 1)


def wav(body):
    return b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body


def format_chunk(channels=1, rate=22050, bits=16, kind=1):
    align = channels * bits // 8
    return riff_chunk(b"fmt ", struct.pack("<HHIIHH", kind, channels, rate, rate * align, align, bits))


def samples(frames, channels=1, bits=16):
    """FRAMES frames of a quiet saw tooth, enough for the decoder to have something."""
    if bits == 8:
        return bytes(128 + i % 32 for i in range(frames * channels))
    if bits == 32:
        return b"".join(struct.pack("<f", (i % 32) / 256) for i in range(frames * channels))
    return b"".join(struct.pack("<h", (i % 32) * 64) for i in range(frames * channels))


def wav_files():
    frames = 200
    whole = samples(frames)
    # A data chunk claiming a thousand bytes more than the file holds after it.
    yield "data-past-end-of-file.fountain.wav", wav(format_chunk() + riff_chunk(b"data", whole, len(whole) + 1000))
    # A chunk before the data whose size, added to where it starts, wraps round 32 bits to a point
    # inside the file.
    yield "chunk-size-wraps.car_engine.wav", wav(
        format_chunk() + riff_chunk(b"LIST", b"INFO", 0xFFFFFFF0) + riff_chunk(b"data", whole))
    # A RIFF header claiming more than the file holds.
    data = wav(format_chunk() + riff_chunk(b"data", whole))
    yield "riff-longer-than-file.tram_hum.wav", data[:4] + struct.pack("<I", len(data) * 2) + data[8:]
    # A list whose entry's size takes libsndfile, which adds it to what it has read in 32 bits, eight bytes
    # back to that entry, for ever: inside the RIFF chunk, and after its end, where libsndfile still walks.
    endless = riff_chunk(b"LIST", b"INFO" + b"zzzz" + struct.pack("<I", 0xFFFFFFF7))
    yield "list-entry-size-wraps.fountain.wav", wav(format_chunk() + riff_chunk(b"data", whole) + endless)
    yield "list-past-the-riff-end.fountain.wav", data + endless
    # The samples after their format's chunk is not yet read.
    yield "data-before-format.step_cobbles1.wav", wav(riff_chunk(b"data", whole) + format_chunk())
    # Formats the player is not given: three channels, a rate above the highest and none, 8-bit and
    # floating-point samples.
    yield "three-channels.tram_hum.wav", wav(format_chunk(channels=3) + riff_chunk(b"data", samples(frames, 3)))
    yield "rate-of-96-khz.fountain.wav", wav(format_chunk(rate=96000) + riff_chunk(b"data", whole))
    yield "rate-of-zero.fountain.wav", wav(format_chunk(rate=0) + riff_chunk(b"data", whole))
    yield "eight-bit-samples.tram_bell.wav", wav(format_chunk(bits=8) + riff_chunk(b"data", samples(frames, 1, 8)))
    yield "float-samples.air.wav", wav(
        format_chunk(channels=2, bits=32, kind=3) + riff_chunk(b"data", samples(frames, 2, 32)))


def scene_files():
    """Entries that pass every check and that the scene must build in bounded time or do without; they go
    to the folder scene/ beside the others."""
    one_step = meshes.around([(meshes.HIGH if i % 2 else meshes.LOW, 0, 0) for i in range(600)])
    yield "centres-one-float-step-apart.map3.3ds", meshes.three_ds_mesh(one_step)
    past_range = meshes.around([(3e38 if i % 2 else -3e38, 0, 0) for i in range(600)])
    yield "centres-past-the-float-range.map3.3ds", meshes.three_ds_mesh(past_range)
    # Fewer triangles than the city's octree splits, each spanning one float step on two axes.
    low, high = meshes.LOW, meshes.HIGH
    yield "city-within-one-float-step.map3.3ds", meshes.three_ds_mesh([(low, low, 0), (high, low, 0), (low, high, 0)] * 100)
    yield "tall-and-thin.human.x", meshes.x_mesh(dict(meshes.shapes())["tall-and-thin"])
    yield "on-a-vertical-line.human.x", meshes.x_mesh([(0, 0, 0), (0, 5, 0), (0, 10, 0)] * 2)


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "fixtures", "archive-damaged")
    with open(os.path.join(root, "..", "fixtures", "archive-good", "grey.jpg"), "rb") as f:
        good = f.read()
    for generator in (x_files(), three_ds_files(), ms3d_files(), jpeg_files(good), font_files(), wav_files()):
        for name, data in generator:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    for name, data in scene_files():
        with open(os.path.join(folder, "scene", name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
