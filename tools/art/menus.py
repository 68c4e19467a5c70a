"""The menus (group "menus"): the splash screen, the main scene with its tree and crow skeletons,
and the level selection. Draw the egg and the backgrounds first: the splash shows the egg's
parts and the chapter panels the battle backgrounds."""

import math
import os
import random

from PIL import Image, ImageFilter

from .egg import EGG, PIVOTS as EGG_PIVOTS
from .kit import (H, INK, ROOT, W, Pic, finish_part, gradient_v, rgba, save, save_part, words,
                  screen_bg, shade)
from .shops import chest
from .ui import button, horn_badge, save_button

# The joint of each part, in pixels from the top left of its picture.
PIVOTS = {
    "tree_trunk.png": (70, 356), "tree_crown.png": (170, 280), "tree_branch.png": (8, 30),
    "crow_body.png": (60, 40), "crow_head.png": (44, 36), "crow_wing.png": (100, 16),
    "crow_tail.png": (8, 20), "crow_leg.png": (10, 4),
}

MS = "publish/mainscene/"
RIGS = {
    "MainTree": {
        "trunk": ("", 0, 0, 0, 0, [MS + "tree_trunk.png"]),
        "branch_l": ("trunk", -20, 220, 200, 1, [MS + "tree_branch.png"]),
        "branch_r": ("trunk", 16, 260, -20, 1, [MS + "tree_branch.png"]),
        "crown": ("trunk", 0, 300, 0, 2, [MS + "tree_crown.png"]),
    },
    "Crow": {  # "root" carries the whole bird when it flies
        "root": ("", 0, 0, 0, 0, []),
        "wing_far": ("root", 16, 10, -10, 0, [MS + "crow_wing.png"]),
        "leg": ("root", 0, -26, 0, 1, [MS + "crow_leg.png"]),
        "tail": ("root", 44, 0, 10, 2, [MS + "crow_tail.png"]),
        "body": ("root", 0, 0, 0, 3, [MS + "crow_body.png"]),
        "head": ("body", -40, 20, 0, 4, [MS + "crow_head.png"]),
        "wing": ("body", 20, 12, 0, 5, [MS + "crow_wing.png"]),
    },
}

CHAPTERS = [("第一章", "草地", "publish/beijing.png"), ("第二章", "山崖", "FightScene/bluff.png"),
            ("第三章", "幽谷", "FightScene/glen.png"), ("第四章", "密林", "FightScene/forest.png"),
            ("第五章", "月面", "FightScene/moon.png")]


def logo(p, cx, cy, size):
    p.text((cx, cy), "Nestguard", size, (255, 230, 120, 255), stroke=size * 0.08,
           stroke_fill=(90, 40, 10, 255), cjk=False)


def splash():
    img = gradient_v(W, H, (20, 16, 40, 255), (4, 4, 10, 255))
    p = Pic(W, H, ss=2)
    rnd = random.Random(120)
    p.stars(rnd, 120, H, (0.6, 1.8), (60, 200))
    p.circle(568, 250, 150, fill=(255, 220, 120, 40))
    p.circle(568, 250, 110, fill=(255, 220, 120, 50))
    logo(p, 568, 440, 96)
    p.text((568, 540), "HATCHLIGHT STUDIO", 26, (200, 200, 230, 255), cjk=False)
    img.alpha_composite(p.done())
    img.alpha_composite(egg_portrait(0.5), (568 - 130, 150))
    save(img.convert("RGB"), "publish/workroom.png", colors=256)


def egg_portrait(s):
    """The egg holding a shotgun, put together from its skeleton parts (drawn first), scaled by s;
    its picture is 520 x 440 before scaling."""
    out = Image.new("RGBA", (520, 440))
    def put(name, x, y):
        im = Image.open(os.path.join(ROOT, EGG + name)).convert("RGBA")
        px, py = EGG_PIVOTS[name]
        out.alpha_composite(im, (int(x - px), int(y - py)))
    put("egg_foot.png", 305, 410)
    put("egg_body.png", 260, 420)
    put("egg_foot.png", 205, 414)
    put("egg_eyes.png", 205, 150)
    put("gun_shotgun.png", 200, 230)
    put("egg_wing.png", 240, 240)
    return out.resize((int(520 * s), int(440 * s)), Image.LANCZOS)


def tree_parts():
    p = Pic(140, 360)
    p.poly([(40, 356), (54, 200), (60, 20), (80, 20), (88, 200), (104, 356)], fill=(58, 40, 34, 255))
    for y in (80, 160, 240, 310):
        p.arc((50, y, 90, y + 30), 200, 340, (36, 24, 22, 255), 3)
    save_part(finish_part(p, 4), MS + "tree_trunk.png", PIVOTS)
    p = Pic(340, 300)
    for cx, cy, r, c in ((170, 170, 120, (18, 46, 36)), (90, 190, 80, (16, 40, 32)),
                         (250, 190, 84, (16, 40, 32)), (170, 90, 90, (24, 58, 44)),
                         (120, 120, 60, (28, 66, 50)), (230, 120, 64, (28, 66, 50))):
        p.blob(cx, cy, r, r * 0.9, 0.08, cx + cy, fill=rgba(c))
    save_part(finish_part(p, 4, (0.4, 0.2)), MS + "tree_crown.png", PIVOTS)
    p = Pic(160, 40)
    p.line([(8, 30), (80, 20), (150, 10)], (58, 40, 34, 255), 12)
    save_part(finish_part(p, 3), MS + "tree_branch.png", PIVOTS)


