#!/usr/bin/env python3
"""Writes the game's four XML data tables into assets/:

  monster.xml     the 60 levels, the prologue (level 500) and the endless bosses
  equipment.xml   weapons 0-4 at levels 0-60 and the five horns
  discount.xml    the discount shop's stocks, rows 1-60
  equipDrops.xml  what the first win of each level pays

The files are GBK-encoded, as the game reads them. Everything is computed from the tables and
formulas below and the levels' hit-point factors in tools/level_hp.json (tuned by
tools/campaign.py --tune) with a fixed pseudo-random sequence, so running the script again gives
the same bytes. Standard library only:  python3 tools/gen_tables.py
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
# Hit-point factors of levels 1-60, tuned from the campaign report (tools/campaign.py --tune)
# so that each level asks a little more of the player's weapon than the one before.
LEVEL_HP = ROOT / "tools" / "level_hp.json"

# --- The battle field, as the battle scene sees it -------------------------------------------

FIELD_W, FIELD_H = 1136, 640
MIDDLE = (FIELD_W / 2, FIELD_H / 2)          # where "distance" is measured from
HOME = (FIELD_W / 2, FIELD_H / 2 + 20)       # centre of the seven home holes; every path ends here
MARGIN = 70                                  # waypoints stay this far inside the field

GHOST, SPIDER, CHOMPER, SLIME, THREAD_SPIDER, SPIDER_EGG, BALL, BULL = range(1, 9)
RESCUED_EGG = 0
PROLOGUE = 500
ENDLESS = 0          # level of the spawn records that only the endless mode uses


def fmt(x):
    """Numbers as short as they can be written: 40, 0.45, 12.5."""
    if isinstance(x, int):
        return str(x)
    s = "%.3f" % x
    s = s.rstrip("0").rstrip(".")
    return s if s not in ("", "-0") else "0"


class Rng:
    """A small linear congruential generator, so that the output never depends on the
    random module of the Python at hand."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() % 10000) / 10000.0

    def randint(self, lo, hi):
        return lo + self.next() % (hi - lo + 1)

    def chance(self, p):
        return (self.next() % 10000) < p * 10000

    def choice(self, items):
        return items[self.next() % len(items)]

    def weighted(self, weights):
        total = sum(weights.values())
        r = self.next() % total
        for key in sorted(weights):
            r -= weights[key]
            if r < 0:
                return key
        return key


def clock_point(hour, distance=0.0):
    """The entry point of a clock hour on the screen edge, moved `distance` from the middle
    when that is not 0 (the battle scene's own mapping)."""
    a = int(225 - 30 * hour)
    while a < 0:
        a += 360
    a %= 360
    if a < 90:
        p = (a / 90 * FIELD_W, 0.0)
    elif a < 180:
        p = (float(FIELD_W), (a - 90) / 90 * FIELD_H)
    elif a < 270:
        p = (FIELD_W - (a - 180) / 90 * FIELD_W, float(FIELD_H))
    else:
        p = (0.0, FIELD_H - (a - 270) / 90 * FIELD_H)
    if distance:
        dx, dy = p[0] - MIDDLE[0], p[1] - MIDDLE[1]
        n = math.hypot(dx, dy) or 1.0
        p = (MIDDLE[0] + dx / n * distance, MIDDLE[1] + dy / n * distance)
    return p


def clamp_point(p):
    return (min(max(p[0], MARGIN), FIELD_W - MARGIN), min(max(p[1], MARGIN), FIELD_H - MARGIN))


# --- monster.xml ------------------------------------------------------------------------------

class Path:
    """One leg after another: the monster walks from its birth point to waypoint 1 at its own
    speed, then leaves each waypoint at that waypoint's speed; the last leg ends at HOME."""

    def __init__(self):
        self.points = []   # dicts: x, y, speed, health, gold, diamond, escort (id, count), move

    def add(self, point, speed, health=0, gold=None, diamond=None, escort=None):
        self.points.append(dict(x=round(point[0]), y=round(point[1]), speed=speed,
                                health=health, gold=gold, diamond=diamond, escort=escort))
        return self


class Spawn:
    def __init__(self, kind, **fields):
        self.kind = kind
        self.fields = fields            # attribute name -> value, in writing order
        self.path = None
        self.split = None               # (template id, seconds, count)
        self.death = None               # (kind, a, b)
        self.move = None                # "move" of the element itself (ends a path)


