#!/usr/bin/env python3
"""Writes tests/fixtures/photos/cmyk-profile.jpg: a CMYK JPEG with an embedded
CMYK ICC profile of our own making (no third-party profile is copied).

The profile models inks whose light, in linear RGB, is
    R = (1-c)(1-k),  G = (1-m)(1-c/4)(1-k),  B = (1-y)(1-m/10)(1-k)
so that cyan also absorbs some green and magenta some blue, as real inks do:
a grey needs unequal c, m and y, and a decoder that ignores the profile gets
the grey wrong. The left half of the photo is the ink mix this profile maps to
sRGB grey 128; the right half a strong cyan.

Needs ImageMagick (/usr/bin/convert) to write the JPEG."""

import os
import struct
import subprocess
import sys
import tempfile

GRID = 9
# sRGB primaries adapted to D50, linear RGB -> XYZ (the ICC connection space).
M = ((0.4360747, 0.3850649, 0.1430804),
     (0.2225045, 0.7168786, 0.0606169),
     (0.0139322, 0.0971045, 0.7141733))


def light(c, m, y, k):
    return ((1 - c) * (1 - k), (1 - m) * (1 - c / 4) * (1 - k), (1 - y) * (1 - m / 10) * (1 - k))


def xyz(rgb):
    return [sum(M[i][j] * rgb[j] for j in range(3)) for i in range(3)]


def u16_xyz(v):
    return max(0, min(0xFFFF, round(v * 0x8000)))


def s15(v):
    return struct.pack('>i', round(v * 65536))


def tag_desc(text):
    t = text.encode('ascii') + b'\0'
    return (b'desc' + b'\0' * 4 + struct.pack('>I', len(t)) + t + b'\0' * 4 + b'\0' * 4 +
            b'\0' * 3 + b'\0' * 67)


def tag_xyz(x, y, z):
    return b'XYZ ' + b'\0' * 4 + s15(x) + s15(y) + s15(z)


def tag_a2b0():
    ident = [1, 0, 0, 0, 1, 0, 0, 0, 1]
    data = b'mft2' + b'\0' * 4 + bytes([4, 3, GRID, 0])
    data += b''.join(s15(v) for v in ident)
    data += struct.pack('>HH', 2, 2)
    data += struct.pack('>HH', 0, 0xFFFF) * 4  # identity input curves
    steps = [i / (GRID - 1) for i in range(GRID)]
    clut = bytearray()
    for c in steps:
        for m in steps:
            for y in steps:
                for k in steps:
                    for v in xyz(light(c, m, y, k)):
                        clut += struct.pack('>H', u16_xyz(v))
    data += bytes(clut)
    data += struct.pack('>HH', 0, 0xFFFF) * 3  # identity output curves
    return data


def profile():
    tags = [(b'desc', tag_desc('Orlisk test inks')), (b'wtpt', tag_xyz(0.9642, 1.0, 0.8249)),
            (b'cprt', b'text' + b'\0' * 4 + b'No copyright, use freely\0'),
            (b'A2B0', tag_a2b0())]
    offset = 128 + 4 + 12 * len(tags)
    table, body = b'', b''
    for sig, data in tags:
        while len(data) % 4:
            data += b'\0'
        table += sig + struct.pack('>II', offset + len(body), len(data))
        body += data
    size = offset + len(body)
    header = struct.pack('>I', size) + b'\0' * 4 + bytes([2, 0x10, 0, 0]) + b'prtr' + b'CMYK'
    header += b'XYZ ' + b'\0' * 12 + b'acsp' + b'\0' * 4 + b'\0' * 4 + b'\0' * 8 + b'\0' * 8
    header += struct.pack('>I', 0) + tag_xyz(0.9642, 1.0, 0.8249)[8:] + b'\0' * 4
    header += b'\0' * (128 - len(header))
    return header + struct.pack('>I', len(tags)) + table + body


def grey_inks(value, k=0.3):
    lin = (value / 255 / 12.92 if value / 255 <= 0.04045 else ((value / 255 + 0.055) / 1.055) ** 2.4)
    c = 1 - lin / (1 - k)
    m = 1 - lin / (1 - k) / (1 - c / 4)
    y = 1 - lin / (1 - k) / (1 - m / 10)
    return [round(v * 255) for v in (c, m, y, k)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), '..', 'tests', 'fixtures', 'photos', 'cmyk-profile.jpg')
    grey = grey_inks(128)
    cyan = [230, 20, 10, 0]
    w, h = 32, 16
    pixels = bytearray()
    for _ in range(h):
        for x in range(w):
            pixels += bytes(grey if x < w // 2 else cyan)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, 'inks.cmyk')
        icc = os.path.join(tmp, 'inks.icc')
        with open(raw, 'wb') as f:
            f.write(pixels)
        with open(icc, 'wb') as f:
            f.write(profile())
        subprocess.run(['/usr/bin/convert', '-size', f'{w}x{h}', '-depth', '8', f'cmyk:{raw}',
                        '-profile', icc, '-sampling-factor', '1x1', '-quality', '95', out],
                       check=True)
    print(out, 'grey inks', grey)


if __name__ == '__main__':
    main()
