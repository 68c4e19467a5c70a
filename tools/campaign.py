#!/usr/bin/env python3
"""Campaign simulator: plays levels with the autoplayer, headless, and reports how often each is
won and how much gold it pays.

    python3 tools/campaign.py [--levels 1-60] [--seeds 3] [--binary build/release/nestguard]

Each level is played once per seed (seeds 1..N), each run from a fresh profile with the basic
weapon, as a new player would meet it; runs go in parallel. The report has one row per level:
runs won, the mean gold of a run (all runs, and the won ones), the mean game seconds a battle
lasts, and the gold curve: the gold a player who wins every level in turn would have collected
up to and including that level (the sum of the won runs' mean gold). A level the bot cannot win
adds nothing to the curve. `--json FILE` also writes the rows as JSON.

The program's event log is the only interface: each run ends at its `battle_end` line (or at a
frame cap, which counts as a loss and is reported). Standard library only.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
FRAME_RATE = 60
FRAME_CAP = 60 * 60 * 10  # ten minutes of game time


def parse_levels(text):
    levels = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        levels.extend(range(int(low), int(high or low) + 1))
    return levels


def default_binary():
    for build in ("release", "debug"):
        candidate = ROOT / "build" / build / "nestguard"
        if candidate.exists():
            return candidate
    return ROOT / "build" / "release" / "nestguard"


def play(binary, assets, level, seed, workdir):
    """One battle; returns (level, seed, result, gold, seconds)."""
    profile = pathlib.Path(workdir) / f"profile_{level}_{seed}.json"
    profile.unlink(missing_ok=True)
    args = [str(binary), "--headless", "--autoplay", "--level", str(level), "--seed", str(seed),
            "--until", "battle_end", "--frames", str(FRAME_CAP), "--assets", str(assets),
            "--profile", str(profile)]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run(args, capture_output=True, text=True, env=env)
    end = None
    for line in done.stdout.splitlines():
        try:
            event = json.loads(line)
        except json.JSONDecodeError:
            continue
        if event.get("event") == "battle_end":
            end = event
    if done.returncode != 0 or end is None:
        reason = f"exit {done.returncode}" if done.returncode != 0 else "no battle_end"
        return level, seed, reason, 0, FRAME_CAP / FRAME_RATE
    return level, seed, end["result"], end.get("gold", 0), end["frame"] / FRAME_RATE


def summarise(levels, runs):
    rows = []
    curve = 0.0
    for level in levels:
        mine = [r for r in runs if r[0] == level]
        won = [r for r in mine if r[2] == "win"]
        odd = sorted({r[2] for r in mine} - {"win", "loss"})
        mean = lambda values: sum(values) / len(values) if values else 0.0
        won_gold = mean([r[3] for r in won])
        curve += won_gold if won else 0.0
        rows.append({
            "level": level,
            "runs": len(mine),
            "wins": len(won),
            "gold": round(mean([r[3] for r in mine]), 1),
            "gold_won": round(won_gold, 1),
            "seconds": round(mean([r[4] for r in mine]), 1),
            "gold_curve": round(curve, 1),
            "failures": odd,
        })
    return rows


def print_report(rows, out):
    out.write(f"{'level':>5} {'won':>7} {'gold':>8} {'gold won':>9} {'seconds':>8} "
              f"{'gold curve':>11}\n")
    for row in rows:
        won = f"{row['wins']}/{row['runs']}"
        note = f"  ({', '.join(row['failures'])})" if row["failures"] else ""
        out.write(f"{row['level']:>5} {won:>7} {row['gold']:>8.1f} {row['gold_won']:>9.1f} "
                  f"{row['seconds']:>8.1f} {row['gold_curve']:>11.1f}{note}\n")
    runs = sum(r["runs"] for r in rows)
    wins = sum(r["wins"] for r in rows)
    out.write(f"won {wins} of {runs} runs ({100.0 * wins / max(runs, 1):.0f} %)\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", default="1-60", help="e.g. 1-12 or 1,5,9-11")
    parser.add_argument("--seeds", type=int, default=3, help="runs per level")
    parser.add_argument("--binary", type=pathlib.Path, default=None)
    parser.add_argument("--assets", type=pathlib.Path, default=ROOT / "assets")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--json", type=pathlib.Path, help="also write the rows here")
    options = parser.parse_args()

    binary = options.binary or default_binary()
    if not binary.exists():
        sys.exit(f"campaign: no program at {binary}; build it first")
    levels = parse_levels(options.levels)
    with tempfile.TemporaryDirectory(prefix="nestguard_campaign_") as workdir:
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            futures = [pool.submit(play, binary, options.assets, level, seed, workdir)
                       for level in levels for seed in range(1, options.seeds + 1)]
            runs = [future.result() for future in futures]
    rows = summarise(levels, runs)
    print_report(rows, sys.stdout)
    if options.json:
        options.json.write_text(json.dumps(rows, indent=2) + "\n")


if __name__ == "__main__":
    main()
