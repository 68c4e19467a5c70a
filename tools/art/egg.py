"""The egg (group "egg", FightScene/egg/): the skeleton parts of the egg the player guards and
the guns it holds, drawn at 5x: the battle shows the skeleton at 0.2."""

import math
import random

import numpy as np
from PIL import Image, ImageDraw

from .kit import INK, SS, Pic, save_part
from .weapons import gun_picture

EGG = "FightScene/egg/"

# The joint of each part, in pixels from the top left of its picture.
PIVOTS = {
    "egg_body.png": (160, 390), "egg_body_crack.png": (160, 390),
    "egg_eyes.png": (90, 50), "egg_eyes_afraid.png": (90, 50), "egg_eyes_happy.png": (90, 50),
    "egg_eyes_dizzy.png": (90, 50), "egg_eyes_closed.png": (90, 50),
    "egg_foot.png": (55, 16), "egg_wing.png": (100, 45), "egg_flash.png": (80, 80),
}

# Weapon displays: canvas (w, h) and grip per weapon, tight around the gun and its glow, so
# that the egg's resting bounding box stays close to the egg.
GUN_CANVAS = {0: (250, 110, 195, 55), 1: (270, 150, 175, 72), 2: (520, 200, 430, 100),
              3: (480, 180, 355, 90), 4: (405, 170, 310, 80)}
GUN_NAMES = {0: "gun_basic", 1: "gun_shotgun", 2: "gun_machinegun", 3: "gun_rocket", 4: "gun_lazer"}
for _k, _n in GUN_NAMES.items():
    PIVOTS[_n + ".png"] = PIVOTS[_n + "_power.png"] = GUN_CANVAS[_k][2:]

# The displays of the bone that holds the gun ("Layer24"): the game picks them by index.
EGG_GUNS = ["gun_basic", "gun_shotgun", "gun_machinegun", "gun_rocket", "gun_lazer",
            "gun_lazer_power", "gun_machinegun_power", "gun_rocket_power", "gun_shotgun_power"]

RIGS = {
    "egg": {
        "foot_r": ("", 45, 24, 0, 0, [EGG + "egg_foot.png"]),
        "body": ("", 0, 0, 0, 1, [EGG + "egg_body.png", EGG + "egg_body_crack.png"]),
        "foot_l": ("", -55, 20, 0, 2, [EGG + "egg_foot.png"]),
        "eyes": ("body", -55, 270, 0, 3, [EGG + n + ".png" for n in (
            "egg_eyes", "egg_eyes_afraid", "egg_eyes_happy", "egg_eyes_dizzy", "egg_eyes_closed")]),
        "Layer24": ("body", -60, 190, 0, 4, [EGG + n + ".png" for n in EGG_GUNS]),
        "flash": ("Layer24", -330, 0, 0, 5, [EGG + "egg_flash.png"]),
        "wing": ("body", -20, 180, 0, 6, [EGG + "egg_wing.png"]),
    },
}


def egg_shape(p, cx, top, bottom, halfw):
    pts = []
    for i in range(64):
        a = 2 * math.pi * i / 64
        c, sn = math.cos(a), math.sin(a)
        ry = (bottom - top) / 2
        cy = top + ry
        k = 1.0 - 0.16 * sn  # narrower at the top (sn < 0 is up)
        pts.append((cx + c * halfw * (k if sn < 0 else 1.0 + 0.02 * sn), cy + sn * ry))
    p.poly(pts, fill=(255, 255, 255, 255))
    return pts


