"""The drawing kit every picture group draws with: output, colours, fonts, the supersampled
picture (`Pic`), array helpers for gradients and noise, and the few pieces that several groups
share (the slab of panels and cards, the menu screen background, the lit cartoon look of
skeleton parts).

Coordinates are final pixels with the origin at the top left; pictures are drawn `SS` times too
large and scaled down for smooth edges.
"""

import math
import os
import random
import re
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                     "assets"))
FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SS = 4  # supersampling factor of small pictures
CHINESE = re.compile("[\u3000-\u9fff\uff00-\uffef]")

INK = (28, 20, 34, 255)  # outline colour of every cartoon part


# ---------------------------------------------------------------------------------------------
# Output


# The language the words drawn into pictures are in: "zh", or "en", whose pictures go to en/
# beside the Chinese ones (the game puts that folder first in English). In English only the
# pictures with words in them are written.
LANGUAGE = "zh"
_worded = False  # words were drawn since the last save
_english = None  # the translators' file, read on first use


def use_language(language):
    global LANGUAGE, _worded
    LANGUAGE, _worded = language, False


def words(text):
    """`text` (Chinese) in the current language, from tools/po/en.po."""
    global _english, _worded
    if LANGUAGE == "zh" or not CHINESE.search(text):
        return text
    if _english is None:
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
        from gen_translations import catalog
        _english = catalog()
    if text not in _english:
        raise KeyError("tools/po/en.po has no English for %r, drawn into a picture" % text)
    _worded = True
    return _english[text]


def take_words():
    """Whether words were drawn since the last save (or call), as the next save would see."""
    global _worded
    worded, _worded = _worded, False
    return worded


def save(img, rel, colors=0, worded=None):
    """Writes img to assets/rel (assets/en/rel in English). colors > 0 stores a palette picture
    with that many colours. `worded`: whether img has words in it (default: words were drawn
    since the last save)."""
    if worded is None:
        worded = take_words()
    if LANGUAGE != "zh":
        if not worded:
            return
        rel = os.path.join(LANGUAGE, rel)
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if colors:
        img = quantized(img, colors)
    img.save(path, format="PNG", optimize=True)


def quantized(img, colors):
    if img.mode == "RGBA":
        return img.quantize(colors=colors, method=Image.Quantize.FASTOCTREE,
                            dither=Image.Dither.NONE)
    return img.convert("RGB").quantize(colors=colors, method=Image.Quantize.MEDIANCUT,
                                       dither=Image.Dither.NONE)


# ---------------------------------------------------------------------------------------------
# Drawing helpers


def rgba(c, a=255):
    return (c[0], c[1], c[2], a if len(c) < 4 else c[3])


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c[:3]) + tuple(c[3:])


def font(size, cjk=True):
    return ImageFont.truetype(FONT_CJK if cjk else FONT_BOLD, size)


