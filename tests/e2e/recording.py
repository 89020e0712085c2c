#!/usr/bin/python3
"""Measures what the program played, from the file OpenAL Soft's wave back-end wrote it into: a RIFF WAVE
file, float or 16-bit, mono or stereo. Each command prints its numbers on one line.
Usage: recording.py FILE length      how many seconds it holds so far
       recording.py FILE COMMAND FROM TO [ARGUMENT]  (FROM and TO in seconds of the recording)
  level    loudness of the mix, dB of full scale (-200 for silence)
  balance  right ear against left, dB (positive: louder on the right)
  pitch    the lowest strong harmonic series' fundamental, Hz, between 25 and 150 Hz
  onsets   times of sudden rises of the high frequencies (footsteps), seconds
  grid     ARGUMENT=PERIOD: how many onsets there are, and their median and largest distance in ms from
           one grid of that period, at the offset that fits them best"""
import struct
import sys

import numpy


def read(path):
    """The samples as floats, frames by channels, and the rate."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a WAV file")
    at, channels, rate, bits, is_float = 12, 0, 0, 0, False
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            form, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            # The extensible format names its sample type by the first bytes of a GUID.
            is_float = form == 3 or (form == 0xFFFE and struct.unpack("<H", body[24:26])[0] == 3)
        if tag == b"data":
            # The back-end writes the data chunk's size only when it closes the file.
            body = data[at + 8:]
            usable = len(body) // (channels * bits // 8) * (channels * bits // 8)
            kind = numpy.float32 if is_float else {16: numpy.int16, 32: numpy.int32}[bits]
            samples = numpy.frombuffer(body[:usable], dtype=kind).astype(numpy.float64)
            if not is_float:
                samples /= float(2 ** (bits - 1))
            return samples.reshape(-1, channels), rate
        at += 8 + size + (size & 1)
    raise SystemExit(f"{path}: no data")


def decibels(value):
    return 20.0 * numpy.log10(value) if value > 1e-10 else -200.0


def onsets(mono, rate, start):
    """Where the high frequencies jump by 12 dB within 40 ms, above the quietest tenth by 15 dB; a toe
    following its heel within 120 ms is the same step."""
    high = numpy.diff(mono, n=2)
    hop = int(rate * 0.002)
    frames = len(high) // hop
    energy = numpy.sqrt((high[:frames * hop].reshape(frames, hop) ** 2).mean(axis=1)) + 1e-9
    level = 20.0 * numpy.log10(energy)
    floor = numpy.percentile(level, 10)
    found, last = [], -1.0
    back = int(0.04 / 0.002)
    for i in range(back, frames):
        t = i * 0.002
        if level[i] > floor + 15.0 and level[i] - level[i - back:i].min() > 12.0 and t - last > 0.12:
            found.append(start + t)
            last = t
    return found


def pitch(mono, rate):
    spectrum = numpy.abs(numpy.fft.rfft(mono * numpy.hanning(len(mono))))
    step = rate / len(mono)
    best, best_score = 0.0, -1.0
    for f0 in numpy.arange(25.0, 150.0, 0.25):
        score = sum(spectrum[int(round(k * f0 / step))] for k in range(1, 6))
        if score > best_score:
            best, best_score = f0, score
    return best


def main():
    path, command = sys.argv[1], sys.argv[2]
    samples, rate = read(path)
    if command == "length":
        print(f"{len(samples) / rate:.3f}")
        return
    start, end = float(sys.argv[3]), float(sys.argv[4])
    part = samples[int(start * rate):int(end * rate)]
    if len(part) == 0:
        raise SystemExit(f"{path}: nothing recorded from {start} to {end} s (of {len(samples) / rate:.2f} s)")
    mono = part.mean(axis=1)
    if command == "level":
        print(f"{decibels(numpy.sqrt((mono ** 2).mean())):.1f}")
    elif command == "balance":
        left, right = (numpy.sqrt((part[:, c] ** 2).mean()) for c in (0, -1))
        print(f"{decibels(right) - decibels(left):.1f}")
    elif command == "pitch":
        print(f"{pitch(mono, rate):.1f}")
    elif command == "onsets":
        print(" ".join(f"{t:.3f}" for t in onsets(mono, rate, start)))
    elif command == "grid":
        period = float(sys.argv[5])
        times = numpy.array(onsets(mono, rate, start))
        if len(times) == 0:
            print("0 0")
            return
        # The offset on the grid that leaves the median distance smallest, tried a millisecond apart.
        distances = min((numpy.abs((times - offset + period / 2) % period - period / 2)
                         for offset in numpy.arange(0.0, period, 0.001)), key=numpy.median)
        print(f"{len(times)} {1000.0 * numpy.median(distances):.0f} {1000.0 * distances.max():.0f}")
    else:
        raise SystemExit(__doc__)


main()
