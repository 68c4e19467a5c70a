"""Effect frames (group "effects"): the explosion and the lightning of the storm."""

import math
import random

from .kit import Pic, mix, rgba, save

def explosion_frames():
    n = 8
    for i in range(n):
        t = (i + 1) / n
        p = Pic(96, 96)
        rnd = random.Random(90 + i)
        r = 14 + 32 * math.sqrt(t)
        fade = 1.0 if t < 0.6 else 1 - (t - 0.6) / 0.45
        for _ in range(9):  # smoke puffs
            a = rnd.uniform(0, 6.28)
            d = r * rnd.uniform(0.3, 0.7)
            pr = r * rnd.uniform(0.35, 0.55)
            c = mix((90, 80, 80), (50, 45, 50), t)
            p.circle(48 + math.cos(a) * d, 48 + math.sin(a) * d, pr,
                     fill=rgba(c, int(220 * fade * min(1.0, t * 1.6))))
        core = max(0.0, 1 - t * 1.15)
        if core > 0:
            p.circle(48, 48, r, fill=(255, 110, 20, int(255 * min(1.0, core * 1.6))))
            p.circle(48, 48, r * 0.72, fill=(255, 200, 60, int(255 * min(1.0, core * 1.4))))
            p.circle(48, 48, r * 0.42, fill=(255, 250, 215, int(255 * core)))
        for _ in range(6):  # sparks
            a = rnd.uniform(0, 6.28)
            d = r * rnd.uniform(0.8, 1.1)
            p.circle(48 + math.cos(a) * d, 48 + math.sin(a) * d, 2.5, fill=(255, 220, 120, int(255 * fade)))
        save(p.done(), "effect/baozha_%02d.png" % (i + 1))


def lightning_frames():
    for i in range(6):
        rnd = random.Random(100 + i % 3)
        p = Pic(160, 480, ss=2)
        pts = [(80 + rnd.uniform(-30, 30), 0)]
        while pts[-1][1] < 476:
            x, y = pts[-1]
            pts.append((max(10, min(150, x + rnd.uniform(-26, 26))), y + rnd.uniform(24, 44)))
        pts[-1] = (80, 480)
        a = 255 if i % 2 == 0 else 150
        if i >= 4:
            a = 90
        for k in range(3):  # branches
            j = rnd.randrange(2, len(pts) - 3)
            bx, by = pts[j]
            br = [(bx, by)]
            for _ in range(3):
                bx, by = bx + rnd.uniform(-30, 30), by + rnd.uniform(20, 34)
                br.append((bx, by))
            p.line(br, (200, 220, 255, a), 3)
        p.line(pts, (190, 210, 255, a), 9)
        p.line(pts, (255, 255, 255, a), 4)
        p.glow(6, (140, 170, 255), 1.6)
        save(p.done(), "effect/thunder/lightning_%02d.png" % (i + 1))


def draw():
    explosion_frames()
    lightning_frames()
