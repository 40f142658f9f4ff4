#!/usr/bin/env python3
"""Writes the program icon (a 32 x 32 and a 48 x 48 image in one .ico) for the Windows resources."""
import struct
import sys


def pixel(x, y, size):
    """BGRA of one pixel: a rounded tile with a violet-to-orange gradient and a white die face."""
    r = size * 0.22
    # Distance outside the rounded corners: clamp to the inner rectangle and measure from there.
    cx = min(max(x, r), size - 1 - r)
    cy = min(max(y, r), size - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    for px, py in ((0.3, 0.3), (0.7, 0.7), (0.5, 0.5), (0.7, 0.3), (0.3, 0.7)):
        if (x - px * size) ** 2 + (y - py * size) ** 2 <= (size * 0.08) ** 2:
            return (255, 255, 255, 255)
    t = (x + y) / (2 * (size - 1))
    red, green, blue = int(124 + (249 - 124) * t), int(58 + (115 - 58) * t), int(237 + (22 - 237) * t)
    return (blue, green, red, 255)


def image(size):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        rows.append(b"".join(bytes(pixel(x, y, size)) for x in range(size)))
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    andmask = bytes(mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    return header + xor + andmask


def main(path):
    sizes = (32, 48)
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
