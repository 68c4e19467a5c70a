"""Small battle pictures (group "battle"): the pause button, the snow mark, the boss bar, the hit
spark and the light and shadow of an egg's hole."""

import math

import numpy as np
from PIL import Image

from .kit import INK, Pic, gradient_v, save

def draw():
    save(Image.new("RGBA", (512, 600), (255, 255, 255, 0)), "FightScene/white.png")
    save(Image.new("RGBA", (16, 16), (255, 255, 255, 255)), "FightScene/white2.png")

    p = Pic(72, 72)
    p.circle(36, 36, 32, fill=(60, 70, 110, 255))
    p.circle(36, 33, 27, fill=(95, 110, 170, 255))
    p.rect((24, 20, 32, 50), fill=(245, 245, 255, 255), radius=2)
    p.rect((40, 20, 48, 50), fill=(245, 245, 255, 255), radius=2)
    p.outline(2.5)
    save(p.done(), "FightScene/pause.png")
    draw_speed_buttons()
    draw_marks()

    p = Pic(40, 40)
    for k in range(3):
        a = k * math.pi / 3 + math.pi / 2
        c, s = math.cos(a), math.sin(a)
        p.line([(20 - c * 16, 20 - s * 16), (20 + c * 16, 20 + s * 16)], (255, 255, 255, 255), 3)
        for sgn in (-1, 1):
            bx, by = 20 + sgn * c * 10, 20 + sgn * s * 10
            for t in (-0.7, 0.7):
                b = a + t
                p.line([(bx, by), (bx + sgn * math.cos(b) * 6, by + sgn * math.sin(b) * 6)],
                       (255, 255, 255, 255), 2)
    p.glow(2, (160, 220, 255), 1.5)
    save(p.done(), "FightScene/snow.png")

    # boss bar: frame with a skull, red bar centred in it
    p = Pic(440, 44)
    p.rect((2, 2, 438, 42), fill=(30, 20, 30, 255), outline=(210, 170, 70, 255), width=3, radius=12)
    p.rect((38, 9, 402, 35), fill=(12, 8, 12, 255), radius=6)
    p.circle(21, 20, 12, fill=(235, 230, 220, 255))
    p.rect((15, 26, 27, 35), fill=(235, 230, 220, 255), radius=2)
    p.circle(16.5, 20, 3.5, fill=INK)
    p.circle(25.5, 20, 3.5, fill=INK)
    p.line([(18, 32), (18, 35)], INK, 1.2)
    p.line([(21, 32), (21, 35)], INK, 1.2)
    p.line([(24, 32), (24, 35)], INK, 1.2)
    save(p.done(), "FightScene/hpbar1.png")
    bar = gradient_v(360, 22, (255, 110, 90, 255), (150, 10, 20, 255))
    p = Pic(360, 22)
    p.rect((0, 2, 360, 8), fill=(255, 200, 190, 110), radius=3)
    bar.alpha_composite(p.done())
    save(bar, "FightScene/hpbar2.png")

    p = Pic(64, 64)
    p.star(32, 32, 8, 30, 18, 6, 0.25, (255, 240, 150, 255))
    p.circle(32, 32, 9, fill=(255, 255, 240, 255))
    p.glow(3, (255, 200, 80), 1.2)
    save(p.done(), "effect/hit1.png")

    # egg light and shadow (the hole an egg stands in)
    save(oval(250, 120, (255, 225, 130), lambda d: np.clip(1 - d, 0, 1) ** 1.6 * 200),
         "FightScene/egglight.png")
    save(oval(200, 80, (8, 6, 10), lambda d: np.clip((1 - d) * 3, 0, 1) * 215),
         "FightScene/eggshadow.png")


def oval(w, h, color, alpha):
    """A w x h oval of one colour whose opacity alpha(d), 0-255, changes from its centre (d = 0)
    to its rim (d = 1) and on beyond it."""
    yy, xx = np.mgrid[0:h, 0:w]
    d = np.hypot((xx - w // 2) / (w / 2), (yy - h // 2) / (h / 2))
    arr = np.zeros((h, w, 4), np.float32)
    arr[..., :3] = color
    arr[..., 3] = alpha(d)
    return Image.fromarray(arr.astype(np.uint8), "RGBA")


def draw_speed_buttons():
    """The x1 / x2 button beside the pause button, in its round style: one arrow at x1, two at
    x2 on a warmer face, so the speed shows at a glance."""
    for speed, face in ((1, (95, 110, 170, 255)), (2, (210, 130, 50, 255))):
        p = Pic(72, 72)
        p.circle(36, 36, 32, fill=(60, 70, 110, 255) if speed == 1 else (120, 60, 30, 255))
        p.circle(36, 33, 27, fill=face)
        width = 16
        left = 36 - width * speed / 2 - 2
        for k in range(speed):
            x = left + k * width
            p.poly([(x, 22), (x + width + 4, 35), (x, 48)], fill=(245, 245, 255, 255))
        p.text((36, 57), "x%d" % speed, 13, (245, 245, 255, 255), stroke=2, cjk=False)
        p.outline(2.5)
        save(p.done(), "FightScene/speed%d.png" % speed)


def five_point(p, cx, cy, outer, inner, fill):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    p.poly(pts, fill=fill)


def draw_marks():
    """A won level's mark, earned (gold) and not earned (a dim socket), shown three in a row."""
    p = Pic(48, 48)
    five_point(p, 24, 25, 21, 9, (255, 205, 60, 255))
    five_point(p, 23, 23, 13, 5.5, (255, 240, 160, 255))
    p.outline(2.5)
    save(p.done(), "ui/mark.png")
    p = Pic(48, 48)
    five_point(p, 24, 25, 21, 9, (70, 62, 80, 255))
    p.outline(2.5)
    save(p.done(), "ui/mark_empty.png")
