"""Guns: the five weapons as the egg holds them and the shops show them (group "weapons", the
shop and reward pictures; the egg's gun displays are drawn by the egg group with gun_picture).

Each gun points left; (ox, oy) is its grip (the pivot the egg holds it by), s its scale (1 = egg
skeleton units). Muzzles, measured left of the grip at s = 1: shotgun 140, machine gun 365,
lazer 265 (the battle fires from there).
"""

import random

from .kit import INK, Pic, rgba, save, shade

GUN_GLOW = {1: (255, 90, 30), 2: (255, 220, 60), 3: (255, 130, 40), 4: (90, 240, 255)}


def gun_basic(p, ox, oy, s, power=False):
    g, dg = (120, 200, 80), (60, 120, 40)
    p.rect((ox - 150 * s, oy - 16 * s, ox - 20 * s, oy + 16 * s), fill=rgba(g), radius=10 * s)
    p.rect((ox - 162 * s, oy - 22 * s, ox - 138 * s, oy + 22 * s), fill=rgba(dg), radius=8 * s)
    p.circle(ox, oy, 34 * s, fill=rgba((200, 80, 60)))
    p.circle(ox - 10 * s, oy - 10 * s, 12 * s, fill=(240, 160, 140, 255))
    p.rect((ox - 120 * s, oy - 12 * s, ox - 40 * s, oy - 6 * s), fill=(190, 240, 160, 255), radius=3 * s)


def gun_shotgun(p, ox, oy, s, power=False):
    wood, steel = ((170, 90, 40), (110, 40, 40)) if not power else ((220, 120, 50), (200, 50, 40))
    p.poly([(ox + 30 * s, oy - 20 * s), (ox + 70 * s, oy + 10 * s), (ox + 60 * s, oy + 46 * s),
            (ox + 10 * s, oy + 30 * s), (ox - 20 * s, oy + 22 * s)], fill=rgba(wood))
    p.rect((ox - 130 * s, oy - 30 * s, ox + 20 * s, oy + 2 * s), fill=rgba(steel), radius=8 * s)
    p.rect((ox - 130 * s, oy - 2 * s, ox + 10 * s, oy + 26 * s), fill=rgba(shade(steel, 0.8)), radius=8 * s)
    p.ellipse((ox - 150 * s, oy - 40 * s, ox - 118 * s, oy + 36 * s), fill=rgba(shade(steel, 1.2)))
    p.ellipse((ox - 146 * s, oy - 28 * s, ox - 130 * s, oy - 6 * s), fill=INK)
    p.ellipse((ox - 146 * s, oy + 2 * s, ox - 130 * s, oy + 24 * s), fill=INK)
    p.rect((ox - 40 * s, oy + 18 * s, ox - 6 * s, oy + 34 * s), fill=rgba(wood), radius=5 * s)
    p.rect((ox - 110 * s, oy - 26 * s, ox - 20 * s, oy - 20 * s), fill=(240, 200, 190, 200), radius=3 * s)


def gun_machinegun(p, ox, oy, s, power=False):
    steel = (120, 130, 140) if not power else (170, 180, 190)
    stripe = (250, 200, 40) if not power else (255, 240, 120)
    for k in (-14, 0, 14):  # gatling barrels
        p.rect((ox - 372 * s, oy + (k - 5) * s, ox - 150 * s, oy + (k + 5) * s),
               fill=rgba(shade(steel, 1.1)), radius=4 * s)
    p.rect((ox - 380 * s, oy - 26 * s, ox - 352 * s, oy + 26 * s), fill=rgba(shade(steel, 0.8)), radius=6 * s)
    p.rect((ox - 240 * s, oy - 24 * s, ox - 224 * s, oy + 24 * s), fill=rgba(shade(steel, 0.8)), radius=4 * s)
    p.rect((ox - 170 * s, oy - 40 * s, ox + 60 * s, oy + 34 * s), fill=rgba(steel), radius=14 * s)
    p.rect((ox - 150 * s, oy - 30 * s, ox + 40 * s, oy - 18 * s), fill=rgba(stripe), radius=4 * s)
    p.circle(ox - 60 * s, oy + 44 * s, 34 * s, fill=rgba(shade(steel, 0.7)))
    p.circle(ox - 60 * s, oy + 44 * s, 18 * s, fill=rgba(stripe))
    p.rect((ox + 10 * s, oy + 20 * s, ox + 40 * s, oy + 64 * s), fill=rgba(shade(steel, 0.6)), radius=6 * s)


