#!/usr/bin/python3
"""Difficulty report: the automatic player in human mode (--human: a person's reaction time, aim and
sight) over every level with N seeds, as a measure of how hard each level is for a person. Prints a
Markdown report: per level the win rate, the mean lives lost (a lost run, or one out of time, counts as
all three lives), the mean time against the target time of the won runs; per pack the rank correlation
(Spearman) of lives lost with the level number, where the pack's last level ranks, and the levels
furthest from a rising curve (the closest curve that never falls, fitted to the pack's lives lost).

Usage: tools/difficulty_report.py [--game build/release/dunebolt] [--seeds N | --seeds 1,5,9]
                                  [--jobs 8] [--out FILE]

Each seed's run plays every level on a fresh store in a temporary folder; --jobs runs go at once.
"""

import argparse
import os
import statistics
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_report import by_level, play_all  # noqa: E402

LIVES = 3
# At most this many games at once: the machine is shared.
MAX_JOBS = 8


def ranks(values):
    """Ranks from 1, ties sharing the mean of their places."""
    order = sorted(range(len(values)), key=lambda i: values[i])
    out = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            out[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return out


def rank_correlation(xs, ys):
    """Spearman's rank correlation: Pearson's of the ranks; 0 when either side does not vary."""
    rx, ry = ranks(xs), ranks(ys)
    mx, my = statistics.fmean(rx), statistics.fmean(ry)
    sxy = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    sxx = sum((a - mx) ** 2 for a in rx)
    syy = sum((b - my) ** 2 for b in ry)
    return sxy / (sxx * syy) ** 0.5 if sxx and syy else 0.0


def rising_fit(values):
    """The never-falling curve closest (least squares) to `values`, pooling adjacent violators."""
    blocks = []  # [mean, count]
    for v in values:
        blocks.append([v, 1])
        while len(blocks) > 1 and blocks[-2][0] > blocks[-1][0]:
            m2, n2 = blocks.pop()
            m1, n1 = blocks.pop()
            blocks.append([(m1 * n1 + m2 * n2) / (n1 + n2), n1 + n2])
    return [m for m, n in blocks for _ in range(n)]


def lives_lost(run):
    return LIVES - run["lives"] if run["result"] == "won" else LIVES


def summarise(runs):
    rows = []
    for (pack, level), tries in by_level(runs):
        won = [t for t in tries if t["result"] == "won"]
        rows.append({
            "pack": pack, "level": level, "tries": len(tries), "won": len(won),
            "lost": statistics.fmean(lives_lost(t) for t in tries),
            "time_ratio": statistics.fmean(t["seconds"] / t["target"] for t in won) if won else None,
        })
    return rows


def pack_figures(rows):
    """Per pack: its levels, the rank correlation, the last level's place, the fitted rising curve."""
    packs = {}
    for pack in sorted({r["pack"] for r in rows}):
        mine = [r for r in rows if r["pack"] == pack]
        lost = [r["lost"] for r in mine]
        fit = rising_fit(lost)
        last = mine[-1]
        harder = sum(1 for v in lost if v > last["lost"])
        packs[pack] = {
            "rows": mine,
            "correlation": rank_correlation([r["level"] for r in mine], lost),
            # The last level's place from the hardest (1 = hardest), and whether it is in the top third.
            "last_place": harder + 1,
            "last_in_hardest_third": harder + 1 <= max(1, round(len(mine) / 3)),
            "off_curve": sorted(((v - f, r["level"]) for r, v, f in zip(mine, lost, fit)),
                                key=lambda d: -abs(d[0])),
        }
    return packs


def markdown(rows, seeds):
    packs = pack_figures(rows)
    lines = [f"# Difficulty report (automatic player in human mode, {len(seeds)} seeds: "
             f"{seeds[0]} to {seeds[-1]})" if seeds == list(range(seeds[0], seeds[-1] + 1))
             else f"# Difficulty report (automatic player in human mode, seeds {', '.join(map(str, seeds))})",
             "", "| Pack | Level | Won | Win rate | Mean lives lost | Mean time / target (won) |",
             "|---|---|---|---|---|---|"]
    for r in rows:
        ratio = "-" if r["time_ratio"] is None else f"{r['time_ratio']:.2f}"
        lines.append(f"| {r['pack']} | {r['level']} | {r['won']}/{r['tries']} | {r['won'] / r['tries']:.0%} | "
                     f"{r['lost']:.2f} | {ratio} |")
    lines.append("")
    for pack, p in packs.items():
        n = len(p["rows"])
        lines.append(f"Pack {pack}: rank correlation of lives lost with level number {p['correlation']:+.2f}; "
                     f"its last level is {p['last_place']} of {n} from the hardest"
                     f"{' (in the hardest third)' if p['last_in_hardest_third'] else ' (NOT in the hardest third)'}.")
        worst = [f"{pack}-{level} ({d:+.2f})" for d, level in p["off_curve"][:5] if abs(d) >= 0.005]
        lines.append(f"Furthest from a rising curve (lives lost above + or below - it): "
                     f"{', '.join(worst) if worst else 'none'}.")
        lines.append("")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default="build/release/dunebolt")
    parser.add_argument("--seeds", default="20", help="a count (seeds 1 to N) or a list such as 1,5,9")
    parser.add_argument("--jobs", type=int, default=MAX_JOBS, help=f"games at once (at most {MAX_JOBS})")
    parser.add_argument("--out", help="also write the report to this file")
    args = parser.parse_args()
    seeds = ([int(s) for s in args.seeds.split(",") if s] if "," in args.seeds
             else list(range(1, int(args.seeds) + 1)))
    jobs = max(1, min(args.jobs, MAX_JOBS))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = [r for table in pool.map(lambda s: play_all(args.game, s, ["--human"]), seeds) for r in table]
    if not runs:
        sys.exit(f"ERROR: {args.game} --autoplay all --human gave no table")
    report = markdown(summarise(runs), seeds)
    print(report)
    if args.out:
        Path(args.out).write_text(report + "\n")


if __name__ == "__main__":
    main()
