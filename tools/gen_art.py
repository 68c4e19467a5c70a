#!/usr/bin/python3
"""Draws every picture the game loads and writes it under assets/.

The art is procedural: shapes, gradients and seeded noise, drawn four times too large and scaled
down for smooth edges. Every picture comes out byte for byte the same on each run (fixed seeds,
no time stamps in the PNG files). The drawing lives in the package art/: the kit and one module
per group below.

The pictures with words are drawn once in each language: the English ones go to assets/en/.

Usage: gen_art.py [--only NAME ...]   (NAME: a group of pictures, see GROUPS)
"""

import sys

from art import kit  # noqa: E402
from art import (backgrounds, battle, bullets, effects, egg, fonts, menus, monsters, overlays,
                 shops, ui, weapons)

GROUPS = {  # name: the module whose draw() makes the group
    "backgrounds": backgrounds, "overlays": overlays, "battle": battle, "bullets": bullets,
    "egg": egg, "weapons": weapons, "monsters": monsters, "ui": ui, "shops": shops,
    "effects": effects, "fonts": fonts, "menus": menus,
}
WORDED = ("ui", "shops", "menus")  # the groups that draw words into pictures


def main(argv):
    names = list(GROUPS)
    if len(argv) > 1 and argv[1] == "--only":
        names = argv[2:]
    for name in names:  # "menus" uses the egg and the backgrounds: keep this order
        GROUPS[name].draw()
    # The pictures with words once more in English; the others serve both languages.
    kit.use_language("en")
    for name in (n for n in names if n in WORDED):
        GROUPS[name].draw()
    kit.use_language("zh")


if __name__ == "__main__":
    main(sys.argv)
