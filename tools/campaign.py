#!/usr/bin/python3
"""Campaign simulator: the whole game played from a fresh profile, as a player goes through it,
many times over, and a report of how it went.

    /usr/bin/python3 tools/campaign.py [--runs 3] [--last 60] [--binary build/release/nestguard]
                                       [--sshlogin :] [--remote-root DIR]
                                       [--out docs/campaign] [--keep FILE | --from FILE]
                                       [--tune]

Each run is one headless process of the game with `--campaign-player LAST`: the campaign player
(app/CampaignPlayer.h) starts on the splash with a fresh profile, plays the prologue and every
guided step, then levels 1 to LAST in order through the home screen, the level selection and
the result dialog, retries a lost level, spends gold and diamonds in the shops by its policy and
uses horns on bosses. Each run is seeded by a fixed clock of its own: run i (its seed) starts
i days after CLOCK, which seeds the run's random source once, so each meets other random draws
and a run is the same every time; a retried level draws on from where the lost battle left the
sequence.

The runs are jobs of GNU parallel: `--sshlogin` takes its host list (`:` this machine, `8/:`
eight jobs here, `4/alice@pc1,:` four on pc1 and one a core here), so that a thousand
campaigns spread over the machines a designer has. A job is this script again with `--play
SEED` on the host that runs it: it plays one campaign there and prints one JSON line, what
the run did at each level; only these lines travel back. Every host needs the checkout at the
same path (or at `--remote-root`) with the game built. `--keep` writes the lines to a file,
`--from` makes the report from such a file again without playing.

The program's event log is the only interface. The report (OUT.md, OUT.json) has per level and
per chapter: tries (the worst of the runs), seconds of battle (all tries), gold and diamonds
earned and spent (profile changes from the level's first battle to the next level's), the
equipped weapon and its level as the won battle began, the level of the newest weapon owned,
horns used, eggs caught, the marks of the won battle (3 no egg caught in it, 2 one, 1 more) and
the difficulty: the hit points of every monster that entered the
won battle, over the damage per second of the equipped weapon (equipment.xml), that is the
seconds of its fire the level asks for. All figures but the tries are means over the runs that
reached the level. Over the runs, each level also has the share won at the first try (flagged
below 80 % as too hard, above 99 % as too easy), the spread of its tries and of its battle
seconds. It ends with the balance checks, and OUT.png plots the difficulty, the gold curve and
the first-try win rate with its band. Steps the game could not offer (a screen still missing)
are listed as the player logged them (`skip`).

With --tune it then moves each level's hit-point factor (tools/level_hp.json) one round toward
the target difficulty of `target_difficulty` and regenerates the tables with gen_tables.py.
"""
import argparse
import datetime
import json
import os
import pathlib
import re
import shutil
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
# Run i's clock starts i days after this; its start seeds the run's random source.
CLOCK = datetime.datetime(2026, 12, 25, 10, 0, 0)
FIRST_SEED = 1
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


def play(binary, assets, last, seed, workdir):
    """One campaign; the event lines it logged and its exit status."""
    profile = pathlib.Path(workdir) / f"profile_{seed}.json"
    clock = (CLOCK + datetime.timedelta(days=seed)).strftime("%Y-%m-%d %H:%M:%S")
    args = [str(binary), "--headless", "--campaign-player", str(last), "--clock", clock,
            "--frames", str(FRAME_CAP), "--assets", str(assets), "--profile", str(profile)]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run(args, capture_output=True, text=True, env=env)
    events = []
    for line in done.stdout.splitlines():
        try:
            events.append(json.loads(line))
        except json.JSONDecodeError:
            continue
    return events, done.returncode, done.stderr[-400:]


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

    def to_json(self):
        return dict(vars(self))

    @classmethod
    def from_json(cls, fields):
        stretch = cls(fields["level"])
        for key, value in fields.items():
            if hasattr(stretch, key):
                setattr(stretch, key, value)
        return stretch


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
        # A horn used in battle ("horn101" ...), not the home screen's way to the horn shop.
        if kind == "tap" and re.fullmatch(r"horn\d+", event["name"]):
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


def quantile(values, share):
    """The value `share` (0..1) of the way up the sorted values, between neighbours."""
    values = sorted(values)
    if not values:
        return 0.0
    place = share * (len(values) - 1)
    below = int(place)
    above = min(below + 1, len(values) - 1)
    return values[below] + (values[above] - values[below]) * (place - below)