def crow_parts():
    black, dark = (40, 36, 50), (24, 20, 30)
    p = Pic(120, 80)
    p.ellipse((10, 10, 110, 72), fill=rgba(black))
    save_part(finish_part(p, 3), MS + "crow_body.png", PIVOTS)
    p = Pic(64, 60)
    p.circle(40, 34, 22, fill=rgba(black))
    p.poly([(24, 30), (0, 40), (24, 44)], fill=(240, 190, 40, 255))
    p.circle(32, 28, 6, fill=(255, 230, 80, 255))
    p.circle(31, 28, 3, fill=INK)
    save_part(finish_part(p, 3), MS + "crow_head.png", PIVOTS)
    p = Pic(110, 60)
    p.poly([(100, 8), (60, 4), (10, 30), (30, 40), (20, 52), (60, 40), (104, 24)], fill=rgba(dark))
    save_part(finish_part(p, 3), MS + "crow_wing.png", PIVOTS)
    p = Pic(60, 40)
    p.poly([(6, 14), (56, 4), (58, 34), (6, 26)], fill=rgba(dark))
    save_part(finish_part(p, 3), MS + "crow_tail.png", PIVOTS)
    p = Pic(24, 34)
    p.line([(10, 4), (12, 26)], (220, 170, 40, 255), 4)
    p.line([(12, 26), (2, 32)], (220, 170, 40, 255), 3)
    p.line([(12, 26), (22, 32)], (220, 170, 40, 255), 3)
    save_part(p.done(), MS + "crow_leg.png", PIVOTS)


def main_scene_art():
    img = gradient_v(W, H, (14, 18, 48, 255), (40, 36, 80, 255))
    p = Pic(W, H, ss=2)
    rnd = random.Random(130)
    p.stars(rnd, 140, 380, (0.6, 2.0), (60, 220))
    p.circle(180, 110, 70, fill=(255, 250, 210, 40))
    p.circle(180, 110, 50, fill=(250, 245, 215, 255))
    p.circle(164, 98, 10, fill=(225, 220, 190, 255))
    p.circle(196, 126, 7, fill=(225, 220, 190, 255))
    hills = [(0, 400)] + [(x, 380 - 50 * math.sin(x / 170.0) - 30 * math.sin(x / 63.0))
                          for x in range(0, W + 40, 40)] + [(W, H), (0, H)]
    p.poly(hills, fill=(26, 30, 56, 255))
    hills = [(0, 470)] + [(x, 460 - 40 * math.sin(x / 120.0 + 1) - 14 * math.sin(x / 40.0))
                          for x in range(0, W + 40, 40)] + [(W, H), (0, H)]
    p.poly(hills, fill=(20, 36, 34, 255))
    p.poly([(0, 560), (300, 530), (700, 545), (W, 520), (W, H), (0, H)], fill=(14, 28, 22, 255))
    for x, y in ((1000, 420), (1080, 380), (960, 480), (1110, 480), (1040, 500)):  # the bush of eyes
        p.blob(x, y, 90, 70, 0.1, x, fill=(8, 18, 14, 255))
    for _ in range(300):
        x = rnd.uniform(0, W)
        y = rnd.uniform(540, H)
        p.line([(x, y), (x + rnd.uniform(-4, 4), y - rnd.uniform(6, 14))], (30, 60, 40, 200), 1.5)
    logo(p, 520, 86, 84)
    img.alpha_composite(p.done())
    save(img.convert("RGB"), MS + "main_bg.png", colors=256)

    p = Pic(974, 145, ss=2)
    edge = 12  # the blur's reach and a little: every puff fades out before the picture ends
    for k in range(14):
        x = 40 + k * 68 + rnd.uniform(-10, 10)
        r = rnd.uniform(34, 62)
        x = min(max(x, r + edge), 974 - r - edge)
        p.circle(x, 90 - r * 0.3, r, fill=(190, 200, 230, 70))
    img = p.done().filter(ImageFilter.GaussianBlur(4))
    save(img, MS + "cloud.png")

    p = Pic(60, 30)  # eyes in the dark
    for cx in (16, 44):
        p.ellipse((cx - 11, 7, cx + 11, 23), fill=(255, 230, 60, 255))
        p.ellipse((cx - 3, 8, cx + 3, 22), fill=INK)
    p.glow(3, (255, 200, 40), 1.5)
    save(p.done(), "publish/simple_eye.png")

    p = Pic(180, 150)  # the chest/discount shop entrance
    p.img.alpha_composite(chest(True).resize((680, 560)), (0, 40))
    p.poly([(100, 10), (176, 24), (166, 70), (92, 56)], fill=(220, 50, 70, 255), outline=INK, width=3)
    p.text((134, 41), "SALE", 20, (255, 255, 255, 255), cjk=False)
    save(p.done(), "publish/onsale.png")

    p = Pic(150, 190)  # the horn shop entrance: a horn on a signpost
    p.rect((66, 40, 84, 188), fill=(90, 60, 40, 255), outline=INK, width=3)
    p.rect((10, 100, 140, 150), fill=(150, 100, 60, 255), outline=INK, width=3, radius=8)
    p.text((75, 125), "号角", 30, (255, 240, 200, 255), stroke=2)
    p.img.alpha_composite(horn_badge("horn1").resize((440, 440)), (80, 0))
    save(p.done(), MS + "horn_sign.png")

    p = Pic(70, 40)  # crow mark A: a glint under the crow
    p.ellipse((6, 12, 64, 30), fill=(255, 240, 160, 110))
    p.glow(4, (255, 230, 120), 1.0)
    save(p.done(), MS + "crow_mark_a.png")
    p = Pic(44, 54)  # crow mark B: "!" bubble that blinks
    p.ellipse((2, 2, 42, 42), fill=(255, 255, 255, 255))
    p.poly([(14, 36), (10, 52), (26, 40)], fill=(255, 255, 255, 255))
    p.rect((19, 8, 25, 28), fill=(220, 40, 40, 255), radius=3)
    p.circle(22, 34, 3.5, fill=(220, 40, 40, 255))
    p.outline(2.5)
    save(p.done(), MS + "crow_mark_b.png")

    for name, color, text in (("btn_levels", "green", "闯关"), ("btn_endless", "purple", "无尽"),
                              ("btn_weapons", "orange", "武器")):
        save_button(button(240, 90, color, text, 44), MS + name)
    tree_parts()
    crow_parts()


