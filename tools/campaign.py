#!/usr/bin/env python3
"""Campaign simulator: plays levels with the autoplayer, headless, and reports how often each is
won and how much gold it pays.

    python3 tools/campaign.py [--levels 1-60] [--seeds 3] [--binary build/release/nestguard]
    python3 tools/campaign.py --weapon 3:25 --levels 37-48
    python3 tools/campaign.py --progression [--seeds 3]

Each level is played once per seed (seeds 1..N); runs go in parallel. By default each run starts
from a fresh profile with the basic weapon, as a new player would meet it; `--weapon W:L`
gives the profile weapon W at level L instead.

With --progression the five chapters are played in turn, each with the profile a player who
won every level before it would have: the weapons assembled from the parts the first wins
dropped (equipDrops.xml), and all the gold and diamonds earned so far spent on level-ups of
the newest of them at the prices of equipment.xml. A level-up adds one, two or three levels
(70 %, 20 %, 10 %); the ledger uses a fixed order of those outcomes, so that the presets do not
depend on luck. The earnings of a level are the mean of its won runs. Each chapter's preset is
printed before its rows.

The report has one row per level: runs won, the mean gold of a run (all runs, and the won
ones), the mean game seconds a battle lasts, the mean number of eggs the monsters caught in a run
(a level that no monster comes close in is too easy), and the gold curve: the gold a player who wins every level in turn would
have collected up to and including that level (the sum of the won runs' mean gold). A level the
bot cannot win adds nothing to the curve. `--json FILE` also writes the rows as JSON.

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
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parent.parent
FRAME_RATE = 60
FRAME_CAP = 60 * 60 * 10  # ten minutes of game time
CHAPTER_LEVELS = 12
PARTS_NEEDED = {1: 20, 2: 30, 3: 60, 4: 120}  # parts that assemble weapons 1-4
LEVEL_UP_GAINS = [1, 1, 1, 2, 1, 1, 3, 1, 2, 1]  # 70 % one level, 20 % two, 10 % three
MAX_WEAPON_LEVEL = 60
PART_AS_GOLD = 2000  # a part of a weapon that is owned or complete is paid in gold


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


def read_table(path):
    """The rows of a GBK data table as attribute dictionaries."""
    text = path.read_bytes().decode("gbk")
    text = text[text.index("?>") + 2:] if text.startswith("<?xml") else text
    return [dict(row.attrib) for row in ElementTree.fromstring(text)]


class Tables:
    """What the ledger and the report need of equipment.xml and equipDrops.xml."""

    def __init__(self, assets):
        self.weapons = {}
        for row in read_table(assets / "equipment.xml"):
            if row.get("isload") == "1" and int(row["type"]) <= 4:
                self.weapons[(int(row["type"]), int(row["level"]))] = row
        self.drops = {}
        for row in read_table(assets / "equipDrops.xml"):
            if row.get("isload") == "1":
                goods = [int(row.get(k, "0")) for k in ("good1", "good2")]
                self.drops.setdefault(int(row["level"]), []).extend(g for g in goods if g)

    def cost(self, weapon, level):
        row = self.weapons[(weapon, level)]
        return int(row["goldCost"]), int(row["diamondCost"])


class Ledger:
    """A player who wins every level in turn and spends everything on the newest weapon."""

    def __init__(self, tables):
        self.tables = tables
        self.gold = 0
        self.diamond = 0
        self.parts = {w: 0 for w in PARTS_NEEDED}
        self.levels = {w: 0 for w in PARTS_NEEDED}
        self.level_ups = 0

    def collect(self, level, gold, diamond):
        self.gold += round(gold)
        self.diamond += round(diamond)
        for good in self.tables.drops.get(level, []):
            if good not in PARTS_NEEDED:
                continue
            if self.levels[good] or self.parts[good] >= PARTS_NEEDED[good]:
                self.gold += PART_AS_GOLD
                continue
            self.parts[good] += 1
            if self.parts[good] >= PARTS_NEEDED[good]:
                self.levels[good] = 1  # combining is free

    def newest(self):
        return max([w for w, level in self.levels.items() if level] or [0])

    def spend(self):
        weapon = self.newest()
        while weapon and self.levels[weapon] < MAX_WEAPON_LEVEL:
            gold, diamond = self.tables.cost(weapon, self.levels[weapon])
            if gold > self.gold or diamond > self.diamond:
                break
            self.gold -= gold
            self.diamond -= diamond
            gain = LEVEL_UP_GAINS[self.level_ups % len(LEVEL_UP_GAINS)]
            self.levels[weapon] = min(MAX_WEAPON_LEVEL, self.levels[weapon] + gain)
            self.level_ups += 1

    def preset(self):
        """The profile keys of this player (the battle level is added per run)."""
        keys = {"curWeapon": self.newest(), "gold": self.gold, "diamond": self.diamond}
        for weapon, level in self.levels.items():
            keys["weapon%d" % weapon] = level > 0
            keys["weapon%d_level" % weapon] = level
            keys["weaponParts%d" % weapon] = self.parts[weapon]
        return keys

    def describe(self):
        owned = ", ".join("%d at %d" % (w, lv) for w, lv in self.levels.items() if lv) or "none"
        weapon = self.newest()
        return ("weapon %d at level %d (owned: %s), %d gold and %d diamonds left"
                % (weapon, self.levels.get(weapon, 1), owned, self.gold, self.diamond))


def play(binary, assets, level, seed, workdir, preset):
    """One battle; returns a dictionary of what it gave."""
    profile = pathlib.Path(workdir) / f"profile_{level}_{seed}.json"
    profile.unlink(missing_ok=True)
    if preset is not None:
        # The level played is the newest one, so that its first-win diamonds count.
        profile.write_text(json.dumps(dict(preset, gameLevel=level), indent=1) + "\n")
    args = [str(binary), "--headless", "--autoplay", "--level", str(level), "--seed", str(seed),
            "--until", "battle_end", "--frames", str(FRAME_CAP), "--assets", str(assets),
            "--profile", str(profile)]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run(args, capture_output=True, text=True, env=env)
    end = None
    caught = 0
    for line in done.stdout.splitlines():
        try:
            event = json.loads(line)
        except json.JSONDecodeError:
            continue
        kind = event.get("event")
        if kind == "battle_end":
            end = event
        elif kind == "catch":
            caught += 1
    run = dict(level=level, seed=seed, result="loss", gold=0, diamond=0,
               seconds=FRAME_CAP / FRAME_RATE, caught=caught)
    if done.returncode != 0 or end is None:
        run["result"] = f"exit {done.returncode}" if done.returncode != 0 else "no battle_end"
        return run
    run.update(result=end["result"], gold=end.get("gold", 0), diamond=end.get("diamond", 0),
               seconds=end["frame"] / FRAME_RATE)
    return run


def mean(values):
    return sum(values) / len(values) if values else 0.0


def summarise(levels, runs, curve=0.0):
    rows = []
    for level in levels:
        mine = [r for r in runs if r["level"] == level]
        won = [r for r in mine if r["result"] == "win"]
        odd = sorted({r["result"] for r in mine} - {"win", "loss"})
        won_gold = mean([r["gold"] for r in won])
        curve += won_gold if won else 0.0
        rows.append({
            "level": level,
            "runs": len(mine),
            "wins": len(won),
            "gold": round(mean([r["gold"] for r in mine]), 1),
            "gold_won": round(won_gold, 1),
            "diamond_won": round(mean([r["diamond"] for r in won]), 1),
            "seconds": round(mean([r["seconds"] for r in mine]), 1),
            "caught": round(mean([r["caught"] for r in mine]), 1),
            "gold_curve": round(curve, 1),
            "failures": odd,
        })
    return rows


def print_rows(rows, out):
    out.write(f"{'level':>5} {'won':>7} {'gold':>8} {'gold won':>9} {'seconds':>8} "
              f"{'caught':>7} {'gold curve':>11}\n")
    for row in rows:
        won = f"{row['wins']}/{row['runs']}"
        note = f"  ({', '.join(row['failures'])})" if row["failures"] else ""
        out.write(f"{row['level']:>5} {won:>7} {row['gold']:>8.1f} {row['gold_won']:>9.1f} "
                  f"{row['seconds']:>8.1f} {row['caught']:>7.1f} "
                  f"{row['gold_curve']:>11.1f}{note}\n")


def print_total(rows, out):
    runs = sum(r["runs"] for r in rows)
    wins = sum(r["wins"] for r in rows)
    out.write(f"won {wins} of {runs} runs ({100.0 * wins / max(runs, 1):.0f} %)\n")


def run_levels(pool, options, levels, workdir, preset):
    futures = [pool.submit(play, options.binary, options.assets, level, seed, workdir, preset)
               for level in levels for seed in range(1, options.seeds + 1)]
    return [future.result() for future in futures]


def fixed_preset(weapon, level):
    """A profile that owns just `weapon` at `level` and has it equipped."""
    keys = {"curWeapon": weapon}
    if weapon:
        keys.update({"weapon%d" % weapon: True, "weapon%d_level" % weapon: level})
    return keys


def campaign(pool, options, workdir, tables):
    preset = fixed_preset(*options.weapon) if options.weapon else None
    rows = run_levels(pool, options, options.levels, workdir, preset)
    rows = summarise(options.levels, rows)
    print_rows(rows, sys.stdout)
    return rows


def progression(pool, options, workdir, tables):
    ledger = Ledger(tables)
    rows = []
    curve = 0.0
    chapters = sorted({(level - 1) // CHAPTER_LEVELS for level in options.levels})
    for chapter in range(chapters[-1] + 1):
        ledger.spend()
        levels = list(range(chapter * CHAPTER_LEVELS + 1, (chapter + 1) * CHAPTER_LEVELS + 1))
        if chapter in chapters:
            sys.stdout.write(f"chapter {chapter + 1}: {ledger.describe()}\n")
            played = summarise(levels, run_levels(pool, options, levels, workdir,
                                                  ledger.preset()), curve)
            for row in played:
                row["chapter"] = chapter + 1
                row["weapon"] = ledger.newest()
                row["weapon_level"] = ledger.levels.get(ledger.newest(), 1)
            print_rows(played, sys.stdout)
            rows.extend(played)
            curve = played[-1]["gold_curve"]
        else:
            # A chapter left out is still paid for, at the rates of the earlier runs.
            sys.exit("campaign: --progression plays every chapter up to the last one asked for")
        for row in played:
            ledger.collect(row["level"], row["gold_won"], row["diamond_won"])
    print_chapters(rows, sys.stdout)
    return rows


def print_chapters(rows, out):
    out.write(f"\n{'chapter':>7} {'weapon':>10} {'levels won':>10} {'runs won':>9} "
              f"{'seconds':>8} {'caught':>7} {'gold':>8}\n")
    for chapter in sorted({r["chapter"] for r in rows}):
        mine = [r for r in rows if r["chapter"] == chapter]
        levels_won = sum(1 for r in mine if 2 * r["wins"] > r["runs"])
        runs = f"{sum(r['wins'] for r in mine)}/{sum(r['runs'] for r in mine)}"
        weapon = f"{mine[0]['weapon']} at {mine[0]['weapon_level']}"
        out.write(f"{chapter:>7} {weapon:>10} {levels_won:>7}/{len(mine):<2} {runs:>9} "
                  f"{mean([r['seconds'] for r in mine]):>8.1f} "
                  f"{mean([r['caught'] for r in mine]):>7.1f} "
                  f"{sum(r['gold_won'] for r in mine):>8.0f}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", default="1-60", help="e.g. 1-12 or 1,5,9-11")
    parser.add_argument("--seeds", type=int, default=3, help="runs per level")
    parser.add_argument("--progression", action="store_true",
                        help="play the chapters in turn with the weapons a player has by then")
    parser.add_argument("--weapon", type=lambda text: tuple(int(x) for x in text.split(":")),
                        help="WEAPON:LEVEL, play with just this weapon (not with --progression)")
    parser.add_argument("--binary", type=pathlib.Path, default=None)
    parser.add_argument("--assets", type=pathlib.Path, default=ROOT / "assets")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--json", type=pathlib.Path, help="also write the rows here")
    options = parser.parse_args()

    options.binary = options.binary or default_binary()
    if not options.binary.exists():
        sys.exit(f"campaign: no program at {options.binary}; build it first")
    options.levels = parse_levels(options.levels)
    tables = Tables(options.assets)
    with tempfile.TemporaryDirectory(prefix="nestguard_campaign_") as workdir:
        # Threads are enough: each run is a process of its own.
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            run = progression if options.progression else campaign
            rows = run(pool, options, workdir, tables)
    print_total(rows, sys.stdout)
    if options.json:
        options.json.write_text(json.dumps(rows, indent=2) + "\n")


if __name__ == "__main__":
    main()
