#!/usr/bin/env python3
"""Measures which QR code module sizes zbarimg reads on written outputs.

Draws one QR code watermark at several pixel edges on a photo, scales the
output by a range of percentages, writes PNG and JPEG at quality 75, and
prints each case's pixels per module (as the pipeline computes them) with
whether zbarimg read the text back. The "too small to scan" threshold
(kMinQrModulePixels) is the size from which every case read.

usage: bench/qr-scan-threshold.py BUILD_DIR PHOTO
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

TEXT = "Canon_PowerShot_S40.jpg (480 x 360) by Jane Doe"  # 29 modules
MODULES = 29


def module_pixels(edge):
    # Mirrors qrModulePixels: whole units of a square `side` wide, scaled
    # into the area inside the margin.
    side = math.ceil(max(MODULES, edge))
    inner = edge - 2 * math.trunc(edge / 20)
    return (int(side) // MODULES) * inner / side * edge / side


def main():
    program = os.path.join(sys.argv[1], "src/cli/orlisk-batch")
    photo = sys.argv[2]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    work = tempfile.mkdtemp()
    setting = os.path.join(work, "qr.ors")
    out = os.path.join(work, "out")
    rows = []
    for edge in (60, 100, 116, 150, 200):
        with open(setting, "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?><WatermarkList>'
                    f'<Watermark Type="3"><Text>{TEXT}</Text><ResizeWidth>{edge}</ResizeWidth>'
                    "<ResizeFormat>1</ResizeFormat><ShadowColor>NSCalibratedRGBColorSpace 1 1 1 1"
                    "</ShadowColor><IsEnabled>1</IsEnabled><Transparency>1</Transparency>"
                    "<Position>5</Position></Watermark></WatermarkList>")
        for percent in range(20, 101, 3):
            read = []
            for fmt in (["-f", "png"], ["-f", "jpg", "-q", "75"]):
                shutil.rmtree(out, ignore_errors=True)
                subprocess.run([program, "-s", setting, *fmt, "--resize", f"percent:{percent}",
                                "-o", out, photo], env=env, capture_output=True)
                written = os.path.join(out, os.listdir(out)[0])
                scanned = subprocess.run(["zbarimg", "-q", "--raw", written],
                                         capture_output=True, text=True).stdout.strip()
                read.append(scanned == TEXT)
            rows.append((module_pixels(edge) * percent / 100, edge, percent, read))
    shutil.rmtree(work, ignore_errors=True)
    rows.sort()
    for pixels, edge, percent, read in rows:
        print(f"{pixels:5.2f} px/module  edge {edge:3d}  scaled {percent:3d} %  "
              f"png {'read' if read[0] else 'FAILED'}  jpg75 {'read' if read[1] else 'FAILED'}")
    failed = [pixels for pixels, _, _, read in rows if not all(read)]
    if failed:
        print(f"largest module that failed: {max(failed):.2f} px")


if __name__ == "__main__":
    main()
