#!/usr/bin/python3
"""Lays out the browser build's page in a folder of its own, which is all the server serves:
web/shell.html as index.html, the program emcc linked (index.js, index.wasm, index.data), the
web app's manifest
and icons (drawn by tools/gen_icon.py from the egg's pictures), and the service worker that
keeps them. Every copy of the page carries a build id (a hash of what the player downloads):
the service worker's cache is named after it, so an updated build brings a new cache and the
old one is dropped. Each file that compresses is written beside itself as .br (brotli) and
.gz (gzip) for the server to send as it is.

Usage: finish_page.py BUILD_FOLDER SOURCE_ROOT PAGE_FOLDER
"""

import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME_FILES = ["index.js", "index.wasm", "index.data"]
# What the service worker fetches itself when it installs: the page and its manifest. The game
# files are those the page downloaded, which it keeps in the same cache as it loads them.
SHELL_FILES = ["index.html", "manifest.webmanifest"]
ICONS = {"icon-192.png": 192, "icon-512.png": 512}
COMPRESSED = ["index.html", "index.js", "index.wasm", "index.data", "sw.js",
              "manifest.webmanifest"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def fill(template, values):
    text = template.decode("utf-8")
    for key, value in values.items():
        text = text.replace(key, value)
    return text.encode("utf-8")


def draw_icons(root, page):
    sys.path.insert(0, os.path.join(root, "tools"))
    import gen_icon

    for name, size in ICONS.items():
        gen_icon.main(size, os.path.join(page, name))


def compress(page):
    """Starts every compression at once (brotli's best level takes seconds on the data file)
    and keeps a compressed copy only where it is smaller than the file."""
    jobs = []
    for name in COMPRESSED:
        path = os.path.join(page, name)
        jobs.append((path + ".br", subprocess.Popen(
            ["brotli", "--quality=11", "--force", "--keep", "--output=" + path + ".br", path])))
        jobs.append((path + ".gz", subprocess.Popen(
            ["sh", "-c", 'gzip -9 --no-name --stdout "$1" > "$1.gz"', "gzip", path])))
    for output, job in jobs:
        if job.wait() != 0:
            sys.exit(f"finish_page: compressing into {output} failed")
        if os.path.getsize(output) >= os.path.getsize(output[:-3]):
            os.remove(output)


def main(build, root, page):
    if os.path.isdir(page):
        shutil.rmtree(page)
    os.makedirs(page)
    game = {name: read(os.path.join(build, name)) for name in GAME_FILES}
    shell = read(os.path.join(root, "web", "shell.html"))
    worker = read(os.path.join(root, "web", "sw.js"))
    manifest = read(os.path.join(root, "web", "manifest.webmanifest"))
    draw_icons(root, page)
    icons = {name: read(os.path.join(page, name)) for name in ICONS}

    digest = hashlib.sha256()
    for data in [shell, worker, manifest, *game.values(), *icons.values()]:
        digest.update(hashlib.sha256(data).digest())
    values = {
        "@BUILD_ID@": digest.hexdigest()[:16],
        "@GAME_FILES@": json.dumps({name: len(data) for name, data in game.items()}),
        "@SHELL_FILES@": json.dumps(SHELL_FILES),
        "@ICON_FILES@": json.dumps(list(ICONS)),
    }
    for name, data in game.items():
        write(os.path.join(page, name), data)
    write(os.path.join(page, "index.html"), fill(shell, values))
    write(os.path.join(page, "sw.js"), fill(worker, values))
    write(os.path.join(page, "manifest.webmanifest"), manifest)
    compress(page)
    print(f"finish_page: build {values['@BUILD_ID@']} in {page}")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:4])
