"""Bitmap fonts (group "fonts", fonts/): a glyph atlas and its descriptor (the JSON of
docs/formats.md, "Bitmap fonts"), written together so that they always agree."""

import json
import os
import re

import numpy as np
from PIL import Image, ImageDraw

from .kit import ROOT, font, rgba, save

DIGITS = "0123456789/+-x:., "
ASCII = "".join(chr(c) for c in range(32, 127))
# Chinese shown on bitmap labels besides the weapon and horn names of the equipment table: the
# captions of the shop buttons and the maximum-level mark.
CAPTIONS = "组装升级已满下一+"

BITMAP_FONTS = {  # name: (characters, font size, top colour, bottom colour, edge colour)
    "num_gold": (DIGITS, 30, (255, 235, 110), (235, 140, 20), (70, 34, 0)),
    "num_diamond": (DIGITS, 30, (210, 250, 255), (40, 170, 240), (8, 36, 80)),
    "text_white": (None, 26, (255, 255, 255), (205, 215, 235), (26, 24, 44)),
}


def table_names():
    """Characters of the names in assets/equipment.xml (GBK), which bitmap labels show."""
    path = os.path.join(ROOT, "equipment.xml")
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as table:
        text = table.read().decode("gbk")
    return "".join(re.findall(r' name="([^"]*)"', text))


def bitmap_font(name, chars, size, top, bottom, edge):
    stroke = 2
    f = font(size)
    ascent, descent = f.getmetrics()
    line = ascent + descent + 2 * stroke
    chars = "".join(sorted(set(chars), key=ord))
    cells = []
    for c in chars:
        x0, y0, x1, y1 = f.getbbox(c, anchor="ls", stroke_width=stroke)
        cells.append((c, x0, y0, max(0, x1 - x0), max(0, y1 - y0), f.getlength(c)))
    width = 512
    x = y = row = 0
    places = []
    for c, x0, y0, w, h, adv in cells:
        if x + w + 2 > width:
            x, y, row = 0, y + row + 2, 0
        places.append((x, y))
        x += w + 2
        row = max(row, h)
    height = y + row + 2
    img = Image.new("RGBA", (width, height))
    d = ImageDraw.Draw(img)
    glyphs = {}
    for (c, x0, y0, w, h, adv), (px, py) in zip(cells, places):
        if w and h:
            d.text((px - x0, py - y0), c, font=f, anchor="ls", fill=(255, 255, 255, 255),
                   stroke_width=stroke, stroke_fill=rgba(edge))
        glyphs[c] = {"rect": [px, py, w, h], "offset": [x0 + stroke, ascent + y0 + stroke],
                     "advance": round(adv + stroke, 2)}
    arr = np.asarray(img).astype(np.float32)
    rows = np.zeros((height, 1), np.float32)
    for (c, x0, y0, w, h, adv), (px, py) in zip(cells, places):  # a gradient down each glyph
        rows[py:py + h, 0] = np.linspace(0, 1, max(h, 1))[:h]
    grad = np.array(top, np.float32) + (np.array(bottom, np.float32) - np.array(top, np.float32)) * rows[..., None]
    white = arr[..., :3].mean(axis=2, keepdims=True) / 255.0
    arr[..., :3] = np.broadcast_to(grad, arr[..., :3].shape) * white + np.array(edge, np.float32) * (1 - white)
    save(Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA"), "fonts/%s.png" % name)
    desc = {"picture": "%s.png" % name, "lineHeight": line, "glyphs": glyphs}
    with open(os.path.join(ROOT, "fonts", name + ".fnt"), "w", encoding="utf-8") as out:
        json.dump(desc, out, ensure_ascii=False, indent=1, sort_keys=True)
        out.write("\n")


def draw():
    for name, (chars, size, top, bottom, edge) in BITMAP_FONTS.items():
        bitmap_font(name, chars or ASCII + CAPTIONS + table_names(), size, top, bottom, edge)
