#!/usr/bin/env python3
"""Authoring aid for Dunebolt's level files: lays out arenas to the catalogue's figures, by design.

Every level is a row of rooms along the way from the player's start to the door: partitions across the
arena, two cells thick where the wall budget allows, with 7-cell gaps that zigzag from one partition to the
next, so no room can be seen, or fired into, from the one before. The start room holds no enemy. What grows
with a level's place in its pack (see Intent): cover blocks beside each way in thin out, more sentries stand
behind a block that hides them from the way in (flank them or bank a shot off a wall), heavier route enemies
in pack 2, and spare wall goes against the border instead of into the rooms. Patrols keep patrolling: every
route keeps clear, by the reach of a turning tank, of the other routes, the standing tanks, the props and the
player's start, since an enemy that touches any of them brakes for good. Pack 2's props are placed for
their use: crates just inside each way in, to be pushed ahead as cover; barrels where their 55 px blast
catches the most, and the heaviest, standing enemies; health kits on the near side of the hardest room's
way in, out of every enemy's sight.

Usage: generate_levels.py [--checker PATH] [--patrol-checker PATH] [--choose K] OUT_DIR [P:L[:seed] ...]
With the level checker given, each layout is checked as it is written and the next seed tried until one
passes; with the patrol checker too, a layout must also pass it (its patrols run by the game's own rules
for a minute); with --choose K the first K passing layouts are compared and the one that best meets the
level's intent is kept. The shipped levels were written with --choose 6, starting from seed 1; the levels
whose patrols ran into each other were later written again with both checkers (their route enemies keep
their types), and the others left as they were. Pack 1 level 23 and pack 2 level 4, for which no seed came
through in reasonable time, kept their layouts and had two waypoints each moved by hand. Pack 1 level 1 is
made by hand (first_level) and never rewritten.

Difficulty through each pack, as tools/difficulty_report.py measures it (the automatic player in human
mode, seeds 1 to 120; mean lives lost, a lost run counting as all three). Before the hand re-layouts below:
pack 1 rank correlation of lives lost with level number +0.71, last level 5th hardest of 24; pack 2 +0.55,
last level 4th of 10. Spikes and dips: 1-12 0.15 (against 0.06 and 0.00 beside it), 1-21 0.08 (against
0.48 and 0.35 before it), 2-5 0.53 (18 % of runs lost), 2-9 0.07 and 2-10 0.10 (against 0.65 for 2-8).
Re-laid by hand, every catalogue figure kept (wall cells moved, never added or removed):
- 1-12: a 2 x 2 block at the east mouth of the top lane (rows 4-5), where the sentry at its west end shot
  along 20 open cells at a tank coming up from the start (most lives lost there); and a wall (columns
  19-20, rows 21-26) beside the way into the lower room, so its east sentries no longer fire together at
  a tank coming through the gap. Paid for with filler cells of the lower room's left border. 0.15 -> 0.07.
- 1-21: the two blocks in the middle of the lower room (35 cells) moved under the upper room's block,
  where no enemy is: the seven patrollers now cross open ground. 0.08 -> 0.13.
- 2-5: the heavy sentry standing beside the only way into the door's lane (40 to 60 px from a tank rounding
  the wall column) moved up that lane behind the 3 x 2 block, to be fought at range from cover. 0.53 ->
  0.12 (4 % of runs lost).
- 2-9: route enemy 2 a heavy patroller (type 4). 0.07 -> 0.12.
- 2-10: route enemies 2 and 4 heavy patrollers (type 4). 0.10 -> 0.10: no change measured; it is still
  not among its pack's hardest.
After: pack 1 +0.73, last level 5th of 24; pack 2 +0.67, last level 5th of 10. Still off a rising curve:
1-22 (0.57) above 1-23 (0.17) and 1-24 (0.29), 1-19 (0.48) above 1-20 and 1-21, 2-8 (0.65) far above
2-9 and 2-10, and most of pack 1's first 17 levels lose almost nothing, so their order is ties. Two runs of
80 seeds with different random streams moved single levels by up to 0.3: read differences below 0.1 as
noise. 1-1 is unchanged: its one-wall arena is what the tutorial and the scripted playthroughs play, and
the human mode never loses a life there.

A second pass, measured the same way (seeds 1 to 120, one build; the report took 6 minutes with 4 games
at once). Before it: pack 1 +0.73, last level 5th of 24; pack 2 +0.67, last level 5th of 10. What the
human mode loses lives to is short range: a patroller that fires the moment it sees the tank, met just
past a way in, where a shell is too close to step aside from (a heavy shell takes all three lives); the
levels that lost almost nothing let every enemy be fought at range. So the re-layouts move patrols to the
ways through, keep each catalogue figure and move wall cells only, never add or remove them:
- 1-13: route enemy 2 from the upper middle column to its foot, beside the only way into the door's column
  (rows 41-49). 0.00 -> 0.18.
- 1-15: route enemy 4 from the second room to the fourth, beside its way out (column 5, rows 68-74); route
  enemies 1 and 3 to just inside the third and fourth rooms' ways in. 0.03 -> 0.13.
- 1-17: route enemy 5 from the middle room's upper lane to its lower one (row 29, columns 33-45), in front
  of the way down to the door's room. 0.03 -> 0.15.
- 1-24: route enemy 1 moved to wait below the way into the door's room (column 37, rows 40-47), across the
  way from route enemy 5 above it; the block that stood there went to that room's foot (rows 70-71).
  0.29 -> 0.44.
- 2-8: route enemies 7, 9 and 12 light patrollers (type 2): three heavy patrollers in the open field
  remain. 0.65 -> 0.43 (17 % of runs lost -> 7 %).
- 2-9: route enemy 3, a heavy patroller, from the second room to wait below the last room's way in (column
  71, rows 47-53); route enemy 1 further down to keep the two patrols apart. 0.12 -> 0.20.
- 2-10: heavy patrollers wait in the shadow beside the last two ways in: route enemy 2 below the way into
  the fifth room (column 94, rows 15-21), route enemy 3 (now type 4, a patroller) above the way into the
  last (column 116, rows 14-19); the 2 x 4 block that stood there went to the last room's foot and the light
  sentry beside it next to the barrel the old heavy sentry stood by. 0.10 -> 0.25.
The moves were found by trying straight patrol legs for one to three route enemies outside the start room,
each layout passing the level checker, the patrol check and the normal automatic player on seeds 1 to 3,
then measured on 40 seeds per level and the best confirmed on 160 (1-21 and 1-23 found none that beat their
noise). Stronger versions of 2-10 (a third ambush at the way into the fourth room: 0.61) were set aside:
the normal player lost one run in eight there. After, mean lives lost per level (before -> after):
  1:  1 0.00,  2 0.05,  3 0.03,  4 0.02,  5 0.04,  6 0.07,  7 0.03,  8 0.03,
      9 0.00, 10 0.03, 11 0.06, 12 0.07, 13 0.00->0.18, 14 0.08, 15 0.03->0.13, 16 0.07,
     17 0.03->0.15, 18 0.32, 19 0.48, 20 0.35, 21 0.13, 22 0.57, 23 0.17, 24 0.29->0.44
  2:  1 0.03,  2 0.02,  3 0.08,  4 0.00,  5 0.12,  6 0.07,  7 0.17,  8 0.65->0.43,
      9 0.12->0.20, 10 0.10->0.25
Pack 1 +0.86, last level 3rd of 24; pack 2 +0.83, last level 2nd of 10. Noise, judged by resampling the
120 seeds with replacement 300 times (the same draw for both reports, 90 % of the draws): pack 1 +0.62 to
+0.77 before, +0.76 to +0.88 after, a change of +0.09 to +0.18, beyond noise; pack 2 +0.32 to +0.80
before, +0.64 to +0.88 after, a change of +0.00 to +0.40: a rise, but ten levels keep it near the noise.
Each half of the seeds alone: pack 1 +0.87 and +0.78, pack 2 +0.87 and +0.76. Still off a rising curve:
1-21 (0.13) and 1-23 (0.17) below 1-18 to 1-22, 1-22 the hardest of pack 1, 2-8 above 2-9 and 2-10.

A third pass, after the normal player grew stronger (plans that stall give way, it returns fire, it keeps
out of barrel blasts) and the human mode with it; measured the same way (seeds 1 to 120, one build; the
before and after reports ran side by side, 2 games each, 5 minutes). With today's player and the levels
as above: pack 1 +0.72, last level 2nd of 24; pack 2 +0.71, last level 5th of 10 (2-10 0.07: the stronger player clears its ways in at range).
Pack 1's curve was held down by its early levels, not its late ones: 1-2 (0.07) and 1-3 (0.11) lost more
than any level from 1-4 to 1-12, and 1-13 (0.22) more than any from 1-14 to 1-17. 1-2 is left as it is:
the keyboard-only playthrough of it replays fixed input against its enemies' places, and every 1-2 that
lost less (0.01 to 0.03) broke it; 1-4 and 1-5 were made gentler in its place. The moves, found and
checked as in the second pass (level checker, patrol check, normal player won seeds 1 to 8), each
confirmed on seeds 121 to 320 (2-10 on 121 to 240), patrols moved only, no wall cell added or removed:
- 1-3: route enemy 3 starts at the east end of its lane (row 28, columns 7-17) beside the door's approach,
  not in the west corner (row 29, columns 6-15): it is seen from the gap across the open room, where it
  used to come out of the corner at short range as the tank turned down to the door. 0.11 -> 0.02 (0.01
  on seeds 121 to 320; the figures in brackets below are on those seeds too).
- 1-4: both patrols of the lower room drawn in from its west half onto short legs in its middle (route
  enemy 1 row 25, columns 10-18, was row 27, columns 5-22; route enemy 2 row 23, columns 15-23, was row
  21, columns 8-26): both are in view from the gap as the tank comes down, instead of one sweeping in from
  the west wall beside the door. 0.04 -> 0.00 (0.00).
- 1-5: the door's room keeps one patroller: route enemy 2, which crossed the way to the door (row 17,
  columns 7-14), patrols the second room from the start (column 65, rows 15-23), met early and in the
  open; route enemy 4 from that room to the upper half of the second room from the door (column 26, rows
  6-14). 0.04 -> 0.00 (0.00).
- 1-13: route enemy 2, which guarded the way into the door's column from its foot (column 29, rows 41-49),
  now patrols that column ten rows above the way in (row 30, columns 37-42), in view as the tank comes
  through; route enemy 3 from the door's column to the head of the start column (column 13, rows 14-19),
  seen up the column from afar. 0.22 -> 0.07 (0.07): a mid-pack level again, no longer above 1-14 to 1-17.
- 2-10: heavy patrollers wait where the tank comes into a room: route enemy 4 from the fifth room's east
  side to the fourth room's foot (row 29, columns 73-84), below and past its way in, met at short range on
  the way through; route enemy 6 from the last room's top corner across its middle (row 14, columns
  122-129), between the way in and the door; the heavy sentry, route enemy 5, from (row 15, column 123)
  to the door's row (row 10, column 117), covering the approach; the light patroller, route enemy 1,
  sweeps down from the third room's way in (column 49, rows 12-22). 0.07 -> 0.34 (0.30 on 121-240; 11 %
  of runs lost, each losing all three lives at once); the normal player won all of seeds 1 to 8.
After, mean lives lost per level (before -> after; the others as before, to the hundredth):
  1:  1 0.00,  2 0.07,  3 0.11->0.02,  4 0.04->0.00,  5 0.04->0.00,  6 0.00,  7 0.00,  8 0.00,
      9 0.00, 10 0.00, 11 0.02, 12 0.04, 13 0.22->0.07, 14 0.12, 15 0.03, 16 0.06,
     17 0.09, 18 0.31, 19 0.49, 20 0.17, 21 0.13, 22 0.53, 23 0.22, 24 0.53
  2:  1 0.05,  2 0.02,  3 0.07,  4 0.00,  5 0.05,  6 0.15,  7 0.28,  8 0.46,  9 0.25, 10 0.07->0.34
Pack 1 +0.72 -> +0.84, last level 2nd of 24; pack 2 +0.71 -> +0.81, last level 2nd of 10. Noise, judged as
in the second pass (the 120 seeds resampled with replacement 300 times, the same draws for both, 90 % of
the draws): pack 1 +0.65 to +0.77 before, +0.79 to +0.87 after, a change of +0.08 to +0.16; pack 2 +0.36
to +0.78 before, +0.68 to +0.88 after, a change of +0.04 to +0.41. Both rises are beyond the noise; pack
1 stays near +0.8 in nearly all draws, but pack 2's figure after is only just over +0.8 and about half
the draws fall below it. Each half of the seeds alone: pack 1 +0.81 and +0.87, pack 2 +0.79 and +0.81.
The moves were chosen on seeds 1 to 60, so the figures above flatter them a little; on fresh seeds 2-10 (0.30) is level with 2-7 (0.28) and 2-9
(0.25) within the noise. Still off a rising curve: 1-19 and 1-22 above 1-20, 1-21 and 1-23; 2-8 above
2-9 and 2-10.

The first level of each pack, for a newcomer. A person lost all three lives of 1-1 in about six seconds
while the human mode never loses one there: it fires, dodges and takes cover, and a first-timer does
none of that. tools/newcomer_check.py plays a level headless on scripts of naive play written from the
level's own figures, 20 s each, and reads the HUD's life icons every 0.2 s: no input at all; the joystick
held toward the nearest enemy from the start, never firing ("forward"); a wander, the joystick pointed a
new random way every 1 to 2 s, never firing (24 seeds); taps at the nearest enemy once a second from the
start ("tapper"). Before:
- 1-1: forward slid up the free-standing inner wall, came round its top end 150 px from the sentry and
  was hit three times: dead at 11.0 s. Wanders 0.54 lives a run, 1 of 24
  dead. No input and tapper lost nothing (the tapper's shell glances off the wall past the tank).
- 2-1: forward slid along the partition to its only gap and met the heavy patroller waiting below it:
  one heavy shell, all three lives at 8.0 s. Wanders 0.25 lives a run, 2 of 24 dead (each at once).
Re-laid by hand, every catalogue figure kept (wall cells moved, never added or removed):
- 1-1: the inner wall's 38 cells hang from the top border down to row 20 (columns 24-25), so the two
  halves meet only through the bottom third, and the sentry stands in the far top corner (row 7, column
  43; was row 13, column 37). Driving at it ends where the wall meets the top border, out of its sight;
  a shot at it through the wall glances off upwards; a tank that comes round the wall's foot is seen 200 px
  and more away, where its shells (100 px/s) can be driven out of.
- 2-1: a 2 x 2 stub on the partition's upper face (rows 15-16, columns 31-32), paid for with four filler
  cells of the lower room's left border, where the slide along the partition stops, in the start room;
  route enemies 1 and 2 swap routes, so the heavy patroller (enemy 1, type 4) patrols the lower room's far
  left (column 6, rows 21-29), met across the room, and the light one the beat below the gap, whose
  shells take one life each and can be backed out of.
After: 1-1 forward 0 lives, wanders 0.25 lives a run, 0 of 24 dead; 2-1 forward 0, wanders 0.04, 0 of
24 dead; no input and tapper 0 on both. The test newcomer_check holds no input, forward and tapper at no
life lost on both levels. Of the twenty layouts of 1-1 tried (a wall with lips at both ends
toward the start, the wall further left, the sentry elsewhere), a wall further left let the sentry see
more of the arena (wanders 0.9 to 1.3 lives), and lips kept forward in cover but not wanders (0.4 to 0.9).
The price: the way round is longer; the normal player wins 1-1 in 11.4 s (10.3 s before) against 7 s.
In human mode (seeds 1 to 120, main's automatic player of this date, one build; before and after on the
same build with only the two level files swapped): 1-1 0.00 -> 0.00 lives lost (time against target 1.72
-> 2.46), 2-1 0.05 -> 0.00 (2 runs of 120 lost -> none; 3.45 -> 3.27); every other level the same to the
hundredth. Pack 1 +0.84 -> +0.84, last level 2nd of 24; pack 2 +0.81 -> +0.86, last level 2nd of 10.
Resampled as in the second pass (300 draws of the 120 seeds, the same draws for both): pack 1 +0.78 to
+0.87, 87 % of draws at +0.8 or more, before and after; pack 2 +0.69 to +0.89 before (53 % of draws at
+0.8 or more), +0.77 to +0.91 after (89 %), a change of +0.00 to +0.14. Still off a rising curve: 1-19
and 1-22 above their neighbours, 2-8 (0.46) above 2-9 (0.25) and 2-10 (0.34). 2-8 with one of its three
heavy patrollers made light (route enemy 3, 5 or 11 of type 2; played as one's own level, seeds 1 to 120)
lost 0.46, 0.38 and 0.42, within the noise, so 2-8 was left as it is; no re-lay of 1-19, 1-22 or 2-8 was tried beyond that.
"""
import math, random, sys, os

