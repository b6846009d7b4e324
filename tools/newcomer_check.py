#!/usr/bin/python3
"""Newcomer check: how a player who has not learned to fire or take cover fares in a level's first
seconds. The game runs headless on input scripts of naive play, written here from the level's own
figures (`--dump-level`), and the life icons of the HUD are read from screenshots taken every 0.2 s:

  still      no input at all (reading the tips)
  forward    the joystick held toward the nearest enemy from the first second on, never firing
  wander S   the joystick pointed a new random way every 1 to 2 s (seed S), never firing
  tapper     stands at the start and taps on the nearest enemy once a second, as tip 2 says

Prints per level and drive the lives lost within the run, when the first was lost and how long the
tank lived (a tank still alive at the end counts the whole run). The same build gives the same figures.

Usage: tools/newcomer_check.py [--game build/release/dunebolt] [--levels 1:1,2:1] [--seconds 20]
                               [--wanders 24] [--jobs 4] [--level-file FILE]

--level-file plays a level file in its place (as the first of one's own levels, pack 3 level 1), to try a
layout before it goes into levels/.
"""

import argparse
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

FPS = 30
LIVES = 3
SCREEN_W, SCREEN_H = 480, 320
# The level comes up after the one-second loading screen; a newcomer's first touch comes half a second
# after that.
LEVEL_FRAME = 30
FIRST_INPUT_FRAME = LEVEL_FRAME + 15
SHOT_EVERY = 6  # frames between screenshots
# Where a drag begins: the left half of the screen, clear of the tips panel and the pause button.
DRAG_AT = (120, 220)
# The joystick's full deflection (its knob's travel).
JOY_MAX = 32
# The HUD's life icons: icon i (from 0) stands at x 17 + 8 i, y 4 to 19, gold while the life is left.
LIFE_X, LIFE_Y = 19, 12
MAX_JOBS = 4


