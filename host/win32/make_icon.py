#!/usr/bin/env python3
"""Draws brivane.ico, the program's icon: a white card with a red diamond on a green rounded square, at 16, 32,
48 and 256 pixels (32-bit images with alpha). Run it again only to change the icon; the .ico is committed."""
import struct
import sys

SIZES = (16, 32, 48, 256)
FELT = (0x1F, 0x6B, 0x45)
CARD = (0xFA, 0xFA, 0xF5)
DIAMOND = (0xD9, 0x2B, 0x2B)
SAMPLES = 4  # per axis, for smooth edges


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(u, v):
    """The colour at (u, v) in the unit square, or None outside the icon."""
    if abs(u - 0.5) + abs(v - 0.55) <= 0.16:
        return DIAMOND
    if inside_rounded(u, v, 0.27, 0.16, 0.73, 0.90, 0.06):
        return CARD
    if inside_rounded(u, v, 0.02, 0.02, 0.98, 0.98, 0.18):
        return FELT
    return None


def image(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            totals = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size)
                    if colour:
                        covered += 1
                        for i in range(3):
                            totals[i] += colour[i]
            if covered:
                r, g, b = (t // covered for t in totals)
                row.append((b, g, r, covered * 255 // (SAMPLES * SAMPLES)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    # A DIB inside an icon: bottom-up rows, height doubled for the AND mask, which follows (all zero: the
    # alpha channel decides).
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(p) for row in reversed(rows) for p in row)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def main(path):
    images = [image(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "brivane.ico")
