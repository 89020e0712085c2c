#!/usr/bin/python3
"""Turns the rows that bench/run.sh collects into Markdown tables: the summary, one row per driver and
size, and the median frame rate of each phase of the tour. Usage: report.py ROWS"""

import re
import statistics
import sys
from collections import defaultdict

CAPTION = re.compile(r"fps:(\d+)\) Triangles:(\d+)")
DRIVERS = {"opengl": "OpenGL (llvmpipe)", "burnings": "Burning's Video", "software": "Software"}


def read_rows(path):
    runs = defaultdict(dict)
    for line in open(path):
        config, _, rest = line.strip().partition(" ")
        if rest.startswith("median "):
            runs[config]["ceiling"] = int(rest.split()[1])
        elif "=" in rest:
            key, _, value = rest.partition("=")
            runs[config][key] = value
    return runs


def captions(path):
    """(time, fps, triangles) for each caption the window showed, in order."""
    out = []
    for line in open(path):
        stamp, _, text = line.partition(" ")
        m = CAPTION.search(text)
        if m:
            out.append((float(stamp), int(m.group(1)), int(m.group(2))))
    return out


def sample(shown, start, end, step=0.1):
    """What the caption showed every step seconds from start to end: (fps, triangles) pairs."""
    values, i, t = [], -1, start
    while t <= end:
        while i + 1 < len(shown) and shown[i + 1][0] <= t:
            i += 1
        if i >= 0:
            values.append(shown[i][1:])
        t += step
    return values


def main():
    runs = read_rows(sys.argv[1])
    print("| Driver | Window | Median fps | Worst fps | Ceiling fps | Median / ceiling | Triangles drawn"
          " | \"Starten\" to first caption | Peak RSS |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|")
    phase_rows = []
    for config, run in runs.items():
        driver, size = config.split(":")
        shown = captions(run["captions"])
        phases = [line.split() for line in open(run["phases"])]
        tour = sample(shown, float(phases[0][1]), float(phases[-1][2]))
        fps = [f for f, _ in tour]
        triangles = [t for _, t in tour]
        median = statistics.median(fps)
        ceiling = run.get("ceiling")
        ratio = f"{median / ceiling:.2f}" if ceiling else "n/a"
        print(f"| {DRIVERS[driver]} | {size.replace('x', ' x ')} | {median:.0f} | {min(fps)} | "
              f"{ceiling if ceiling else 'n/a'} | {ratio} | {statistics.median(triangles):.0f} "
              f"({min(triangles)} to {max(triangles)}) | {float(run['startup']):.2f} s | "
              f"{int(run['peak_rss_kb']) / 1024:.0f} MiB |")
        phase_rows.append((driver, size, [(name, statistics.median(f for f, _ in sample(shown, float(a), float(b))))
                                          for name, a, b in phases]))
    print()
    names = [name for name, _ in phase_rows[0][2]]
    print("| Driver | Window | " + " | ".join(f"{n} (median fps)" for n in names) + " |")
    print("|---|---|" + "---:|" * len(names))
    for driver, size, medians in phase_rows:
        print(f"| {DRIVERS[driver]} | {size.replace('x', ' x ')} | " + " | ".join(f"{m:.0f}" for _, m in medians) + " |")


if __name__ == "__main__":
    main()
