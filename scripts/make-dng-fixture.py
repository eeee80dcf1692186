#!/usr/bin/env python3
"""Writes tests/fixtures/photos/colour-chart.dng: a small, valid DNG of our own
making, laid out the way cameras write them.

IFD0 is a 48 x 32 RGB preview (NewSubfileType 1), as in camera DNGs, with the
camera's tags: Make, Model, Orientation 6 (the camera was turned, so the
upright photo is portrait), DNGVersion 1.4, ColorMatrix1 for D65 and the
AsShotNeutral of a warm light. Its one SubIFD holds the sensor data: 240 x 160
16-bit samples behind an RGGB colour filter, black level 256, white 16383.

The scene is a chart of six coloured patches over a horizontal grey ramp; a
white square marks the stored top-left corner, so a decoder that forgets the
orientation puts it in the wrong place. The camera space is linear sRGB
scaled by the neutral, so a decoder that applies camera white balance and the
colour matrix gets the chart's colours back.

Pure Python; run from anywhere. `make-dng-fixture.py OUT WIDTH HEIGHT` writes
the same chart at another sensor size (for benchmarks)."""

import array
import os
import struct
import sys

WIDTH, HEIGHT = 240, 160
PREVIEW_W, PREVIEW_H = 48, 32
BLACK, WHITE = 256, 16383
# The camera's neutral: a grey under the warm light reads this in raw space.
NEUTRAL = (0.5, 1.0, 0.7)
# XYZ (D65) -> linear sRGB: the DNG's ColorMatrix1 maps XYZ to camera space,
# and this camera's space is linear sRGB.
XYZ_TO_SRGB = ((3.2406, -1.5372, -0.4986),
               (-0.9689, 1.8758, 0.0415),
               (0.0557, -0.2040, 1.0570))
PATCHES = ((0.60, 0.10, 0.08), (0.10, 0.45, 0.12), (0.08, 0.12, 0.55),
           (0.70, 0.55, 0.10), (0.45, 0.10, 0.50), (0.10, 0.40, 0.50))


def scene(x, y):
    """The linear RGB light at sensor pixel (x, y)."""
    if x * 10 < WIDTH and y * 20 < HEIGHT * 3:
        return (0.9, 0.9, 0.9)
    if y * 4 >= HEIGHT * 3:
        v = 0.02 + 0.6 * x / (WIDTH - 1)
        return (v, v, v)
    column, row = x * 3 // WIDTH, y * 8 // (HEIGHT * 3)
    return PATCHES[row * 3 + column] if row < 2 else (0.18, 0.18, 0.18)


def sensor_data():
    pattern = ((0, 1), (1, 2))  # RGGB
    out = array.array('H')
    for y in range(HEIGHT):
        colours = pattern[y % 2]
        for x in range(WIDTH):
            channel = colours[x % 2]
            light = scene(x, y)[channel] * NEUTRAL[channel]
            out.append(min(WHITE, BLACK + round(light * (WHITE - BLACK))))
    if sys.byteorder != 'little':
        out.byteswap()
    return out.tobytes()