class Scripts:
    """Collects templates, path elements and spawns and writes them as monster.xml."""

    def __init__(self):
        self.templates = []             # (id, Spawn)
        self.template_ids = {}          # key -> id
        self.path_lines = []
        self.path_ids = {}              # route key -> id of its first element
        self.next_template = 100
        self.next_path = 70000
        self.sections = []              # (comment, [(level, id, Spawn)])

    # Templates are shared by key so that equal escorts, hatchlings and releases appear once.
    def template(self, key, make):
        if key not in self.template_ids:
            tid = self.next_template
            self.next_template += 1
            self.template_ids[key] = tid
            self.templates.append((tid, make()))
        return self.template_ids[key]

    def route(self, path):
        """The id of the first path element of this route, written once per distinct route."""
        key = tuple(tuple(sorted((k, str(v)) for k, v in p.items())) for p in path.points)
        if key in self.path_ids:
            return self.path_ids[key]
        ids = list(range(self.next_path, self.next_path + len(path.points)))
        self.next_path += len(path.points)
        for i, p in enumerate(path.points):
            attrs = [("isload", 1), ("level", -1), ("id", ids[i]), ("monsterType", -1),
                     ("speed", p["speed"]), ("health", p["health"])]
            if p["gold"] is not None:
                attrs.append(("gold", p["gold"]))
            if p["diamond"] is not None:
                attrs.append(("diamond", p["diamond"]))
            attrs.append(("move", 0))
            if i + 1 < len(path.points):
                q = path.points[i + 1]
                attrs.append(("action1", "%d %d %d" % (q["x"], q["y"], ids[i + 1])))
            if p["escort"]:
                attrs.append(("postionTrigger", "%d %d" % p["escort"]))
            self.path_lines.append(element("path", attrs))
        self.path_ids[key] = ids[0]
        return ids[0]

    def monster_attrs(self, level, eid, spawn):
        attrs = [("isload", 1), ("level", level), ("id", eid), ("monsterType", spawn.kind)]
        attrs += list(spawn.fields.items())
        if spawn.split:
            attrs.append(("splitParam", "%d %s %d" % (spawn.split[0], fmt(spawn.split[1]),
                                                      spawn.split[2])))
        if spawn.death:
            attrs.append(("deathTrigger", "%d %s %s" % (spawn.death[0], fmt(spawn.death[1]),
                                                        fmt(spawn.death[2]))))
        if spawn.move is not None:
            attrs.append(("move", spawn.move))
        if spawn.path and spawn.path.points:
            first = spawn.path.points[0]
            attrs.append(("move", 0))
            attrs.append(("action1", "%d %d %d" % (first["x"], first["y"],
                                                   self.route(spawn.path))))
        return attrs

    def write(self, path):
        # Every reference is looked up by a scan from the top of the file, so the elements
        # that are referred to come first.
        spawn_lines = []
        for comment, spawns in self.sections:
            spawn_lines.append("<!-- %s -->" % comment)
            for level, eid, spawn in spawns:
                spawn_lines.append(element("monster", self.monster_attrs(level, eid, spawn)))
        body = ["<!-- Monster templates: escorts, hatchlings, releases on death -->"]
        for tid, spawn in self.templates:
            body.append(element("monster", self.monster_attrs(-1, tid, spawn)))
        body.append("<!-- Path elements -->")
        body.extend(self.path_lines)
        write_xml(path, "monsters", body + spawn_lines)


def element(tag, attrs):
    return "<%s %s/>" % (tag, " ".join('%s="%s"' % (k, fmt(v) if isinstance(v, (int, float))
                                                     else v) for k, v in attrs))


def write_xml(path, root, lines):
    text = '<?xml version="1.0" encoding="GBK"?>\n<%s>\n' % root
    text += "".join("  %s\n" % line for line in lines)
    text += "</%s>\n" % root
    path.write_bytes(text.encode("gbk"))


# Per kind: hit points, speed and gold relative to the level's base, drawing scale.
KINDS = {
    GHOST: dict(hp=1.0, speed=1.0, gold=1.0, scale=0.45),
    SPIDER: dict(hp=0.8, speed=1.25, gold=0.9, scale=0.42),
    CHOMPER: dict(hp=3.5, speed=0.6, gold=3.0, scale=0.38),
    SLIME: dict(hp=0.9, speed=0.8, gold=0.8, scale=0.45),
    THREAD_SPIDER: dict(hp=1.0, speed=0.75, gold=1.1, scale=0.42),
    SPIDER_EGG: dict(hp=0.7, speed=0.0, gold=0.5, scale=1.2),
    BALL: dict(hp=0.7, speed=1.6, gold=1.2, scale=0.85),
    BULL: dict(hp=2.5, speed=0.5, gold=2.5, scale=0.3),
}

# Chapter bases: hit points, speed (points per second) and gold of an ordinary monster at the
# chapter's first level; each level of a chapter adds a share of it.
CHAPTER_HP = [100, 650, 560, 1400, 2200]
CHAPTER_SPEED = [38, 46, 52, 57, 62]
CHAPTER_GOLD = [66, 80, 110, 150, 200]
CHAPTER_COUNT = [8, 14, 18, 20, 22]       # ordinary spawns at the chapter's first level
CHAPTER_COUNT_STEP = [1.1, 1.1, 1.1, 1.2, 1.4]
DARK_SHARE = [0.0, 0.25, 0.35, 0.45, 0.5]  # monsters on the layers under the dark overlay
BOSS = [  # kind, hit points, speed, gold, diamonds, scale
    (CHOMPER, 3000, 22, 600, 20, 0.6),
    (BULL, 11000, 24, 1200, 30, 0.45),
    (THREAD_SPIDER, 15000, 26, 2000, 40, 0.75),
    (GHOST, 36000, 30, 3000, 50, 0.85),
    (CHOMPER, 60000, 28, 4500, 60, 0.75),
]


