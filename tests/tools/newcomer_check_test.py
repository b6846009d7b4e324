#!/usr/bin/python3
"""The newcomer check: its reading of the HUD's life icons from a PNG, and the first level of each
pack played by the game (its path the first argument) with the naive drives that must cost a
newcomer no life: no input, the joystick held toward the nearest enemy, and taps at it from the
start."""

import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import newcomer_check as check  # noqa: E402

GAME = None


def write_png(path, width, height, pixel):
    """An 8-bit RGB PNG whose rows use every filter kind in turn, so each is undone."""
    raw = b""
    for y in range(height):
        kind = y % 5
        line = bytearray()
        for x in range(width):
            line += bytes(pixel(x, y))
        prev = bytearray(b"".join(bytes(pixel(x, y - 1)) for x in range(width))) if y else bytearray(width * 3)
        out = bytearray()
        for i, v in enumerate(line):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], (prev[i - 3] if i >= 3 else 0)
            if kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
            else:
                pred = [0, a, b, (a + b) // 2][kind]
            out.append((v - pred) & 255)
        raw += bytes([kind]) + bytes(out)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class LifeIcons(unittest.TestCase):
    def test_lit_icons_are_counted_whatever_the_row_filters(self):
        gold, dark = (242, 207, 96), (30, 20, 10)
        for lit in range(4):
            def pixel(x, y, lit=lit):
                icon = (x - 17) // 8
                return gold if 4 <= y <= 19 and x >= 17 and icon < lit else dark
            with tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "hud.png")
                write_png(path, 60, 24, pixel)
                self.assertEqual(check.lives_shown(path), lit)


@unittest.skipUnless(len(sys.argv) > 1, "needs the game's path")
class FirstLevels(unittest.TestCase):
    def test_naive_drives_cost_no_life_in_the_first_twenty_seconds(self):
        for pack in (1, 2):
            for drive in ("still", "forward", "tapper"):
                result = check.run(GAME, pack, 1, drive, 0, 20)
                self.assertEqual(result["lost"], 0, f"{pack}-1 {drive}")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        GAME = sys.argv.pop(1)
    unittest.main()