def gun_rocket(p, ox, oy, s, power=False):
    tube = (100, 120, 60) if not power else (150, 170, 70)
    p.rect((ox - 250 * s, oy - 38 * s, ox + 90 * s, oy + 30 * s), fill=rgba(tube), radius=18 * s)
    p.rect((ox - 270 * s, oy - 46 * s, ox - 230 * s, oy + 38 * s), fill=rgba(shade(tube, 0.75)), radius=10 * s)
    p.rect((ox + 70 * s, oy - 44 * s, ox + 100 * s, oy + 36 * s), fill=rgba(shade(tube, 0.75)), radius=10 * s)
    p.poly([(ox - 330 * s, oy - 4 * s), (ox - 270 * s, oy - 30 * s), (ox - 270 * s, oy + 22 * s)],
           fill=(220, 50, 40, 255))
    p.rect((ox - 170 * s, oy - 30 * s, ox - 120 * s, oy + 22 * s), fill=(250, 210, 60, 255), radius=6 * s)
    p.rect((ox - 40 * s, oy + 20 * s, ox - 10 * s, oy + 60 * s), fill=rgba(shade(tube, 0.6)), radius=6 * s)
    p.rect((ox - 20 * s, oy - 60 * s, ox + 30 * s, oy - 34 * s), fill=(60, 60, 70, 255), radius=6 * s)


def gun_lazer(p, ox, oy, s, power=False):
    body, coil = (130, 70, 200), (90, 240, 255)
    if power:
        body, coil = (170, 100, 240), (200, 255, 255)
    p.poly([(ox - 270 * s, oy - 10 * s), (ox - 200 * s, oy - 34 * s), (ox + 50 * s, oy - 40 * s),
            (ox + 70 * s, oy), (ox + 50 * s, oy + 34 * s), (ox - 200 * s, oy + 28 * s)], fill=rgba(body))
    for k in range(4):
        x = ox - (180 - k * 45) * s
        p.rect((x - 10 * s, oy - 44 * s, x + 10 * s, oy + 38 * s), fill=rgba(coil), radius=6 * s)
    p.circle(ox - 266 * s, oy - 4 * s, 16 * s, fill=rgba(coil))
    p.circle(ox - 266 * s, oy - 4 * s, 7 * s, fill=(255, 255, 255, 255))
    p.rect((ox - 10 * s, oy + 20 * s, ox + 22 * s, oy + 62 * s), fill=rgba(shade(body, 0.6)), radius=6 * s)


GUNS = {0: gun_basic, 1: gun_shotgun, 2: gun_machinegun, 3: gun_rocket, 4: gun_lazer}


def gun_picture(kind, power, w, h, ox, oy, s, outline=3.0):
    p = Pic(w, h)
    GUNS[kind](p, ox, oy, s, power)
    p.outline(outline)
    if power:
        rnd = random.Random(kind)
        glow = GUN_GLOW[kind]
        p.glow(9 * s + 4, glow, 2.2)
        for _ in range(14):  # sparkles
            x, y = rnd.uniform(ox * 0.15, ox + 40 * s), rnd.uniform(oy - 60 * s, oy + 60 * s)
            r = rnd.uniform(4, 9) * s + 1
            p.poly([(x, y - r * 2), (x + r * 0.5, y), (x, y + r * 2), (x - r * 0.5, y)],
                   fill=(255, 255, 230, 230))
            p.poly([(x - r * 2, y), (x, y + r * 0.5), (x + r * 2, y), (x, y - r * 0.5)],
                   fill=(255, 255, 230, 230))
    return p.done()


def draw():
    """The weapon pictures of the shops and rewards (320x200, facing left)."""
    for kind, name, s, gx in ((1, "ShotGun", 1.2, 215), (2, "machineGun", 0.68, 270),
                              (3, "rocket", 0.78, 250), (4, "Lazer", 0.88, 265)):
        p = Pic(320, 200)
        GUNS[kind](p, gx, 100, s, False)
        p.outline(4)
        p.glow(6, GUN_GLOW[kind], 0.9)
        save(p.done(), "ui/%s.png" % name)