def wilson_band(hits, count, z=1.96):
    """The 95 % band of a rate seen `hits` times in `count`: where the true rate lies."""
    if not count:
        return 0.0, 0.0
    rate = hits / count
    middle = (rate + z * z / (2 * count)) / (1 + z * z / count)
    half = z * ((rate * (1 - rate) + z * z / (4 * count)) / count) ** 0.5 / (1 + z * z / count)
    return max(0.0, middle - half), min(1.0, middle + half)


# A level most runs lose at the first try is too hard; one that nobody ever loses, too easy.
FIRST_TRY_LOW = 0.80
FIRST_TRY_HIGH = 0.99


def first_try_flag(rate, reached):
    if not reached:
        return ""
    if rate < FIRST_TRY_LOW:
        return "hard"
    return "easy" if rate > FIRST_TRY_HIGH else ""


def level_row(level, runs, weapons):
    """The figures of one level over the runs that reached it (a run that gave up before it
    did not)."""
    mine = [run[level] for run in runs if level in run]
    won = [s for s in mine if s.won]
    first_tries = sum(1 for s in mine if s.won and s.tries == 1)
    rate = first_tries / len(mine) if mine else 0.0
    band = wilson_band(first_tries, len(mine))
    difficulties = [s.won_hit_points / weapons.dps(s.weapon, s.weapon_level) for s in won]
    tries = [s.tries for s in mine]
    seconds = [s.frames / FRAME_RATE for s in mine]
    return {
        "level": level,
        "chapter": (level - 1) // CHAPTER_LEVELS + 1,
        "runs": len(runs),
        "won": len(won),
        "tries": max(tries or [0]),
        "reached": len(mine),
        "tries_mean": round(mean(tries), 2),
        "tries_min": min(tries or [0]),
        "tries_median": round(quantile(tries, 0.5), 1),
        "first_try": round(100 * rate, 1),
        "first_try_low": round(100 * band[0], 1),
        "first_try_high": round(100 * band[1], 1),
        "flag": first_try_flag(rate, len(mine)),
        "seconds": round(mean(seconds), 1),
        "seconds_p10": round(quantile(seconds, 0.1), 1),
        "seconds_median": round(quantile(seconds, 0.5), 1),
        "seconds_p90": round(quantile(seconds, 0.9), 1),
        "gold_earned": round(mean(s.gold_in for s in mine)),
        "gold_spent": round(mean(s.gold_out for s in mine)),
        "diamond_earned": round(mean(s.diamond_in for s in mine), 1),
        "diamond_spent": round(mean(s.diamond_out for s in mine), 1),
        "weapon": round(mean(s.weapon for s in won), 1) if won else 0,
        "weapon_level": round(mean(s.weapon_level for s in won), 1) if won else 0,
        "newest_level": round(mean(s.newest_level for s in mine), 1),
        "horns": round(mean(s.horns for s in mine), 1),
        "caught": round(mean(s.caught for s in mine), 1),
        "marks": round(mean(s.marks for s in won), 1) if won else 0,
        "difficulty": round(mean(difficulties), 1),
        "difficulty_p10": round(quantile(difficulties, 0.1), 1),
        "difficulty_p90": round(quantile(difficulties, 0.9), 1),
    }


