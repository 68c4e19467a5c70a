"""Battle overlays (group "overlays"): corner pictures. The picture's bottom-left corner is the
centre of the screen; the battle mirrors it into the four quarters and stretches it to the
screen."""

import math
import random

import numpy as np
from PIL import Image

from .kit import Pic, save, value_noise

CW, CH = 284, 160  # a quarter of the screen at half resolution


def corner(alpha, color):
    """alpha: (CH, CW) in [0, 1]; color: an RGB triple or a (CH, CW, 3) array. Row 0 is the top
    of the picture."""
    out = np.zeros((CH, CW, 4), np.float32)
    out[..., :3] = color
    out[..., 3] = np.clip(alpha, 0, 1) * 255
    return Image.fromarray(out.astype(np.uint8), "RGBA")


def corner_dist():
    """Distance from the screen centre (the picture's bottom-left), in full-screen pixels."""
    yy, xx = np.mgrid[0:CH, 0:CW]
    return np.hypot(xx * 2.0, (CH - 1 - yy) * 2.0 * 1.25)


def draw():
    d = corner_dist()
    t = np.clip((d - 120) / 380, 0, 1)
    dark_a = 0.93 * t ** 1.2
    save(corner(dark_a, (4, 6, 16)), "FightScene/dark.png")

    n = value_noise(CW, CH, 24, 61, 3)
    flash_a = 0.22 + 0.18 * np.clip(d / 700, 0, 1) + 0.05 * n
    save(corner(flash_a, (200, 215, 255)), "FightScene/lightbg.png")

    n = value_noise(CW, CH, 16, 62, 4)
    frost = np.clip((d - 260) / 380, 0, 1)
    ice_a = 0.12 + 0.68 * frost * (0.6 + 0.4 * n)
    col = np.zeros((CH, CW, 3), np.float32)
    col[..., 0] = 190 + 50 * n
    col[..., 1] = 225 + 30 * n
    col[..., 2] = 255
    img = corner(ice_a, col)
    p = Pic(CW, CH, ss=4)
    rnd = random.Random(63)
    for _ in range(26):  # ice crystals near the edges
        x, y = rnd.uniform(120, CW), rnd.uniform(0, CH)
        if x < 200 and y > 60:
            continue
        r = rnd.uniform(4, 10)
        for k in range(3):
            a = k * math.pi / 3
            p.line([(x - math.cos(a) * r, y - math.sin(a) * r), (x + math.cos(a) * r, y + math.sin(a) * r)],
                   (255, 255, 255, 200), 1.2)
    img.alpha_composite(p.done())
    save(img, "FightScene/icefog.png")

    glow = 0.16 + 0.3 * np.clip((d - 100) / 600, 0, 1)
    save(corner(glow, (255, 220, 110)), "FightScene/yellow.png")
