#!/usr/bin/python3
"""Bot judge table: the automatic player over every shipped level with N seeds (1 to N unless told), at most 4 games at
once, as a judge of whether a level can be won. Prints per level the runs won, the mean lives left and
the mean score of the won runs, then every run not won (lost, or out of time with its lives left), and
the share of runs won.

Usage: tools/bot_judge.py [--game build/release/dunebolt] [--seeds 20] [--first-seed 1] [--jobs 4]
                          [--raw FILE]

Each seed's run is one `--autoplay all` on a fresh store. Exit status 1 when fewer than 99.5 % of the
runs were won or a run ran out of time with lives left.
"""

import argparse
import statistics
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from level_report import by_level, play_all  # noqa: E402


def table(runs, seeds):
    lines = [f"Automatic player, seeds {seeds[0]} to {seeds[-1]}, every shipped level", "",
             "| Pack | Level | Won | Mean lives left (won) | Mean score (won) |",
             "|---|---|---|---|---|"]
    for (pack, level), tries in by_level(runs):
        won = [t for t in tries if t["result"] == "won"]
        lives = f"{statistics.mean(t['lives'] for t in won):.2f}" if won else "-"
        score = f"{statistics.mean(t['score'] for t in won):.0f}" if won else "-"
        lines.append(f"| {pack} | {level} | {len(won)}/{len(tries)} | {lives} | {score} |")
    missed = [r for r in runs if r["result"] != "won"]
    lines += ["", "Runs not won:" if missed else "Runs not won: none"]
    for r in sorted(missed, key=lambda r: (r["pack"], r["level"], r["seed"])):
        lines.append(f"- pack {r['pack']} level {r['level']} seed {r['seed']}: {r['result']} at "
                     f"{r['seconds']:.1f} s of {r['target']} s target, {r['lives']} lives left")
    won = len(runs) - len(missed)
    lines += ["", f"Won {won} of {len(runs)} runs ({100.0 * won / max(1, len(runs)):.1f} %)"]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default="build/release/dunebolt")
    parser.add_argument("--seeds", type=int, default=20, help="how many seeds")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--raw", help="also write every table line here")
    args = parser.parse_args()
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    with ThreadPoolExecutor(max_workers=min(4, args.jobs)) as pool:
        per_seed = list(pool.map(lambda s: play_all(args.game, s), seeds))
    runs = [r for seed_runs in per_seed for r in seed_runs]
    if not runs:
        sys.exit(f"ERROR: {args.game} --autoplay all gave no table")
    if args.raw:
        Path(args.raw).write_text("".join(
            f"{r['pack']} {r['level']} {r['result']} {r['seconds']} {r['target']} {r['lives']} "
            f"{r['shots']} {r['score']} {r['seed']}\n" for r in runs))
    print(table(runs, seeds))
    missed = [r for r in runs if r["result"] != "won"]
    stalled = [r for r in missed if r["result"] == "time" and r["lives"] > 0]
    sys.exit(1 if len(missed) > 0.005 * len(runs) or stalled else 0)


if __name__ == "__main__":
    main()