def level_select_art():
    save(screen_bg((26, 30, 60), (8, 8, 20), 140, "stars"), "selectdlevel/ls_bg.png", colors=256)
    for i, (num, name, bg) in enumerate(CHAPTERS):
        p = Pic(840, 540, ss=2)
        p.rect((4, 4, 836, 536), fill=(80, 56, 40, 255), radius=30)
        p.rect((14, 14, 826, 526), fill=(120, 86, 56, 255), radius=24)
        pic = Image.open(os.path.join(ROOT, bg)).convert("RGBA").resize((780, 440))
        pic = pic.resize((1560, 880))
        p.img.alpha_composite(pic, (60, 140))
        p.rect((30, 70, 810, 510), fill=(0, 0, 0, 70), radius=10)
        p.rect((30, 70, 810, 510), outline=(60, 40, 30, 255), width=6, radius=10)
        p.rect((250, 12, 590, 66), fill=(60, 40, 30, 255), radius=16)
        p.text((420, 40), words(num) + "  " + words(name), 34, (255, 230, 150, 255), stroke=3)
        p.outline(3)
        save(p.done(), "selectdlevel/ls_panel%d.png" % (i + 1), colors=256)
    b = Pic(50, 50)
    b.circle(25, 25, 23, fill=(160, 100, 30, 255))
    b.circle(25, 24, 20, fill=(250, 190, 60, 255))
    b.circle(25, 21, 14, fill=(255, 220, 120, 255))
    b.outline(2)
    img = b.done()
    save_button(img, "selectdlevel/level_btn")
    colors = [(80, 170, 60), (140, 120, 100), (40, 150, 140), (60, 110, 40), (130, 110, 190)]
    for i, c in enumerate(colors):
        p = Pic(110, 90)
        p.rect((4, 4, 106, 86), fill=rgba(shade(c, 0.6)), radius=16)
        p.rect((4, 4, 106, 80), fill=rgba(c), radius=16)
        p.text((55, 42), str(i + 1), 48, (255, 255, 255, 255), stroke=3, cjk=False)
        p.outline(3)
        save_button(p.done(), "selectdlevel/tab_%d" % (i + 1))
    p = Pic(110, 90)
    p.rect((2, 2, 108, 88), outline=(255, 240, 120, 255), width=5, radius=16)
    p.glow(3, (255, 220, 80), 1.5)
    save(p.done(), "selectdlevel/tab_check.png")
    p = Pic(72, 72)
    p.circle(36, 36, 32, fill=(60, 70, 110, 255))
    p.poly([(18, 28), (30, 28), (44, 16), (44, 56), (30, 44), (18, 44)], fill=(255, 255, 255, 255))
    p.arc((38, 22, 62, 50), 300, 60, (255, 255, 255, 255), 4)
    p.outline(2.5)
    save_button(p.done(), "selectdlevel/sound_on")


def draw():
    splash()
    main_scene_art()
    level_select_art()