P1 = [  # level, w, h, time, walls, door, e, route
 (1,48,32,7,189,'right',1,0),(2,60,42,11,313,'bottom',1,2),(3,60,32,13,311,'bottom',1,3),(4,48,32,7,225,'bottom',0,2),
 (5,85,32,23,465,'left',0,6),(6,60,32,11,279,'top',1,2),(7,114,39,28,651,'left',11,2),(8,96,32,16,447,'right',0,5),
 (9,55,32,18,341,'left',0,8),(10,48,32,7,247,'bottom',0,4),(11,48,60,13,539,'right',0,5),(12,60,39,26,641,'bottom',12,1),
 (13,48,52,10,651,'right',4,3),(14,69,53,24,497,'left',1,4),(15,48,96,27,733,'bottom',6,4),(16,59,39,14,343,'bottom',0,6),
 (17,59,50,27,700,'bottom',0,7),(18,96,60,46,1181,'right',0,13),(19,88,46,30,629,'left',2,11),(20,48,104,24,875,'bottom',0,20),
 (21,76,32,18,477,'bottom',1,7),(22,48,104,31,1195,'right',3,12),(23,63,104,38,1780,'top',26,6),(24,48,72,30,537,'right',5,8)]
P2 = [  # level, w, h, time, walls, door, e, E, route, type1, c, t, T, r, b, h
 (1,60,32,16,281,'bottom',1,1,3,4,6,4,2,1,2,1),(2,66,42,20,379,'right',2,1,3,2,5,10,4,1,2,0),
 (3,64,57,17,273,'bottom',0,1,7,2,4,0,32,0,2,0),(4,64,57,30,589,'bottom',0,2,9,2,12,8,10,4,4,0),
 (5,72,77,58,1130,'right',6,8,7,2,8,3,0,6,3,3),(6,66,58,22,406,'left',2,0,8,4,0,24,6,3,0,2),
 (7,85,58,30,523,'right',0,0,12,2,23,6,14,1,3,3),(8,83,77,48,399,'right',0,8,12,2,32,0,12,4,4,0),
 (9,83,77,65,978,'right',11,9,3,2,3,9,9,2,1,2),(10,133,32,25,632,'right',7,5,6,2,0,8,3,4,14,1)]

