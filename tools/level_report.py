#!/usr/bin/python3
"""Level report: the automatic player over every level with several seeds, as a player would feel the
difficulty. Writes a Markdown table per level (win rate, median time against the target time, median
lives left, shots per kill) and a PNG plot of those figures through each pack.

Usage: tools/level_report.py [--game build/release/dunebolt] [--seeds 1,2,3] [--out report]

The plot needs matplotlib (Debian: apt-get install python3-matplotlib); without it only the Markdown
table is written. Each seed's run plays every level on a fresh store in a temporary folder.
"""

import argparse
import json
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path


def play_all(game, seed, extra=()):
    """One --autoplay all run (with the `extra` options); the table's lines as dicts."""
    with tempfile.TemporaryDirectory() as store:
        out = subprocess.run([game, "--headless", "--autoplay", "all", *extra, "--seed", str(seed),
                              "--data-dir", store], capture_output=True, text=True, check=False).stdout
    runs = []
    for line in out.splitlines():
        words = line.split()
        if len(words) < 9 or not words[0].isdigit():
            continue
        seconds, target = words[3].split("/")
        runs.append({"pack": int(words[0]), "level": int(words[1]), "result": words[2],
                     "seconds": float(seconds), "target": int(target), "lives": int(words[4]),
                     "shots": int(words[5]), "score": float(words[6]), "seed": seed})
    return runs


def enemies_of(game, pack, level):
    """The level's enemy count, from the level builder's own reading of it."""
    out = subprocess.run([game, "--dump-level", str(pack), str(level)], capture_output=True, text=True,
                         check=False).stdout
    return json.loads(out)["numEnemiesTotal"] if out else 0


def by_level(runs):
    """The runs of each level, (pack, level) -> runs, in level order."""
    levels = {}
    for r in runs:
        levels.setdefault((r["pack"], r["level"]), []).append(r)
    return sorted(levels.items())


def summarise(game, runs):
    rows = []
    for (pack, level), tries in by_level(runs):
        won = [t for t in tries if t["result"] == "won"]
        enemies = enemies_of(game, pack, level)
        rows.append({
            "pack": pack, "level": level, "tries": len(tries), "won": len(won),
            "win_rate": len(won) / len(tries),
            # Time and lives of the won runs: a lost run's clock says how long the player lasted instead.
            "time_ratio": statistics.median(t["seconds"] / t["target"] for t in won) if won else None,
            "lives": statistics.median(t["lives"] for t in won) if won else None,
            "shots_per_kill": statistics.median(t["shots"] / enemies for t in won) if won and enemies else None,
        })
    return rows


def markdown(rows, seeds):
    fmt = lambda v, f: "-" if v is None else f.format(v)
    lines = [f"# Level report (automatic player, seeds {', '.join(map(str, seeds))})", "",
             "| Pack | Level | Won | Win rate | Median time / target | Median lives left | Shots per kill |",
             "|---|---|---|---|---|---|---|"]
    for r in rows:
        lines.append(f"| {r['pack']} | {r['level']} | {r['won']}/{r['tries']} | {r['win_rate']:.0%} | "
                     f"{fmt(r['time_ratio'], '{:.2f}')} | {fmt(r['lives'], '{:.1f}')} | "
                     f"{fmt(r['shots_per_kill'], '{:.2f}')} |")
    return "\n".join(lines) + "\n"


def plot(rows, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib is missing (apt-get install python3-matplotlib): no plot", file=sys.stderr)
        return False
    packs = sorted({r["pack"] for r in rows})
    figures = [("win_rate", "win rate"), ("time_ratio", "time / target"), ("lives", "lives left"),
               ("shots_per_kill", "shots per kill")]
    fig, axes = plt.subplots(len(figures), len(packs), figsize=(6 * len(packs), 2.4 * len(figures)),
                             squeeze=False, sharex="col")
    for col, pack in enumerate(packs):
        mine = [r for r in rows if r["pack"] == pack]
        for row, (key, label) in enumerate(figures):
            ax = axes[row][col]
            ax.plot([r["level"] for r in mine], [r[key] if r[key] is not None else float("nan") for r in mine],
                    marker="o")
            ax.set_ylabel(label)
            ax.grid(True, alpha=0.3)
            if row == 0:
                ax.set_title(f"pack {pack}")
        axes[-1][col].set_xlabel("level")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default="build/release/dunebolt")
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--out", default="level_report", help="folder for level_report.md and .png")
    args = parser.parse_args()
    seeds = [int(s) for s in args.seeds.split(",") if s]
    runs = [r for seed in seeds for r in play_all(args.game, seed)]
    if not runs:
        sys.exit(f"ERROR: {args.game} --autoplay all gave no table")
    rows = summarise(args.game, runs)
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    (out / "level_report.md").write_text(markdown(rows, seeds))
    drawn = plot(rows, out / "level_report.png")
    print(f"Wrote {out / 'level_report.md'}" + (f" and {out / 'level_report.png'}" if drawn else ""))


if __name__ == "__main__":
    main()
