#!/usr/bin/env python3
"""Writes the pictures of the help memo file's hyper memo into data/help/:
KanvoHLP1.BMP, a hyper memo window in miniature (a 24-bit bitmap), and
KanvoHLP2.WMF, a pencil and its stroke (a placeable Windows metafile).
Run it again after changing a drawing here; the files are committed."""
import math
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "help")


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def rect(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.rows[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.rect(left, top, right, top + 1, colour)
        self.rect(left, bottom - 1, right, bottom, colour)
        self.rect(left, top, left + 1, bottom, colour)
        self.rect(right - 1, top, right, bottom, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < self.width and 0 <= y < self.height:
                    self.rows[y][x] = colour

    def hill(self, left, right, base, height, colour):
        for x in range(left, right):
            t = (x - left) / (right - left)
            top = base - int(height * math.sin(math.pi * t))
            self.rect(x, top, x + 1, base, colour)

    def bmp(self):
        stride = (self.width * 3 + 3) & ~3
        pixels = bytearray()
        for row in reversed(self.rows):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            pixels += line + bytes(stride - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(pixels),
                           3780, 3780, 0, 0)
        return header + info + bytes(pixels)


def window_picture():
    silver, navy, white = (192, 192, 192), (0, 0, 128), (255, 255, 255)
    c = Canvas(128, 88, silver)
    c.rect(0, 0, 128, 9, navy)
    c.rect(3, 2, 30, 7, white)
    c.frame(0, 0, 128, 88, (64, 64, 64))
    for i, width in enumerate((70, 58, 64, 40, 66, 52)):
        c.rect(6, 16 + i * 10, 6 + width, 20 + i * 10, (40, 40, 40))
    # Markers: blue underlined, red bold, green.
    c.rect(86, 15, 118, 19, (0, 0, 255))
    c.rect(86, 21, 118, 22, (0, 0, 255))
    c.rect(86, 27, 112, 32, (255, 0, 0))
    c.rect(86, 37, 116, 41, (0, 128, 0))
    # A picture: sky, hills, sun.
    c.rect(84, 50, 122, 80, (200, 230, 250))
    c.hill(84, 110, 80, 16, (90, 170, 80))
    c.hill(100, 122, 80, 12, (60, 140, 60))
    c.disc(113, 58, 4, (255, 170, 0))
    c.frame(84, 50, 122, 80, (0, 0, 0))
    # The pointer on the blue marker.
    for i in range(9):
        c.rect(100, 19 + i, 101 + i // 2, 20 + i, (0, 0, 0))
    return c.bmp()


def record(function, words):
    return struct.pack("<IH", 3 + len(words), function) + b"".join(
        struct.pack("<H", w & 0xFFFF) for w in words)


def pencil_metafile():
    objects = [0]
    body = bytearray()

    def select_new(create):
        nonlocal body
        body += create
        body += record(0x012D, [objects[0]])
        objects[0] += 1

    def brush(bgr):
        select_new(record(0x02FC, [0, bgr & 0xFFFF, bgr >> 16, 0]))

    def pen(bgr, width=0, style=0):
        select_new(record(0x02FA, [style, width, 0, bgr & 0xFFFF, bgr >> 16]))

    def polygon(points):
        nonlocal body
        body += record(0x0324, [len(points)] + [v for p in points for v in p])

    def polyline(points):
        nonlocal body
        body += record(0x0325, [len(points)] + [v for p in points for v in p])

    body += record(0x020B, [0, 0])          # window origin
    body += record(0x020C, [960, 1440])     # window extent: 1440 x 960
    pen(0x808080)
    brush(0xFFFFFF)
    polygon([(0, 0), (1439, 0), (1439, 959), (0, 959)])
    # The stroke the pencil drew.
    pen(0xC00000, 40)
    polyline([(120 + 40 * i, 700 - int(160 * math.sin(i / 2.2))) for i in range(20)])
    # The pencil: body, wood cone, lead, eraser.
    pen(0x000000, 0)
    brush(0x00C8F0)
    polygon([(1330, 180), (1420, 270), (1010, 680), (920, 590)])
    brush(0x96C8E6)
    polygon([(920, 590), (1010, 680), (880, 740)])
    brush(0x303030)
    polygon([(880, 740), (900, 700), (920, 720)])
    brush(0xC0A0F0)
    polygon([(1330, 180), (1420, 270), (1440, 250), (1350, 160)])
    body += record(0x0000, [])

    largest = 0
    i = 0
    while i < len(body):
        size = struct.unpack_from("<I", body, i)[0]
        largest = max(largest, size)
        i += size * 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + len(body) // 2, objects[0], largest, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1440, 960, 1440, 0)
    checksum = 0
    for k in range(0, 20, 2):
        checksum ^= struct.unpack_from("<H", placeable, k)[0]
    return placeable + struct.pack("<H", checksum) + header + bytes(body)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in (("KanvoHLP1.BMP", window_picture()), ("KanvoHLP2.WMF", pencil_metafile())):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print(name, len(data), "bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