RADIUS = {'t': 11, 'T': 17, 'r': 12, 'b': 10, 'c': 8, 'h': 6}
SOLID = set('tTrbc')

class Fail(Exception):
    pass

def lerp(a, b, t):
    return a + (b - a) * t

class Intent:
    """What a level asks of the player, from its place in its pack (t = 0 first level, 1 last): early levels
    give cover after every chokepoint and lone patrols; later ones take the cover away, post more sentries
    behind blocks (banked shots, flanking) and, in pack 2, send more heavy tanks."""

    def __init__(self, pack, num):
        n = 24 if pack == 1 else 10
        t = (num - 1) / (n - 1)
        self.t = t
        self.partition_share = 0.8   # most of the wall cells a level may spend on partitions
        self.cover_share = 0.45      # most of the rest for cover beside the ways in
        self.cover_per_room = 3 if t < 0.25 else (2 if t < 0.5 else (1 if t < 0.8 else 0))
        if pack == 2:   # crates, trees and rocks give the cover there
            self.cover_per_room = max(0, self.cover_per_room - 1)
        self.nest_share = lerp(0.15, 0.7, t)
        self.heavy_share = lerp(0.15, 0.6, t)
        self.spare_middle = lerp(0.7, 0.2, t)

def rect_gap(a, b):
    dx = max(0, a[0] - b[2], b[0] - a[2]); dy = max(0, a[1] - b[3], b[1] - a[3])
    return math.hypot(dx, dy)

def seg_rect(x0, y0, x1, y1, r):
    """Liang-Barsky: does the segment cross the open rectangle r = (l, t, r, b)?"""
    t0, t1 = 0.0, 1.0
    dx, dy = x1 - x0, y1 - y0
    for p, q in ((-dx, x0 - r[0]), (dx, r[2] - x0), (-dy, y0 - r[1]), (dy, r[3] - y0)):
        if p == 0:
            if q <= 0: return False
        else:
            t = q / p
            if p < 0:
                if t > t1: return False
                t0 = max(t0, t)
            else:
                if t < t0: return False
                t1 = min(t1, t)
    return t1 - t0 > 1e-9

def seg_point_dist(x0, y0, x1, y1, px, py):
    dx, dy = x1 - x0, y1 - y0
    L = dx * dx + dy * dy
    t = 0 if L == 0 else max(0, min(1, ((px - x0) * dx + (py - y0) * dy) / L))
    return math.hypot(x0 + t * dx - px, y0 + t * dy - py)

# How far a patrolling tank reaches beyond its route's outline: it brakes at each waypoint 17 to 20 px
# short of it and drives on straight to the next, so it cuts the corners inwards and stays within the
# outline of its waypoints; about that line its hull, turning on the spot, sweeps a circle of about
# 21 px (a heavy tank's corners).
PATROL_REACH = 21
# Room kept between the reach of a patrol and whatever could brake it (another tank, a crate, a barrel).
PATROL_CLEARANCE = 4

def route_envelope(locs, reach=PATROL_REACH):
    """The rectangle a patrol on `locs` can cover: the outline of its waypoints grown by `reach`."""
    xs = [x for x, _ in locs]; ys = [y for _, y in locs]
    return (min(xs) - reach, min(ys) - reach, max(xs) + reach, max(ys) + reach)

