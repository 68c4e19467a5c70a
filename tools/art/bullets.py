"""Shots (group "bullets"): the machine-gun shots, the shotgun pellets and the lazer beam."""

import numpy as np
from PIL import Image

from .kit import Pic, rgba, save

def draw():
    # machine-gun shots ("shotgunbullet*.png", pivot (0, 0.5), head at the right)
    for name, w, h, core, edge in (("shotgunbullet", 40, 8, (255, 255, 200), (255, 200, 40)),
                                   ("shotgunbullet1", 56, 14, (255, 240, 200), (255, 80, 30))):
        p = Pic(w, h)
        p.poly([(0, h / 2), (w - h / 2, h * 0.15), (w - h / 2, h * 0.85)], fill=rgba(edge, 160))
        p.ellipse((w - h, 0.5, w - 0.5, h - 0.5), fill=rgba(edge))
        p.ellipse((w - h * 0.8, h * 0.25, w - h * 0.2, h * 0.75), fill=rgba(core))
        p.glow(1.5, edge, 1.2)
        save(p.done(), "FightScene/%s.png" % name)
    # shotgun pellets ("machinegunbullet*.png", pivot (1, 0.5): the pellet is at the right end)
    for name, w, h, core, edge in (("machinegunbullet", 24, 12, (240, 240, 240), (150, 150, 160)),
                                   ("machinegunbullet1", 36, 18, (255, 250, 180), (255, 110, 20))):
        p = Pic(w, h)
        p.poly([(0, h / 2), (w - h / 2, h * 0.2), (w - h / 2, h * 0.8)], fill=rgba(edge, 120))
        p.circle(w - h / 2, h / 2, h / 2 - 1, fill=rgba(edge))
        p.circle(w - h / 2 - 1, h / 2 - 1, h / 4, fill=rgba(core))
        p.glow(1.2, edge, 1.0)
        save(p.done(), "FightScene/%s.png" % name)
    # lazer beam: rows only, so a tall even height keeps the thickness exact
    w, h = 1200, 32
    y = (np.arange(h) + 0.5 - h / 2) / (h / 2)
    ay = np.clip(1 - np.abs(y), 0, 1)
    arr = np.zeros((h, w, 4), np.float32)
    core = np.clip((ay - 0.55) / 0.45, 0, 1)
    mid = np.clip((ay - 0.2) / 0.5, 0, 1)
    r = 150 + 105 * core
    g = 60 + 140 * mid + 55 * core
    b = 255
    x = np.arange(w) / w
    fade = np.clip(x / 0.08, 0, 1)  # the far end (left) fades out
    arr[..., 0] = r[:, None]
    arr[..., 1] = g[:, None]
    arr[..., 2] = b
    arr[..., 3] = (np.clip(ay * 1.6, 0, 1) ** 1.2)[:, None] * 255 * fade[None, :]
    save(Image.fromarray(arr.astype(np.uint8), "RGBA"), "FightScene/lazerBullet.png")
