#!/usr/bin/env python3
"""Writes a smaller figure of the baker's .x layout as a fuzzing seed: the mesh cut down to the vertices
below a bound and the faces among them (with their normals, texture coordinates, colours, materials and
weights),
and every animation to its first keys. It keeps every kind of object the baked figure holds, at a size the
sanitized loader reads quickly (see run.sh).
Usage: thin_figure.py FIGURE OUT [BYTES] (60000 bytes at most by default)"""
import sys

KEYS = 4


def items(lines, at):
    """The list whose count stands on line at: its count, items (without separators) and the line after."""
    count = int(lines[at].strip().rstrip(";"))
    body = [line.strip().rstrip(",;") for line in lines[at + 1:at + 1 + count]]
    return body, at + 1 + count


def written(body, separator, terminator, indent="  "):
    return [" %d;" % len(body)] + [indent + item + (separator if i + 1 < len(body) else terminator)
                                    for i, item in enumerate(body)]


def thin(lines, kept_vertices):
    out = []
    at = 0
    faces_kept = None
    while at < len(lines):
        line = lines[at]
        word = line.strip().split(" ")[0]
        if word in ("Mesh", "MeshNormals", "MeshTextureCoords"):
            out.append(line)
            vertices, at = items(lines, at + 1)
            out += written(vertices[:kept_vertices], ";,", ";;")
            if word != "MeshTextureCoords":
                faces, at = items(lines, at)
                if faces_kept is None:
                    faces_kept = [all(int(i) < kept_vertices for i in face.split(";")[1].split(","))
                                  for face in faces]
                out += written([f for f, keep in zip(faces, faces_kept) if keep], ";,", ";;")
        elif word == "MeshVertexColors":
            out.append(line)
            colours, at = items(lines, at + 1)
            out += written([c for c in colours if int(c.split(";")[0]) < kept_vertices], ";;,", ";;;")
        elif word == "MeshMaterialList":
            out += [line, lines[at + 1]]
            materials, at = items(lines, at + 2)
            out += written([m for m, keep in zip(materials, faces_kept) if keep], ",", ";;")
        elif word == "SkinWeights":
            indices, after = items(lines, at + 2)
            weights = [w.strip().rstrip(",;") for w in lines[after:after + len(indices)]]
            pairs = [(i, w) for i, w in zip(indices, weights) if int(i) < kept_vertices]
            end = after + len(indices) + 2
            if pairs:
                out += lines[at:at + 2] + written([i for i, _ in pairs], ",", ";")
                out += ["  " + w + ("," if k + 1 < len(pairs) else ";") for k, (_, w) in enumerate(pairs)]
                out += lines[after + len(indices):end]
            at = end
        elif word == "AnimationKey":
            out += [line, lines[at + 1]]
            keys, at = items(lines, at + 2)
            out += written(keys[:KEYS], ";;,", ";;;")
        else:
            out.append(line)
            at += 1
    return "\n".join(out) + "\n"


def main():
    figure, target = sys.argv[1:3]
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else 60000
    lines = open(figure).read().split("\n")
    kept = 1 << 16
    text = thin(lines, kept)
    while len(text) > limit and kept > 3:
        kept //= 2
        text = thin(lines, kept)
    open(target, "w").write(text)


main()
