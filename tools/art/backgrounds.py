"""Battle backgrounds (group "backgrounds"): a top-down night field per chapter with the home
holes in the middle. Stored with a 256-colour palette."""

import math
import random

from PIL import Image

from .kit import (H, INK, W, Pic, colorize, mix, overlay, radial, rgba, save, shade, to_img,
                  value_noise, vignette)

HOME = (568, 300)  # the centre of the home holes, in picture pixels (y down)
HOLES = [(0, 0), (-50, 0), (50, 0), (-25, -50), (25, -50), (-25, 50), (25, 50)]


def field_base(stops, seed, cell=96):
    n = value_noise(W, H, cell, seed, octaves=5)
    return colorize(n, stops)


def lighten_home(arr, amount=0.35, r0=90, r1=300):
    t = radial(W, H, HOME[0], HOME[1], r0, r1)
    return arr * (1 + amount * (1 - t))[..., None]


def draw_trails(p, rnd, color, n=6):
    for i in range(n):
        a = (i + rnd.uniform(0.2, 0.8)) * 2 * math.pi / n
        pts = []
        for k in range(12):
            t = 1 - k / 11
            r = 200 + t * 560
            wob = math.sin(k * 0.9 + i) * 22
            pts.append((HOME[0] + math.cos(a) * r + math.sin(a) * wob,
                        HOME[1] + math.sin(a) * r * 0.75 - math.cos(a) * wob))
        p.line(pts, color, rnd.uniform(26, 40))


def draw_nest(p, rim, straw, hole):
    cx, cy = HOME
    p.ellipse((cx - 118, cy - 92, cx + 118, cy + 92), fill=rgba(rim, 150))
    rnd = random.Random(7)
    for i in range(140):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(96, 122)
        l = rnd.uniform(14, 30)
        x, y = cx + math.cos(a) * r, cy + math.sin(a) * r * 0.78
        t = a + math.pi / 2 + rnd.uniform(-0.5, 0.5)
        c = shade(straw, rnd.uniform(0.7, 1.2))
        p.line([(x - math.cos(t) * l / 2, y - math.sin(t) * l / 2),
                (x + math.cos(t) * l / 2, y + math.sin(t) * l / 2)], rgba(c, 230), 3)
    for dx, dy in HOLES:
        x, y = cx + dx, cy + dy
        p.ellipse((x - 23, y - 9, x + 23, y + 13), fill=rgba(shade(rim, 1.35), 200))
        p.ellipse((x - 21, y - 10, x + 21, y + 9), fill=rgba(hole, 255))


def scatter(rnd, n, avoid=170):
    pts = []
    while len(pts) < n:
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        if math.hypot(x - HOME[0], (y - HOME[1]) * 1.3) > avoid:
            pts.append((x, y))
    return pts


def meadow(p, rnd):
    draw_trails(p, rnd, (58, 52, 34, 70))
    for x, y in scatter(rnd, 900, 150):
        c = mix((30, 80, 40), (70, 120, 60), rnd.random())
        for k in range(3):
            a = -math.pi / 2 + rnd.uniform(-0.6, 0.6)
            l = rnd.uniform(6, 14)
            p.line([(x + k * 3, y), (x + k * 3 + math.cos(a) * l, y + math.sin(a) * l)],
                   rgba(c, 200), 1.6)
    for x, y in scatter(rnd, 110, 190):
        c = rnd.choice([(235, 235, 220), (250, 220, 90), (240, 150, 190), (160, 190, 255)])
        r = rnd.uniform(2.5, 4.5)
        for k in range(5):
            a = k * 2 * math.pi / 5
            p.circle(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.7, fill=rgba(c, 230))
        p.circle(x, y, r * 0.55, fill=(250, 200, 60, 255))
    for x, y in scatter(rnd, 26, 220):
        r = rnd.uniform(8, 18)
        p.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=(70, 76, 80, 255),
                  outline=(30, 34, 36, 255), width=2)
        p.ellipse((x - r * 0.6, y - r * 0.55, x + r * 0.1, y - r * 0.1), fill=(110, 116, 118, 255))


