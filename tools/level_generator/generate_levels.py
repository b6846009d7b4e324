#!/usr/bin/env python3
"""Authoring aid for Dunebolt's level files: lays out arenas to the catalogue's figures."""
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

class Level:
    def __init__(self, pack, figures, rng):
        self.pack = pack; self.rng = rng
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

    def place_door(self):
        W, H = self.w, self.h
        L = W if self.side in ('top', 'bottom') else H
        d = self.rng.randint(max(4, L // 4), min(L - 3, 3 * L // 4))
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

    def place_player(self):
        W, H = self.w, self.h
        dr, dc = self.door
        best = None
        for _ in range(400):
            c = self.rng.randint(5, W - 5); r = self.rng.randint(5, H - 5)
            d = math.hypot((c - dc) / W, (r - dr) / H)
            if best is None or d > best[0]:
                best = (d, r, c)
            if d > 0.75: break
        _, r, c = best
        self.player = (c * 10, r * 10)
        self.cells[r][c] = 'p'
        self.reserved.append((c * 10 - 35, r * 10 - 35, c * 10 + 35, r * 10 + 35))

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
                    if not self.gap_ok(hull, 36, 35): continue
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

    def sweep_hits(self, e, x, y):
        """Whether a standing tank at (x, y) would stand in patroller e's way (or on its waypoints)."""
        locs = e['locs']
        if len(locs) < 2: return False
        for i in range(len(locs)):
            a, b = locs[i], locs[(i + 1) % len(locs)]
            sweep = (min(a[0], b[0]) - 21, min(a[1], b[1]) - 21, max(a[0], b[0]) + 21, max(a[1], b[1]) + 21)
            if rect_gap(sweep, (x - 16, y - 16, x + 16, y + 16)) <= 0: return True
        return False

    def route_from(self, x, y):
        """A straight out-and-back or a rectangular loop from (x, y), clear for a heavy tank."""
        W, H = self.w, self.h
        standing = [e for e in self.enemies if len(e['locs']) < 2]
        for _ in range(300):
            kind = self.rng.random()
            L1 = self.rng.randint(6, 22) * 10 * self.rng.choice((-1, 1))
            L2 = self.rng.randint(6, 16) * 10 * self.rng.choice((-1, 1))
            if kind < 0.45:
                pts = [(x, y), (x + L1, y)] if self.rng.random() < 0.5 else [(x, y), (x, y + L1)]
            elif kind < 0.8:
                pts = [(x, y), (x + L1, y), (x + L1, y + L2), (x, y + L2)]
            else:
                pts = [(x, y), (x, y + L2), (x + L1, y + L2), (x + L1, y)]
            ok = True
            for (px, py) in pts:
                if not (30 <= px <= W * 10 - 30 and 30 <= py <= H * 10 - 30): ok = False; break
                if not self.free_box(px, py, 22, 2): ok = False; break
            if not ok: continue
            for i in range(len(pts)):
                a, b = pts[i], pts[(i + 1) % len(pts)]
                sweep = (min(a[0], b[0]) - 17, min(a[1], b[1]) - 17, max(a[0], b[0]) + 17, max(a[1], b[1]) + 17)
                if any(rect_gap(sweep, o) < 2 for o, _ in self.obstacles): ok = False; break
                if any(rect_gap(sweep, (e['locs'][0][0] - 16, e['locs'][0][1] - 16, e['locs'][0][0] + 16, e['locs'][0][1] + 16)) <= 0 for e in standing): ok = False; break
                if rect_gap(sweep, (self.player[0] - 20, self.player[1] - 20, self.player[0] + 20, self.player[1] + 20)) <= 0: ok = False; break
            if ok:
                return pts
        return None

    def place_enemies(self):
        # route enemy types: enemy 1 as listed, the rest mixed by pack and level
        types = {}
        for i in range(1, self.nroute + 1):
            if self.pack == 1: t = 2
            elif i == 1: t = self.type1
            else:
                roll = self.rng.random()
                hard = self.num / 10
                t = 4 if roll < 0.15 + 0.25 * hard else (3 if roll < 0.22 + 0.3 * hard else (1 if roll < 0.3 + 0.3 * hard else 2))
            types[i] = t
        self.types = types
        # patrollers first (they need room), then standing route enemies, then sentries
        order = sorted(range(1, self.nroute + 1), key=lambda i: types[i] in (1, 3))
        for i in order:
            for _ in range(60):
                x, y = self.enemy_spot()
                if types[i] in (2, 4):
                    pts = self.route_from(x, y)
                    if pts is None: continue
                    if any(self.sweep_hits({'locs': pts}, e['locs'][0][0], e['locs'][0][1]) for e in self.enemies if len(e['locs']) < 2): continue
                else:
                    pts = [(x, y)]
                self.enemies.append({'id': i, 'type': types[i], 'locs': pts})
                break
            else:
                raise Fail('route enemy %d' % i)
        for kind, n in (('e', self.ne), ('E', self.nE)):
            for _ in range(n):
                x, y = self.enemy_spot()
                self.enemies.append({'id': None, 'kind': kind, 'type': 1 if kind == 'e' else 3, 'locs': [(x, y)]})
        for e in self.enemies:
            x, y = e['locs'][0]
            r, c = y // 10, x // 10
            if e['id'] is None:
                self.cells[r][c] = e['kind']
            else:
                s = str(e['id'])
                for k, ch in enumerate(s):
                    self.cells[r][c + k] = ch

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

    def prop_spot_ok(self, r, c, ch):
        W, H = self.w, self.h
        if not (3 <= r < H - 3 and 3 <= c < W - 3) or self.cells[r][c] != ' ':
            return False
        x, y = c * 10 + 5, r * 10 + 5
        hull = self.prop_shape(ch, x, y)
        g = 12 if ch == 'h' else 32
        if not self.gap_ok(hull, g, g):
            return False
        for e in self.enemies:
            ex, ey = e['locs'][0]
            if rect_gap(hull, (ex - 18, ey - 18, ex + 18, ey + 18)) <= 0:
                return False
            if ch != 'h' and len(e['locs']) > 1 and self.sweep_hits(e, x, y):
                return False
        return True

    def place_late_props(self):
        standing = [e for e in self.enemies if len(e['locs']) < 2] or self.enemies
        for _ in range(self.props['b']):
            for attempt in range(3000):
                e = self.rng.choice(standing)
                ex, ey = e['locs'][0]
                if attempt < 2000:
                    a = self.rng.uniform(0, 2 * math.pi); d = self.rng.uniform(30, 45)
                    x, y = ex + d * math.cos(a), ey + d * math.sin(a)
                else:
                    x, y = self.rng.uniform(40, self.w * 10 - 40), self.rng.uniform(40, self.h * 10 - 40)
                r, c = int(y // 10), int(x // 10)
                if self.prop_spot_ok(r, c, 'b'):
                    self.put_prop(r, c, 'b'); break
            else:
                raise Fail('barrel')
        heavy = [e for e in self.enemies if e['type'] in (3, 4)] or self.enemies
        for _ in range(self.props['h']):
            for attempt in range(3000):
                e = self.rng.choice(heavy)
                ex, ey = e['locs'][0]; px, py = self.player
                t = self.rng.uniform(0.3, 0.7) if attempt < 2000 else self.rng.random()
                x = px + (ex - px) * t + self.rng.uniform(-60, 60); y = py + (ey - py) * t + self.rng.uniform(-60, 60)
                r, c = int(y // 10), int(x // 10)
                if self.prop_spot_ok(r, c, 'h'):
                    self.put_prop(r, c, 'h'); break
            else:
                raise Fail('health kit')

    def walls_to_budget(self, budget):
        budget = self.place_blocks(budget)
        if budget: budget = self.fill_remainder(budget)
        if budget: budget = self.place_bumps(budget, 40)
        if budget: budget = self.place_blocks(budget, 30)
        if budget: budget = self.place_bumps(budget, 30)
        return budget

    def build(self):
        self.place_door()
        self.place_player()
        budget = self.walls - self.wall_count()
        # props first claim their room in pack 2 when they are many
        if self.pack == 2:
            # big walls first, then the props claim their room, then the rest of the walls
            part = budget // 2
            budget = budget - part + self.place_blocks(part)
            self.place_props()
            budget = self.walls_to_budget(budget)
        else:
            budget = self.walls_to_budget(budget)
        if budget: raise Fail('walls left over: %d' % budget)
        self.place_enemies()
        if self.pack == 2:
            self.place_late_props()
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
    """Pack 1, level 1: the closed border, its opening on the right, one inner wall two cells thick."""
    lv = Level(1, P1[0], random.Random(1))
    W, H = 48, 32
    r = 15
    for k in range(-2, 3):
        lv.cells[r + k][W - 1] = ' '
    lv.cells[r][W - 1] = 'd'
    lv.door = (r, W - 1)
    lv.add_block(6, 23, 19, 2)
    lv.cells[15][8] = 'p'; lv.player = (80, 150)
    lv.cells[12][36] = 'e'
    lv.enemies = [{'id': None, 'kind': 'e', 'type': 1, 'locs': [(360, 120)]}]
    lv.types = {}
    assert lv.wall_count() == 189
    return lv

def generate(pack, num, seed):
    if pack == 1 and num == 1:
        return first_level()
    figures = (P1 if pack == 1 else P2)[num - 1]
    for attempt in range(200):
        rng = random.Random(seed * 1000 + attempt)
        lv = Level(pack, figures, rng)
        try:
            lv.build()
            return lv
        except Fail as f:
            last = f
    raise SystemExit('pack %d level %d: %s' % (pack, num, last))

if __name__ == '__main__':
    out = sys.argv[1]
    which = sys.argv[2:]  # "P:L[:seed]" or all
    todo = []
    if which:
        for wv in which:
            p = wv.split(':'); todo.append((int(p[0]), int(p[1]), int(p[2]) if len(p) > 2 else 1))
    else:
        todo = [(1, l, 1) for l in range(1, 25)] + [(2, l, 1) for l in range(1, 11)]
    for pack, num, seed in todo:
        lv = generate(pack, num, seed)
        with open(os.path.join(out, 'pack_%d_level_%d.level' % (pack, num)), 'w') as f:
            f.write(lv.text())
        print('pack %d level %d written' % (pack, num))
