#!/usr/bin/python3
"""Makes a damaged copy of the baked archive, one damage at a time.

  damage_archive.py --list SOURCE.zip          prints every case, one a line
  damage_archive.py SOURCE.zip OUT.zip CASE    writes the damaged archive (nothing for archive:missing)

A case is "archive:DAMAGE" with DAMAGE one of missing, empty, truncated, notzip, or "FILE:DAMAGE" for a file
in the archive with DAMAGE one of missing, empty, half, random, or fixture-WHAT: the file replaced by the
damaged fixture tests/fixtures/archive-damaged/WHAT.FILE (WHAT may name a folder there: scene/NAME).
Random bytes are seeded by the case, so a case damages the same way on every run."""

import os
import random
import sys
import zipfile

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "archive-damaged")

ARCHIVE_DAMAGES = ("missing", "empty", "truncated", "notzip")
FILE_DAMAGES = ("missing", "empty", "half", "random")


def seeded_bytes(case, count):
    return random.Random(case).randbytes(count)


def list_cases(source):
    cases = ["archive:" + d for d in ARCHIVE_DAMAGES]
    for name in zipfile.ZipFile(source).namelist():
        cases += [name + ":" + d for d in FILE_DAMAGES]
    return cases


def damaged(data, damage, case):
    """The bytes after one kind of damage: emptied, cut in half, random bytes of the same length, or a
    fixture in their place."""
    if damage.startswith("fixture-"):
        name = case.rpartition(":")[0]
        return open(os.path.join(FIXTURES, damage[len("fixture-"):] + "." + name), "rb").read()
    if damage == "empty":
        return b""
    if damage == "half":
        return data[: len(data) // 2]
    if damage == "random":
        return seeded_bytes(case, len(data))
    sys.exit("unknown damage: " + damage)


# The whole archive's damages in terms of a file's.
ARCHIVE_AS_FILE = {"empty": "empty", "truncated": "half", "notzip": "random"}


def damage_archive(source, out, damage, case):
    if damage == "missing":
        return
    if damage not in ARCHIVE_AS_FILE:
        sys.exit("unknown archive damage: " + damage)
    open(out, "wb").write(damaged(open(source, "rb").read(), ARCHIVE_AS_FILE[damage], case))


def damage_file(source, out, name, damage, case):
    with zipfile.ZipFile(source) as src, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as dst:
        if name not in src.namelist():
            sys.exit("no such file in the archive: " + name)
        for info in src.infolist():
            data = src.read(info)
            if info.filename == name:
                if damage == "missing":
                    continue
                data = damaged(data, damage, case)
            dst.writestr(info, data, zipfile.ZIP_DEFLATED)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--list":
        print("\n".join(list_cases(sys.argv[2])))
        return
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, out, case = sys.argv[1:]
    target, _, damage = case.rpartition(":")
    if target == "archive":
        damage_archive(source, out, damage, case)
    else:
        damage_file(source, out, target, damage, case)


if __name__ == "__main__":
    main()