def bluff(p, rnd):
    # stone plates with dark joints
    for x, y in scatter(rnd, 70, 160):
        r = rnd.uniform(30, 70)
        n = rnd.randint(5, 7)
        a0 = rnd.uniform(0, 6.28)
        pts = [(x + math.cos(a0 + k * 6.28 / n) * r * rnd.uniform(0.7, 1.1),
                y + math.sin(a0 + k * 6.28 / n) * r * rnd.uniform(0.6, 0.9)) for k in range(n)]
        c = mix((56, 52, 52), (96, 88, 80), rnd.random())
        p.poly(pts, fill=rgba(c, 150), outline=(24, 20, 22, 200), width=3)
    for _ in range(40):
        x, y = scatter(rnd, 1, 200)[0]
        pts = [(x, y)]
        a = rnd.uniform(0, 6.28)
        for k in range(6):
            a += rnd.uniform(-0.7, 0.7)
            x, y = x + math.cos(a) * rnd.uniform(10, 26), y + math.sin(a) * rnd.uniform(10, 26)
            pts.append((x, y))
        p.line(pts, (16, 12, 14, 220), 2.5)
    # a chasm along the top edge and boulders
    p.poly([(0, 0), (W, 0), (W, 40), (900, 70), (700, 48), (520, 76), (330, 44), (160, 70),
            (0, 50)], fill=(8, 6, 10, 255))
    for x, y in scatter(rnd, 22, 240):
        r = rnd.uniform(16, 30)
        p.ellipse((x - r, y - r * 0.8, x + r, y + r * 0.8), fill=(92, 84, 78, 255),
                  outline=(26, 22, 24, 255), width=3)
        p.ellipse((x - r * 0.7, y - r * 0.65, x, y - r * 0.15), fill=(140, 130, 118, 255))


def glen(p, rnd):
    # a stream from the top left to the bottom right, passing below the nest
    pts = [(-20, 90), (160, 150), (300, 250), (380, 420), (520, 520), (720, 500), (880, 560),
           (1000, 640), (1160, 660)]
    p.line(pts, (10, 40, 60, 255), 78)
    p.line(pts, (30, 80, 120, 255), 62)
    p.line([(x, y - 8) for x, y in pts], (70, 140, 180, 140), 12)
    for k in range(60):
        i = rnd.randrange(len(pts) - 1)
        t = rnd.random()
        x = pts[i][0] + (pts[i + 1][0] - pts[i][0]) * t + rnd.uniform(-20, 20)
        y = pts[i][1] + (pts[i + 1][1] - pts[i][1]) * t + rnd.uniform(-20, 20)
        p.line([(x - 8, y), (x + 8, y)], (160, 210, 230, 150), 2)
    for x, y in scatter(rnd, 60, 190):  # ferns
        c = mix((24, 90, 60), (60, 140, 80), rnd.random())
        for k in range(7):
            a = k * 2 * math.pi / 7 + rnd.uniform(-0.2, 0.2)
            l = rnd.uniform(14, 26)
            p.line([(x, y), (x + math.cos(a) * l, y + math.sin(a) * l)], rgba(c, 220), 4)
    for x, y in scatter(rnd, 24, 220):  # glowing mushrooms
        c = rnd.choice([(90, 230, 210), (170, 240, 120), (120, 200, 255)])
        p.circle(x, y, 12, fill=rgba(c, 40))
        p.rect((x - 2, y, x + 2, y + 8), fill=(220, 220, 200, 255))
        p.ellipse((x - 7, y - 5, x + 7, y + 3), fill=rgba(c, 255), outline=(20, 40, 40, 255),
                  width=1.5)


def forest(p, rnd):
    for x, y in scatter(rnd, 500, 150):  # fallen leaves
        c = rnd.choice([(120, 70, 30), (150, 100, 40), (90, 60, 30), (110, 110, 40)])
        a = rnd.uniform(0, 180)
        leaf = Pic(20, 20, ss=2)
        leaf.ellipse((3, 7, 17, 13), fill=rgba(c, 220))
        li = leaf.done().rotate(a, resample=Image.BICUBIC)
        p.img.alpha_composite(li.resize((40, 40)), (int(x * 2) - 20, int(y * 2) - 20))
    for _ in range(16):  # roots
        x, y = scatter(rnd, 1, 260)[0]
        pts = [(x, y)]
        a = rnd.uniform(0, 6.28)
        for k in range(7):
            a += rnd.uniform(-0.5, 0.5)
            x, y = x + math.cos(a) * 24, y + math.sin(a) * 24
            pts.append((x, y))
        p.line(pts, (40, 28, 18, 255), rnd.uniform(6, 11))
        p.line(pts, (70, 50, 30, 255), 3)
    # tree crowns seen from above, around the edges
    crowns = []
    for i in range(26):
        t = i / 26
        if t < 0.25:
            x, y = t * 4 * W, rnd.uniform(-40, 40)
        elif t < 0.5:
            x, y = W + rnd.uniform(-40, 40), (t - 0.25) * 4 * H
        elif t < 0.75:
            x, y = W - (t - 0.5) * 4 * W, H + rnd.uniform(-40, 40)
        else:
            x, y = rnd.uniform(-40, 40), H - (t - 0.75) * 4 * H
        crowns.append((x, y, rnd.uniform(70, 110)))
    for x, y, r in crowns:
        p.blob(x + 10, y + 14, r, r, 0.12, int(x + y), fill=(4, 8, 4, 200))
    for x, y, r in crowns:
        c = mix((16, 44, 20), (30, 70, 30), rnd.random())
        p.blob(x, y, r, r, 0.12, int(x + y), fill=rgba(c))
        p.blob(x - r * 0.25, y - r * 0.25, r * 0.55, r * 0.55, 0.2, int(x), fill=rgba(shade(c, 1.35)))
    for x, y in scatter(rnd, 18, 220):  # red toadstools
        p.rect((x - 3, y, x + 3, y + 10), fill=(230, 220, 200, 255))
        p.ellipse((x - 10, y - 7, x + 10, y + 4), fill=(200, 40, 40, 255), outline=INK, width=1.5)
        p.circle(x - 4, y - 2, 1.8, fill=(255, 255, 255, 255))
        p.circle(x + 3, y - 3, 1.5, fill=(255, 255, 255, 255))