def preview_data():
    out = bytearray()
    for y in range(PREVIEW_H):
        for x in range(PREVIEW_W):
            r, g, b = scene(x * WIDTH // PREVIEW_W, y * HEIGHT // PREVIEW_H)
            out += bytes(min(255, round(255 * c ** (1 / 2.2))) for c in (r, g, b))
    return bytes(out)


BYTE, ASCII, SHORT, LONG, RATIONAL, SRATIONAL = 1, 2, 3, 4, 5, 10
SIZES = {BYTE: 1, ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, SRATIONAL: 8}


class Ifd:
    def __init__(self):
        self.entries = []

    def add(self, tag, kind, values):
        if kind == ASCII:
            values = values.encode('ascii') + b'\0'
        elif not isinstance(values, (list, tuple)):
            values = [values]
        self.entries.append((tag, kind, values))

    def size(self):
        extra = sum(self._payload_size(e) for e in self.entries)
        return 2 + 12 * len(self.entries) + 4 + extra

    @staticmethod
    def _packed(kind, values):
        if kind == ASCII or kind == BYTE:
            return bytes(values)
        if kind == SHORT:
            return b''.join(struct.pack('<H', v) for v in values)
        if kind == LONG:
            return b''.join(struct.pack('<I', v) for v in values)
        fmt = '<II' if kind == RATIONAL else '<ii'
        return b''.join(struct.pack(fmt, *v) for v in values)

    def _payload_size(self, entry):
        n = len(self._packed(entry[1], entry[2]))
        return 0 if n <= 4 else n + (n & 1)

    def write(self, offset, next_ifd):
        """The IFD's bytes when it starts at `offset`: entries sorted by tag,
        then the values that do not fit in an entry."""
        self.entries.sort(key=lambda e: e[0])
        head = struct.pack('<H', len(self.entries))
        tail = b''
        data_at = offset + 2 + 12 * len(self.entries) + 4
        for tag, kind, values in self.entries:
            packed = self._packed(kind, values)
            count = len(values) if kind in (ASCII, BYTE) else len(values)
            if len(packed) <= 4:
                head += struct.pack('<HHI', tag, kind, count) + packed.ljust(4, b'\0')
            else:
                head += struct.pack('<HHII', tag, kind, count, data_at + len(tail))
                tail += packed + (b'\0' if len(packed) & 1 else b'')
        return head + struct.pack('<I', next_ifd) + tail


def srational(v):
    return (round(v * 10000), 10000)


def main():
    global WIDTH, HEIGHT
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), '..', 'tests', 'fixtures', 'photos', 'colour-chart.dng')
    if len(sys.argv) > 3:
        WIDTH, HEIGHT = int(sys.argv[2]), int(sys.argv[3])
    raw, preview = sensor_data(), preview_data()

    main_ifd, raw_ifd = Ifd(), Ifd()
    # Offsets: header (8), IFD0, raw IFD, preview pixels, raw pixels. The
    # offsets that point forward are filled in once the sizes are known.
    for ifd in (main_ifd, raw_ifd):
        ifd.add(273, LONG, 0)  # StripOffsets, placeholder
    main_ifd.add(254, LONG, 1)
    main_ifd.add(256, LONG, PREVIEW_W)
    main_ifd.add(257, LONG, PREVIEW_H)
    main_ifd.add(258, SHORT, [8, 8, 8])
    main_ifd.add(259, SHORT, 1)
    main_ifd.add(262, SHORT, 2)
    main_ifd.add(271, ASCII, 'Orlisk')
    main_ifd.add(272, ASCII, 'Fixture DNG')
    main_ifd.add(274, SHORT, 6)
    main_ifd.add(277, SHORT, 3)
    main_ifd.add(278, LONG, PREVIEW_H)
    main_ifd.add(279, LONG, len(preview))
    main_ifd.add(284, SHORT, 1)
    main_ifd.add(305, ASCII, 'make-dng-fixture.py')
    main_ifd.add(306, ASCII, '2026:03:05 10:20:30')
    main_ifd.add(330, LONG, 0)  # SubIFDs, placeholder
    main_ifd.add(33432, ASCII, 'Fixture Copyright')
    main_ifd.add(50706, BYTE, [1, 4, 0, 0])
    main_ifd.add(50707, BYTE, [1, 1, 0, 0])
    main_ifd.add(50708, ASCII, 'Orlisk Fixture DNG')
    main_ifd.add(50721, SRATIONAL, [srational(v) for row in XYZ_TO_SRGB for v in row])
    main_ifd.add(50728, RATIONAL, [srational(v) for v in NEUTRAL])
    main_ifd.add(50778, SHORT, 21)  # CalibrationIlluminant1: D65

    raw_ifd.add(254, LONG, 0)
    raw_ifd.add(256, LONG, WIDTH)
    raw_ifd.add(257, LONG, HEIGHT)
    raw_ifd.add(258, SHORT, 16)
    raw_ifd.add(259, SHORT, 1)
    raw_ifd.add(262, SHORT, 32803)  # CFA
    raw_ifd.add(277, SHORT, 1)
    raw_ifd.add(278, LONG, HEIGHT)
    raw_ifd.add(279, LONG, len(raw))
    raw_ifd.add(284, SHORT, 1)
    raw_ifd.add(33421, SHORT, [2, 2])
    raw_ifd.add(33422, BYTE, [0, 1, 1, 2])
    raw_ifd.add(50710, BYTE, [0, 1, 2])
    raw_ifd.add(50714, LONG, BLACK)
    raw_ifd.add(50717, LONG, WHITE)

    main_at = 8
    raw_ifd_at = main_at + main_ifd.size()
    preview_at = raw_ifd_at + raw_ifd.size()
    preview_at += preview_at & 1
    raw_at = preview_at + len(preview)
    raw_at += raw_at & 1

    def fill(ifd, tag, value):
        ifd.entries = [(t, k, [value] if t == tag else v) for t, k, v in ifd.entries]

    fill(main_ifd, 273, preview_at)
    fill(main_ifd, 330, raw_ifd_at)
    fill(raw_ifd, 273, raw_at)

    out = bytearray(b'II*\0' + struct.pack('<I', main_at))
    out += main_ifd.write(main_at, 0)
    out += raw_ifd.write(raw_ifd_at, 0)
    out += b'\0' * (preview_at - len(out)) + preview
    out += b'\0' * (raw_at - len(out)) + raw
    with open(target, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
