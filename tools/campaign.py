#!/usr/bin/python3
"""Campaign simulator: the whole game played from a fresh profile, as a player goes through it,
and a report of how it went.

    /usr/bin/python3 tools/campaign.py [--runs 3] [--last 60] [--binary build/release/nestguard]
                                       [--out docs/campaign] [--tune]

Each run is one headless process of the game with `--campaign-player LAST`: the campaign player
(app/CampaignPlayer.h) starts on the splash with a fresh profile, plays the prologue and every
guided step, then levels 1 to LAST in order through the home screen, the level selection and
the result dialog, retries a lost level, spends gold and diamonds in the shops by its policy and
uses horns on bosses. The runs go in parallel, each with a wall clock of its own (a day apart),
so each meets other random draws; the clock is fixed, so a run is the same every time.

The program's event log is the only interface. The report (OUT.md, OUT.json) has per level and
per chapter: tries (the worst of the runs), seconds of battle (all tries), gold and diamonds
earned and spent (profile changes from the level's first battle to the next level's), the
equipped weapon and its level as the won battle began, the level of the newest weapon owned,
horns used, eggs caught, the marks of the won battle (3 no egg caught in it, 2 one, 1 more) and
the difficulty: the hit points of every monster that entered the
won battle, over the damage per second of the equipped weapon (equipment.xml), that is the
seconds of its fire the level asks for. All figures but the tries are means over the runs. It
ends with the balance checks, and OUT.png plots the difficulty and the gold curve. Steps the
game could not offer (a screen still missing) are listed as the player logged them (`skip`).

With --tune it then moves each level's hit-point factor (tools/level_hp.json) one round toward
the target difficulty of `target_difficulty` and regenerates the tables with gen_tables.py.
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parent.parent
FRAME_RATE = 60
FRAME_CAP = 3_000_000  # far beyond any campaign the player finishes
CHAPTER_LEVELS = 12
MAX_TRIES = 3
MAX_WEAPON_LEVEL = 60
WEAPONS = range(1, 5)
FIRST_CLOCK = datetime.datetime(2026, 12, 25, 10, 0, 0)
PROLOGUE = 500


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


class Weapons:
    """What the report needs of equipment.xml: damage per second and level-up prices."""

    def __init__(self, assets):
        self.rows = {}
        for row in read_table(assets / "equipment.xml"):
            if row.get("isload") == "1" and int(row["type"]) <= 4:
                self.rows[(int(row["type"]), int(row["level"]))] = row

    def dps(self, weapon, level):
        return int(self.rows[(weapon, max(1, min(level, MAX_WEAPON_LEVEL)))]["DPS"])

    def full_price(self, weapon):
        """Gold and diamonds that take the weapon from level 1 to 60."""
        rows = [self.rows[(weapon, level)] for level in range(1, MAX_WEAPON_LEVEL)]
        return sum(int(r["goldCost"]) for r in rows), sum(int(r["diamondCost"]) for r in rows)


def play(binary, assets, last, run, workdir):
    """One campaign; the event lines it logged."""
    profile = pathlib.Path(workdir) / f"profile_{run}.json"
    clock = (FIRST_CLOCK + datetime.timedelta(days=run)).strftime("%Y-%m-%d %H:%M:%S")
    args = [str(binary), "--headless", "--campaign-player", str(last), "--clock", clock,
            "--frames", str(FRAME_CAP), "--assets", str(assets), "--profile", str(profile)]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run(args, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"campaign: run {run} exited with {done.returncode}: {done.stderr[-400:]}")
    events = []
    for line in done.stdout.splitlines():
        try:
            events.append(json.loads(line))
        except json.JSONDecodeError:
            continue
    return events


class Stretch:
    """What happened from a level's first battle to the next level's first battle."""

    def __init__(self, level):
        self.level = level
        self.tries = 0
        self.won = False
        self.frames = 0
        self.gold_in = self.gold_out = self.diamond_in = self.diamond_out = 0
        self.weapon = self.weapon_level = 0
        self.newest_level = 0  # of the newest weapon owned, at the end of the stretch
        self.horns = self.caught = 0
        self.won_hit_points = 0
        self.marks = 0  # of the won battle, as its battle_end gave them


def newest_level(weapon_levels):
    """The level of the newest weapon owned (0: none but the basic weapon)."""
    owned = [w for w in WEAPONS if weapon_levels[w]]
    return weapon_levels[owned[-1]] if owned else 0


def read_run(events):
    """Per level the Stretch of one run, and the steps the player skipped."""
    stretches = {}
    skipped = []
    current = None
    started = None
    battle_hp = 0
    first_egg = None
    balance = {"gold": 0, "diamond": 0}
    weapon_levels = {w: 0 for w in WEAPONS}
    horn_taps = 0
    for event in events:
        kind = event["event"]
        if kind == "tap" and event["name"].startswith("horn"):
            horn_taps += 1
        if kind == "skip":
            skipped.append(f"{event['step']}: {event['why']}")
        elif kind == "profile" and event["key"] in balance:
            change = event["value"] - balance[event["key"]]
            balance[event["key"]] = event["value"]
            if current is not None:
                name = event["key"]
                setattr(current, f"{name}_in", getattr(current, f"{name}_in") + max(change, 0))
                setattr(current, f"{name}_out", getattr(current, f"{name}_out") - min(change, 0))
        elif kind == "profile" and event["key"].startswith("weapon") and \
                event["key"].endswith("_level"):
            weapon_levels[int(event["key"][6:-6])] = event["value"]
            if current is not None:
                current.newest_level = newest_level(weapon_levels)
        elif kind == "battle_start":
            level = event["level"]
            if level in (0, PROLOGUE):
                started = None
                continue
            if level not in stretches:
                stretches[level] = Stretch(level)
                stretches[level].newest_level = newest_level(weapon_levels)
            current = stretches[level]
            current.tries += 1
            started, battle_hp, first_egg = event["frame"], 0, None
        elif started is None:
            continue
        elif kind == "egg" and first_egg is None:
            first_egg = (event["weapon"], event["level"])
        elif kind == "spawn":
            battle_hp += event["hp"]
        elif kind == "horn":
            current.horns += 1
        elif kind == "catch":
            current.caught += 1
        elif kind == "battle_end":
            current.frames += event["frame"] - started
            if event["result"] == "win":
                current.won = True
                current.won_hit_points = battle_hp
                current.marks = event.get("marks", 0)
                current.weapon, current.weapon_level = first_egg or (0, 1)
            started = None
    if horn_taps and not any(s.horns for s in stretches.values()):
        skipped.append("horns in battle: not available (touches on their icons did nothing)")
    return stretches, skipped


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else 0.0


def level_rows(runs, last, weapons):
    """One row per level; a level a run never reached counts as not won in it."""
    rows = []
    gold_curve = spent_curve = 0.0
    for level in range(1, last + 1):
        mine = [run[level] for run in runs if level in run]
        won = [s for s in mine if s.won]
        gold = mean(s.gold_in for s in mine)
        gold_spent = mean(s.gold_out for s in mine)
        gold_curve += gold
        spent_curve += gold_spent
        difficulty = mean(s.won_hit_points / weapons.dps(s.weapon, s.weapon_level) for s in won)
        rows.append({
            "level": level,
            "chapter": (level - 1) // CHAPTER_LEVELS + 1,
            "runs": len(runs),
            "won": len(won),
            "tries": max([s.tries for s in mine] or [0]),
            "reached": len(mine),
            "tries_mean": round(mean(s.tries for s in mine), 2),
            "seconds": round(mean(s.frames for s in mine) / FRAME_RATE, 1),
            "gold_earned": round(gold),
            "gold_spent": round(gold_spent),
            "diamond_earned": round(mean(s.diamond_in for s in mine), 1),
            "diamond_spent": round(mean(s.diamond_out for s in mine), 1),
            "weapon": round(mean(s.weapon for s in won), 1) if won else 0,
            "weapon_level": round(mean(s.weapon_level for s in won), 1) if won else 0,
            "newest_level": round(mean(s.newest_level for s in mine), 1),
            "horns": round(mean(s.horns for s in mine), 1),
            "caught": round(mean(s.caught for s in mine), 1),
            "marks": round(mean(s.marks for s in won), 1) if won else 0,
            "difficulty": round(difficulty, 1),
            "gold_curve": round(gold_curve),
            "spent_curve": round(spent_curve),
        })
    return rows


def chapter_rows(rows):
    chapters = []
    for chapter in sorted({r["chapter"] for r in rows}):
        mine = [r for r in rows if r["chapter"] == chapter]
        summed = {key: round(sum(r[key] for r in mine), 1) for key in (
            "seconds", "gold_earned", "gold_spent", "diamond_earned", "diamond_spent", "horns",
            "caught")}
        chapters.append(dict(summed, chapter=chapter, levels=len(mine),
                             won=sum(1 for r in mine if r["won"] == r["runs"]),
                             tries=max(r["tries"] for r in mine),
                             difficulty=round(mean(r["difficulty"] for r in mine), 1),
                             boss_difficulty=mine[-1]["difficulty"],
                             weapon_level_end=mine[-1]["weapon_level"]))
    return chapters


def balance_checks(rows, chapters, weapons):
    """(passed, text) for each rule the tables are tuned to."""
    checks = []
    slow = [r["level"] for r in rows if r["won"] < r["runs"] or r["tries"] > MAX_TRIES]
    checks.append((not slow, "every level won within %d tries in every run%s" % (
        MAX_TRIES, "" if not slow else ": not levels %s" % slow)))
    falls = []
    for chapter in chapters:
        mine = [r for r in rows if r["chapter"] == chapter["chapter"]]
        # A level may come in under the one before it by a tenth: the weapon grew in between.
        falls += [b["level"] for a, b in zip(mine, mine[1:])
                  if b["difficulty"] < 0.9 * a["difficulty"]]
    checks.append((not falls, "difficulty rises within each chapter (no level a tenth below "
                   "the one before)%s" % ("" if not falls else ": falls at %s" % falls)))
    means = [c["difficulty"] for c in chapters]
    checks.append((all(a < b for a, b in zip(means, means[1:])),
                   "difficulty rises across chapters (means %s)" % means))
    soft = [c["chapter"] for c in chapters
            if c["boss_difficulty"] < max(r["difficulty"] for r in rows
                                          if r["chapter"] == c["chapter"])]
    checks.append((not soft, "each chapter's boss level is its hardest%s" % (
        "" if not soft else ": not in chapters %s" % soft)))
    upto3 = [r for r in rows if r["chapter"] <= 3]
    if upto3 and upto3[-1]["chapter"] == 3:
        earned = upto3[-1]["gold_curve"]
        full = sum(weapons.full_price(w)[0] for w in WEAPONS)
        checks.append((earned < full, "gold earned by the end of chapter 3 (%d) is below the "
                       "gold that maxes every weapon (%d): %.0f %%" % (earned, full,
                                                                      100.0 * earned / full)))
    return checks


COLUMNS = [("level", "level"), ("tries", "tries"), ("seconds", "battle s"),
           ("gold_earned", "gold +"), ("gold_spent", "gold -"), ("diamond_earned", "dia +"),
           ("diamond_spent", "dia -"), ("weapon", "weapon"), ("weapon_level", "w. level"),
           ("newest_level", "newest"), ("horns", "horns"), ("caught", "caught"),
           ("marks", "marks"), ("difficulty", "difficulty"), ("gold_curve", "gold curve")]
CHAPTER_COLUMNS = [("chapter", "chapter"), ("won", "levels won"), ("tries", "worst tries"),
                   ("seconds", "battle s"), ("gold_earned", "gold +"), ("gold_spent", "gold -"),
                   ("diamond_earned", "dia +"), ("diamond_spent", "dia -"),
                   ("horns", "horns"), ("caught", "caught"), ("difficulty", "difficulty"),
                   ("boss_difficulty", "boss"), ("weapon_level_end", "w. level at end")]


def cell(value):
    """A whole number without its decimal point."""
    return str(int(value)) if isinstance(value, float) and value.is_integer() else str(value)


def table(rows, columns):
    lines = ["| " + " | ".join(title for _, title in columns) + " |",
             "|" + "---|" * len(columns)]
    for row in rows:
        lines.append("| " + " | ".join(cell(row[key]) for key, _ in columns) + " |")
    return "\n".join(lines)


def markdown(options, rows, chapters, checks, skipped, seconds):
    parts = [
        "# Campaign report",
        "",
        f"{options.runs} runs of the campaign player from a fresh profile to level "
        f"{options.last}, in parallel, {seconds:.0f} s in all (`tools/campaign.py`). Tries: "
        "the worst run; the rest: means over the runs. Gold and diamonds: earned (+) and "
        "spent (-) from the level's first battle to the next level's. Weapon: the one equipped "
        "(0 the basic weapon, 1 shotgun, 2 machine gun, 3 rocket, 4 lazer) and its level as "
        "the won battle began; newest: the level of the newest weapon owned. Marks: the won "
        "battle's (3 no egg caught, 2 one, 1 more). Difficulty: the "
        "hit points that entered the won battle over the equipped weapon's damage per second.",
        "",
        "![difficulty and gold curve](%s)" % options.out.with_suffix(".png").name,
        "",
        "## Balance",
        "",
    ]
    parts += ["- %s %s" % ("pass:" if ok else "FAIL:", text) for ok, text in checks]
    parts += ["", "## Chapters", "", table(chapters, CHAPTER_COLUMNS), "",
              "## Levels", "", table(rows, COLUMNS), ""]
    if skipped:
        parts += ["## Steps the game could not offer", ""]
        parts += ["- %s" % line for line in skipped]
        parts.append("")
    return "\n".join(parts)


def plot(path, rows):
    """Difficulty per level (bars, the chapter's boss darker) over the gold curve (earned and
    spent, summed)."""
    from PIL import Image, ImageDraw, ImageFont
    width, height, margin = 1200, 700, 70
    image = Image.new("RGB", (width, height), "white")
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14)
    count = max(len(rows), 1)
    step = (width - 2 * margin) / count
    panels = [("difficulty (seconds of the equipped weapon's fire)", 40, 330),
              ("gold curve: earned (gold, thick) and spent (grey, thin), summed", 380, 660)]
    colours = [(66, 133, 244), (52, 168, 83), (251, 188, 5), (234, 67, 53), (155, 81, 224)]
    for title, top, bottom in panels:
        draw.rectangle([margin, top, width - margin, bottom], outline="black")
        draw.text((margin, top - 20), title, fill="black", font=font)
    top, bottom = panels[0][1], panels[0][2]
    peak = max([r["difficulty"] for r in rows] or [1]) or 1
    for i, row in enumerate(rows):
        x0 = margin + i * step + 1
        h = (bottom - top - 10) * row["difficulty"] / peak
        colour = colours[(row["chapter"] - 1) % len(colours)]
        if row["level"] % CHAPTER_LEVELS == 0:
            colour = tuple(c // 2 for c in colour)
        draw.rectangle([x0, bottom - h, x0 + step - 2, bottom], fill=colour)
        if row["level"] % CHAPTER_LEVELS == 1:
            draw.text((x0, bottom + 4), "ch %d" % row["chapter"], fill="black", font=font)
    draw.text((width - margin + 4, top), "%.0f" % peak, fill="black", font=font)
    top, bottom = panels[1][1], panels[1][2]
    peak = max([r["gold_curve"] for r in rows] or [1]) or 1
    # Spending follows earning closely: the spent line is drawn thin over the earned one.
    for key, colour, line in (("gold_curve", (220, 160, 0), 5), ("spent_curve", (90, 90, 90), 1)):
        points = [(margin + (i + 0.5) * step, bottom - (bottom - top - 10) * r[key] / peak)
                  for i, r in enumerate(rows)]
        if len(points) > 1:
            draw.line(points, fill=colour, width=line)
    draw.text((width - margin + 4, top), "%d" % peak, fill="black", font=font)
    for i, row in enumerate(rows):
        if row["level"] % CHAPTER_LEVELS == 1:
            x = margin + i * step
            draw.line([(x, top), (x, bottom)], fill=(220, 220, 220))
            draw.text((x + 2, bottom + 4), "level %d" % row["level"], fill="black", font=font)
    image.save(path)


# The difficulty the tables are tuned to: chapter c's first level asks TARGET_START[c] seconds of
# the equipped weapon's fire, each later level TARGET_STEP[c] of that more, and the boss level
# TARGET_BOSS times the level before it. Chapter 1 climbs faster: its escorts and hatchlings
# alone keep its middle levels from getting any easier than that.
TARGET_START = [3.9, 7.0, 8.5, 10.0, 11.5]
TARGET_STEP = [0.12, 0.06, 0.06, 0.06, 0.06]
TARGET_BOSS = 1.2
# How far one tuning round may move a level's hit points.
TUNE_LIMITS = (0.5, 2.0)


def target_difficulty(level):
    chapter, place = divmod(level - 1, CHAPTER_LEVELS)
    start, step = TARGET_START[chapter], TARGET_STEP[chapter]
    if place == CHAPTER_LEVELS - 1:
        return start * (1 + step * (place - 1)) * TARGET_BOSS
    return start * (1 + step * place)


def tune(rows, path):
    """One round: moves each level's hit-point factor toward the target difficulty (level 1,
    the first battle a player wins, stays as it is) and writes the factors to `path`. A level
    lost in some run is not made harder; one that took the most tries allowed, or more, is made
    a fifth easier at least."""
    factors = json.loads(path.read_text()) if path.exists() else [1.0] * 60
    for row in rows:
        if row["level"] == 1 or not row["difficulty"]:
            continue
        low, high = TUNE_LIMITS
        # Half way in proportion: the weapon a level meets moves with the levels before it.
        change = (target_difficulty(row["level"]) / row["difficulty"]) ** 0.5
        change = min(max(change, low), high)
        if row["tries"] > 1:
            change = min(change, 1.0 if row["tries"] < MAX_TRIES else 0.8)
        factors[row["level"] - 1] = round(factors[row["level"] - 1] * change, 3)
    path.write_text(json.dumps(factors) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="campaigns played in parallel")
    parser.add_argument("--last", type=int, default=60, help="the last level to win")
    parser.add_argument("--binary", type=pathlib.Path, default=None)
    parser.add_argument("--assets", type=pathlib.Path, default=ROOT / "assets")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "docs" / "campaign",
                        help="writes OUT.md, OUT.json and OUT.png")
    parser.add_argument("--tune", action="store_true",
                        help="then move tools/level_hp.json one round toward the target "
                        "difficulty and run tools/gen_tables.py")
    options = parser.parse_args()
    options.binary = options.binary or default_binary()
    if not options.binary.exists():
        sys.exit(f"campaign: no program at {options.binary}; build it first")

    began = datetime.datetime.now()
    with tempfile.TemporaryDirectory(prefix="nestguard_campaign_") as workdir:
        # Threads are enough: each run is a process of its own.
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.runs) as pool:
            logs = list(pool.map(lambda run: play(options.binary, options.assets, options.last,
                                                  run, workdir), range(options.runs)))
    seconds = (datetime.datetime.now() - began).total_seconds()
    runs, skipped = [], []
    for events in logs:
        stretches, skips = read_run(events)
        runs.append(stretches)
        skipped += [line for line in skips if line not in skipped]
    weapons = Weapons(options.assets)
    rows = level_rows(runs, options.last, weapons)
    chapters = chapter_rows(rows)
    checks = balance_checks(rows, chapters, weapons)
    options.out.parent.mkdir(parents=True, exist_ok=True)
    options.out.with_suffix(".md").write_text(
        markdown(options, rows, chapters, checks, skipped, seconds))
    options.out.with_suffix(".json").write_text(json.dumps(
        {"runs": options.runs, "last": options.last, "levels": rows, "chapters": chapters,
         "checks": [{"passed": ok, "text": text} for ok, text in checks],
         "skipped": skipped}, indent=1, ensure_ascii=False) + "\n")
    plot(options.out.with_suffix(".png"), rows)
    for ok, text in checks:
        print("%s %s" % ("pass:" if ok else "FAIL:", text))
    if options.tune:
        tune(rows, ROOT / "tools" / "level_hp.json")
        subprocess.run([sys.executable, str(ROOT / "tools" / "gen_tables.py")], check=True)
    print(f"campaign: {options.runs} runs in {seconds:.1f} s; report in "
          f"{options.out.with_suffix('.md')}")
    sys.exit(0 if all(ok for ok, _ in checks) else 1)


if __name__ == "__main__":
    main()