class Level:
    def __init__(self, pack, figures, rng, kept_types=None):
        self.pack = pack; self.rng = rng; self.figures = figures; self.kept_types = kept_types
        if pack == 1:
            (self.num, self.w, self.h, self.time, self.walls, self.side, self.ne, self.nroute) = figures
            self.nE = 0; self.type1 = 2; self.props = dict(c=0, t=0, T=0, r=0, b=0, h=0)
        else:
            (self.num, self.w, self.h, self.time, self.walls, self.side, self.ne, self.nE, self.nroute, self.type1,
             c, t, T, r, b, h) = figures
            self.props = dict(c=c, t=t, T=T, r=r, b=b, h=h)
        W, H = self.w, self.h
        self.cells = [[' '] * W for _ in range(H)]
        for c in range(W):
            self.cells[0][c] = self.cells[H - 1][c] = 'x'
        for r in range(H):
            self.cells[r][0] = self.cells[r][W - 1] = 'x'
        self.obstacles = []   # (rect px, kind) kind 'wall' or 'prop'
        self.shot_rects = []  # exact rects that stop shots (walls, crates)
        self.shot_circles = []  # (x, y, r) trees, rocks, barrels
        self.reserved = []    # rects kept free of obstacles
        self.enemies = []     # dict(kind, type, locs, id)
        self.propcells = []
        W10, H10 = W * 10, H * 10
        for rr in ((0, 0, W10, 10), (0, H10 - 10, W10, H10), (0, 0, 10, H10), (W10 - 10, 0, W10, H10)):
            self.obstacles.append((rr, 'wall'))

    # -- grid helpers
    def wall_count(self):
        return sum(row.count('x') for row in self.cells)

    def add_block(self, r0, c0, hh, ww):
        for r in range(r0, r0 + hh):
            for c in range(c0, c0 + ww):
                self.cells[r][c] = 'x'
        rect = (c0 * 10, r0 * 10, (c0 + ww) * 10, (r0 + hh) * 10)
        self.obstacles.append((rect, 'wall')); self.shot_rects.append(rect)
        return rect

    def gap_ok(self, rect, gap_wall, gap_prop, ignore=None):
        for res in self.reserved:
            if rect_gap(rect, res) <= 0:
                return False
        for o, kind in self.obstacles:
            if o is ignore: continue
            g = gap_wall if kind == 'wall' else gap_prop
            if rect_gap(rect, o) < g:
                return False
        return True

    def place_door_at(self, v):
        """The door in cell v (from 0) along its edge."""
        W, H = self.w, self.h
        d = v + 1
        if self.side == 'top': r, c = 0, d - 1
        elif self.side == 'bottom': r, c = H - 1, d - 1
        elif self.side == 'left': r, c = d - 1, 0
        else: r, c = d - 1, W - 1
        horiz = self.side in ('top', 'bottom')
        for k in range(-2, 3):
            if horiz: self.cells[r][c + k] = ' '
            else: self.cells[r + k][c] = ' '
        self.cells[r][c] = 'd'
        self.door = (r, c)
        # keep the approach to the door clear: 9 cells along the edge, 9 deep
        x, y = c * 10 + 5, r * 10 + 5
        depth = 90
        if self.side == 'top': res = (x - 45, 0, x + 45, depth)
        elif self.side == 'bottom': res = (x - 45, H * 10 - depth, x + 45, H * 10)
        elif self.side == 'left': res = (0, y - 45, depth, y + 45)
        else: res = (W * 10 - depth, y - 45, W * 10, y + 45)
        self.reserved.append(res)
        # the border pieces beside the opening are walls again in the obstacle list (already there)

    def place_blocks(self, budget, gap=40):
        W, H = self.w, self.h
        tries = 0
        area = (W - 2) * (H - 2)
        while budget > 0 and tries < 6000:
            tries += 1
            big = max(3, min(12, int(math.sqrt(budget)) + 1))
            shape = self.rng.random()
            if shape < 0.4:   # long wall, 2 or 3 thick
                t = self.rng.choice((2, 2, 3)); L = self.rng.randint(5, max(5, min(22, budget // t)))
                hh, ww = (t, L) if self.rng.random() < 0.5 else (L, t)
            else:
                hh = self.rng.randint(2, big); ww = self.rng.randint(2, big)
            if hh * ww > budget:
                if budget < 4: break
                continue
            if hh + 10 > H or ww + 10 > W: continue
            r0 = self.rng.randint(5, H - 5 - hh); c0 = self.rng.randint(5, W - 5 - ww)
            rect = (c0 * 10, r0 * 10, (c0 + ww) * 10, (r0 + hh) * 10)
            if not self.gap_ok(rect, gap, gap):
                continue
            self.add_block(r0, c0, hh, ww)
            budget -= hh * ww
        return budget

    def place_bumps(self, budget, gap):
        """Blocks standing against the border, where the arena has no room left in the middle."""
        W, H = self.w, self.h
        tries = 0
        while budget > 0 and tries < 4000:
            tries += 1
            hh = self.rng.randint(2, 8); ww = self.rng.randint(2, 8)
            if hh * ww > budget:
                hh, ww = 1, min(budget, 8)
                if self.rng.random() < 0.5: hh, ww = ww, hh
            side = self.rng.choice('tblr')
            if side == 't': r0, c0, bi = 1, self.rng.randint(1, W - 1 - ww), 0
            elif side == 'b': r0, c0, bi = H - 1 - hh, self.rng.randint(1, W - 1 - ww), 1
            elif side == 'l': r0, c0, bi = self.rng.randint(1, H - 1 - hh), 1, 2
            else: r0, c0, bi = self.rng.randint(1, H - 1 - hh), W - 1 - ww, 3
            rect = (c0 * 10, r0 * 10, (c0 + ww) * 10, (r0 + hh) * 10)
            if not self.gap_ok(rect, gap, gap, ignore=self.obstacles[bi][0]):
                continue
            self.add_block(r0, c0, hh, ww)
            budget -= hh * ww
        return budget

    def fill_remainder(self, budget):
        """Adds the last few cells as a partial row under (or beside) an existing block."""
        blocks = [o for o in self.obstacles if o[1] == 'wall' and o[0][0] >= 10 and o[0][2] <= (self.w - 1) * 10
                  and o[0][1] >= 10 and o[0][3] <= (self.h - 1) * 10]
        self.rng.shuffle(blocks)
        for rect, _ in blocks:
            c0, r0, c1, r1 = rect[0] // 10, rect[1] // 10, rect[2] // 10, rect[3] // 10
            ww = c1 - c0
            if budget <= ww:
                ext = (c0 * 10, r1 * 10, (c0 + budget) * 10, (r1 + 1) * 10)
                if self.gap_ok(ext, 40, 40, ignore=rect):
                    self.add_block(r1, c0, 1, budget)
                    return 0
        return budget

    def free_box(self, x, y, half, gap=1):
        rect = (x - half, y - half, x + half, y + half)
        for o, kind in self.obstacles:
            if rect_gap(rect, o) < gap:
                return False
        return True

    def prop_shape(self, ch, x, y):
        r = RADIUS[ch]
        return (x - r, y - r, x + r, y + r)

    def place_props(self):
        W, H = self.w, self.h
        order = ['T', 't', 'r', 'c']
        for ch in order:
            n = self.props[ch]
            placed = 0
            tries = 0
            while placed < n:
                tries += 1
                if tries > 20000: raise Fail('props ' + ch)
                # hedges: runs of 2-4 props in a row, touching, for trees, rocks and crates
                run = 1
                if ch in 'tTrc' and n - placed >= 2 and self.rng.random() < 0.6:
                    run = min(n - placed, self.rng.randint(2, 4))
                step = {'T': 3, 't': 2, 'r': 2, 'c': 2}.get(ch, 2)
                horiz = self.rng.random() < 0.5
                r = self.rng.randint(4, H - 5); c = self.rng.randint(4, W - 5)
                cellsrun = [(r, c + k * step) if horiz else (r + k * step, c) for k in range(run)]
                if any(not (3 <= rr < H - 3 and 3 <= cc < W - 3) for rr, cc in cellsrun): continue
                if any(self.cells[rr][cc] != ' ' for rr, cc in cellsrun): continue
                shapes = [self.prop_shape(ch, cc * 10 + 5, rr * 10 + 5) for rr, cc in cellsrun]
                hull = (min(s[0] for s in shapes), min(s[1] for s in shapes), max(s[2] for s in shapes), max(s[3] for s in shapes))
                if ch == 'h':
                    if not self.gap_ok(hull, 12, 12): continue
                else:
                    g = 36 if tries < 6000 else (32 if tries < 12000 else 30)
                    if not self.gap_ok(hull, g, g - 1): continue
                for (rr, cc), s in zip(cellsrun, shapes):
                    self.cells[rr][cc] = ch
                    self.propcells.append((rr, cc, ch))
                    x, y = cc * 10 + 5, rr * 10 + 5
                    if ch == 'c': self.shot_rects.append((x - 8, y - 8, x + 8, y + 8))
                    elif ch != 'h': self.shot_circles.append((x, y, RADIUS[ch]))
                if ch != 'h':
                    self.obstacles.append((hull, 'prop'))
                else:
                    self.reserved.append(hull)
                placed += run

    def sees_player(self, x, y):
        px, py = self.player
        for ox, oy in ((x, y), (x - 8.5, y), (x + 2, y + 2), (x - 2, y - 2), (x - 10.5, y + 2), (x - 6.5, y - 2)):
            y_ = oy
            blocked = any(seg_rect(ox, y_, px, py, r) for r in self.shot_rects) or \
                      any(seg_point_dist(ox, y_, px, py, cx, cy) < cr - 1 for cx, cy, cr in self.shot_circles)
            if not blocked:
                return True
        return False

    def enemy_spot(self, min_player=120):
        W, H = self.w, self.h
        for _ in range(4000):
            c = self.rng.randint(3, W - 3); r = self.rng.randint(3, H - 3)
            x, y = c * 10, r * 10
            if math.hypot(x - self.player[0], y - self.player[1]) < min_player: continue
            if not self.free_box(x, y, 15, 6): continue
            if any(rect_gap((x - 15, y - 15, x + 15, y + 15), res) <= 0 for res in self.reserved): continue
            if any(math.hypot(x - e['locs'][0][0], y - e['locs'][0][1]) < 40 for e in self.enemies): continue
            if any(self.sweep_hits(e, x, y) for e in self.enemies): continue
            # the cells the enemy's markers go into must be empty floor
            if self.cells[r][c] != ' ' or self.cells[r][c + 1] != ' ' or self.cells[r][c - 1] not in ' x': continue
            if self.sees_player(x, y): continue
            return x, y
        raise Fail('no enemy spot')

    def sweep_hits(self, e, x, y, half=16):
        """Whether something `half` px about (x, y) (a standing tank, a barrel) would stand in patroller e's
        way: a patrol that touches a tank, a crate or a barrel brakes for good."""
        locs = e['locs']
        if len(locs) < 2: return False
        return rect_gap(route_envelope(locs), (x - half, y - half, x + half, y + half)) < PATROL_CLEARANCE

    def put_prop(self, r, c, ch):
        self.cells[r][c] = ch
        self.propcells.append((r, c, ch))
        x, y = c * 10 + 5, r * 10 + 5
        hull = self.prop_shape(ch, x, y)
        if ch == 'h':
            self.reserved.append(hull)
        else:
            self.shot_circles.append((x, y, RADIUS[ch]))
            self.obstacles.append((hull, 'prop'))

    def prop_spot_ok(self, r, c, ch, tight=False):
        W, H = self.w, self.h
        if not (3 <= r < H - 3 and 3 <= c < W - 3) or self.cells[r][c] != ' ':
            return False
        x, y = c * 10 + 5, r * 10 + 5
        hull = self.prop_shape(ch, x, y)
        g = 12 if ch == 'h' else ((18 if tight else 26) if ch == 'b' else 32)
        if not self.gap_ok(hull, g, g):
            return False
        for e in self.enemies:
            ex, ey = e['locs'][0]
            if rect_gap(hull, (ex - 18, ey - 18, ex + 18, ey + 18)) <= 0:
                return False
            if ch != 'h' and len(e['locs']) > 1 and self.sweep_hits(e, x, y, half=RADIUS[ch]):
                return False
        return True

    def walls_to_budget(self, budget, middle_share=1.0):
        """Spends the remaining wall cells: a share as blocks standing in the rooms (cover), the rest against
        the border, where they shape the rooms without offering cover on the way."""
        middle = int(budget * middle_share)
        budget = budget - middle + self.place_blocks(middle)
        if budget: budget = self.place_bumps(budget, 40)
        if budget: budget = self.fill_remainder(budget)
        if budget: budget = self.place_blocks(budget, 40)
        if budget: budget = self.place_blocks(budget, 30)
        if budget: budget = self.place_bumps(budget, 30)
        return budget

    # -- the designed layout: rooms along the way from the start to the door ------------------------------

    def setup_frame(self):
        """u runs from the edge opposite the door (0) to the door's edge (Lp - 1); v runs along the door's edge."""
        self.axis_y = self.side in ('top', 'bottom')
        self.Lp = self.h if self.axis_y else self.w
        self.Lc = self.w if self.axis_y else self.h

    def cell(self, u, v):
        s = self.side
        if s == 'bottom': return u, v
        if s == 'top': return self.h - 1 - u, v
        if s == 'right': return v, u
        return v, self.w - 1 - u

    def uv(self, r, c):
        s = self.side
        if s == 'bottom': return r, c
        if s == 'top': return self.h - 1 - r, c
        if s == 'right': return c, r
        return self.w - 1 - c, r

    def uv_of_px(self, x, y):
        return self.uv(int(y // 10), int(x // 10))

    def block_uv(self, u0, uu, v0, vv):
        """Wall block covering u0 .. u0 + uu - 1 by v0 .. v0 + vv - 1."""
        a = self.cell(u0, v0); b = self.cell(u0 + uu - 1, v0 + vv - 1)
        r0, c0 = min(a[0], b[0]), min(a[1], b[1])
        return r0, c0, abs(a[0] - b[0]) + 1, abs(a[1] - b[1]) + 1

    def rect_uv(self, u0, uu, v0, vv):
        r0, c0, hh, ww = self.block_uv(u0, uu, v0, vv)
        return (c0 * 10, r0 * 10, (c0 + ww) * 10, (r0 + hh) * 10)

    def room_of(self, x, y):
        u, _ = self.uv_of_px(x, y)
        k = 0
        for i, (u0, th, _) in enumerate(self.parts):
            if u >= u0 + th:
                k = i + 1
        return k

    def room_range(self, k):
        """The u cells (first, last) of room k: room 0 holds the start, the last room the door."""
        lo = 1 if k == 0 else self.parts[k - 1][0] + self.parts[k - 1][1]
        hi = self.Lp - 2 if k == len(self.parts) else self.parts[k][0] - 1
        return lo, hi

    def entry_gap(self, k):
        """Centre (x, y) in pixels of the gap by which room k is entered; the player's start for room 0."""
        if k == 0 or not self.parts:
            return self.player
        u0, th, gaps = self.parts[k - 1]
        best = None
        for g0, g1 in gaps:
            r, c = self.cell(u0 + th // 2, (g0 + g1) // 2)
            p = (c * 10 + 5, r * 10 + 5)
            d = math.hypot(p[0] - self.player[0], p[1] - self.player[1])
            if best is None or d < best[0]:
                best = (d, p)
        return best[1]

    def plan_partitions(self):
        """Partitions across the way to the door, each with one or two gaps, the gaps zigzagging so that the
        player crosses every room and cannot see, nor be seen, from one end to the other."""
        W, H = self.w, self.h
        border = 2 * W + 2 * H - 4 - 5
        inner = self.walls - border
        Lc, Lp = self.Lc, self.Lp
        gw = 7
        two = Lc > 60
        self.flip = self.rng.random() < 0.5
        def layout(k):
            if two:
                return (0.2, 0.8) if k % 2 == 0 else (0.5,)
            a = 0.22 if (k % 2 == 0) != self.flip else 0.78
            return (a,)
        self.parts = []
        self.part_rects = []
        n_space = max(0, min(6, (Lp - 2) // 14 - 1))
        for th in (2, 1):
            for n in range(n_space, 0, -1):
                cost = sum(th * (Lc - 2 - len(layout(k)) * gw) for k in range(n))
                if cost <= inner * self.intent.partition_share:
                    break
            else:
                continue
            break
        else:
            n = 0
        if n == 0:
            return
        room = (Lp - 2 - n * th) / (n + 1)
        for k in range(n):
            u0 = int(round(1 + room * (k + 1) + th * k))
            gaps = []
            for a in layout(k):
                g0 = int(round(a * Lc - gw / 2)) + self.rng.randint(-2, 2)
                g0 = max(4, min(Lc - 5 - gw, g0))
                gaps.append((g0, g0 + gw))
            v = 1
            for g0, g1 in gaps + [(Lc - 1, Lc - 1)]:
                if g0 > v:
                    self.part_rects.append(self.add_block(*self.block_uv(u0, th, v, g0 - v)))
                v = g1
            self.parts.append((u0, th, gaps))
            for g0, g1 in gaps:  # the gap and its approach stay free
                self.reserved.append(self.rect_uv(max(1, u0 - 4), th + 8, g0, g1 - g0))

    def door_v(self):
        Lc = self.Lc
        if self.parts:
            gaps = self.parts[-1][2]
            a = sum((g0 + g1) / 2 for g0, g1 in gaps) / len(gaps) / Lc
            if len(gaps) == 2: f = self.rng.uniform(0.45, 0.55)
            else: f = self.rng.uniform(0.7, 0.8) if a < 0.5 else self.rng.uniform(0.2, 0.3)
        else:
            f = self.rng.uniform(0.25, 0.75)
        return max(4, min(Lc - 5, int(round(f * Lc))))

    def place_player_designed(self):
        Lc = self.Lc
        if self.parts:
            lo, hi = self.room_range(0)
            u = max(5, (lo + hi) // 2)
            gaps = self.parts[0][2]
            a = sum((g0 + g1) / 2 for g0, g1 in gaps) / len(gaps) / Lc
            if len(gaps) == 2: f = self.rng.choice((0.5,))
            else: f = 0.8 if a < 0.5 else 0.2
        else:
            u = 6
            f = 1 - self.door[1 if self.axis_y else 0] / Lc
        v = max(5, min(Lc - 6, int(round(f * Lc)) + self.rng.randint(-2, 2)))
        r, c = self.cell(u, v)
        self.player = (c * 10, r * 10)
        self.cells[r][c] = 'p'
        self.reserved.append((c * 10 - 35, r * 10 - 35, c * 10 + 35, r * 10 + 35))

    def zone_sample(self, k, deep=0):
        lo, hi = self.room_range(k)
        if not self.parts:
            lo = max(lo, self.uv_of_px(*self.player)[0] + 12)
        lo = min(hi, lo + 2 + deep)
        u = self.rng.randint(lo, max(lo, hi - 2)); v = self.rng.randint(3, self.Lc - 4)
        return self.cell(u, v)

    def pick_room(self, power):
        n = len(self.parts)
        if n == 0:
            return 0
        weights = [k ** power for k in range(1, n + 1)]
        return self.rng.choices(range(1, n + 1), weights)[0]

    def line_rooms(self, budget):
        """Where a level has more wall than open floor can take as blocks, the rooms get thick side walls,
        the later rooms first: they grow narrower towards the door, with less room to dodge."""
        used = 0
        fixed = set(map(tuple, self.part_rects)) | {o for o, _ in self.obstacles[:4]}
        for k in range(len(self.parts), -1, -1):
            lo, hi = self.room_range(k)
            for low_side in (True, False):
                for w in range(8, 0, -1):
                    if used + w * (hi - lo + 1) > budget: continue
                    v0 = 1 if low_side else self.Lc - 1 - w
                    rect = self.rect_uv(lo, hi - lo + 1, v0, w)
                    if any(rect_gap(rect, res) <= 0 for res in self.reserved): continue
                    if any(o not in fixed and rect_gap(rect, o) < 40 for o, _ in self.obstacles): continue
                    self.add_block(*self.block_uv(lo, hi - lo + 1, v0, w))
                    used += w * (hi - lo + 1)
                    break
        return used

    def place_cover(self, budget):
        """Blocks beside the way in of every room: somewhere to stop behind after a chokepoint."""
        used = 0
        for k in range(1, len(self.parts) + 1):
            gx, gy = self.entry_gap(k)
            gu, gv = self.uv_of_px(gx, gy)
            lo, hi = self.room_range(k)
            for _ in range(self.intent.cover_per_room):
                for _ in range(200):
                    uu, vv = self.rng.choice(((2, 3), (3, 2), (2, 4), (3, 3)))
                    if used + uu * vv > budget: return used
                    u0 = self.rng.randint(lo + 4, lo + 9)
                    v0 = gv + self.rng.choice((-1, 1)) * self.rng.randint(6, 12)
                    if u0 + uu > hi - 3 or v0 < 3 or v0 + vv > self.Lc - 3: continue
                    rect = self.rect_uv(u0, uu, v0, vv)
                    if not self.gap_ok(rect, 40, 40): continue
                    self.add_block(*self.block_uv(u0, uu, v0, vv))
                    used += uu * vv
                    break
        return used

    def plan_nests(self, count, budget):
        """Sentry posts with a block between the sentry and the room's way in: the direct shot from the
        entrance is blocked, so the player flanks or banks a shell off the walls."""
        self.nests = []
        used = 0
        for _ in range(count):
            if used + 8 > budget: break
            for _ in range(300):
                k = self.pick_room(1)
                r, c = self.zone_sample(k, deep=5)
                x, y = c * 10, r * 10
                if not self.free_box(x, y, 15, 8): continue
                if any(rect_gap((x - 18, y - 18, x + 18, y + 18), res) <= 0 for res in self.reserved): continue
                if math.hypot(x - self.player[0], y - self.player[1]) < 150: continue
                gx, gy = self.entry_gap(k)
                d = math.hypot(gx - x, gy - y)
                if d < 100: continue
                dx, dy = (gx - x) / d, (gy - y) / d
                px_, py_ = x + dx * 55, y + dy * 55
                pr, pc = int(py_ // 10), int(px_ // 10)
                if abs(dx) > abs(dy): hh, ww = 4, 2
                else: hh, ww = 2, 4
                r0, c0 = pr - hh // 2, pc - ww // 2
                if r0 < 2 or c0 < 2 or r0 + hh > self.h - 2 or c0 + ww > self.w - 2: continue
                rect = (c0 * 10, r0 * 10, (c0 + ww) * 10, (r0 + hh) * 10)
                if not self.gap_ok(rect, 40, 40): continue
                if rect_gap(rect, (x - 15, y - 15, x + 15, y + 15)) < 20: continue
                self.add_block(r0, c0, hh, ww)
                self.reserved.append((x - 16, y - 16, x + 16, y + 16))
                self.nests.append((x, y, k))
                used += hh * ww
                break
        return used

    def tree_hedge(self):
        """Where walls are too few for a partition, big trees stand in a line across the arena with one gap."""
        n = self.props['T']
        Lc = self.Lc
        gw = 9
        g0 = int(round((0.22 if self.flip else 0.78) * Lc - gw / 2))
        spots = [v for v in range(3, Lc - 3, 3) if not (g0 - 2 <= v <= g0 + gw + 2)]
        if len(spots) > n:
            return 0
        u = self.Lp // 2
        placed = 0
        for v in spots:
            r, c = self.cell(u, v)
            if self.cells[r][c] != ' ': continue
            self.cells[r][c] = 'T'; self.propcells.append((r, c, 'T'))
            x, y = c * 10 + 5, r * 10 + 5
            self.shot_circles.append((x, y, RADIUS['T']))
            self.obstacles.append((self.prop_shape('T', x, y), 'prop'))
            placed += 1
        self.parts = [(u, 1, [(g0, g0 + gw)])]
        self.reserved.append(self.rect_uv(u - 4, 9, g0, gw))
        return placed

    def place_crate_cover(self):
        """Crates just inside each room, beside its way in: pushed ahead, they are cover that moves along."""
        placed = 0
        want = self.props['c']
        rooms = list(range(1, len(self.parts) + 1))
        if not rooms or not want:
            return 0
        per_room = max(1, min(3, want // (2 * len(rooms))))
        for k in rooms:
            gx, gy = self.entry_gap(k)
            gu, gv = self.uv_of_px(gx, gy)
            lo, hi = self.room_range(k)
            for _ in range(per_room):
                if placed + 2 > want: return placed
                for _ in range(200):
                    u = self.rng.randint(lo + 4, lo + 8)
                    v = gv + self.rng.choice((-1, 1)) * self.rng.randint(3, 8)
                    cellsrun = [self.cell(u, v), self.cell(u, v + 2)]
                    if any(not (3 <= rr < self.h - 3 and 3 <= cc < self.w - 3) or self.cells[rr][cc] != ' '
                           for rr, cc in cellsrun): continue
                    shapes = [self.prop_shape('c', cc * 10 + 5, rr * 10 + 5) for rr, cc in cellsrun]
                    hull = (min(s[0] for s in shapes), min(s[1] for s in shapes), max(s[2] for s in shapes),
                            max(s[3] for s in shapes))
                    if not self.gap_ok(hull, 36, 35): continue
                    for (rr, cc) in cellsrun:
                        self.cells[rr][cc] = 'c'; self.propcells.append((rr, cc, 'c'))
                        x, y = cc * 10 + 5, rr * 10 + 5
                        self.shot_rects.append((x - 8, y - 8, x + 8, y + 8))
                    self.obstacles.append((hull, 'prop'))
                    placed += 2
                    break
        return placed

    def spot_ok(self, x, y, nest=False):
        r, c = y // 10, x // 10
        if not (3 <= r < self.h - 3 and 3 <= c < self.w - 3): return False
        if math.hypot(x - self.player[0], y - self.player[1]) < 120: return False
        if not self.free_box(x, y, 15, 6): return False
        if not nest and any(rect_gap((x - 15, y - 15, x + 15, y + 15), res) <= 0 for res in self.reserved):
            return False
        if any(math.hypot(x - e['locs'][0][0], y - e['locs'][0][1]) < 40 for e in self.enemies): return False
        if any(self.sweep_hits(e, x, y) for e in self.enemies): return False
        if self.cells[r][c] != ' ' or self.cells[r][c + 1] != ' ' or self.cells[r][c - 1] not in ' x': return False
        if self.sees_player(x, y): return False
        return True

    def route_ok(self, pts, standing):
        W, H = self.w, self.h
        for (px, py) in pts:
            if not (30 <= px <= W * 10 - 30 and 30 <= py <= H * 10 - 30): return False
            if not self.free_box(px, py, 22, 2): return False
            if self.parts and self.room_of(px, py) == 0: return False
            if not self.parts and self.uv_of_px(px, py)[0] < self.uv_of_px(*self.player)[0] + 10: return False
        # Left alone, no patrol ever touches another tank, a prop or the player standing at the start: its
        # whole reach keeps clear of them, and of every other patrol's reach, so no two routes cross.
        reach = route_envelope(pts)
        if any(rect_gap(reach, o) < 2 for o, _ in self.obstacles): return False
        if any(self.sweep_hits({'locs': pts}, *e['locs'][0]) for e in standing if len(e['locs']) == 1): return False
        if any(rect_gap(reach, route_envelope(e['locs'])) < PATROL_CLEARANCE
               for e in self.enemies if len(e['locs']) > 1): return False
        if self.sweep_hits({'locs': pts}, *self.player, half=20): return False
        return True

    def patrol_route(self, standing):
        # Shorter legs only where the usual ones find no room clear of everything else.
        return self.patrol_route_with(standing, 6) or self.patrol_route_with(standing, 4)

    def patrol_route_with(self, standing, shortest):
        for _ in range(200):
            k = self.pick_room(1)
            r, c = self.zone_sample(k)
            x, y = c * 10, r * 10
            if not self.spot_ok(x, y): continue
            for _ in range(40):
                kind = self.rng.random()
                L1 = self.rng.randint(shortest, 22) * 10 * self.rng.choice((-1, 1))
                L2 = self.rng.randint(shortest, 16) * 10 * self.rng.choice((-1, 1))
                if kind < 0.45:
                    pts = [(x, y), (x + L1, y)] if self.rng.random() < 0.5 else [(x, y), (x, y + L1)]
                elif kind < 0.8:
                    pts = [(x, y), (x + L1, y), (x + L1, y + L2), (x, y + L2)]
                else:
                    pts = [(x, y), (x, y + L2), (x + L1, y + L2), (x + L1, y)]
                if self.route_ok(pts, standing):
                    return pts
        return None

    def assign_types(self):
        """Route enemy 1 as the catalogue gives it; of the others a growing share is heavy, spread over the
        ids so that heavy tanks come in among the light ones. A level written again keeps the types (and so
        the lives) its route enemies had."""
        if self.kept_types is not None:
            self.types = {i: self.kept_types.get(i, 2) for i in range(1, self.nroute + 1)}
            return
        types = {}
        others = list(range(2, self.nroute + 1))
        n_heavy = int(round(self.intent.heavy_share * len(others))) if self.pack == 2 else 0
        heavy_ids = set(others[len(others) - 1 - int(k * len(others) / max(1, n_heavy))] for k in range(n_heavy))
        for i in range(1, self.nroute + 1):
            if self.pack == 1: t = 2
            elif i == 1: t = self.type1
            elif i in heavy_ids: t = 4 if self.rng.random() < 0.6 else 3
            else: t = 1 if self.rng.random() < 0.2 else 2
            types[i] = t
        self.types = types

    def place_enemies_designed(self):
        weights = {1: 1, 2: 1.5, 3: 2.5, 4: 3.5}
        sentries = [('route', i, self.types[i]) for i in self.types if self.types[i] in (1, 3)]
        sentries += [('e', None, 1)] * self.ne + [('E', None, 3)] * self.nE
        sentries.sort(key=lambda s: -weights[s[2]])   # the heavy ones take the deepest posts
        nests = sorted(self.nests, key=lambda n: -n[2])
        def put(kind, i, t, locs):
            if kind == 'route':
                self.enemies.append({'id': i, 'type': t, 'locs': locs})
            else:
                self.enemies.append({'id': None, 'kind': kind, 'type': t, 'locs': locs})
        rest = []
        for s in sentries:
            while nests:
                x, y, k = nests.pop(0)
                if self.spot_ok(x, y, nest=True):
                    put(s[0], s[1], s[2], [(x, y)])
                    break
            else:
                rest.append(s)
        patrollers = [i for i in sorted(self.types) if self.types[i] in (2, 4)]
        for i in patrollers:
            standing = list(self.enemies)   # no patrol drives over where another tank starts
            pts = self.patrol_route(standing)
            if pts is None:
                raise Fail('patrol %d' % i)
            put('route', i, self.types[i], pts)
        for kind, i, t in rest:
            for _ in range(3000):
                k = self.pick_room(2 if t == 3 else 1)
                r, c = self.zone_sample(k)
                if self.spot_ok(c * 10, r * 10):
                    put(kind, i, t, [(c * 10, r * 10)])
                    break
            else:
                x, y = self.enemy_spot()
                put(kind, i, t, [(x, y)])
        for e in self.enemies:
            x, y = e['locs'][0]
            r, c = y // 10, x // 10
            if e['id'] is None:
                self.cells[r][c] = e['kind']
            else:
                for k, ch in enumerate(str(e['id'])):
                    self.cells[r][c + k] = ch

    def place_barrels(self):
        """Barrels beside enemy groups: one shell at a barrel takes out every tank within its 55 px blast, so
        the barrels go where the blast catches the most, and the heaviest, of the standing enemies."""
        def value(cx, cy):
            return sum((2 if len(o['locs']) == 1 else 1) * (1 + (o['type'] in (3, 4)))
                       for o in self.enemies
                       if math.hypot(o['locs'][0][0] - cx, o['locs'][0][1] - cy) <= 50)
        for _ in range(self.props['b']):
            spots = set()
            for e in self.enemies:
                ex, ey = e['locs'][0]
                for k in range(24):
                    a = k * math.pi / 12
                    for d in range(28, 52, 4):
                        spots.add((int((ey + d * math.sin(a)) // 10), int((ex + d * math.cos(a)) // 10)))
            best = []
            for tight in (False, True):
                for r, c in sorted(spots):
                    cx, cy = c * 10 + 5, r * 10 + 5
                    if math.hypot(cx - self.player[0], cy - self.player[1]) < 120: continue
                    if not self.prop_spot_ok(r, c, 'b', tight=tight): continue
                    v = value(cx, cy)
                    # a barrel already beside an enemy makes the next one there worth less
                    v -= sum(2 for (rr, cc, ch) in self.propcells if ch == 'b' and
                             math.hypot(cc * 10 + 5 - cx, rr * 10 + 5 - cy) < 80)
                    best.append((v, self.rng.random(), r, c))
                if best: break
            if not best:
                raise Fail('barrel')
            best.sort(reverse=True)
            self.put_prop(best[0][2], best[0][3], 'b')

    def place_kits(self):
        """Health kits on the near side of the hardest rooms' ways in, out of every enemy's sight."""
        weights = {1: 1, 2: 1.5, 3: 2.5, 4: 3.5}
        n = len(self.parts)
        threat = [0.0] * (n + 1)
        for e in self.enemies:
            threat[self.room_of(*e['locs'][0])] += weights[e['type']]
        # past the first room when there are several, so a kit comes after some fighting, not at the start
        hard = sorted(range(2 if n >= 2 else 1, n + 1), key=lambda k: -threat[k]) or [0]
        for i in range(self.props['h']):
            k = hard[i % len(hard)]
            for attempt in range(3000):
                if k >= 1 and attempt < 2500:
                    gx, gy = self.entry_gap(k)
                    gu, gv = self.uv_of_px(gx, gy)
                    u0 = self.parts[k - 1][0]
                    lo, _ = self.room_range(k - 1)
                    u = self.rng.randint(max(lo + 1, u0 - 10), u0 - 5)
                    v = gv + self.rng.randint(-8, 8)
                    r, c = self.cell(u, v)
                else:
                    heavy = [e for e in self.enemies if e['type'] in (3, 4)] or self.enemies
                    e = self.rng.choice(heavy)
                    ex, ey = e['locs'][0]; px, py = self.player
                    t = self.rng.uniform(0.2, 0.5)
                    x = px + (ex - px) * t + self.rng.uniform(-40, 40); y = py + (ey - py) * t + self.rng.uniform(-40, 40)
                    r, c = int(y // 10), int(x // 10)
                # out of sight if at all possible; beside the hard room's way in before anywhere else
                hidden = attempt >= 1500 and attempt < 2500 or not self.sees_player_from_kit(c * 10 + 5, r * 10 + 5)
                if self.prop_spot_ok(r, c, 'h') and hidden:
                    self.put_prop(r, c, 'h'); break
            else:
                raise Fail('health kit')

    def sees_player_from_kit(self, x, y):
        """Whether an enemy start has a clear line to the kit: a kit under fire is no place to heal."""
        saved = self.player
        try:
            for e in self.enemies:
                self.player = (x, y)
                ex, ey = e['locs'][0]
                if self.sees_player(ex, ey):
                    return True
            return False
        finally:
            self.player = saved

    def build(self):
        self.intent = Intent(self.pack, self.num)
        self.setup_frame()
        self.plan_partitions()
        if self.pack == 2 and not self.parts and self.props['T'] >= 16:
            self.props['T'] -= self.tree_hedge()
        self.place_door_at(self.door_v())
        self.place_player_designed()
        budget = self.walls - self.wall_count()
        free = (self.w - 2) * (self.h - 2) - (self.walls - (2 * self.w + 2 * self.h - 9))
        if budget > 0.14 * free:
            budget -= self.line_rooms(budget - int(0.14 * free))
        budget -= self.place_cover(int(budget * self.intent.cover_share))
        self.assign_types()
        n_sentries = self.ne + self.nE + sum(1 for t in self.types.values() if t in (1, 3))
        budget -= self.plan_nests(int(round(n_sentries * self.intent.nest_share)), budget)
        if self.pack == 2:
            used_c = self.place_crate_cover()
            self.props['c'] -= used_c
            part = budget // 2
            budget = budget - part + self.place_blocks(part)
            self.place_props()
            self.props = dict(zip('ctTrbh', self.figures[10:16]))
        budget = self.walls_to_budget(budget, self.intent.spare_middle)
        if budget: raise Fail('walls left over: %d' % budget)
        self.place_enemies_designed()
        if self.pack == 2:
            self.place_barrels()
            self.place_kits()
        assert self.wall_count() == self.walls


    def text(self):
        W, H = self.w, self.h
        rng = random.Random(self.pack * 100 + self.num)
        def grid(cells, decorate):
            out = []
            for i, row in enumerate(cells):
                line = ''.join(row)
                if decorate and i % 7 == 3: line += '.'         # a stray character after the last cell
                line += '\\'
                if decorate and i % 5 == 2: line += '   '       # blanks after the backslash
                out.append(line)
            return out
        lines = ['# Dunebolt level: pack %d ("%s"), level %d' % (self.pack, 'Officer' if self.pack == 1 else 'Lieutenant', self.num),
                 '# %d x %d cells; %d wall cells; door on the %s' % (W, H, self.walls, self.side),
                 'diagramWidth %d' % W, 'diagramHeight %d' % H, 'targetTime %d' % self.time]
        if self.pack == 2:
            for i in range(1, self.nroute + 1):
                if self.types[i] != 2 or i == 1:
                    lines.append('enemyType %d %d' % (i, self.types[i]))
        lines.append('diagram <<GRID')
        lines += grid(self.cells, True)
        lines.append('GRID')
        base = [[(' ' if ch.isdigit() else ch) for ch in row] for row in self.cells]
        for e in sorted((e for e in self.enemies if e['id']), key=lambda e: e['id']):
            route = [row[:] for row in base]
            for k, (x, y) in enumerate(e['locs']):
                route[y // 10][x // 10] = str(k + 1)
            lines.append('enemyDesc %d <<GRID' % e['id'])
            lines += grid(route, False)
            lines.append('GRID')
        return '\n'.join(lines) + '\n'

def first_level():
    """Pack 1, level 1: the closed border, its opening on the right, and one inner wall two cells thick
    hanging 19 cells from the top border, so the two halves meet only through the bottom third. The
    sentry stands in the far top corner: a newcomer who drives at it meets the wall and slides into the
    top corner out of its sight, one who fires at it through the wall has the shell glance off upwards,
    and one who comes round the wall's foot is seen 200 px and more away (see the notes' newcomer check)."""
    lv = Level(1, P1[0], random.Random(1))
    W, H = 48, 32
    r = 15
    for k in range(-2, 3):
        lv.cells[r + k][W - 1] = ' '
    lv.cells[r][W - 1] = 'd'
    lv.door = (r, W - 1)
    lv.add_block(1, 23, 19, 2)
    lv.cells[15][8] = 'p'; lv.player = (80, 150)
    lv.cells[6][42] = 'e'
    lv.enemies = [{'id': None, 'kind': 'e', 'type': 1, 'locs': [(420, 60)]}]
    lv.types = {}
    assert lv.wall_count() == 189
    return lv

def generate(pack, num, seed, kept_types=None):
    if pack == 1 and num == 1:
        return first_level()
    figures = (P1 if pack == 1 else P2)[num - 1]
    for attempt in range(200):
        rng = random.Random(seed * 1000 + attempt)
        lv = Level(pack, figures, rng, kept_types)
        try:
            lv.build()
            return lv
        except Fail as f:
            last = f
            if os.environ.get('LEVEL_GEN_DEBUG'): print('  attempt %d: %s' % (attempt, f))
    raise SystemExit('pack %d level %d: %s' % (pack, num, last))

def route_types(path):
    """The route enemies' types of the level file at `path` (absent ids are type 2), or None without one."""
    if not os.path.exists(path):
        return None
    types = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) == 3 and words[0] == 'enemyType':
                types[int(words[1])] = int(words[2])
    return types

def write_level(out, pack, num, seed, kept_types=None):
    path = os.path.join(out, 'pack_%d_level_%d.level' % (pack, num))
    lv = generate(pack, num, seed, kept_types)
    with open(path, 'w') as f:
        f.write(lv.text())
    return path

# Pack 2 level 2 keeps its first passing layout: the combat tests fire at its barrel beside the heavy sentry.
PINNED = {(2, 2)}

def intent_score(pack, num, report):
    """How well a checked layout meets its level's intent, from the checker's "intent" line: later levels
    want ricochet lanes and a more exposed way to the door; early ones a sheltered way."""
    import re
    m = re.search(r'(\d+) ricochet lanes, .*?(\d+)% of it exposed', report)
    if not m:
        return 0.0
    lanes, exposed = int(m.group(1)), int(m.group(2)) / 100
    t = Intent(pack, num).t
    return t * lanes + 4 * (t - 0.5) * (exposed - 0.65)

if __name__ == '__main__':
    # generate_levels.py [--checker PATH] [--patrol-checker PATH] [--choose K] OUT_DIR [P:L[:seed] ...]
    # With the checkers, every layout is checked as it is written and the next seed is tried until it
    # passes; with --choose, the first K passing layouts are compared and the one that best meets the
    # level's intent (intent_score) is kept.
    import subprocess
    args = sys.argv[1:]
    checker = None
    patrol_checker = None
    choose = 1
    while args and args[0] in ('--checker', '--patrol-checker', '--choose'):
        if args[0] == '--checker': checker = args[1]
        elif args[0] == '--patrol-checker': patrol_checker = args[1]
        else: choose = int(args[1])
        args = args[2:]
    out = args[0]
    which = args[1:]
    todo = []
    if which:
        for wv in which:
            p = wv.split(':'); todo.append((int(p[0]), int(p[1]), int(p[2]) if len(p) > 2 else 1))
    else:
        # pack 1 level 1 is the hand-made first arena and is never rewritten
        todo = [(1, l, 1) for l in range(2, 25)] + [(2, l, 1) for l in range(1, 11)]
    for pack, num, seed in todo:
        if pack == 1 and num == 1:
            print('pack 1 level 1 is made by hand; left as it is'); continue
        want = 1 if (pack, num) in PINNED else choose
        # A level written again keeps its route enemies' types: the catalogue's enemies stay who they were.
        kept = route_types(os.path.join(out, 'pack_%d_level_%d.level' % (pack, num)))
        passed = []
        for s in range(seed, seed + 60):
            try:
                write_level(out, pack, num, s, kept)
            except SystemExit as no_layout:   # this seed found no layout at all: on to the next
                if os.environ.get('LEVEL_GEN_DEBUG'): print('  seed %d: %s' % (s, no_layout))
                continue
            if checker is None:
                passed.append((0, s)); break
            run = subprocess.run([checker, out, str(pack), str(num)], capture_output=True, text=True)
            if run.returncode == 0 and patrol_checker:
                patrols = subprocess.run([patrol_checker, out, str(pack), str(num)], capture_output=True, text=True)
                run = subprocess.CompletedProcess(run.args, patrols.returncode, run.stdout + patrols.stdout)
            if run.returncode == 0:
                passed.append((intent_score(pack, num, run.stdout), s))
                if len(passed) >= want: break
            elif os.environ.get('LEVEL_GEN_DEBUG'):
                print('  seed %d: %s' % (s, '; '.join(l.strip() for l in run.stdout.splitlines() if 'FAIL:' in l)))
        if not passed:
            raise SystemExit('pack %d level %d: no seed passes the checker' % (pack, num))
        score, best = max(passed, key=lambda p: (p[0], -p[1]))
        if best != s:
            write_level(out, pack, num, best, kept)
        print('pack %d level %d written (seed %d, intent score %.2f of %d layouts)' % (pack, num, best, score, len(passed)))
