#!/usr/bin/env python3
"""Draws the program's icon, a red eighth note on a dark disc, as a Windows
.ico with 16, 32 and 48 pixel images (32-bit BMP entries)."""
import struct
import sys


def pixel(x, y, size):
    s = size / 32.0
    cx, cy, r = 16 * s, 16 * s, 15.5 * s
    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    u, v = x / s, y / s
    head = ((u - 12.5) / 4.6) ** 2 + ((v - 22.5) / 3.4) ** 2 <= 1.0
    stem = 15.6 <= u <= 17.4 and 7 <= v <= 22.5
    flag = 17 <= u <= 17 + (v - 7) * 0.8 and 7 <= v <= 13 and u <= 22
    if head or stem or flag:
        return (230, 30, 40, 255)
    return (40, 40, 52, 255)


def image(size):
    rows = []
    for y in reversed(range(size)):  # BMP rows run bottom-up
        rows.append(b"".join(bytes((b, g, r, a)) for r, g, b, a in (pixel(x, y, size) for x in range(size))))
    mask_row = b"\0" * (((size + 31) // 32) * 4)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + mask_row * size


def main(path):
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
