#!/usr/bin/python3
"""Writes the editor files under assets/: skeletal animations (".ExportJson"), effect files, UI
layouts and the two scene files, in the formats of docs/formats.md.

The skeletons take their bones, rest poses and part pivots from the picture generator (RIGS and
PIVOT_PX of art/skeletons.py) and the sizes of the pictures it drew, so run gen_art.py first.
Output is indented JSON in a fixed key order: the same bytes on every run.

Usage: gen_layouts.py [--only NAME ...]   (NAME: skeletons, effects, layouts, scenes)
"""

import json
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.kit import ROOT  # noqa: E402
from art.skeletons import PIVOT_PX, RIGS  # noqa: E402  (rest poses and joints of the parts)
from gen_tables import HORNS, WEAPON_NAMES  # noqa: E402  (the names the cards show)


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(data, out, ensure_ascii=False, indent=1)
        out.write("\n")


def picture_size(rel):
    with Image.open(os.path.join(ROOT, rel)) as im:
        return im.size


# ---------------------------------------------------------------------------------------------
# Skeletons. A movement is described by keys per bone: {bone: [(frame, {field: value})]}; keys
# add to the rest pose (x, y, rotation; rotation turns clockwise) or multiply it (scaleX, scaleY).


def display(rel, folder):
    """A display whose picture's pivot sits on the bone's origin."""
    w, h = picture_size(rel)
    px, py = PIVOT_PX[os.path.basename(rel)]
    return {"image": os.path.relpath(os.path.join(ROOT, rel), os.path.join(ROOT, folder)),
            "x": round(w / 2 - px, 2), "y": round(py - h / 2, 2)}


def bones_of(rig, folder, hidden=()):
    out = []
    for name, (parent, x, y, rot, z, displays) in rig.items():
        bone = {"name": name, "parent": parent, "x": x, "y": y, "rotation": rot, "z": z,
                "displayIndex": -1 if (name in hidden or not displays) else 0,
                "displays": [display(d, folder) for d in displays]}
        out.append(bone)
    return out


def movement(name, frames, keys, loop=False, events=(), blend=0):
    bones = {}
    for bone, seq in keys.items():
        bones[bone] = [dict({"frame": f}, **v) for f, v in sorted(seq, key=lambda k: k[0])]
    m = {"name": name, "frames": frames, "loop": loop, "durationTo": blend, "bones": bones}
    if events:
        m["events"] = [{"frame": f, "name": n, "bone": b} for f, n, b in events]
    return m


def cycle(frames, values, field):
    """Keys spreading `values` evenly over `frames`, ending on the first value (for loops)."""
    n = len(values)
    return [(round(i * frames / n), {field: v}) for i, v in enumerate(values)] + [(frames, {field: values[0]})]


def merge(*key_maps):
    out = {}
    for km in key_maps:
        for bone, seq in km.items():
            by_frame = {}
            for f, v in out.get(bone, []) + list(seq):
                by_frame.setdefault(f, {}).update(v)
            out[bone] = sorted(by_frame.items())
    return out


def fade(bones, frames, start, end):
    return {b: [(0, {"opacity": start}), (frames, {"opacity": end})] for b in bones}


# --- egg ---------------------------------------------------------------------------------------

# Aim of the gun by direction index (0 up, 1 upwards, 2 level, 3 downwards, 4 down): clockwise
# degrees that raise a gun pointing left.
AIM = {0: 75, 1: 36, 2: 0, 3: -37, 4: -70}
SUFFIX = {0: "2", 1: "1", 2: "", 3: "3", 4: "4"}
# Distance from the grip to the muzzle of each weapon; the flash bone rests 330 left of the grip.
MUZZLE = {0: 170, 1: 150, 2: 380, 3: 335, 4: 285}
FLASH_REST = 330


def egg_face(eyes=0, body=0):
    """Every egg movement sets the eyes, the body and the muzzle flash it starts with."""
    return {"eyes": [(0, {"display": eyes})], "body": [(0, {"display": body})],
            "flash": [(0, {"display": -1})]}


def egg_shot(weapon, aim, frames, start=0):
    """Recoil of one shot aimed at `aim` degrees; the flash shows for three frames."""
    dx = FLASH_REST - MUZZLE[weapon]
    return {
        "Layer24": [(0, {"rotation": aim}), (start + 1, {"rotation": aim, "x": 18}),
                    (start + 4, {"rotation": aim}), (frames, {"rotation": aim})],
        "flash": [(0, {"display": -1, "x": dx}), (start + 1, {"display": 0, "x": dx, "tween": False}),
                  (start + 4, {"display": -1, "x": dx})],
        "body": [(0, {"display": 0}), (start + 1, {"x": 6, "scaleY": 0.96}), (start + 5, {}),
                 (frames, {})],
        "wing": [(0, {"rotation": -aim * 0.5}), (frames, {"rotation": -aim * 0.5})],
    }