def png_rows(path, count):
    """The first `count` rows of an 8-bit RGB PNG without interlace, as bytearrays of R, G, B."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, _, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour, body[12]) != (8, 2, 0):
                raise SystemExit(f"{path}: not an 8-bit RGB PNG without interlace")
        elif kind == b"IDAT":
            idat += body
    stride = width * 3
    raw = zlib.decompressobj().decompress(idat, (stride + 1) * count)
    prev, out = bytearray(stride), []
    for r in range(count):
        kind, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1 : (r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], (prev[i - 3] if i >= 3 else 0)
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(line)
        prev = line
    return out


def lives_shown(path):
    row = png_rows(path, LIFE_Y + 1)[LIFE_Y]
    lit = 0
    for i in range(LIVES):
        r, g, _ = row[(LIFE_X + 8 * i) * 3 : (LIFE_X + 8 * i) * 3 + 3]
        lit += r > 150 and g > 120
    return lit


def camera(level, x, y):
    """The camera's offset with the player's tank at (x, y): centred on it, held inside the arena."""
    return (
        min(0, max(SCREEN_W - level["levelWidth"], SCREEN_W / 2 - x)),
        min(0, max(SCREEN_H - level["levelHeight"], SCREEN_H / 2 - y)),
    )


def nearest_enemy(level):
    px, py = level["player"]["x"], level["player"]["y"]
    return min((e["locs"][0] for e in level["enemies"]), key=lambda p: math.hypot(p["x"] - px, p["y"] - py))


def drag(lines, frames, headings):
    """A finger drag from FIRST_INPUT_FRAME: `headings[k]` (degrees, 0 up, clockwise) holds for
    frames[k] to frames[k + 1]; the finger lifts at the last frame."""
    x0, y0 = DRAG_AT
    start = frames[0]
    lines.append(f"{start} touch 1 began {x0} {y0}")
    lines.append(f"{start + 4} touch 1 moved {x0} {y0}")  # held past 100 ms: a drag, not a tap
    for k, heading in enumerate(headings):
        dx, dy = math.sin(math.radians(heading)) * JOY_MAX, -math.cos(math.radians(heading)) * JOY_MAX
        for f in range(max(frames[k], start + 5), frames[k + 1]):
            lines.append(f"{f} touch 1 moved {x0 + dx:.2f} {y0 + dy:.2f}")
    lines.append(f"{frames[-1]} touch 1 ended {x0} {y0}")


def script(level, drive, seed, last_frame):
    lines = [f"# newcomer check: {drive}"]
    px, py = level["player"]["x"], level["player"]["y"]
    target = nearest_enemy(level)
    if drive == "forward":
        heading = math.degrees(math.atan2(target["x"] - px, -(target["y"] - py)))
        drag(lines, [FIRST_INPUT_FRAME, last_frame - 1], [heading])
    elif drive == "wander":
        rng = random.Random(seed)
        frames, headings = [FIRST_INPUT_FRAME], []
        while frames[-1] < last_frame - 1:
            headings.append(rng.uniform(0, 360))
            frames.append(min(last_frame - 1, frames[-1] + rng.randint(FPS, 2 * FPS)))
        drag(lines, frames, headings)
    elif drive == "tapper":
        cx, cy = camera(level, px, py)
        x, y = target["x"] + cx, target["y"] + cy
        for f in range(FIRST_INPUT_FRAME, last_frame, FPS):
            lines += [f"{f} touch 2 began {x:.2f} {y:.2f}", f"{f} touch 2 ended {x:.2f} {y:.2f}"]
    return lines


def run(game, pack, num, drive, seed, seconds, level_file=None):
    last_frame = LEVEL_FRAME + seconds * FPS
    with tempfile.TemporaryDirectory(prefix="newcomer-") as work:
        data = os.path.join(work, "data")
        os.makedirs(os.path.join(data, "levels"))
        if level_file:
            shutil.copy(level_file, os.path.join(data, "levels"))
        level = json.loads(subprocess.run([game, "--dump-level", str(pack), str(num), "--data-dir", data],
                                          check=True, capture_output=True, text=True).stdout)
        shots = list(range(LEVEL_FRAME, last_frame + 1, SHOT_EVERY))
        lines = script(level, drive, seed, last_frame)
        lines += [f"{f} screenshot {work}/s{f}.png" for f in shots]
        lines.sort(key=lambda line: int(line.split()[0]) if line[0].isdigit() else -1)
        path = os.path.join(work, "input.txt")
        with open(path, "w") as out:
            out.write("\n".join(lines) + "\n")
        done = subprocess.run([game, "--headless", "--level", str(pack), str(num), "--script", path,
                               "--data-dir", data, "--frames", str(last_frame + 2)],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit(f"{pack}-{num} {drive}: status {done.returncode}: {done.stderr.strip()}")
        timeline = [(f, lives_shown(os.path.join(work, f"s{f}.png"))) for f in shots]
    first_hit = next(((f - LEVEL_FRAME) / FPS for f, lives in timeline if lives < LIVES), None)
    died = next(((f - LEVEL_FRAME) / FPS for f, lives in timeline if lives == 0), None)
    # Every life that went counts, also one a health kit gave back.
    lost = sum(max(0, a[1] - b[1]) for a, b in zip([(LEVEL_FRAME, LIVES)] + timeline, timeline))
    return {"lost": lost, "firstHit": first_hit, "alive": died if died is not None else seconds}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default="build/release/dunebolt")
    parser.add_argument("--levels", default="1:1,2:1", help="P:L,P:L,...")
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--wanders", type=int, default=24, help="seeds of the wandering drive")
    parser.add_argument("--jobs", type=int, default=MAX_JOBS, help=f"games at once (at most {MAX_JOBS})")
    parser.add_argument("--level-file", help="play this level file (as pack 3 level 1) instead")
    args = parser.parse_args()
    levels = [tuple(int(n) for n in item.split(":")) for item in args.levels.split(",")]
    if args.level_file:
        levels = [(3, 1)]
    drives = [("still", 0), ("forward", 0), ("tapper", 0)] + [("wander", s) for s in range(1, args.wanders + 1)]
    jobs = [(p, l, d, s) for p, l in levels for d, s in drives]
    with ThreadPoolExecutor(max(1, min(args.jobs, MAX_JOBS))) as pool:
        results = list(pool.map(lambda j: run(args.game, *j, args.seconds, args.level_file), jobs))
    print(f"Newcomer check, {args.seconds} s a run (lives lost, first life lost at s, alive for s)")
    print("| Level | Drive | Lives lost | First lost (s) | Alive (s) |")
    print("|---|---|---|---|---|")
    for (p, l, d, s), r in zip(jobs, results):
        name = f"{d} {s}" if d == "wander" else d
        first = "-" if r["firstHit"] is None else f"{r['firstHit']:.1f}"
        print(f"| {p}-{l} | {name} | {r['lost']} | {first} | {r['alive']:.1f} |")
    for p, l in levels:
        mine = [r for (pp, ll, _, _), r in zip(jobs, results) if (pp, ll) == (p, l)]
        wander = [r for (pp, ll, d, _), r in zip(jobs, results) if (pp, ll) == (p, l) and d == "wander"]
        print(f"{p}-{l}: {sum(r['lost'] for r in mine)} lives lost in {len(mine)} runs; wandering "
              f"{sum(r['lost'] for r in wander) / max(1, len(wander)):.2f} lives a run, "
              f"{sum(r['lost'] == LIVES for r in wander)} of {len(wander)} dead")


if __name__ == "__main__":
    main()
