#!/usr/bin/python3
"""Draws the program's icon, packaging/nestguard.png (256 x 256), from the egg's committed
pictures: the egg with its eyes and basic weapon on a round night field.

Run it after the egg's pictures change (tools/gen_art.py) and commit what it writes. The
browser build draws the web app's icons with it at the sizes a phone's home screen asks for
(into the build folder; nothing committed).

Usage: gen_icon.py [SIZE OUTPUT]
"""

import os
import sys

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EGG = os.path.join(ROOT, "assets", "FightScene", "egg")
OUT = os.path.join(ROOT, "packaging", "nestguard.png")
SIZE = 256
SS = 4  # drawn this many times too large, then scaled down for smooth edges


def part(name, scale):
    picture = Image.open(os.path.join(EGG, name)).convert("RGBA")
    w, h = picture.size
    return picture.resize((round(w * scale), round(h * scale)), Image.LANCZOS)


def paste_centred(canvas, picture, cx, cy):
    w, h = picture.size
    canvas.alpha_composite(picture, (round(cx - w / 2), round(cy - h / 2)))


def main(size=SIZE, out=OUT):
    big = size * SS
    canvas = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    field = ImageDraw.Draw(canvas)
    field.ellipse((0, 0, big - 1, big - 1), fill=(22, 30, 52, 255))
    field.ellipse((big * 0.12, big * 0.70, big * 0.88, big * 0.92), fill=(10, 14, 26, 255))
    scale = big * 0.62 / 400  # the egg's body is 400 high
    body = part("egg_body.png", scale)
    paste_centred(canvas, body, big * 0.47, big * 0.50)
    paste_centred(canvas, part("egg_eyes.png", scale), big * 0.47, big * 0.43)
    paste_centred(canvas, part("gun_basic.png", scale), big * 0.66, big * 0.60)
    icon = canvas.resize((size, size), Image.LANCZOS)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    icon.save(out, optimize=True)


if __name__ == "__main__":
    if len(sys.argv) == 3:
        main(int(sys.argv[1]), sys.argv[2])
    else:
        main()