def chapter_of(level):
    return (level - 1) // 12, (level - 1) % 12


def level_hp_factor(level):
    """The tuned factor of a numbered level's hit points (1 for any other level)."""
    if not hasattr(level_hp_factor, "table"):
        level_hp_factor.table = json.loads(LEVEL_HP.read_text()) if LEVEL_HP.exists() else []
    table = level_hp_factor.table
    return table[level - 1] if 1 <= level <= len(table) else 1.0


def level_base(level, tuned=True):
    """Hit points, speed and gold of an ordinary monster of `level`; `tuned` applies the
    level's own hit-point factor (the shared templates of a chapter go without)."""
    c, i = chapter_of(level)
    factor = level_hp_factor(level) if tuned else 1.0
    return dict(hp=CHAPTER_HP[c] * (1 + 0.11 * i) * factor,
                speed=CHAPTER_SPEED[c] * (1 + 0.02 * i), gold=CHAPTER_GOLD[c] * (1 + 0.03 * i))


def roster(level):
    """The kinds a level draws its ordinary monsters from, with weights: chapter 1 brings in
    one kind after the other, later chapters use them all."""
    c, i = chapter_of(level)
    if c == 0:
        table = [
            {GHOST: 1},
            {GHOST: 2, SPIDER: 1},
            {GHOST: 2, SPIDER: 2},
            {GHOST: 2, SPIDER: 1, BALL: 2},
            {GHOST: 1, SPIDER: 1, SLIME: 2, BALL: 1},
            {GHOST: 1, SPIDER: 1, SLIME: 1, THREAD_SPIDER: 2, BALL: 1},
            {GHOST: 1, SPIDER: 1, SLIME: 1, THREAD_SPIDER: 1, SPIDER_EGG: 2, BALL: 1},
            {GHOST: 2, SPIDER: 1, SLIME: 1, THREAD_SPIDER: 1, SPIDER_EGG: 1, BALL: 1, BULL: 1},
        ]
        return table[min(i, len(table) - 1)] if i < 8 else {
            GHOST: 3, SPIDER: 2, SLIME: 2, THREAD_SPIDER: 1, SPIDER_EGG: 1, BALL: 2, BULL: 1}
    return {GHOST: 3, SPIDER: 3, CHOMPER: 1, SLIME: 2, THREAD_SPIDER: 2, SPIDER_EGG: 1, BALL: 2,
            BULL: 1 + c // 3}


class LevelDesigner:
    def __init__(self, scripts):
        self.s = scripts

    # --- templates -----------------------------------------------------------------------

    def small(self, kind, chapter, role, hp_factor, speed_factor, gold_factor, scale, zorder):
        base = level_base(chapter * 12 + 7, tuned=False)

        def make():
            sp = Spawn(kind, speed=round(base["speed"] * speed_factor), health=round(
                base["hp"] * hp_factor / 10) * 10, gold=round(base["gold"] * gold_factor),
                diamond=0, scale=scale, zorder=zorder)
            return sp
        return self.s.template((role, chapter), make)

    def escort(self, chapter, kind=GHOST):
        return self.small(kind, chapter, "escort%d" % kind, 0.7, 1.1, 0.5, 0.38,
                          6 if chapter < 2 else 4)

    def hatchling(self, chapter):
        return self.small(SPIDER, chapter, "hatchling", 0.5, 1.35, 0.4, 0.33,
                          6 if chapter < 2 else 3)

    def small_slime(self, chapter):
        return self.small(SLIME, chapter, "small slime", 0.45, 1.2, 0.4, 0.3,
                          6 if chapter < 2 else 4)

    def small_ball(self, chapter):
        return self.small(BALL, chapter, "small ball", 0.5, 1.1, 0.5, 0.4, 7)

    def dropped_egg(self, chapter, hatch_seconds=5.0, count=2):
        hatch = self.hatchling(chapter)
        base = level_base(chapter * 12 + 7, tuned=False)

        def make():
            sp = Spawn(SPIDER_EGG, speed=0, health=round(base["hp"] * 0.5 / 10) * 10,
                       gold=round(base["gold"] * 0.3), diamond=0, scale=1.0,
                       zorder=5 if chapter < 2 else 3)
            sp.split = (hatch, hatch_seconds, count)
            sp.move = 1     # an egg stays where it is dropped
            return sp
        return self.s.template(("dropped egg", chapter, hatch_seconds, count), make)

    # --- paths ---------------------------------------------------------------------------

    def zigzag(self, rng, entry, legs, speed, sprint=1.0, swing=(60, 200)):
        """Waypoints on the way from `entry` to HOME, swinging left and right of the straight
        line; the last leg is `sprint` times faster."""
        path = Path()
        dx, dy = HOME[0] - entry[0], HOME[1] - entry[1]
        n = math.hypot(dx, dy) or 1.0
        px, py = -dy / n, dx / n
        side = rng.choice([-1, 1])
        for j in range(legs):
            f = (j + 1) / (legs + 1)
            off = side * rng.uniform(*swing)
            side = -side
            p = clamp_point((entry[0] + dx * f + px * off, entry[1] + dy * f + py * off))
            leg_speed = speed * (sprint if j == legs - 1 else rng.uniform(0.9, 1.15))
            path.add(p, round(leg_speed))
        return path

    # --- spawns --------------------------------------------------------------------------

    def ordinary(self, rng, level, kind, hour, time):
        c, i = chapter_of(level)
        base = level_base(level)
        k = KINDS[kind]
        hp = max(100, round(base["hp"] * k["hp"] * rng.uniform(0.9, 1.1) / 10) * 10)
        speed = round(base["speed"] * k["speed"] * rng.uniform(0.92, 1.08))
        gold = round(base["gold"] * k["gold"] * rng.uniform(0.9, 1.1))
        dark = rng.chance(DARK_SHARE[c])
        zorder = rng.randint(1, 4) if dark else rng.randint(5, 7)
        distance = 0
        if kind == SPIDER_EGG:
            distance = round(rng.uniform(230, 330))
        elif kind == GHOST and c >= 2 and rng.chance(0.15):
            distance = round(rng.uniform(380, 450))   # appears out of the dark, inside the field
        sp = Spawn(kind, time=round(time, 2), position=round(hour, 2), speed=speed, health=hp,
                   gold=gold, diamond=0, scale=k["scale"], distance=distance, zorder=zorder)
        entry = clock_point(hour, distance)
        legs = 1 if level <= 3 else rng.randint(1, 2 if c == 0 else 3)
        sprint = 1.0 if level <= 2 else rng.uniform(1.15, 1.5)

        if kind == SPIDER_EGG:
            sp.speed = 0
            sp.split = (self.hatchling(c), round(rng.uniform(5.5, 7.5) - 0.4 * c, 1),
                        2 + (c + 1) // 2)
            sp.move = 1
            return sp
        if kind == THREAD_SPIDER:
            # Lowered on its thread from the top, then it lets go and runs home.
            drop = (entry[0], rng.uniform(430, 480))
            path = Path().add(clamp_point(drop), round(base["speed"] * 1.9))
            sp.path = path
            return sp
        if kind == BULL:
            # Plods in, then charges the last stretch.
            charge_from = clamp_point((entry[0] + (HOME[0] - entry[0]) * 0.45,
                                       entry[1] + (HOME[1] - entry[1]) * 0.45))
            sp.path = Path().add(charge_from, round(speed * 2.8))
            if c >= 2:
                sp.death = (2, self.small_ball(c), 2)
            return sp

        path = self.zigzag(rng, entry, legs, speed, sprint)
        if kind == SLIME:
            sp.split = (0, round(rng.uniform(5.0, 7.0) - 0.3 * c, 1), 0)
        if kind == CHOMPER:
            path.points[0]["escort"] = (self.hatchling(c), 2)
            if c >= 2:
                sp.death = (2, self.dropped_egg(c), 1 + c // 3)
        # Path-point features, brought in through chapter 1.
        if level >= 6 and kind in (GHOST, SPIDER) and rng.chance(0.15):
            path.points[-1]["health"] = round(hp * 0.5 / 10) * 10    # shield at the last turn
            sp.fields["gold"] = round(gold * 1.3)
        if level >= 8 and kind in (GHOST, SPIDER) and rng.chance(0.18):
            path.points[0]["escort"] = (self.escort(c, GHOST if kind == GHOST else SPIDER),
                                        2 + (c >= 3))
        if level >= 9 and kind == GHOST and rng.chance(0.3):
            sp.death = (1, 2.5 + 0.2 * c, 2.0 + 0.25 * c)            # pale ghost: palsy
        sp.path = path
        return sp

    def treasure(self, rng, level, hour, time):
        """A quick monster worth diamonds while it is far out; it drops to plain gold at its
        first turn. A ball from level 4 on, a ghost before (the first levels pay the diamonds
        for the first horn and chest)."""
        base = level_base(level)
        hp = max(100, round(base["hp"] * 0.8 / 10) * 10)
        ball = level >= 4
        speed = round(base["speed"] * (1.7 if ball else 1.2))
        sp = Spawn(BALL if ball else GHOST, time=round(time, 2), position=round(hour, 2),
                   speed=speed, health=hp, gold=round(base["gold"] * 2.5),
                   diamond=1 if ball else 2, scale=0.7 if ball else 0.5, distance=0, zorder=8)
        path = self.zigzag(rng, clock_point(hour), 2, speed, 1.2)
        path.points[0]["gold"] = round(base["gold"] * 0.8)
        path.points[0]["diamond"] = 0
        sp.path = path
        return sp

    def mother_slime(self, rng, level, hour, time):
        c, _ = chapter_of(level)
        base = level_base(level)
        speed = round(base["speed"] * 0.7)
        sp = Spawn(SLIME, time=round(time, 2), position=round(hour, 2), speed=speed,
                   health=round(base["hp"] * 2.5 / 10) * 10, gold=round(base["gold"] * 2),
                   diamond=0, scale=0.7, distance=0, zorder=6)
        sp.death = (2, self.small_slime(c), 3)
        sp.path = self.zigzag(rng, clock_point(hour), 1, speed, 1.2)
        return sp

    def rescued_egg(self, hour, time):
        return Spawn(RESCUED_EGG, time=round(time, 2), position=hour)

    def boss(self, rng, chapter, time, endless=None):
        kind, hp, speed, gold, diamond, scale = endless or BOSS[chapter]
        if not endless:
            hp = round(hp * level_hp_factor(chapter * 12 + 12) / 100) * 100
        top = rng.choice([0, 11.5, 0.5])
        entry = clock_point(top)
        sp = Spawn(kind, isBoss=1, time=round(time, 2), position=top, speed=speed, health=hp,
                   gold=gold, diamond=diamond, scale=scale, distance=0, zorder=8)
        escort_kind = {CHOMPER: SPIDER, BULL: BALL, THREAD_SPIDER: SPIDER_EGG,
                       GHOST: GHOST, SPIDER: SPIDER, BALL: BALL, SLIME: SLIME}[kind]
        if escort_kind == SPIDER_EGG:
            escort = self.dropped_egg(chapter, 4.0, 2 + chapter // 2)
        elif escort_kind == BALL:
            escort = self.small_ball(chapter)
        elif escort_kind == SPIDER:
            escort = self.hatchling(chapter)
        else:
            escort = self.escort(chapter, escort_kind)
        count = 2 + chapter // 2
        # A tour of the field: in from the top, across to one side, over to the other, home.
        left_first = rng.chance(0.5)
        a = (entry[0], 500)
        b = (300, 420) if left_first else (840, 420)
        cpt = (840, 260) if left_first else (300, 260)
        path = Path()
        path.add(clamp_point(a), speed, escort=(escort, count))
        path.add(b, speed, escort=(escort, count))
        if kind == THREAD_SPIDER:
            sp.fields["speed"] = round(speed * 0.8)
        last_speed = speed * (3.0 if kind == BULL else 1.3)
        regen = round(hp * 0.15 / 100) * 100 if chapter >= 3 else 0
        path.add(cpt, round(last_speed), health=regen, escort=(escort, count + 1))
        sp.path = path
        return sp

    # --- levels --------------------------------------------------------------------------

    def level(self, level):
        rng = Rng(level)
        c, i = chapter_of(level)
        boss_level = i == 11
        count = round(CHAPTER_COUNT[c] + i * CHAPTER_COUNT_STEP[c])
        if boss_level:
            count = round(count * 0.85)
        kinds = roster(level)
        spawns = []
        # Rescued eggs: early help in every level, more in the long ones.
        duration = 18 + count * 2.6
        spawns.append(self.rescued_egg(rng.choice([6, 5, 7]), 1.5))
        # From chapter 4 on two eggs do not last long: the second help comes sooner.
        spawns.append(self.rescued_egg(rng.choice([3, 9]),
                                       round(duration * (0.35 if c < 3 else 0.12), 1)))
        if i >= 5 or boss_level:
            spawns.append(self.rescued_egg(rng.choice([4.5, 7.5, 6]), round(duration * 0.7, 1)))

        t = 3.0
        made = 0
        while made < count:
            wave = min(count - made, rng.randint(2, 3 + c // 2 + (i >= 6)))
            hours = [rng.uniform(0, 12)]
            if wave >= 3 and rng.chance(0.5):
                hours.append((hours[0] + rng.uniform(3, 9)) % 12)
            for j in range(wave):
                kind = rng.weighted(kinds)
                hour = hours[j % len(hours)]
                if kind == THREAD_SPIDER:
                    hour = rng.choice([11, 11.5, 0, 0.5, 1])
                spawns.append(self.ordinary(rng, level, kind, hour, t + j * rng.uniform(0.7,
                                                                                       1.4)))
            made += wave
            t += rng.uniform(5.5, 8.0) - 0.15 * i - 0.3 * c
            t = max(t, 3.0)
        spawns.append(self.treasure(rng, level, rng.uniform(0, 12), rng.uniform(6, t)))
        if level >= 10 and not boss_level:
            spawns.append(self.mother_slime(rng, level, rng.uniform(0, 12), t * 0.6))
        if boss_level:
            spawns.append(self.boss(rng, c, t + 4))
        spawns.sort(key=lambda sp: sp.fields["time"])
        return spawns

    def prologue(self):
        """Level 500: the first battle a new player sees. The first monster is already on the
        field when the guide points at it after 4 s; six more eggs arrive at 4.5 s and get
        full energy at 10 s; monsters come until 22 s, and the last record (never reached, as
        the prologue leaves at 31 s) keeps the script from running dry before then."""
        rng = Rng(PROLOGUE)
        spawns = [Spawn(GHOST, time=0.3, position=9, speed=15, health=100, gold=10, diamond=0,
                        scale=0.5, distance=330, zorder=6)]
        kinds = [GHOST, SPIDER, BALL, SLIME, THREAD_SPIDER, GHOST, SPIDER, BALL]
        t = 5.5
        for wave in range(6):
            hour = (wave * 4.5 + 1.5) % 12
            for j in range(5):
                kind = kinds[(wave + j) % len(kinds)]
                h = rng.choice([11.5, 0, 0.5]) if kind == THREAD_SPIDER else (hour + j * 0.4) % 12
                base_speed = 44 if kind != BALL else 70
                sp = Spawn(kind, time=round(t + j * 0.5, 2), position=round(h, 2),
                           speed=base_speed, health=100 + 50 * (wave % 3), gold=10, diamond=0,
                           scale=KINDS[kind]["scale"], distance=0, zorder=6)
                entry = clock_point(h)
                if kind == THREAD_SPIDER:
                    sp.path = Path().add(clamp_point((entry[0], 450)), 70)
                else:
                    sp.path = self.zigzag(rng, entry, 1, base_speed, 1.2)
                if kind == SLIME:
                    sp.split = (0, 6, 0)
                spawns.append(sp)
            t += 2.8
        chomper = Spawn(CHOMPER, time=9, position=3, speed=26, health=1500, gold=50, diamond=0,
                        scale=0.5, distance=0, zorder=7)
        chomper.path = Path().add((900, 400), 30, escort=(self.hatchling(0), 3))
        spawns.append(chomper)
        egg = Spawn(SPIDER_EGG, time=8, position=7.5, speed=0, health=150, gold=10, diamond=0,
                    scale=1.2, distance=280, zorder=6)
        egg.split = (self.hatchling(0), 4, 3)
        egg.move = 1
        spawns.append(egg)
        spawns.append(self.rescued_egg(6, 59))
        spawns.sort(key=lambda sp: sp.fields["time"])
        return spawns


ENDLESS_BOSSES = [  # kind, hit points, speed, gold, diamonds, scale; placed before a chapter
    (GHOST, 1500, 30, 500, 50, 0.7),
    (SPIDER, 6000, 32, 900, 60, 0.8),
    (BALL, 13000, 40, 1400, 70, 1.5),
    (BULL, 22000, 24, 2200, 80, 0.45),
    (CHOMPER, 45000, 26, 3200, 100, 0.7),
]


def make_monsters():
    scripts = Scripts()
    designer = LevelDesigner(scripts)
    for c in range(5):
        # The endless mode cycles through all bosses in file order: each chapter's endless
        # boss comes before the chapter's own, so that the cycle grows stronger.
        rng = Rng(1000 + c)
        boss = designer.boss(rng, c, 0, ENDLESS_BOSSES[c])
        if c >= 1:
            boss.death = (2, designer.dropped_egg(c, 3.0, 3), 2)
        scripts.sections.append(("endless boss %d" % (c + 1), [(ENDLESS, 900 + c, boss)]))
        for level in range(c * 12 + 1, c * 12 + 13):
            spawns = designer.level(level)
            scripts.sections.append((
                "level %d (chapter %d)" % (level, c + 1),
                [(level, level * 1000 + k, sp) for k, sp in enumerate(spawns)]))
    spawns = designer.prologue()
    scripts.sections.append(("prologue", [(PROLOGUE, PROLOGUE * 1000 + k, sp)
                                          for k, sp in enumerate(spawns)]))
    scripts.write(ASSETS / "monster.xml")


# --- equipment.xml ----------------------------------------------------------------------------

MAX_LEVEL = 60

WEAPON_NAMES = ["啄啄蛋", "霰弹枪", "机关枪", "火箭炮", "激光枪"]
WEAPON_SKILLS = [
    "基础武器，没有技能。",
    "技能：连续喷出多轮扇形弹幕，近处的怪物无处可逃。",
    "技能：来回横扫的密集弹雨，压制一整片战场。",
    "技能：呼唤火箭雨轰炸目标区域，范围巨大。",
    "技能：连发数道贯穿全屏的激光，前后的怪物一起消灭。",
]
HORNS = [  # id, name, description, price in diamonds
    (101, "召唤号角", "召唤一只装备当前武器的蛋加入战斗。", 5),
    (102, "火焰号角", "所有蛋的能量立刻充满，马上就能放技能。", 6),
    (103, "冰霜号角", "冻结战场5秒，怪物和出怪速度减半。", 6),
    (104, "雷电号角", "3秒内落下30道闪电，每道造成250点伤害。", 10),
    (105, "光明号角", "照亮整个战场10秒，黑暗中的怪物无处藏身。", 4),
]


def growth(level):
    """Damage factor of a weapon level: +8 % a level at first, more later (9.9 x at 60)."""
    g = level - 1
    return 1 + 0.08 * g + 0.0012 * g * g


def lerp(a, b, level):
    return a + (b - a) * (level - 1) / (MAX_LEVEL - 1)


# Damage of each weapon kind at equal level, over its own base numbers below: a weapon that
# comes later hits harder than the one before at the same level, so that it outgrows the old one
# soon after it is assembled and the gold spent on it pays off.
WEAPON_POWER = [1.0, 1.0, 1.6, 2.4, 1.3]


def weapon_stats(w, level):
    """The statistics of weapon w at level 1..60 (the level-0 row repeats level 1)."""
    L = max(level, 1)
    G = growth(L) * WEAPON_POWER[w]
    s = dict(skillLevel=0, eachMp=0, needMp=0, bulletNumber=1, cartridgeLimit=0,
             cartInterval=0.0, radius=0, skillAttack=0, skillInterval=0.0, skillBulletNumber=0,
             skillCartridgeLimit=0, skillRadius=0, skillRange=0)
    if w == 0:
        s.update(interval=round(lerp(0.42, 0.30, L), 3), normalAttack=100, radius=0)
        dps = 100 / s["interval"]
    elif w == 1:
        pellets = 3 if L < 15 else 5 if L < 40 else 7
        s.update(interval=round(lerp(0.62, 0.42, L), 3), normalAttack=round(80 * G),
                 bulletNumber=pellets, radius=18 + 4 * (pellets - 3) // 2 + L // 10,
                 skillAttack=round(110 * G), skillInterval=0.35,
                 skillBulletNumber=7 if L < 30 else 9, skillCartridgeLimit=3 + L // 15,
                 skillRadius=0, skillRange=40 + L // 3, eachMp=10 + L // 12, needMp=100)
        dps = s["normalAttack"] * pellets * 0.7 / s["interval"]
    elif w == 2:
        s.update(interval=round(lerp(0.11, 0.075, L), 3), normalAttack=round(55 * G),
                 cartridgeLimit=20 + L // 3, cartInterval=round(lerp(2.0, 1.0, L), 2),
                 radius=0, skillAttack=round(70 * G), skillInterval=0.06,
                 skillBulletNumber=1, skillCartridgeLimit=40 + L, skillRadius=0, skillRange=30,
                 eachMp=8 + L // 15, needMp=100)
        uptime = s["cartridgeLimit"] * s["interval"]
        dps = s["normalAttack"] / s["interval"] * uptime / (uptime + s["cartInterval"]) * 1.6
    elif w == 3:
        s.update(interval=round(lerp(1.0, 0.7, L), 3), normalAttack=round(340 * G),
                 radius=round(lerp(70, 110, L)), skillAttack=round(320 * G), skillInterval=0.15,
                 skillBulletNumber=1, skillCartridgeLimit=6 + L // 10,
                 skillRadius=round(lerp(90, 130, L)), skillRange=round(lerp(120, 170, L)),
                 eachMp=12 + L // 15, needMp=120)
        dps = s["normalAttack"] * 1.5 / s["interval"]
    else:
        s.update(interval=round(lerp(0.6, 0.4, L), 3), normalAttack=round(500 * G),
                 radius=round(lerp(14, 26, L)), skillAttack=round(380 * G), skillInterval=0.25,
                 skillBulletNumber=1, skillCartridgeLimit=5 + L // 15,
                 skillRadius=round(lerp(30, 50, L)), skillRange=round(lerp(70, 95, L)),
                 eachMp=15 + L // 15, needMp=150)
        dps = s["normalAttack"] * 1.4 / s["interval"]  # a beam seldom finds two at once
    if w:
        s["skillLevel"] = 1 + (L - 1) // 10
    s["DPS"] = round(dps)
    return s


def level_cost(w, level):
    """Price of the level-up from `level`: gold, except every tenth level, which takes
    diamonds. Nothing at level 0 (a weapon is combined from parts) or 60."""
    if w == 0 or level == 0 or level >= MAX_LEVEL:
        return 0, 0
    if level % 10 == 0:
        return 0, (level // 2) * (1 + (w - 1) // 2)
    factor = [0, 1.0, 1.2, 1.5, 2.0][w]
    return round((200 + 40 * level + 3 * level * level) * factor / 10) * 10, 0


def attribute_bars(w, s):
    """The weapon-shop bars, 0..1000."""
    per_shot = s["normalAttack"] * s["bulletNumber"]
    radius_like = {0: 150, 1: s["radius"] * 14, 2: 250, 3: s["radius"] * 6, 4: s["radius"] * 25}[w]
    skill_total = s["skillAttack"] * max(s["skillBulletNumber"], 1) * s["skillCartridgeLimit"]
    return dict(
        normalAttackAttr=min(1000, max(1, round(per_shot / 5000 * 1000))),
        intervalAttr=min(1000, max(1, round(0.075 / s["interval"] * 1000))),
        radiusAttr=min(1000, max(1, round(radius_like))),
        skillAttr=min(1000, max(1 if w else 0, round(skill_total / 200000 * 1000))),
    )


def make_equipment():
    lines = []
    for w in range(5):
        lines.append("<!-- %s -->" % ["basic weapon", "shotgun", "machine gun", "rocket",
                                      "lazer"][w])
        previous_dps = 0
        for level in range(0, MAX_LEVEL + 1):
            s = weapon_stats(w, level)
            if level >= 2 and w:
                s["DPS"] = max(s["DPS"], previous_dps + 1)   # every level is a gain
            previous_dps = s["DPS"]
            gold, diamond = level_cost(w, level)
            nxt = weapon_stats(w, min(level + 1, MAX_LEVEL))
            if w == 0:
                up = "基础武器无法升级。"
            elif level >= MAX_LEVEL:
                up = "已经是最高等级。"
            elif level == 0:
                up = "集齐零件即可免费组装。"
            else:
                up = "升级后单发伤害提升到%d。" % nxt["normalAttack"]
            attrs = [("isload", 1), ("type", w), ("level", level), ("name", WEAPON_NAMES[w]),
                     ("interval", s["interval"]), ("goldCost", gold), ("diamondCost", diamond),
                     ("skillLevel", s["skillLevel"]), ("eachMp", s["eachMp"]),
                     ("needMp", s["needMp"]), ("normalAttack", s["normalAttack"]),
                     ("bulletNumber", s["bulletNumber"]), ("cartridgeLimit", s["cartridgeLimit"]),
                     ("cartInterval", s["cartInterval"]), ("radius", s["radius"]),
                     ("skillAttack", s["skillAttack"]), ("skillInterval", s["skillInterval"]),
                     ("skillBulletNumber", s["skillBulletNumber"]),
                     ("skillCartridgeLimit", s["skillCartridgeLimit"]),
                     ("skillRadius", s["skillRadius"]), ("skillRange", s["skillRange"]),
                     ("DPS", s["DPS"]), ("descrip", WEAPON_SKILLS[w]), ("lvlupDescrip", up)]
            attrs += list(attribute_bars(w, s).items())
            lines.append(element("weapon", attrs))
    lines.append("<!-- horns: names, descriptions and prices in diamonds -->")
    for hid, name, descrip, price in HORNS:
        lines.append(element("weapon", [
            ("isload", 1), ("type", hid), ("level", 1), ("name", name), ("interval", 0),
            ("goldCost", 0), ("diamondCost", price), ("descrip", descrip),
            ("lvlupDescrip", "")]))
    write_xml(ASSETS / "equipment.xml", "equipment", lines)


# --- discount.xml -----------------------------------------------------------------------------

def discount_row(row):
    """Six goods: parts of the weapon the player is working towards at this stage (first),
    of the one before it, and horns. Row 1, the first visit, offers the shotgun part first
    for the shop's guided step."""
    rng = Rng(5000 + row)
    tier = 1 if row <= 12 else 2 if row <= 24 else 3 if row <= 36 else 4
    horns = [101, 102, 103, 104, 105]
    first = tier
    second = max(1, tier - 1) if rng.chance(0.5) else tier
    goods = [first, rng.choice(horns), second, rng.choice(horns), rng.choice(horns),
             tier if rng.chance(0.5) else rng.choice(horns)]
    if row == 1:
        goods = [1, 101, 102, 1, 103, 105]
    return goods


def make_discount():
    lines = []
    for row in range(1, 61):
        attrs = [("isload", 1), ("id", row)]
        attrs += [("product%d" % (k + 1), code) for k, code in enumerate(discount_row(row))]
        lines.append(element("stock", attrs))
    write_xml(ASSETS / "discount.xml", "discount", lines)


# --- equipDrops.xml ---------------------------------------------------------------------------

def drops(level):
    """Goods of a first win. Chapter 1 completes the shotgun's 20 parts by level 8 together
    with the second fixed gold chest (or by level 9 from drops alone) and hands out the horn
    that the level-3 lesson uses. Each later chapter ends with the next weapon complete from
    drops alone, so that a player who wins every level meets the next chapter with it: the
    machine gun (30 parts) at level 24, the rocket (60) at level 36, the lazer (120) at level
    48; chests and the discount shop only bring them sooner. Chapter 5 pays horns."""
    chapter1 = {
        1: [1, 101], 2: [1, 1], 3: [1, 1], 4: [1, 1, 1], 5: [1, 1, 1], 6: [1, 1, 1],
        7: [1, 1, 1], 8: [1, 1], 9: [1, 103], 10: [2, 102], 11: [2, 2], 12: [2, 2, 2, 104],
    }
    if level in chapter1:
        return chapter1[level]
    c, i = chapter_of(level)
    boss_extra = [105] if i == 11 else []
    per_level = {
        1: [2, 2, 3],                       # machine gun 6 + 24, rocket 12
        2: [3, 3, 3, 3, 4, 4],              # rocket 12 + 48, lazer 24
        3: [4] * 8,                         # lazer 24 + 96
        4: [102, 103],
    }[c]
    return per_level + boss_extra
def make_drops():
    lines = []
    for level in range(1, 61):
        goods = drops(level)
        for k in range(0, len(goods), 2):
            pair = goods[k:k + 2] + [0]
            lines.append(element("drop", [("isload", 1), ("level", level), ("good1", pair[0]),
                                          ("good2", pair[1])]))
    write_xml(ASSETS / "equipDrops.xml", "equipDrops", lines)


def main():
    ASSETS.mkdir(exist_ok=True)
    make_monsters()
    make_equipment()
    make_discount()
    make_drops()


if __name__ == "__main__":
    main()