def moon(p, rnd):
    for x, y in scatter(rnd, 34, 200):  # craters
        r = rnd.uniform(18, 70)
        p.ellipse((x - r * 1.08, y - r * 0.78, x + r * 1.08, y + r * 0.78), fill=(150, 144, 170, 160))
        p.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=(38, 34, 56, 255))
        p.ellipse((x - r * 0.85, y - r * 0.45, x + r * 0.95, y + r * 0.66), fill=(70, 66, 92, 255))
    for x, y in scatter(rnd, 300, 160):
        r = rnd.uniform(1, 4)
        p.circle(x, y, r, fill=(150, 146, 176, 200))
    for x, y in scatter(rnd, 14, 240):  # glowing crystals
        c = rnd.choice([(140, 220, 255), (200, 150, 255)])
        p.circle(x, y, 20, fill=rgba(c, 40))
        for k in range(3):
            a = -math.pi / 2 + (k - 1) * 0.5
            l = rnd.uniform(14, 24)
            tip = (x + math.cos(a) * l, y + math.sin(a) * l)
            p.poly([(x - 4, y), tip, (x + 4, y)], fill=rgba(c), outline=(30, 30, 60, 255), width=1.5)


def field(rel, things, seed, stops, nest, cell=96, light=0.35, dark=0.45):
    """A battle background: a ground of noise through the colour `stops`, lit around the home
    holes by `light` and darkened towards the edges by `dark`, `things(p, rnd)` drawn on it and
    the nest, in its (rim, straw, hole) colours, on top."""
    arr = lighten_home(field_base(stops, seed, cell), light)
    p = Pic(W, H, ss=2)
    things(p, random.Random(seed))
    draw_nest(p, *nest)
    save(overlay(to_img(vignette(arr, dark)), p.done()), rel, colors=256)


def draw():
    field("publish/beijing.png", meadow, 11,
          [(0, (10, 26, 20)), (0.45, (22, 52, 32)), (0.75, (34, 72, 40)), (1, (52, 92, 50))],
          ((60, 50, 28), (190, 160, 90), (14, 10, 8)))
    field("FightScene/bluff.png", bluff, 21,
          [(0, (24, 22, 28)), (0.4, (46, 42, 44)), (0.7, (68, 62, 58)), (1, (92, 84, 76))],
          ((70, 58, 46), (170, 150, 110), (12, 10, 10)), cell=128, light=0.3)
    field("FightScene/glen.png", glen, 31,
          [(0, (8, 30, 34)), (0.45, (18, 58, 56)), (0.75, (30, 84, 70)), (1, (56, 110, 84))],
          ((40, 54, 36), (170, 170, 110), (8, 12, 10)))
    field("FightScene/forest.png", forest, 41,
          [(0, (14, 16, 10)), (0.45, (34, 34, 18)), (0.75, (52, 46, 26)), (1, (76, 62, 34))],
          ((56, 44, 24), (180, 150, 80), (10, 8, 6)), cell=64, light=0.3, dark=0.35)
    field("FightScene/moon.png", moon, 51,
          [(0, (30, 26, 46)), (0.45, (60, 56, 82)), (0.75, (88, 84, 110)),
           (1, (124, 118, 146))],
          ((60, 56, 80), (170, 160, 190), (14, 10, 22)), cell=128, light=0.3)