def level_rows(runs, last, weapons):
    """One row per level; the gold curve sums the means of the levels up to each."""
    rows = []
    gold_curve = spent_curve = 0
    for level in range(1, last + 1):
        row = level_row(level, runs, weapons)
        gold_curve += row["gold_earned"]
        spent_curve += row["gold_spent"]
        row.update(gold_curve=gold_curve, spent_curve=spent_curve)
        rows.append(row)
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
    short = [r for r in rows if r["reached"] < r["runs"]]
    checks.append((not short, "every run reached level %d%s" % (
        rows[-1]["level"] if rows else 0,
        "" if not short else ": %d of %d did not (first missing at level %d)" % (
            short[-1]["runs"] - short[-1]["reached"], short[-1]["runs"], short[0]["level"]))))
    slow = [r["level"] for r in rows if r["won"] < r["reached"] or r["tries"] > MAX_TRIES]
    checks.append((not slow, "every level won within %d tries in every run that reached it%s" % (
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


def spread(low, high):
    """A cell "low-high" for two keys of a row."""
    return lambda row: "%s-%s" % (cell(row[low]), cell(row[high]))


# A column is (key or function of the row, title); a new figure is one more entry.
COLUMNS = [("level", "level"), ("tries", "tries"),
           (lambda r: "%s/%s/%s" % (cell(r["tries_min"]), cell(r["tries_median"]),
                                    cell(r["tries"])), "tries min/med/max"),
           ("first_try", "1st try %"), ("flag", "flag"), ("seconds", "battle s"),
           (spread("seconds_p10", "seconds_p90"), "battle s p10-p90"),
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
        lines.append("| " + " | ".join(
            key(row) if callable(key) else cell(row[key]) for key, _ in columns) + " |")
    return "\n".join(lines)


def level_ranges(levels):
    """"1-3, 5, 7-8" for [1, 2, 3, 5, 7, 8]."""
    ranges = []
    for level in levels:
        if ranges and ranges[-1][1] == level - 1:
            ranges[-1][1] = level
        else:
            ranges.append([level, level])
    return ", ".join(str(a) if a == b else "%d-%d" % (a, b) for a, b in ranges)


def flagged(rows):
    """Lines naming the levels whose first-try win rate is outside the band tuned for: the
    hard ones with their rates, the easy ones (all near 100 %) as ranges."""
    hard = ["%d (%s %%)" % (r["level"], cell(r["first_try"])) for r in rows
            if r["flag"] == "hard"]
    easy = level_ranges([r["level"] for r in rows if r["flag"] == "easy"])
    return ["- hard, first-try win rate below %d %%: %s" % (100 * FIRST_TRY_LOW,
                                                            ", ".join(hard) or "none"),
            "- easy, first-try win rate above %d %%: %s" % (100 * FIRST_TRY_HIGH,
                                                            easy or "none")]


def markdown(options, rows, chapters, checks, skipped, failed, seconds):
    parts = [
        "# Campaign report",
        "",
        f"{options.runs} runs of the campaign player from a fresh profile to level "
        f"{options.last}, seeds {FIRST_SEED} to {FIRST_SEED + options.runs - 1} (run i's "
        f"clock starts i days after {CLOCK:%Y-%m-%d %H:%M}), through GNU "
        f"parallel on `{options.sshlogin}`, {seconds:.0f} s in all (`tools/campaign.py`). "
        "Tries: the worst run; min/med/max over the runs that reached the level; 1st try: "
        "the share of them that won it at the first try; the rest: means over them (battle "
        "seconds also from the 10th to the 90th percentile). Gold and diamonds: earned (+) "
        "and spent (-) from the level's first battle to the next level's. Weapon: the one "
        "equipped (0 the basic weapon, 1 shotgun, 2 machine gun, 3 rocket, 4 lazer) and its "
        "level as the won battle began; newest: the level of the newest weapon owned. Marks: "
        "the won battle's (3 no egg caught, 2 one, 1 more). Difficulty: the hit points that entered the won battle over the equipped weapon's "
        "damage per second.",
        "",
        "![difficulty, gold curve and first-try win rate](%s)"
        % options.out.with_suffix(".png").name,
        "",
        "## Balance",
        "",
    ]
    parts += ["- %s %s" % ("pass:" if ok else "FAIL:", text) for ok, text in checks]
    parts += ["", "## Flagged levels", ""] + flagged(rows)
    if failed:
        parts += ["", "## Runs that did not finish", ""] + ["- %s" % line for line in failed]
    parts += ["", "## Chapters", "", table(chapters, CHAPTER_COLUMNS), "",
              "## Levels", "", table(rows, COLUMNS), ""]
    if skipped:
        parts += ["## Steps the game could not offer", ""]
        parts += ["- %s" % line for line in skipped]
        parts.append("")
    return "\n".join(parts)


CHAPTER_COLOURS = ["#4285f4", "#34a853", "#fbbc05", "#ea4335", "#9b51e0"]


def plot(path, rows):
    """Three panels over the levels: the difficulty (bars, the chapter's boss darker, the
    10th to 90th percentile over the runs as a line), the gold curve (earned and spent,
    summed) and the first-try win rate with its 95 % band and the flag lines."""
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib import pyplot
    levels = [r["level"] for r in rows]
    figure, (top, middle, bottom) = pyplot.subplots(3, 1, figsize=(12, 10), sharex=True)
    colours = [CHAPTER_COLOURS[(r["chapter"] - 1) % len(CHAPTER_COLOURS)] for r in rows]
    edges = ["black" if r["level"] % CHAPTER_LEVELS == 0 else c for r, c in zip(rows, colours)]
    top.bar(levels, [r["difficulty"] for r in rows], color=colours, edgecolor=edges)
    top.vlines(levels, [r["difficulty_p10"] for r in rows], [r["difficulty_p90"] for r in rows],
               colors="#333333", linewidth=1)
    top.set_ylabel("seconds of fire")
    top.set_title("difficulty: hit points of the won battle over the equipped weapon's DPS "
                  "(boss levels outlined; line: 10th-90th percentile)", fontsize=10)
    middle.plot(levels, [r["gold_curve"] for r in rows], color="#dca000", linewidth=3,
                label="earned")
    middle.plot(levels, [r["spent_curve"] for r in rows], color="#5a5a5a", linewidth=1,
                label="spent")
    middle.set_ylabel("gold, summed")
    middle.set_title("gold curve", fontsize=10)
    middle.legend(loc="upper left")
    bottom.fill_between(levels, [r["first_try_low"] for r in rows],
                        [r["first_try_high"] for r in rows], color="#9ecae1",
                        label="95 % band")
    bottom.plot(levels, [r["first_try"] for r in rows], color="#08519c", marker=".",
                label="won at the first try")
    for limit in (FIRST_TRY_LOW, FIRST_TRY_HIGH):
        bottom.axhline(100 * limit, color="#cb181d", linestyle="--", linewidth=1)
    # From a round ten below the lowest band, so that a few points' difference shows.
    lowest = min([r["first_try_low"] for r in rows] + [100 * FIRST_TRY_LOW])
    bottom.set_ylim(max(0, 10 * int((lowest - 5) // 10)), 101)
    bottom.set_ylabel("% of the runs")
    bottom.set_xlabel("level")
    bottom.set_title("first-try win rate over the runs (dashed: 80 % and 99 %)", fontsize=10)
    bottom.legend(loc="lower left")
    for axes in (top, middle, bottom):
        axes.grid(axis="y", color="#dddddd")
        for r in rows:
            if r["level"] % CHAPTER_LEVELS == 1 and r["level"] > 1:
                axes.axvline(r["level"] - 0.5, color="#bbbbbb", linewidth=1)
    figure.tight_layout()
    # No time stamp or version in the file: the same report gives the same bytes.
    figure.savefig(path, dpi=100, metadata={"Software": None})
    pyplot.close(figure)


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


def run_summary(seed, events, status, errors):
    """What one run did, as the one JSON line a job prints: per level its Stretch, the steps
    skipped, and why the run ended before its last level (given up, or the program failed)."""
    stretches, skipped = read_run(events)
    gave_up = [e["why"] for e in events if e["event"] == "skip" and e["step"] == "campaign"]
    ended = gave_up[0] if gave_up else ""
    # A run the player gave up may end with any status; one that did not is a failure.
    if not gave_up and (status != 0 or not events):
        ended = "the program exited with %d: %s" % (status, errors.strip()[-300:])
    return {"seed": seed, "status": status, "ended": ended, "skipped": skipped,
            "levels": [stretches[level].to_json() for level in sorted(stretches)]}


def play_one(options):
    """--play: one campaign on this host, its summary on standard output."""
    with tempfile.TemporaryDirectory(prefix="nestguard_campaign_") as workdir:
        events, status, errors = play(options.binary, options.assets, options.last,
                                      options.play, workdir)
    print(json.dumps(run_summary(options.play, events, status, errors)))


def on_host(path, remote_root):
    """`path` as the hosts see it: under `remote_root` when it lies in this checkout."""
    path = pathlib.Path(path).resolve()
    if remote_root is None or not path.is_relative_to(ROOT):
        return str(path)
    return str(pathlib.PurePosixPath(remote_root) / path.relative_to(ROOT))


def job_command(options):
    """The command GNU parallel runs for each seed ({} in it)."""
    return ["/usr/bin/python3", on_host(__file__, options.remote_root), "--play", "{}",
            "--last", str(options.last), "--binary", on_host(options.binary, options.remote_root),
            "--assets", on_host(options.assets, options.remote_root)]


def play_all(options):
    """The summaries of `options.runs` campaigns, played as jobs of GNU parallel on the hosts
    of `options.sshlogin`, in seed order."""
    if shutil.which("parallel") is None:
        sys.exit("campaign: GNU parallel is not installed (scripts/setup installs it)")
    seeds = "".join("%d\n" % (FIRST_SEED + run) for run in range(options.runs))
    command = ["parallel", "--will-cite", "--halt", "never", "--sshlogin", options.sshlogin]
    if sys.stderr.isatty():
        command.append("--bar")
    done = subprocess.run(command + job_command(options), input=seeds, capture_output=True,
                          text=True)
    summaries = {}
    for line in done.stdout.splitlines():
        try:
            summary = json.loads(line)
            summaries[summary["seed"]] = summary
        except (json.JSONDecodeError, KeyError, TypeError):
            print("campaign: not a run's summary: %s" % line[:200], file=sys.stderr)
    missing = [FIRST_SEED + run for run in range(options.runs)
               if FIRST_SEED + run not in summaries]
    for seed in missing:
        summaries[seed] = {"seed": seed, "status": -1, "levels": [], "skipped": [],
                           "ended": "no summary came back (%s)" % done.stderr.strip()[-200:]}
    return [summaries[seed] for seed in sorted(summaries)]


def read_summaries(path):
    return [json.loads(line) for line in path.read_text().splitlines() if line.strip()]


def report(options, summaries, seconds):
    """Writes OUT.md, OUT.json and OUT.png from the runs' summaries; the balance checks."""
    runs, skipped, failed = [], [], []
    for summary in summaries:
        runs.append({s["level"]: Stretch.from_json(s) for s in summary["levels"]})
        skipped += [line for line in summary["skipped"] if line not in skipped]
        if summary["ended"]:
            failed.append("seed %d: %s" % (summary["seed"], summary["ended"]))
    weapons = Weapons(options.assets)
    rows = level_rows(runs, options.last, weapons)
    chapters = chapter_rows(rows)
    checks = balance_checks(rows, chapters, weapons)
    options.out.parent.mkdir(parents=True, exist_ok=True)
    options.out.with_suffix(".md").write_text(
        markdown(options, rows, chapters, checks, skipped, failed, seconds))
    options.out.with_suffix(".json").write_text(json.dumps(
        {"runs": options.runs, "last": options.last, "levels": rows, "chapters": chapters,
         "checks": [{"passed": ok, "text": text} for ok, text in checks],
         "unfinished": failed, "skipped": skipped}, indent=1, ensure_ascii=False) + "\n")
    plot(options.out.with_suffix(".png"), rows)
    return rows, checks


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3, help="campaigns, seeds 1 to RUNS")
    parser.add_argument("--last", type=int, default=60, help="the last level to win")
    parser.add_argument("--binary", type=pathlib.Path, default=None)
    parser.add_argument("--assets", type=pathlib.Path, default=ROOT / "assets")
    parser.add_argument("--sshlogin", default=":",
                        help="GNU parallel's hosts: ':' this machine, 'N/:' N jobs here, "
                        "'N/user@host' over ssh, several separated by commas")
    parser.add_argument("--remote-root", default=None,
                        help="where the checkout lies on the other hosts (default: this path)")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "docs" / "campaign",
                        help="writes OUT.md, OUT.json and OUT.png")
    parser.add_argument("--keep", type=pathlib.Path, default=None,
                        help="also write the runs' summaries, one JSON line each, to this file")
    parser.add_argument("--from", dest="source", type=pathlib.Path, default=None,
                        help="report from summaries written by --keep instead of playing")
    parser.add_argument("--play", type=int, default=None, metavar="SEED",
                        help="one job: play the campaign with this seed and print its summary")
    parser.add_argument("--tune", action="store_true",
                        help="then move tools/level_hp.json one round toward the target "
                        "difficulty and run tools/gen_tables.py")
    options = parser.parse_args()
    options.binary = options.binary or default_binary()
    if options.source is None and not options.binary.exists():
        sys.exit(f"campaign: no program at {options.binary}; build it first")
    if options.play is not None:
        play_one(options)
        return

    began = datetime.datetime.now()
    if options.source is not None:
        summaries = read_summaries(options.source)
        options.runs = len(summaries)
    else:
        summaries = play_all(options)
    seconds = (datetime.datetime.now() - began).total_seconds()
    if options.keep is not None:
        options.keep.parent.mkdir(parents=True, exist_ok=True)
        options.keep.write_text("".join(json.dumps(s) + "\n" for s in summaries))
    rows, checks = report(options, summaries, seconds)
    for ok, text in checks:
        print("%s %s" % ("pass:" if ok else "FAIL:", text))
    for line in flagged(rows):
        print(line[2:])
    if options.tune:
        tune(rows, ROOT / "tools" / "level_hp.json")
        subprocess.run([sys.executable, str(ROOT / "tools" / "gen_tables.py")], check=True)
    print(f"campaign: {options.runs} runs in {seconds:.1f} s; report in "
          f"{options.out.with_suffix('.md')}")
    sys.exit(0 if all(ok for ok, _ in checks) else 1)


if __name__ == "__main__":
    main()