def draw():
    base = EGG
    for name, cracked in (("egg_body", False), ("egg_body_crack", True)):
        p = Pic(320, 400)
        egg_shape(p, 160, 10, 390, 150)
        arr = np.asarray(p.img).copy()
        mask = arr[..., 3] > 0
        h, w = mask.shape
        yy, xx = np.mgrid[0:h, 0:w]
        d = np.hypot(xx / w - 0.36, yy / h - 0.28)
        f = np.clip(1.08 - 0.5 * d, 0.6, 1.08)
        col = np.array((250, 240, 215) if not cracked else (220, 212, 196), np.float32)
        arr[..., :3] = np.clip(col[None, None, :] * f[..., None], 0, 255).astype(np.uint8)
        p.img = Image.fromarray(arr, "RGBA")
        p.d = ImageDraw.Draw(p.img)
        rnd = random.Random(3)
        for _ in range(22):  # speckles
            x, y = rnd.uniform(60, 260), rnd.uniform(60, 360)
            if mask[int(y * SS), int(x * SS)]:
                r = rnd.uniform(3, 8)
                p.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=(214, 196, 160, 200))
        p.ellipse((80, 50, 130, 120), fill=(255, 255, 255, 150))
        if cracked:
            pts = [(20, 200), (70, 180), (100, 220), (150, 170), (190, 225), (230, 175), (300, 205)]
            p.line(pts, INK, 9)
            p.line([(150, 170), (140, 120)], INK, 6)
            p.line([(190, 225), (210, 280)], INK, 6)
        p.outline(10)
        save_part(p.done(), base + name + ".png", PIVOTS)

    def eyes(name, kind):
        p = Pic(180, 100)
        for cx in (55, 125):
            if kind == "closed":
                p.arc((cx - 26, 30, cx + 26, 70), 200, 340, INK, 9)
                continue
            if kind == "happy":
                p.arc((cx - 26, 40, cx + 26, 84), 200, 340, INK, 10)
                continue
            r = 30 if kind != "afraid" else 36
            p.ellipse((cx - r * 0.8, 50 - r, cx + r * 0.8, 50 + r), fill=(255, 255, 255, 255),
                      outline=INK, width=7)
            if kind == "dizzy":
                for k in range(3):
                    rr = 20 - k * 7
                    p.arc((cx - rr, 50 - rr, cx + rr, 50 + rr), k * 90, k * 90 + 270, INK, 5)
                continue
            pr = 13 if kind != "afraid" else 8
            px = cx - 9
            p.circle(px, 52, pr, fill=INK)
            p.circle(px - pr * 0.35, 52 - pr * 0.4, pr * 0.35, fill=(255, 255, 255, 255))
        if kind == "afraid":
            p.ellipse((76, 84, 104, 98), fill=INK)
        save_part(p.done(), base + name + ".png", PIVOTS)
    for name, kind in (("egg_eyes", "open"), ("egg_eyes_afraid", "afraid"), ("egg_eyes_happy", "happy"),
                       ("egg_eyes_dizzy", "dizzy"), ("egg_eyes_closed", "closed")):
        eyes(name, kind)

    p = Pic(110, 60)  # a little orange bird foot, ankle at the top middle
    for a in (-0.6, 0, 0.6):
        p.line([(55, 14), (55 - math.sin(a) * 42 - 12, 14 + math.cos(a) * 36)], (240, 150, 40, 255), 16)
    p.circle(55, 16, 14, fill=(240, 150, 40, 255))
    p.outline(7)
    save_part(p.done(), base + "egg_foot.png", PIVOTS)

    p = Pic(120, 90)  # a stubby wing, shoulder at the right
    p.ellipse((10, 15, 110, 75), fill=(245, 232, 205, 255))
    p.arc((20, 30, 80, 70), 90, 200, (200, 185, 160, 255), 6)
    p.outline(8)
    save_part(p.done(), base + "egg_wing.png", PIVOTS)

    p = Pic(160, 160)  # muzzle flash shown by the shot movements
    p.star(80, 80, 10, 75, 40, 18, 0.3, (255, 230, 120, 255))
    p.circle(80, 80, 26, fill=(255, 255, 230, 255))
    p.glow(8, (255, 170, 40), 1.5)
    save_part(p.done(), base + "egg_flash.png", PIVOTS)

    for kind, name in GUN_NAMES.items():
        w, h, gx, gy = GUN_CANVAS[kind]
        save_part(gun_picture(kind, False, w, h, gx, gy, 1.0, 9), base + name + ".png", PIVOTS)
        if kind:
            save_part(gun_picture(kind, True, w, h, gx, gy, 1.0, 9), base + name + "_power.png", PIVOTS)