class Pic:
    """A transparent picture drawn at SS times its size; coordinates are final pixels with the
    origin at the top left (as PIL has it). Colours with alpha below 255 blend over what is
    already drawn (PIL itself would replace the pixels)."""

    def __init__(self, w, h, ss=SS, bg=(0, 0, 0, 0)):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), bg)
        self.d = ImageDraw.Draw(self.img)
        self._off = (0, 0)

    def _p(self, pts):
        ox, oy = self._off
        return [(x * self.ss - ox, y * self.ss - oy) for x, y in pts]

    def _b(self, box):
        x0, y0, x1, y1 = box
        ox, oy = self._off
        return [x0 * self.ss - ox, y0 * self.ss - oy, x1 * self.ss - ox, y1 * self.ss - oy]

    def _draw(self, bounds, colors, fn):
        """Runs fn() drawing through self.d; on a separate layer when a colour is translucent."""
        if all(c is None or len(c) < 4 or c[3] == 255 for c in colors):
            fn()
            return
        x0, y0, x1, y1 = bounds
        pad = 4 * self.ss
        bx = max(0, int(x0 * self.ss) - pad)
        by = max(0, int(y0 * self.ss) - pad)
        ex = min(self.img.width, int(x1 * self.ss) + pad)
        ey = min(self.img.height, int(y1 * self.ss) + pad)
        if ex <= bx or ey <= by:
            return
        tmp = Image.new("RGBA", (ex - bx, ey - by))
        saved = self.d
        self.d, self._off = ImageDraw.Draw(tmp), (bx, by)
        try:
            fn()
        finally:
            self.d, self._off = saved, (0, 0)
        self.img.alpha_composite(tmp, (bx, by))

    @staticmethod
    def _bounds(pts, grow=0):
        xs = [x for x, _ in pts]
        ys = [y for _, y in pts]
        return (min(xs) - grow, min(ys) - grow, max(xs) + grow, max(ys) + grow)

    def ellipse(self, box, fill=None, outline=None, width=0):
        self._draw(box, (fill, outline), lambda: self.d.ellipse(
            self._b(box), fill=fill, outline=outline, width=int(width * self.ss)))

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def poly(self, pts, fill=None, outline=None, width=0):
        self._draw(self._bounds(pts, width), (fill, outline), lambda: self.d.polygon(
            self._p(pts), fill=fill, outline=outline, width=int(width * self.ss)))

    def rect(self, box, fill=None, outline=None, width=0, radius=0):
        self._draw(box, (fill, outline), lambda: self.d.rounded_rectangle(
            self._b(box), radius=radius * self.ss, fill=fill, outline=outline,
            width=int(width * self.ss)))

    def line(self, pts, fill, width, round_caps=True):
        def fn():
            p = self._p(pts)
            self.d.line(p, fill=fill, width=int(width * self.ss), joint="curve")
            if round_caps:
                r = width * self.ss / 2
                for x, y in (p[0], p[-1]):
                    self.d.ellipse([x - r, y - r, x + r, y + r], fill=fill)
        self._draw(self._bounds(pts, width), (fill,), fn)

    def arc(self, box, start, end, fill, width):
        self._draw(box, (fill,), lambda: self.d.arc(self._b(box), start, end, fill=fill,
                                                    width=int(width * self.ss)))

    def text(self, xy, s, size, fill, stroke=0, stroke_fill=INK, cjk=True, anchor="mm"):
        """Draws `s` in the current language; a translation wider than the room about a
        centred `xy` (to the picture's nearer side edge) is drawn smaller until it fits."""
        s = words(s)
        if LANGUAGE != "zh" and cjk:
            cjk = False
            room = 2 * min(xy[0], self.w - xy[0]) - 2 * (stroke + 16)
            while anchor == "mm" and size > 8 and font(int(size * self.ss), cjk).getlength(s) > room * self.ss:
                size -= 1
        self.d.text((xy[0] * self.ss, xy[1] * self.ss), s, fill=fill,
                    font=font(int(size * self.ss), cjk), anchor=anchor,
                    stroke_width=int(stroke * self.ss), stroke_fill=stroke_fill)

    def star(self, cx, cy, points, long, short, inner, spread, fill):
        """A star of `points` spikes reaching alternately `long` and `short` from the centre,
        each `spread` radians either side of its tip's direction where it leaves the circle of
        radius `inner`."""
        for k in range(points):
            a = k * 2 * math.pi / points
            reach = long if k % 2 == 0 else short
            self.poly([(cx + math.cos(a - spread) * inner, cy + math.sin(a - spread) * inner),
                       (cx + math.cos(a) * reach, cy + math.sin(a) * reach),
                       (cx + math.cos(a + spread) * inner, cy + math.sin(a + spread) * inner)],
                      fill=fill)

    def gear(self, cx, cy, corners, outer, inner, run, fill):
        """A gear's outline through `corners` points: runs of `run` points on the `outer`
        radius alternate with runs on the `inner` one."""
        pts = []
        for i in range(corners):
            a = 2 * math.pi * i / corners
            r = outer if (i // run) % 2 == 0 else inner
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
        self.poly(pts, fill=fill)

    def stars(self, rnd, n, height, radius, alpha):
        """n pale stars placed by `rnd` over the picture's top `height` pixels, with radii and
        opacities from the ranges `radius` and `alpha`."""
        for _ in range(n):
            x, y, r = rnd.uniform(0, self.w), rnd.uniform(0, height), rnd.uniform(*radius)
            self.circle(x, y, r, fill=(255, 255, 230, rnd.randrange(*alpha)))

    def blob(self, cx, cy, rx, ry, wobble, seed, fill, n=48):
        """A closed wobbly shape (ghosts, slime, foliage)."""
        rnd = random.Random(seed)
        phases = [rnd.uniform(0, 6.28) for _ in range(3)]
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            k = 1 + wobble * (0.5 * math.sin(3 * a + phases[0]) + 0.3 * math.sin(5 * a + phases[1])
                              + 0.2 * math.sin(7 * a + phases[2]))
            pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
        self.poly(pts, fill=fill)

    def layer(self):
        return Pic(self.w, self.h, self.ss)

    def paste(self, other, alpha=1.0):
        src = other.img
        if alpha < 1.0:
            a = src.getchannel("A").point(lambda v: int(v * alpha))
            src = src.copy()
            src.putalpha(a)
        self.img.alpha_composite(src)

    def outline(self, width=3.0, color=INK):
        """Puts a rounded outline of `width` pixels around everything drawn so far."""
        a = self.img.getchannel("A")
        r = width * self.ss
        grown = a.filter(ImageFilter.GaussianBlur(r * 0.6)).point(lambda v: 255 if v > 8 else 0)
        grown = max_filter(grown, int(r * 0.8) // 2 * 2 + 1)
        under = Image.new("RGBA", self.img.size, color)
        under.putalpha(grown)
        under.alpha_composite(self.img)
        self.img = under
        self.d = ImageDraw.Draw(self.img)

    def glow(self, radius, color, strength=1.0):
        """A soft halo of `color` behind everything drawn so far."""
        a = self.img.getchannel("A").filter(ImageFilter.GaussianBlur(radius * self.ss))
        a = a.point(lambda v: min(255, int(v * strength)))
        under = Image.new("RGBA", self.img.size, rgba(color))
        under.putalpha(a)
        under.alpha_composite(self.img)
        self.img = under
        self.d = ImageDraw.Draw(self.img)

    def shade_lit(self, light=(0.3, 0.25), dark=0.62, bright=1.18):
        """Cartoon shading: brightens toward `light` (fraction of the size) and darkens away from
        it, on everything drawn so far."""
        arr = np.asarray(self.img).astype(np.float32)
        h, w = arr.shape[:2]
        yy, xx = np.mgrid[0:h, 0:w]
        d = np.hypot(xx / w - light[0], yy / h - light[1])
        f = bright - (bright - dark) * np.clip(d / 1.0, 0, 1)
        arr[..., :3] = np.clip(arr[..., :3] * f[..., None], 0, 255)
        self.img = Image.fromarray(arr.astype(np.uint8), "RGBA")
        self.d = ImageDraw.Draw(self.img)

    def done(self):
        if self.ss == 1:
            return self.img
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def max_filter(mask, size):
    """The same as mask.filter(ImageFilter.MaxFilter(size)) on an "L" picture (edges repeated
    outwards), as a running maximum along the rows and then the columns: the square filter
    costs seconds a picture at the sizes that outlines use."""
    arr = np.asarray(mask)
    h, w = arr.shape
    padded = np.pad(arr, size // 2, mode="edge")
    rows = padded[:, :w].copy()
    for dx in range(1, size):
        np.maximum(rows, padded[:, dx:dx + w], out=rows)
    out = rows[:h].copy()
    for dy in range(1, size):
        np.maximum(out, rows[dy:dy + h], out=out)
    return Image.fromarray(out, "L")


def gradient_v(w, h, top, bottom):
    t = np.linspace(0, 1, h)[:, None, None]
    a = np.array(top, np.float32)[None, None, :]
    b = np.array(bottom, np.float32)[None, None, :]
    arr = np.repeat(a + (b - a) * t, w, axis=1)
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA" if len(top) == 4 else "RGB")


def value_noise(w, h, cell, seed, octaves=4):
    """Smooth fractal noise in [0, 1], shape (h, w)."""
    rng = np.random.RandomState(seed)
    total = np.zeros((h, w), np.float32)
    amp, norm = 1.0, 0.0
    for _ in range(octaves):
        gw, gh = max(2, w // cell + 2), max(2, h // cell + 2)
        grid = rng.rand(gh, gw).astype(np.float32)
        img = Image.fromarray((grid * 255).astype(np.uint8), "L").resize(
            (gw * cell, gh * cell), Image.BICUBIC)
        total += amp * np.asarray(img, np.float32)[:h, :w] / 255.0
        norm += amp
        amp *= 0.5
        cell = max(2, cell // 2)
    return total / norm


def colorize(noise, stops):
    """Maps noise in [0, 1] through colour stops [(t, (r, g, b)), ...] to an RGB array."""
    ts = np.array([s[0] for s in stops], np.float32)
    out = np.zeros(noise.shape + (3,), np.float32)
    for c in range(3):
        out[..., c] = np.interp(noise, ts, np.array([s[1][c] for s in stops], np.float32))
    return out


def radial(w, h, cx, cy, r0, r1):
    """0 inside r0, 1 beyond r1, smooth between; shape (h, w)."""
    yy, xx = np.mgrid[0:h, 0:w]
    d = np.hypot(xx - cx, yy - cy)
    t = np.clip((d - r0) / (r1 - r0), 0, 1)
    return t * t * (3 - 2 * t)


def to_img(arr):
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB")


def overlay(base, pic_img):
    out = base.convert("RGBA")
    out.alpha_composite(pic_img)
    return out.convert("RGB")


def framed_slab(w, h, fill, edge, margin, lip, inset, radius, inner_radius, line, dark):
    """The body of a panel or card: a rounded slab of `fill`, `margin` pixels in from the
    picture's edges, standing on a lip `lip` pixels high shaded by `dark`, with a frame of
    `edge` `inset` pixels in and an outline, both `line` wide."""
    p = Pic(w, h)
    p.rect((margin, margin, w - margin, h - margin), fill=rgba(shade(fill, dark)), radius=radius)
    p.rect((margin, margin, w - margin, h - margin - lip), fill=rgba(fill), radius=radius)
    p.rect((inset, inset, w - inset, h - inset - 6), outline=rgba(edge), width=line,
           radius=inner_radius)
    p.outline(line)
    return p


# ---------------------------------------------------------------------------------------------
# Whole screens

W, H = 1136, 640  # the screen the game is laid out for


def vignette(arr, strength=0.45):
    """Darkens a screen-sized RGB array towards its edges."""
    t = radial(W, H, W / 2, H / 2, 250, 720)
    return arr * (1 - strength * t)[..., None]


def screen_bg(top, bottom, seed, pattern):
    """A 1136x640 menu background: a vertical gradient with a faint pattern."""
    img = gradient_v(W, H, top + (255,), bottom + (255,))
    p = Pic(W, H, ss=1)
    rnd = random.Random(seed)
    if pattern == "planks":
        for y in range(0, H, 64):
            p.line([(0, y), (W, y)], (0, 0, 0, 60), 3)
            for x in range(rnd.randrange(0, 200), W, 260):
                p.line([(x, y), (x, y + 64)], (0, 0, 0, 50), 3)
    elif pattern == "stars":
        p.stars(rnd, 160, H, (0.8, 2.4), (80, 220))
    img.alpha_composite(p.done())
    arr = np.asarray(img.convert("RGB")).astype(np.float32)
    return to_img(vignette(arr, 0.5))


# ---------------------------------------------------------------------------------------------
# Skeleton parts: separate pictures that a skeleton file places by their joints. Each group
# that draws parts lists their joints in its PIVOTS (picture name -> pixels from the top left of
# the picture) and the rest poses of its skeletons in its RIGS (skeleton name -> bone name ->
# (parent, x, y, clockwise degrees, z, displays)): x, y are skeleton units, y up, relative to the
# parent bone (the skeleton origin for ""); the displays are part pictures, index 0 first.
# gen_layouts.py writes the skeleton files from these and animates the bones.


def finish_part(p, outline=5, light=(0.3, 0.25)):
    """The look of a skeleton part: lit from the top left, then outlined."""
    p.shade_lit(light)
    p.outline(outline)
    return p.done()


def save_part(img, rel, pivots):
    """Saves a skeleton part; its joint must be listed in `pivots`."""
    assert os.path.basename(rel) in pivots, rel
    save(img, rel)