def egg_skill(weapon, aim, frames, loop_start, loop_end, period):
    """Wind-up to loop_start, repeated recoil every `period` frames up to loop_end, then back."""
    dx = FLASH_REST - MUZZLE[weapon]
    gun = [(0, {"rotation": 0}), (loop_start, {"rotation": aim})]
    flash = [(0, {"display": -1, "x": dx})]
    f = loop_start
    while f + period <= loop_end:
        gun += [(f, {"rotation": aim}), (f + 1, {"rotation": aim, "x": 16})]
        flash += [(f, {"display": 0, "x": dx, "tween": False}),
                  (f + max(1, period // 2), {"display": -1, "x": dx})]
        f += period
    gun += [(loop_end, {"rotation": aim}), (frames, {"rotation": 0})]
    flash += [(loop_end, {"display": -1, "x": dx})]
    body = [(0, {"display": 0}), (loop_start, {"y": -10, "scaleY": 0.95}),
            (loop_end, {"y": -10, "scaleY": 0.95}), (frames, {})]
    return {"Layer24": gun, "flash": flash, "body": body, "eyes": [(0, {"display": 0})],
            "wing": [(0, {}), (loop_start, {"rotation": -aim * 0.5}), (frames, {})]}


def egg_movements():
    ms = [
        movement("move", 24, merge(egg_face(), {
            "body": cycle(24, [0, 6, 0, -6], "rotation") + [(6, {"y": 14}), (18, {"y": 14})],
            "foot_l": [(0, {}), (6, {"y": 22, "rotation": -20}), (12, {}), (24, {})],
            "foot_r": [(0, {}), (12, {}), (18, {"y": 22, "rotation": 20}), (24, {})]}), loop=True),
        movement("xunshi", 60, merge(egg_face(), {
            "eyes": [(0, {"x": 0}), (15, {"x": -16}), (30, {"x": 0}), (45, {"x": 14}), (60, {"x": 0})],
            "body": [(0, {"rotation": 0}), (15, {"rotation": -3}), (45, {"rotation": 3}), (60, {"rotation": 0})],
            "Layer24": cycle(60, [0, 4, 0, -4], "rotation")}), loop=True),
        movement("zhuanzhu", 30, merge(egg_face(2), {
            "Layer24": [(0, {"rotation": 0}), (20, {"rotation": 360}), (30, {"rotation": 360})],
            "body": [(0, {}), (10, {"y": 40}), (20, {}), (30, {})]})),
        movement("afraid", 30, merge(egg_face(1), {
            "body": [(f, {"x": 5 if (f // 2) % 2 else -5, "scaleY": 0.96}) for f in range(0, 30, 2)] + [(30, {})],
            "Layer24": [(0, {"rotation": -20}), (30, {"rotation": -20})]}), loop=True),
        movement("qingzhu", 24, merge(egg_face(2), {
            "body": [(0, {}), (8, {"y": 90, "scaleY": 1.05}), (16, {}), (20, {"scaleY": 0.92}), (24, {})],
            "foot_l": [(0, {}), (8, {"y": 80}), (16, {}), (24, {})],
            "foot_r": [(0, {}), (8, {"y": 80}), (16, {}), (24, {})],
            "Layer24": [(0, {"rotation": 20}), (8, {"rotation": 50}), (16, {"rotation": 20}), (24, {"rotation": 20})],
            "wing": [(0, {}), (8, {"rotation": 40}), (16, {}), (24, {})]}), loop=True),
        movement("die", 30, merge(egg_face(4), {
            "body": [(0, {"display": 0}), (4, {"display": 1, "tween": False}), (30, {"rotation": 14, "y": -30})],
            "Layer24": [(0, {}), (30, {"rotation": -45, "y": -60})],
            "wing": [(0, {}), (30, {"rotation": -30})]})),
        movement("faint", 40, merge(egg_face(3), {
            "body": cycle(40, [0, 8, 0, -8], "rotation"),
            "Layer24": [(0, {"rotation": -30}), (40, {"rotation": -30})]}), loop=True),
    ]
    for w in range(5):
        for d in range(5):
            name = "0%d1%s" % (w, SUFFIX[d])
            if w == 2:  # machine-gun shots are played from frame 2 and send the egg back to idle
                ms.append(movement(name, 9, merge(egg_face(), egg_shot(w, AIM[d], 9, 2)),
                                   events=[(9, "021", "body")]))
            else:
                ms.append(movement(name, 12, merge(egg_face(), egg_shot(w, AIM[d], 12))))
    for w, frames, ls, le, period in ((1, 24, 6, 15, 4), (2, 44, 3, 39, 3)):
        for d in range(5):
            ms.append(movement("0%d2%s" % (w, SUFFIX[d]), frames, egg_skill(w, AIM[d], frames, ls, le, period)))
    ms.append(movement("032", 26, egg_skill(3, 45, 26, 4, 21, 6)))
    ms.append(movement("042", 30, merge(egg_skill(4, 0, 30, 8, 24, 16), {
        "body": [(0, {"display": 0}), (8, {"x": 10}), (12, {"x": -6}), (16, {"x": 6}), (24, {}), (30, {})]})))
    return ms


# --- monsters ------------------------------------------------------------------------------------

def common_monster(bones, frames_hit=6, hit_bone=None):
    """Movements every monster skeleton has: "birth" (fade in), "die" (fade out), "hit"."""
    hb = hit_bone or bones[0]
    return [
        movement("birth", 20, fade(bones, 20, 0, 255)),
        movement("die", 20, fade(bones, 20, 255, 0)),
        movement("hit", frames_hit, {hb: [(0, {}), (2, {"x": 12, "scaleX": 1.06, "scaleY": 0.94}),
                                         (frames_hit, {})]}),
    ]


def ghost_movements():
    float_keys = {"body": cycle(30, [0, 12], "y"),
                  "arm_front": cycle(30, [-10, 12], "rotation"),
                  "arm_back": cycle(30, [8, -10], "rotation"),
                  "tail": cycle(30, [0, 14], "rotation")}
    return common_monster(list(RIGS["guihun_zhengmian"]), hit_bone="body") + [
        movement("move", 30, float_keys, loop=True),
        movement("stand", 60, {k: [(f * 2, v) for f, v in seq] for k, seq in float_keys.items()}, loop=True),
        movement("idle", 60, {k: [(f * 2, v) for f, v in seq] for k, seq in float_keys.items()}, loop=True),
        movement("attack", 18, {"body": [(0, {}), (8, {"x": -24, "scaleX": 1.08}), (18, {})],
                                "arm_front": [(0, {}), (8, {"rotation": 40}), (18, {})],
                                "arm_back": [(0, {}), (8, {"rotation": -30}), (18, {})]}),
    ]


def spider_movements():
    rig = RIGS["2"]
    legs_a = ["leg_b1", "leg_f2", "leg_b3", "leg_f4"]
    legs_b = ["leg_b2", "leg_f1", "leg_b4", "leg_f3"]
    walk = {}
    for leg in legs_a:
        walk[leg] = cycle(16, [0, 14], "rotation")
    for leg in legs_b:
        walk[leg] = cycle(16, [14, 0], "rotation")
    walk["abdomen"] = cycle(16, [0, 5], "y")
    walk["head"] = cycle(16, [0, 3], "y")
    breathe = {"abdomen": cycle(40, [0, 4], "y"), "head": cycle(40, [0, 2], "y")}
    return common_monster(list(rig), hit_bone="head") + [
        movement("move", 16, walk, loop=True),
        movement("stand", 40, dict(breathe, **{leg: cycle(40, [0, 6], "rotation") for leg in legs_a}), loop=True),
        movement("idle", 40, breathe, loop=True),
        movement("attack", 18, {"head": [(0, {}), (8, {"x": -26, "y": 6}), (18, {})],
                                "leg_f3": [(0, {}), (8, {"rotation": 30}), (18, {})],
                                "leg_f4": [(0, {}), (8, {"rotation": 30}), (18, {})]}),
    ]


def chomper_movements():
    rig = RIGS["3"]
    walk = {"foot_f": [(0, {}), (8, {"y": 26, "x": -10}), (15, {}), (30, {})],
            "foot_b": [(0, {}), (15, {}), (23, {"y": 26, "x": -10}), (30, {})],
            "body": cycle(30, [0, 10, 0, 10], "y"),
            "neck1": cycle(30, [0, 5], "rotation"),
            "head": cycle(30, [0, -4], "rotation"),
            "jaw": cycle(30, [0, -10], "rotation"),
            "leaf_b": cycle(30, [0, 8], "rotation"),
            "leaf_f": cycle(30, [0, -8], "rotation")}
    breathe = {"body": cycle(40, [0, 6], "y"), "jaw": cycle(40, [0, -6], "rotation"),
               "neck1": cycle(40, [0, 3], "rotation")}
    return common_monster(list(rig), hit_bone="body") + [
        movement("move", 30, walk, loop=True),
        movement("stand", 40, breathe, loop=True),
        movement("idle", 40, breathe, loop=True),
        movement("fight", 18, {"neck1": [(0, {}), (6, {"rotation": -18}), (12, {"rotation": -18}), (18, {})],
                               "head": [(0, {}), (6, {"rotation": 10}), (18, {})],
                               "jaw": [(0, {}), (6, {"rotation": -38}), (10, {"rotation": 0}), (18, {})]}),
        movement("attack", 21, {"neck1": [(0, {}), (8, {"rotation": 12}), (14, {"rotation": -8}), (21, {})],
                                "jaw": [(0, {}), (10, {"rotation": -40}), (16, {"rotation": -40}), (21, {})],
                                "body": [(0, {}), (14, {"scaleX": 1.05, "scaleY": 0.95}), (21, {})]}),
    ]


def spideregg_movements():
    pulse = {"glow": cycle(30, [80, 255], "opacity"),
             "sac": [(0, {"display": 0})] + cycle(30, [1.0, 1.06], "scaleY")[1:]}
    shake = [(0, {"display": 0})] + [(f, {"rotation": 10 if (f // 3) % 2 else -10}) for f in range(3, 30, 3)]
    shake += [(20, {"display": 1, "tween": False}), (33, {"rotation": 0, "scaleX": 1.2, "scaleY": 1.2})]
    merged = {}
    for f, v in shake:
        merged.setdefault(f, {}).update(v)
    return [
        movement("idle", 30, pulse, loop=True),
        movement("stand", 30, pulse, loop=True),
        movement("move", 30, pulse, loop=True),
        movement("hit", 6, {"sac": [(0, {}), (2, {"scaleX": 1.1}), (6, {})]}),
        movement("birth", 33, {"sac": sorted(merged.items()),
                               "glow": [(0, {"opacity": 255}), (33, {"opacity": 255, "scaleX": 1.6, "scaleY": 1.6})]}),
        movement("die", 20, {"sac": [(0, {"display": 1, "tween": False}), (20, {"opacity": 0, "scaleX": 1.4, "scaleY": 1.4})],
                             "glow": [(0, {}), (20, {"opacity": 0})]}),
    ]


def bull_movements():
    rig = RIGS["xiniu"]
    trot = {"leg_ff": cycle(20, [16, -16], "rotation"), "leg_bb": cycle(20, [16, -16], "rotation"),
            "leg_fb": cycle(20, [-16, 16], "rotation"), "leg_bf": cycle(20, [-16, 16], "rotation"),
            "body": cycle(20, [0, 10, 0, 10], "y"), "head": cycle(20, [0, -5, 0, -5], "rotation"),
            "tail": cycle(20, [0, 25], "rotation")}
    breathe = {"body": cycle(40, [0, 5], "y"), "head": cycle(40, [0, -3], "rotation"),
               "tail": cycle(40, [0, 20], "rotation")}
    return common_monster(list(rig), hit_bone="body") + [
        movement("move", 20, trot, loop=True),
        movement("stand", 40, breathe, loop=True),
        movement("idle", 40, breathe, loop=True),
        movement("attack", 18, {"head": [(0, {}), (6, {"rotation": 20}), (11, {"rotation": -30, "x": -20}), (18, {})],
                                "body": [(0, {}), (11, {"x": -14}), (18, {})]}),
    ]


def tree_movements():
    def sway(sign):
        return {"crown": [(0, {}), (10, {"rotation": 4 * sign}), (22, {"rotation": -3 * sign}),
                          (32, {"rotation": 1.5 * sign}), (40, {})],
                "branch_l": [(0, {}), (12, {"rotation": 6 * sign}), (26, {"rotation": -4 * sign}), (40, {})],
                "branch_r": [(0, {}), (12, {"rotation": -6 * sign}), (26, {"rotation": 4 * sign}), (40, {})]}
    return [movement("tree", 40, sway(1)), movement("tree2", 40, sway(-1)),
            movement("stand", 40, {"crown": [(0, {}), (40, {})]})]


def crow_movements():
    flap = lambda start, end: [(f, {"rotation": -45 if ((f - start) // 3) % 2 == 0 else 30})
                               for f in range(start, end, 3)]
    flyin = {"root": [(0, {"x": -760, "y": 380}), (34, {"x": -20, "y": 20}), (38, {}), (45, {})],
             "wing": flap(0, 36) + [(38, {"rotation": 0}), (45, {})],
             "wing_far": flap(1, 36) + [(38, {"rotation": 0}), (45, {})],
             "head": [(0, {}), (38, {"rotation": -10}), (42, {"rotation": 5}), (45, {})],
             "leg": [(0, {"opacity": 0}), (30, {"opacity": 0}), (34, {"opacity": 255}), (45, {})]}
    flyout = {"root": [(0, {}), (5, {"y": -6}), (40, {"x": 860, "y": 560})],
              "wing": [(0, {})] + flap(5, 40),
              "wing_far": [(0, {})] + flap(6, 40),
              "leg": [(0, {}), (8, {"opacity": 0})]}
    return [movement("flyin", 45, flyin, events=[(45, "120", "body")]),
            movement("flyout", 40, flyout, events=[(40, "110", "body")]),
            movement("stand", 60, {"head": [(0, {}), (20, {"rotation": -8}), (40, {"rotation": 6}), (60, {})],
                                   "tail": cycle(60, [0, 8], "rotation")}, loop=True)]


SKELETONS = [  # file, armature, movements, bones hidden at rest
    ("FightScene/egg.ExportJson", "egg", egg_movements, ("flash",)),
    ("Enemy/SF/SF.ExportJson", "guihun_zhengmian", ghost_movements, ()),
    ("Enemy/Spider/Spider.ExportJson", "2", spider_movements, ()),
    ("Enemy/ChomperBoss/ChomperBoss.ExportJson", "3", chomper_movements, ()),
    ("Enemy/Spideregg/SpiderEgg.ExportJson", "6", spideregg_movements, ()),
    ("Enemy/Bull/xiniu.ExportJson", "xiniu", bull_movements, ()),
    ("publish/mainscene/MainTree.ExportJson", "MainTree", tree_movements, ()),
    ("publish/mainscene/Crow.ExportJson", "Crow", crow_movements, ()),
]


def skeletons():
    for rel, name, moves, hidden in SKELETONS:
        folder = os.path.dirname(rel)
        arm = {"name": name, "bones": bones_of(RIGS[name], folder, hidden),
               "movements": moves()}
        write_json(rel, {"armatures": [arm]})


# ---------------------------------------------------------------------------------------------
# Effects


def effects():
    write_json("effect/baozha.json", {
        "name": "baozha", "frameRate": 26, "loop": False, "removeAtEnd": True,
        "frames": ["baozha_%02d.png" % i for i in range(1, 9)]})
    write_json("effect/thunder/lightning.json", {
        "name": "lightning", "frameRate": 15, "loop": False, "removeAtEnd": True,
        "frames": ["lightning_%02d.png" % i for i in range(1, 7)]})


# ---------------------------------------------------------------------------------------------
# Layouts. Widgets are plain dicts; positions are in the parent's content space (origin bottom
# left). Every screen layout has a 1136 x 640 root that the game centres on the screen.

FONT = "微软雅黑"
YELLOW = [255, 230, 120]


def widget(kind, name="", pos=None, children=(), **keys):
    w = {"type": kind}
    if name:
        w["name"] = name
    if pos is not None:
        w["position"] = list(pos)
    w.update(keys)
    if children:
        w["children"] = list(children)
    return w


def image(name, picture, pos, children=(), **keys):
    return widget("ImageView", name, pos, children, image=picture, **keys)


def button(name, picture, pos, children=(), pressed=True, disabled=True, **keys):
    """A button of the generated picture `picture` (+ "_p"/"_d" variants)."""
    base = picture[:-4]
    pics = {"normal": picture}
    if pressed:
        pics["pressed"] = base + "_p.png"
    if disabled:
        pics["disabled"] = base + "_d.png"
    return widget("Button", name, pos, children, **pics, **keys)


def text(name, s, pos, font_size=22, color=(255, 255, 255), **keys):
    return widget("Text", name, pos, text=s, font=FONT, fontSize=font_size, color=list(color), **keys)


def bmlabel(name, s, pos, font="text_white.fnt", **keys):
    return widget("TextBMFont", name, pos, text=s, fntFile=font, **keys)


def panel_root(children, background=None, **keys):
    root = {"type": "Layout", "name": "root", "size": [1136, 640], "children": list(children)}
    if background:
        root["backgroundImage"] = background
    root.update(keys)
    return {"version": 1, "root": root}


def full(name, children, **keys):
    """A screen-sized invisible panel, so that its children use screen coordinates."""
    return widget("Layout", name, (0, 0), children, size=[1136, 640], **keys)


# The banners at the top of the shops: on the screen, between the balances.
TITLE_SCALE = 0.8


def currency_bars(gold_x=270, diamond_x=890, y=600):
    return [
        image("gold", "bar_gold.png", (gold_x, y), [bmlabel("label_gold", "0", (130, 28), "num_gold.fnt")]),
        image("diamond", "bar_diamond.png", (diamond_x, y),
              [bmlabel("label_diamond", "0", (130, 28), "num_diamond.fnt")]),
    ]


def sure_dialog():
    def mode(name, message):
        return full(name, [text("msg", message, (568, 360), 26, YELLOW),
                           image("icon", "icon_diamond.png", (530, 290)),
                           text("value", "0", (560, 290), 34, (120, 230, 255), anchor=[0, 0.5])])
    return panel_root([
        image("panel", "panel_dialog.png", (568, 320)),
        mode("GoldNotEnough", "金币不足，用钻石补足差额？"),
        mode("SureDiamond", "花费钻石刷新商店？"),
        button("ok", "btn_ok.png", (568, 200)),
        button("close", "btn_close.png", (832, 474)),
    ], backgroundColor=[0, 0, 0], backgroundOpacity=120, touchEnabled=True)


def quit_dialog():
    return panel_root([
        image("panel", "panel_dialog.png", (568, 320)),
        text("msg", "确定要退出游戏吗？", (568, 340), 30, YELLOW),
        button("ok", "btn_ok.png", (568, 200)),
        button("close", "btn_close.png", (832, 474)),
    ], backgroundColor=[0, 0, 0], backgroundOpacity=120, touchEnabled=True)


def score_panel():
    def rewards():
        return [image("icon_gold", "icon_gold.png", (400, 350)),
                text("gold", "0", (430, 350), 34, (255, 220, 90), anchor=[0, 0.5]),
                image("icon_diamond", "icon_diamond.png", (400, 280)),
                text("diamond", "0", (430, 280), 34, (120, 230, 255), anchor=[0, 0.5])]
    frame = lambda banner: [image("frame", "panel_score.png", (568, 320)), image("banner", banner, (568, 545))]
    return panel_root([
        full("win", [image("light0", "light2.png", (568, 530), z=-1)] + frame("banner_win.png") + rewards() + [
            button("return", "btn_return.png", (360, 140)), button("again", "btn_again.png", (568, 140)),
            button("next", "btn_next.png", (776, 140))]),
        full("loss", frame("banner_loss.png") + [
            text("hint", "蛋蛋被抓走了……再试一次吧！", (568, 330), 30, YELLOW),
            button("return", "btn_return.png", (460, 140)), button("again", "btn_again.png", (676, 140))]),
        full("endless", frame("banner_endless.png") + [bmlabel("kills", "0 Kills !", (568, 430))] + rewards() + [
            button("return", "btn_return.png", (460, 140)), button("again", "btn_again.png", (676, 140))]),
        full("pause", frame("banner_pause.png") + [
            button("quit", "btn_quit.png", (460, 300)), button("resume", "btn_resume.png", (676, 300)),
            button("settings", "btn_settings.png", (568, 170))]),
    ], backgroundColor=[0, 0, 0], backgroundOpacity=110, touchEnabled=True)


# The settings panel: a row for each switch, its label on the left and its switch on the right,
# then the language row with one box for each language, named in that language.
SETTINGS_ROWS = [("music", "音乐"), ("effects", "音效"), ("lessFlashing", "减少闪烁"), ("fullscreen", "全屏")]


def settings_panel():
    def switch_row(name, label, y):
        return widget("Widget", name + "Row", (0, y), [
            text("label", label, (300, 0), 28, anchor=[0, 0.5]),
            widget("CheckBox", name, (790, 0), background="switch_off.png", backgroundSelected="switch_off.png",
                   cross="switch_on.png", backgroundDisabled="switch_off.png", crossDisabled="switch_on.png")])

    def language_box(name, label, x):
        return widget("CheckBox", name, (x, 0), background="btn_blue.png", backgroundSelected="btn_blue_p.png",
                      cross="btn_green.png", backgroundDisabled="btn_blue_d.png", crossDisabled="btn_green.png",
                      children=[text("label", label, (85, 32), 26)])
    rows = [switch_row(name, label, 450 - 68 * k) for k, (name, label) in enumerate(SETTINGS_ROWS)]
    return panel_root([
        image("frame", "panel_settings.png", (568, 320)),
        text("title", "设置", (568, 532), 34, YELLOW),
        *rows,
        widget("Widget", "languageRow", (0, 170), [
            text("label", "语言", (300, 0), 28, anchor=[0, 0.5]),
            language_box("chinese", "中文", 580), language_box("english", "English", 760)]),
        button("settingsClose", "btn_close.png", (852, 548)),
    ], backgroundColor=[0, 0, 0], backgroundOpacity=120, touchEnabled=True)


DOOR_SCALE = 0.8


def chose():
    return panel_root([
        image("title", "title_chest.png", (568, 590), visible=False),
        # small enough for the guided step's ring to go round a whole door on the screen
        button("chest", "door_chest.png", (390, 310), scale=DOOR_SCALE),
        # shown on the discount shop's door until the first chapter is cleared
        button("shop", "door_shop.png", (746, 310), [image("lock", "lock.png", (276, 332), visible=False)],
               scale=DOOR_SCALE),
        button("close", "btn_close.png", (1090, 594)),
    ], background="shop_bg.png")


WEAPON_SHOP_TAGS = {  # weapon: (front, buy, level-up, flip, back)
    1: (2705, 21, 361, 662, 667), 2: (2708, 585, 601, 664, 687),
    3: (2709, 608, 624, 665, 696), 4: (2710, 631, 647, 666, 705),
}
WEAPON_PICTURES = {1: "ShotGun.png", 2: "machineGun.png", 3: "rocket.png", 4: "Lazer.png"}


def weapon_card(n, x):
    front, buy, levelup, flip, back = WEAPON_SHOP_TAGS[n]
    card = button("bg_%d" % n, "card_front.png", (x, 235), pressed=False, disabled=False, tag=front, children=[
        image("Image_weapon", WEAPON_PICTURES[n], (125, 264), scale=0.56),
        image("Image_lvl_name", "name_plate.png", (125, 368), [
            bmlabel("name", "", (85, 23), scale=0.8), text("level", "1", (182, 23), 20, YELLOW)]),
        image("Image_parts", "icon_parts.png", (58, 190)),
        bmlabel("partsNumber", "0 / 0", (145, 190), "num_gold.fnt", scale=0.8),
        image("Image_dps", "icon_dps.png", (58, 190)),
        bmlabel("DPS", "0", (145, 190), "num_gold.fnt", scale=0.8),
        bmlabel("BitmapLabel_91", "下一级+", (95, 152), scale=0.6),
        bmlabel("lvlup_des", "0", (175, 152), "num_gold.fnt", scale=0.6),
        text("skill_des", "", (125, 105), 15, size=[220, 56], hAlign="center", vAlign="center"),
        # between the name plate and the gun, clear of both
        image("Image_equip", "equip_mark.png", (188, 324), z=5),
        image("Image_equip2", "equip_frame.png", (125, 200), z=6),
        image("notHave", "not_have.png", (125, 240), z=4, visible=False),
        image("Image_lvlupeft", "lvlup_flash.png", (125, 200), z=7, visible=False),
        button("Button_buy", "btn_orange.png", (98, 46), tag=buy,
               children=[bmlabel("BitmapLabel_24", "组装", (85, 32))]),
        button("Button_levelup", "btn_green.png", (98, 46), tag=levelup, children=[
            image("coin", "icon_gold.png", (26, 32), scale=0.6),
            image("diamond", "icon_diamond.png", (26, 32), scale=0.6),
            # the price leaves the caption the button's right part, room for five digits
            bmlabel("value", "0", (74, 32), "num_gold.fnt", scale=0.7),
            bmlabel("BitmapLabel_24", "升级", (137, 32), scale=0.7)]),
        button("Button_equipBy", "btn_grey.png", (98, 46), children=[
            text("caption", "零件不足", (85, 32), 20), text("Label_price", "", (85, 32), 20, visible=False)]),
        widget("Button", "Button_flip", (216, 46), normal="btn_blue.png", pressed="btn_blue_p.png",
               size=[56, 50], title="属性", titleFont=FONT, titleFontSize=18, tag=flip),
    ])
    bars = []
    for k, name in enumerate(("normalAttackAttr", "intervalAttr", "radiusAttr", "skillAttr")):
        y = 268 - k * 70
        bars += [image("bar_bg_%d" % k, "bar_bg.png", (125, y)),
                 widget("LoadingBar", name, (125, y), image="bar_fill.png", percent=50)]
    card_back = button("Button_bg%d" % n, "card_back.png", (x, 235), pressed=False, disabled=False,
                       tag=back, visible=False, children=bars)
    return [card, card_back]


def weapon_shop():
    cards = []
    for n in range(1, 5):
        cards += weapon_card(n, 145 + (n - 1) * 270)
    return panel_root(currency_bars() + [
        full("bg", [
            image("title", "title_weapon.png", (568, 596), scale=TITLE_SCALE),
            button("return", "btn_back.png", (80, 600)),
            widget("ScrollView", "ScrollView", (18, 60), cards, size=[1100, 470],
                   direction="horizontal", innerSize=[1100, 470]),
        ]),
    ], background="shop_bg.png")


HORN_TAGS = {101: 21, 102: 777, 103: 790, 104: 829, 105: 862}
HORN_PICTURES = {101: "horn1.png", 102: "horn_fire.png", 103: "horn_ice.png", 104: "horn_light.png",
                 105: "horn_bright.png"}


def horn_shop():
    pages = []
    for n in range(1, 6):
        kind = 100 + n
        pages.append(image("bg_%d" % n, "horn_page.png", (160 + (n - 1) * 320, 235), [
            image("picture", HORN_PICTURES[kind], (150, 290)),
            image("Image_lvl_name", "name_plate.png", (150, 397), [bmlabel("name", "", (105, 23), scale=0.8)]),
            text("owned", "拥有", (100, 190), 22, YELLOW),
            bmlabel("hornNumber", "0", (170, 190), "num_gold.fnt"),
            # leaves room above it for the guided visit's hint on the count
            text("skill_des", "", (150, 112), 16, size=[260, 56], hAlign="center", vAlign="center"),
            button("Button_buy", "btn_orange.png", (150, 50), tag=HORN_TAGS[kind], children=[
                image("coin", "icon_gold.png", (34, 32), scale=0.7),
                image("diamond", "icon_diamond.png", (34, 32), scale=0.7),
                bmlabel("value", "0", (100, 32), "num_gold.fnt")]),
        ]))
    return panel_root(currency_bars() + [
        full("bg", [
            image("title", "title_horn.png", (568, 596), scale=TITLE_SCALE),
            button("return", "btn_back.png", (80, 600)),
            widget("ScrollView", "ScrollView", (18, 60), pages, size=[1100, 470],
                   direction="horizontal", innerSize=[1620, 470]),
        ]),
    ], background="horn_bg.png")


# Slots 1 and 8 are the chests, 2-7 a 3 x 2 grid of goods; templates 9-12 only serve as copies.
# The goods' cards (GOODS_SCALE of goods_card.png, 189 x 243) stand 16 points apart side by side
# and 13 above each other, under the shop's subtitle.
GOODS_SCALE = 0.9
SLOTS = {1: (330, 300), 8: (806, 300), 2: (363, 382), 3: (568, 382), 4: (773, 382),
         5: (363, 126), 6: (568, 126), 7: (773, 126)}
WEAPON_PART_OF = {6: 1, 7: 2, 8: 3, 9: 4}


def goods_name(i):
    """The name on goods card i (horns 1-5, weapon parts 6-9) and its half-price mark."""
    if i <= 5:
        name = HORNS[i - 1][1]
    else:
        name = WEAPON_NAMES[WEAPON_PART_OF[i]] + "零件"
    # the mark sits in the price row, clear of the name, which takes the card's whole width in
    # English
    return [text("name", name, (105, 240), 18, YELLOW),
            text("discount", "半价", (176, 50), 18, (255, 120, 90), visible=False)]


def goods_template(i):
    # the price row sits inside the card's inner frame
    price = [image("Image_gold", "icon_gold.png", (62, 50)), image("Image_diamond", "icon_diamond.png", (62, 50)),
             bmlabel("value", "0", (125, 50), "num_gold.fnt")]
    if i <= 5:
        goods = goods_name(i) + [image("product", HORN_PICTURES[100 + i], (105, 150), scale=0.8)]
    elif i <= 9:
        goods = goods_name(i) + [image("product", "parts.png", (105, 150), [
            image("weapon", WEAPON_PICTURES[WEAPON_PART_OF[i]], (70, 70), scale=0.35)])]
    elif i == 10:
        goods = [image("product_diamond", "product_diamond.png", (105, 170)),
                 image("product_gold", "product_gold.png", (105, 170), visible=False),
                 bmlabel("diamond", "0", (105, 100), "num_diamond.fnt")]
    else:
        goods = [image("product", "chest_gold.png" if i == 11 else "chest_diamond.png", (105, 160))]
    return button("Button_bg%d" % i, "goods_card.png", SLOTS.get(i, (568, 320)), pressed=False,
                  disabled=False, scale=GOODS_SCALE, children=goods + price + [
                      widget("Button", "Button_soldout", (105, 135), normal="soldout.png", z=10)])


def discount_panel():
    # The shop's title is the widest: the balances stand further out.
    return panel_root(currency_bars(diamond_x=930) + [
        button("return", "btn_back.png", (80, 600)),
        button("refresh", "btn_refresh.png", (1010, 60)),
        button("Button_five", "btn_five.png", (430, 60), tag=3315),
        button("Button_ten", "btn_ten.png", (706, 60), tag=3326),
        image("Image_titleChest", "title_chest.png", (568, 596), scale=TITLE_SCALE),
        # the widest title: a little smaller, so that the gold counter keeps clear of it
        image("Image_titleShop", "title_shop.png", (568, 596), scale=0.75),
        text("title", "每个时段自动换新货", (568, 530), 22, YELLOW),
        text("Label_112", "限时特惠", (160, 540), 22, YELLOW),
        text("Label_112_0", "折扣商品", (976, 540), 22, YELLOW),
        full("bg", [goods_template(i) for i in range(1, 13)], visible=False),
        full("bg2", []),
    ], background="discount_bg.png")


def main_menu():
    return panel_root([
        # far enough from the right edge for a guided step's ring to go round a whole button
        button("levels", "mainscene/btn_levels.png", (900, 520), tag=5),
        button("endless", "mainscene/btn_endless.png", (900, 420), tag=6),
        button("weapons", "mainscene/btn_weapons.png", (900, 320), tag=7),
        button("settings", "btn_settings.png", (60, 580)),
    ])


# Chapter panels in the holder: slot 2 (515, 218) is on screen, the holder sitting at (50, 100).
LEVEL_SLOTS = [(515, 1368), (515, 790), (515, 218), (515, -354), (515, -930)]


def level_menu():
    boxes = [widget("CheckBox", "chapter%d" % (c + 1), (70, 520 - c * 100), tag=160 + c,
                    background="tab_%d.png" % (c + 1), backgroundSelected="tab_%d_p.png" % (c + 1),
                    cross="tab_check.png", backgroundDisabled="tab_%d_d.png" % (c + 1),
                    crossDisabled="tab_check.png",
                    children=[image("lock", "lock.png", (84, 26), scale=0.7, visible=False)])
             for c in range(5)]
    panels = []
    for c in range(5):
        buttons = []
        for j in range(12):
            x, y = 165 + (j % 4) * 170, 400 - (j // 4) * 130
            level = c * 12 + j + 1
            buttons.append(widget("Widget", "level%d" % level, (x, y), [
                button("button%d" % level, "level_btn.png", (0, 0), tag=1100 + 100 * c + j,
                       title=str(level), titleFont=FONT, titleFontSize=20, titleColor=[90, 40, 10])],
                scale=2))
        slot = min(4, max(0, 2 + c))
        panels.append(image("rand%d" % (c + 1), "ls_panel%d.png" % (c + 1), LEVEL_SLOTS[slot], buttons))
    holder = widget("Widget", "holder", (50, 100), panels + [
        button("back", "btn_back.png", (1010, 500), tag=412),
        button("sound", "sound_on.png", (1030, -60), tag=413)], tag=1, size=[1136, 640])
    return panel_root(boxes + [holder])


# Best results: a row of three marks (the game shows as many earned as a win was worth), the
# win panel's "new best" line, the endless panel's record, and the record under the home
# screen's endless button. Their texts come from the game's message table.

def mark_row(pos, spacing, scale):
    return widget("Widget", "marks", pos, visible=False, children=[
        image("mark%d" % (k + 1), "mark_empty.png", ((k - 1) * spacing, 0), scale=scale)
        for k in range(3)])


def child_named(parent, name):
    return next(c for c in parent["children"] if c.get("name") == name)


def with_best_results(layout):
    panels = layout["root"]["children"]
    child_named({"children": panels}, "win")["children"] += [
        mark_row((568, 445), 62, 1), text("newBest", "", (568, 400), 26, YELLOW)]
    child_named({"children": panels}, "endless")["children"] += [
        text("record", "", (568, 392), 24, YELLOW), text("newRecord", "", (800, 445), 28, YELLOW)]
    return layout


def with_level_marks(layout):
    holder = child_named({"children": layout["root"]["children"]}, "holder")
    for chapter in holder["children"]:
        for level in chapter.get("children", ()):
            if level.get("name", "").startswith("level"):
                level["children"].append(mark_row((0, -32), 12, 0.25))
    return layout


def with_endless_record(layout):
    endless = child_named({"children": layout["root"]["children"]}, "endless")
    endless["children"] = [text("record", "", (120, 13), 17, (60, 20, 90))]
    return layout


LAYOUTS = {
    "ui/SureDialog_1.json": sure_dialog, "ui/QuitDialog.json": quit_dialog,
    "ui/SettingsPanel.json": settings_panel,
    "ui/scorePanel_1.json": lambda: with_best_results(score_panel()),
    "ui/chose.json": chose,
    "ui/Shop2_1.json": weapon_shop, "ui/horn.json": horn_shop, "ui/discountPanel.json": discount_panel,
    "publish/mainscene_ui.json": lambda: with_endless_record(main_menu()),
    "selectdlevel/leverselect_ui.json": lambda: with_level_marks(level_menu()),
}


def layouts():
    for rel, make in LAYOUTS.items():
        write_json(rel, make())


# ---------------------------------------------------------------------------------------------
# Scene files


def node(tag=None, pos=None, components=(), children=(), **keys):
    n = {}
    if tag is not None:
        n["tag"] = tag
    if pos is not None:
        n["position"] = list(pos)
    n.update(keys)
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def sprite(picture):
    return {"type": "sprite", "image": picture}


def armature(file, name):
    return {"type": "armature", "file": file, "armature": name}


def ui(file):
    return {"type": "ui", "file": file}


def main_scene():
    tree = armature("mainscene/MainTree.ExportJson", "MainTree")
    return {"version": 1, "root": node(name="mainscene", size=[1136, 640], children=[
        node(name="background", pos=(568, 320), z=-10, components=[sprite("mainscene/main_bg.png")]),
        node(10027, (487, 480), [sprite("mainscene/cloud.png")], z=-5, name="cloud"),
        node(10006, (610, 90), [tree], z=-2, scale=0.5, name="treeB"),
        node(10005, (130, 40), [tree], z=-1, scale=0.85, name="treeA"),
        node(10007, (1060, 150), [tree], z=-3, scale=0.6, name="treeC"),
        node(10016, (720, 160), [sprite("mainscene/horn_sign.png")], z=1, name="horn"),
        # the game re-anchors the egg on the centre of its bounding box: this puts its feet
        # at about (300, 110)
        node(10013, (290, 200), [armature("egg.ExportJson", "egg")], z=3, scale=0.45, name="egg"),
        node(10017, (712, 286), [armature("mainscene/Crow.ExportJson", "Crow")], z=4, name="crow"),
        node(10019, (700, 262), [sprite("mainscene/crow_mark_a.png")], z=4, name="crowMarkA", children=[
            node(10022, (36, 62), [sprite("mainscene/crow_mark_b.png")], name="crowMarkB")]),
        # below the guided step's dimming overlay (z 5), which lifts a copy of its one button
        node(10003, (0, 0), [ui("mainscene_ui.json")], z=4, name="menu"),
    ])}


def level_scene():
    return {"version": 1, "root": node(name="leverselect", size=[1136, 640], children=[
        node(name="background", pos=(568, 320), z=-10, components=[sprite("ls_bg.png")]),
        node(10003, (0, 0), [ui("leverselect_ui.json")], name="ui"),
    ])}


def scenes():
    write_json("publish/mainscene.json", main_scene())
    write_json("publish/leverselect.json", level_scene())


GROUPS = {"skeletons": skeletons, "effects": effects, "layouts": layouts, "scenes": scenes}


def main(argv):
    names = list(GROUPS)
    if len(argv) > 1 and argv[1] == "--only":
        names = argv[2:]
    for name in names:
        GROUPS[name]()


if __name__ == "__main__":
    main(sys.argv)
