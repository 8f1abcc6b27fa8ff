#!/usr/bin/env python3
"""Draws the program's icon (a blue rounded panel with a white screen and a stand) at the six
sizes Windows asks for and writes them as 32-bit images into vitrel_pannex_mobile.ico."""
import struct
import sys
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128)


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def pixel(x, y, n):
    # Sample at the pixel centre in a 0..1 square.
    u, v = (x + 0.5) / n, (y + 0.5) / n
    if inside_rounded(u, v, 0.20, 0.22, 0.80, 0.62, 0.04):  # the screen
        return (255, 255, 255, 255)
    if 0.46 <= u < 0.54 and 0.62 <= v < 0.74:  # the stand
        return (255, 255, 255, 255)
    if 0.32 <= u < 0.68 and 0.74 <= v < 0.80:  # its foot
        return (255, 255, 255, 255)
    if inside_rounded(u, v, 0.04, 0.04, 0.96, 0.96, 0.18):  # the panel
        return (37, 99, 180, 255)
    return (0, 0, 0, 0)


def image(n):
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(n)):  # bottom-up
        rows.append(b"".join(bytes((b, g, r, a)) for r, g, b, a in (pixel(x, y, n) for x in range(n))))
    mask_row = ((n + 31) // 32) * 4
    return header + b"".join(rows) + bytes(mask_row * n)


def main():
    images = [image(n) for n in SIZES]
    out = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for n, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("vitrel_pannex_mobile.ico")
    target.write_bytes(out)


if __name__ == "__main__":
    main()
