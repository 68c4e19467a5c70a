#!/usr/bin/python3
"""Writes the browser build's font: the first face of FONT cut down to the characters the
game can show (its messages, the names and descriptions of its GBK tables, the texts of its
layout files, their translations, printable ASCII and the common Chinese punctuation), so the page's data file
carries a fraction of the whole font.

Usage: font_subset.py FONT OUTPUT SOURCE_ROOT
"""

import glob
import json
import os
import sys

from fontTools import subset

PUNCTUATION = "，。！？：；、（）“”‘’《》【】…—·～￥％＋－×÷"


def json_texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from json_texts(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_texts(item)


def shown_characters(root):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(PUNCTUATION)
    with open(os.path.join(root, "tools", "messages.txt"), encoding="utf-8") as messages:
        chars |= set(messages.read())
    for table in glob.glob(os.path.join(root, "assets", "*.xml")):
        with open(table, "rb") as data:
            chars |= set(data.read().decode("gbk"))
    for translations in glob.glob(os.path.join(root, "tools", "po", "*.po")):
        with open(translations, encoding="utf-8") as data:
            chars |= set(data.read())
    for layout in glob.glob(os.path.join(root, "assets", "**", "*.json"), recursive=True):
        with open(layout, encoding="utf-8") as data:
            for text in json_texts(json.load(data)):
                chars |= set(text)
    return "".join(sorted(c for c in chars if c.isprintable()))


def main(font, output, root):
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    faces = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=shown_characters(root))
    subsetter.subset(faces)
    subset.save_font(faces, output, options)


if __name__ == "__main__":
    main(*sys.argv[1:4])
