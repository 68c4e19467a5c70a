#!/usr/bin/python3
"""Draws every picture the game loads and writes it under assets/.

The art is procedural: shapes, gradients and seeded noise, drawn four times too large and scaled
down for smooth edges. Every picture comes out byte for byte the same on each run (fixed seeds,
no time stamps in the PNG files).

Usage: gen_art.py [--only NAME ...]   (NAME: a group of pictures, see GROUPS at the end)
"""

import math
import os
import random
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SS = 4  # supersampling factor of small pictures

INK = (28, 20, 34, 255)  # outline colour of every cartoon part


# ---------------------------------------------------------------------------------------------
# Output


def save(img, rel, colors=0):
    """Writes img to assets/rel. colors > 0 stores a palette picture with that many colours."""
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
        self.d.text((xy[0] * self.ss, xy[1] * self.ss), s, fill=fill,
                    font=font(int(size * self.ss), cjk), anchor=anchor,
                    stroke_width=int(stroke * self.ss), stroke_fill=stroke_fill)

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
        grown = grown.filter(ImageFilter.MaxFilter(int(r * 0.8) // 2 * 2 + 1))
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


# ---------------------------------------------------------------------------------------------
# Battle backgrounds: a top-down night field, the home holes in the middle

W, H = 1136, 640
HOME = (568, 300)  # the centre of the home holes, in picture pixels (y down)
HOLES = [(0, 0), (-50, 0), (50, 0), (-25, -50), (25, -50), (-25, 50), (25, 50)]


def field_base(stops, seed, cell=96):
    n = value_noise(W, H, cell, seed, octaves=5)
    return colorize(n, stops)


def lighten_home(arr, amount=0.35, r0=90, r1=300):
    t = radial(W, H, HOME[0], HOME[1], r0, r1)
    return arr * (1 + amount * (1 - t))[..., None]


def vignette(arr, strength=0.45):
    t = radial(W, H, W / 2, H / 2, 250, 720)
    return arr * (1 - strength * t)[..., None]


def draw_trails(p, rnd, color, n=6):
    for i in range(n):
        a = (i + rnd.uniform(0.2, 0.8)) * 2 * math.pi / n
        pts = []
        for k in range(12):
            t = 1 - k / 11
            r = 200 + t * 560
            wob = math.sin(k * 0.9 + i) * 22
            pts.append((HOME[0] + math.cos(a) * r + math.sin(a) * wob,
                        HOME[1] + math.sin(a) * r * 0.75 - math.cos(a) * wob))
        p.line(pts, color, rnd.uniform(26, 40))


def draw_nest(p, rim, straw, hole):
    cx, cy = HOME
    p.ellipse((cx - 118, cy - 92, cx + 118, cy + 92), fill=rgba(rim, 150))
    rnd = random.Random(7)
    for i in range(140):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(96, 122)
        l = rnd.uniform(14, 30)
        x, y = cx + math.cos(a) * r, cy + math.sin(a) * r * 0.78
        t = a + math.pi / 2 + rnd.uniform(-0.5, 0.5)
        c = shade(straw, rnd.uniform(0.7, 1.2))
        p.line([(x - math.cos(t) * l / 2, y - math.sin(t) * l / 2),
                (x + math.cos(t) * l / 2, y + math.sin(t) * l / 2)], rgba(c, 230), 3)
    for dx, dy in HOLES:
        x, y = cx + dx, cy + dy
        p.ellipse((x - 23, y - 9, x + 23, y + 13), fill=rgba(shade(rim, 1.35), 200))
        p.ellipse((x - 21, y - 10, x + 21, y + 9), fill=rgba(hole, 255))


def scatter(rnd, n, avoid=170):
    pts = []
    while len(pts) < n:
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        if math.hypot(x - HOME[0], (y - HOME[1]) * 1.3) > avoid:
            pts.append((x, y))
    return pts


def bg_meadow():
    arr = field_base([(0, (10, 26, 20)), (0.45, (22, 52, 32)), (0.75, (34, 72, 40)),
                      (1, (52, 92, 50))], seed=11)
    arr = lighten_home(arr)
    p = Pic(W, H, ss=2)
    rnd = random.Random(11)
    draw_trails(p, rnd, (58, 52, 34, 70))
    for x, y in scatter(rnd, 900, 150):
        c = mix((30, 80, 40), (70, 120, 60), rnd.random())
        for k in range(3):
            a = -math.pi / 2 + rnd.uniform(-0.6, 0.6)
            l = rnd.uniform(6, 14)
            p.line([(x + k * 3, y), (x + k * 3 + math.cos(a) * l, y + math.sin(a) * l)],
                   rgba(c, 200), 1.6)
    for x, y in scatter(rnd, 110, 190):
        c = rnd.choice([(235, 235, 220), (250, 220, 90), (240, 150, 190), (160, 190, 255)])
        r = rnd.uniform(2.5, 4.5)
        for k in range(5):
            a = k * 2 * math.pi / 5
            p.circle(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.7, fill=rgba(c, 230))
        p.circle(x, y, r * 0.55, fill=(250, 200, 60, 255))
    for x, y in scatter(rnd, 26, 220):
        r = rnd.uniform(8, 18)
        p.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=(70, 76, 80, 255),
                  outline=(30, 34, 36, 255), width=2)
        p.ellipse((x - r * 0.6, y - r * 0.55, x + r * 0.1, y - r * 0.1), fill=(110, 116, 118, 255))
    draw_nest(p, (60, 50, 28), (190, 160, 90), (14, 10, 8))
    img = overlay(to_img(vignette(arr)), p.done())
    save(img, "publish/beijing.png", colors=256)


def bg_bluff():
    arr = field_base([(0, (24, 22, 28)), (0.4, (46, 42, 44)), (0.7, (68, 62, 58)),
                      (1, (92, 84, 76))], seed=21, cell=128)
    arr = lighten_home(arr, 0.3)
    p = Pic(W, H, ss=2)
    rnd = random.Random(21)
    # stone plates with dark joints
    for x, y in scatter(rnd, 70, 160):
        r = rnd.uniform(30, 70)
        n = rnd.randint(5, 7)
        a0 = rnd.uniform(0, 6.28)
        pts = [(x + math.cos(a0 + k * 6.28 / n) * r * rnd.uniform(0.7, 1.1),
                y + math.sin(a0 + k * 6.28 / n) * r * rnd.uniform(0.6, 0.9)) for k in range(n)]
        c = mix((56, 52, 52), (96, 88, 80), rnd.random())
        p.poly(pts, fill=rgba(c, 150), outline=(24, 20, 22, 200), width=3)
    for _ in range(40):
        x, y = scatter(rnd, 1, 200)[0]
        pts = [(x, y)]
        a = rnd.uniform(0, 6.28)
        for k in range(6):
            a += rnd.uniform(-0.7, 0.7)
            x, y = x + math.cos(a) * rnd.uniform(10, 26), y + math.sin(a) * rnd.uniform(10, 26)
            pts.append((x, y))
        p.line(pts, (16, 12, 14, 220), 2.5)
    # a chasm along the top edge and boulders
    p.poly([(0, 0), (W, 0), (W, 40), (900, 70), (700, 48), (520, 76), (330, 44), (160, 70),
            (0, 50)], fill=(8, 6, 10, 255))
    for x, y in scatter(rnd, 22, 240):
        r = rnd.uniform(16, 30)
        p.ellipse((x - r, y - r * 0.8, x + r, y + r * 0.8), fill=(92, 84, 78, 255),
                  outline=(26, 22, 24, 255), width=3)
        p.ellipse((x - r * 0.7, y - r * 0.65, x, y - r * 0.15), fill=(140, 130, 118, 255))
    draw_nest(p, (70, 58, 46), (170, 150, 110), (12, 10, 10))
    img = overlay(to_img(vignette(arr)), p.done())
    save(img, "FightScene/bluff.png", colors=256)


def bg_glen():
    arr = field_base([(0, (8, 30, 34)), (0.45, (18, 58, 56)), (0.75, (30, 84, 70)),
                      (1, (56, 110, 84))], seed=31)
    arr = lighten_home(arr)
    p = Pic(W, H, ss=2)
    rnd = random.Random(31)
    # a stream from the top left to the bottom right, passing below the nest
    pts = [(-20, 90), (160, 150), (300, 250), (380, 420), (520, 520), (720, 500), (880, 560),
           (1000, 640), (1160, 660)]
    p.line(pts, (10, 40, 60, 255), 78)
    p.line(pts, (30, 80, 120, 255), 62)
    p.line([(x, y - 8) for x, y in pts], (70, 140, 180, 140), 12)
    for k in range(60):
        i = rnd.randrange(len(pts) - 1)
        t = rnd.random()
        x = pts[i][0] + (pts[i + 1][0] - pts[i][0]) * t + rnd.uniform(-20, 20)
        y = pts[i][1] + (pts[i + 1][1] - pts[i][1]) * t + rnd.uniform(-20, 20)
        p.line([(x - 8, y), (x + 8, y)], (160, 210, 230, 150), 2)
    for x, y in scatter(rnd, 60, 190):  # ferns
        c = mix((24, 90, 60), (60, 140, 80), rnd.random())
        for k in range(7):
            a = k * 2 * math.pi / 7 + rnd.uniform(-0.2, 0.2)
            l = rnd.uniform(14, 26)
            p.line([(x, y), (x + math.cos(a) * l, y + math.sin(a) * l)], rgba(c, 220), 4)
    for x, y in scatter(rnd, 24, 220):  # glowing mushrooms
        c = rnd.choice([(90, 230, 210), (170, 240, 120), (120, 200, 255)])
        p.circle(x, y, 12, fill=rgba(c, 40))
        p.rect((x - 2, y, x + 2, y + 8), fill=(220, 220, 200, 255))
        p.ellipse((x - 7, y - 5, x + 7, y + 3), fill=rgba(c, 255), outline=(20, 40, 40, 255),
                  width=1.5)
    draw_nest(p, (40, 54, 36), (170, 170, 110), (8, 12, 10))
    img = overlay(to_img(vignette(arr)), p.done())
    save(img, "FightScene/glen.png", colors=256)


def bg_forest():
    arr = field_base([(0, (14, 16, 10)), (0.45, (34, 34, 18)), (0.75, (52, 46, 26)),
                      (1, (76, 62, 34))], seed=41, cell=64)
    arr = lighten_home(arr, 0.3)
    p = Pic(W, H, ss=2)
    rnd = random.Random(41)
    for x, y in scatter(rnd, 500, 150):  # fallen leaves
        c = rnd.choice([(120, 70, 30), (150, 100, 40), (90, 60, 30), (110, 110, 40)])
        a = rnd.uniform(0, 180)
        leaf = Pic(20, 20, ss=2)
        leaf.ellipse((3, 7, 17, 13), fill=rgba(c, 220))
        li = leaf.done().rotate(a, resample=Image.BICUBIC)
        p.img.alpha_composite(li.resize((40, 40)), (int(x * 2) - 20, int(y * 2) - 20))
    for _ in range(16):  # roots
        x, y = scatter(rnd, 1, 260)[0]
        pts = [(x, y)]
        a = rnd.uniform(0, 6.28)
        for k in range(7):
            a += rnd.uniform(-0.5, 0.5)
            x, y = x + math.cos(a) * 24, y + math.sin(a) * 24
            pts.append((x, y))
        p.line(pts, (40, 28, 18, 255), rnd.uniform(6, 11))
        p.line(pts, (70, 50, 30, 255), 3)
    # tree crowns seen from above, around the edges
    crowns = []
    for i in range(26):
        t = i / 26
        if t < 0.25:
            x, y = t * 4 * W, rnd.uniform(-40, 40)
        elif t < 0.5:
            x, y = W + rnd.uniform(-40, 40), (t - 0.25) * 4 * H
        elif t < 0.75:
            x, y = W - (t - 0.5) * 4 * W, H + rnd.uniform(-40, 40)
        else:
            x, y = rnd.uniform(-40, 40), H - (t - 0.75) * 4 * H
        crowns.append((x, y, rnd.uniform(70, 110)))
    for x, y, r in crowns:
        p.blob(x + 10, y + 14, r, r, 0.12, int(x + y), fill=(4, 8, 4, 200))
    for x, y, r in crowns:
        c = mix((16, 44, 20), (30, 70, 30), rnd.random())
        p.blob(x, y, r, r, 0.12, int(x + y), fill=rgba(c))
        p.blob(x - r * 0.25, y - r * 0.25, r * 0.55, r * 0.55, 0.2, int(x), fill=rgba(shade(c, 1.35)))
    for x, y in scatter(rnd, 18, 220):  # red toadstools
        p.rect((x - 3, y, x + 3, y + 10), fill=(230, 220, 200, 255))
        p.ellipse((x - 10, y - 7, x + 10, y + 4), fill=(200, 40, 40, 255), outline=INK, width=1.5)
        p.circle(x - 4, y - 2, 1.8, fill=(255, 255, 255, 255))
        p.circle(x + 3, y - 3, 1.5, fill=(255, 255, 255, 255))
    draw_nest(p, (56, 44, 24), (180, 150, 80), (10, 8, 6))
    img = overlay(to_img(vignette(arr, 0.35)), p.done())
    save(img, "FightScene/forest.png", colors=256)


def bg_moon():
    arr = field_base([(0, (30, 26, 46)), (0.45, (60, 56, 82)), (0.75, (88, 84, 110)),
                      (1, (124, 118, 146))], seed=51, cell=128)
    arr = lighten_home(arr, 0.3)
    p = Pic(W, H, ss=2)
    rnd = random.Random(51)
    for x, y in scatter(rnd, 34, 200):  # craters
        r = rnd.uniform(18, 70)
        p.ellipse((x - r * 1.08, y - r * 0.78, x + r * 1.08, y + r * 0.78), fill=(150, 144, 170, 160))
        p.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=(38, 34, 56, 255))
        p.ellipse((x - r * 0.85, y - r * 0.45, x + r * 0.95, y + r * 0.66), fill=(70, 66, 92, 255))
    for x, y in scatter(rnd, 300, 160):
        r = rnd.uniform(1, 4)
        p.circle(x, y, r, fill=(150, 146, 176, 200))
    for x, y in scatter(rnd, 14, 240):  # glowing crystals
        c = rnd.choice([(140, 220, 255), (200, 150, 255)])
        p.circle(x, y, 20, fill=rgba(c, 40))
        for k in range(3):
            a = -math.pi / 2 + (k - 1) * 0.5
            l = rnd.uniform(14, 24)
            tip = (x + math.cos(a) * l, y + math.sin(a) * l)
            p.poly([(x - 4, y), tip, (x + 4, y)], fill=rgba(c), outline=(30, 30, 60, 255), width=1.5)
    draw_nest(p, (60, 56, 80), (170, 160, 190), (14, 10, 22))
    img = overlay(to_img(vignette(arr)), p.done())
    save(img, "FightScene/moon.png", colors=256)


def backgrounds():
    bg_meadow()
    bg_bluff()
    bg_glen()
    bg_forest()
    bg_moon()


# ---------------------------------------------------------------------------------------------
# Battle overlays: corner pictures. The picture's bottom-left corner is the centre of the screen;
# the battle mirrors it into the four quarters and stretches it to the screen.

CW, CH = 284, 160  # a quarter of the screen at half resolution


def corner(alpha, color_arr):
    """alpha: (CH, CW) in [0, 1]; color_arr: (CH, CW, 3). Row 0 is the top of the picture."""
    out = np.zeros((CH, CW, 4), np.float32)
    out[..., :3] = color_arr
    out[..., 3] = np.clip(alpha, 0, 1) * 255
    return Image.fromarray(out.astype(np.uint8), "RGBA")


def corner_dist():
    """Distance from the screen centre (the picture's bottom-left), in full-screen pixels."""
    yy, xx = np.mgrid[0:CH, 0:CW]
    return np.hypot(xx * 2.0, (CH - 1 - yy) * 2.0 * 1.25)


def overlays():
    d = corner_dist()
    t = np.clip((d - 120) / 380, 0, 1)
    dark_a = 0.93 * t ** 1.2
    col = np.zeros((CH, CW, 3), np.float32)
    col[..., 0], col[..., 1], col[..., 2] = 4, 6, 16
    save(corner(dark_a, col), "FightScene/dark.png")

    n = value_noise(CW, CH, 24, 61, 3)
    flash_a = 0.22 + 0.18 * np.clip(d / 700, 0, 1) + 0.05 * n
    col = np.zeros((CH, CW, 3), np.float32)
    col[..., 0], col[..., 1], col[..., 2] = 200, 215, 255
    save(corner(flash_a, col), "FightScene/lightbg.png")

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
    col = np.zeros((CH, CW, 3), np.float32)
    col[..., 0], col[..., 1], col[..., 2] = 255, 220, 110
    save(corner(glow, col), "FightScene/yellow.png")


# ---------------------------------------------------------------------------------------------
# Small battle pictures


def battle_bits():
    save(Image.new("RGBA", (512, 600), (255, 255, 255, 0)), "FightScene/white.png")
    save(Image.new("RGBA", (16, 16), (255, 255, 255, 255)), "FightScene/white2.png")

    p = Pic(72, 72)
    p.circle(36, 36, 32, fill=(60, 70, 110, 255))
    p.circle(36, 33, 27, fill=(95, 110, 170, 255))
    p.rect((24, 20, 32, 50), fill=(245, 245, 255, 255), radius=2)
    p.rect((40, 20, 48, 50), fill=(245, 245, 255, 255), radius=2)
    p.outline(2.5)
    save(p.done(), "FightScene/pause.png")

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
    for k in range(8):
        a = k * math.pi / 4
        l = 30 if k % 2 == 0 else 18
        p.poly([(32 + math.cos(a - 0.25) * 6, 32 + math.sin(a - 0.25) * 6),
                (32 + math.cos(a) * l, 32 + math.sin(a) * l),
                (32 + math.cos(a + 0.25) * 6, 32 + math.sin(a + 0.25) * 6)], fill=(255, 240, 150, 255))
    p.circle(32, 32, 9, fill=(255, 255, 240, 255))
    p.glow(3, (255, 200, 80), 1.2)
    save(p.done(), "effect/hit1.png")

    # egg light and shadow (the hole an egg stands in)
    yy, xx = np.mgrid[0:120, 0:250]
    d = np.hypot((xx - 125) / 125.0, (yy - 60) / 60.0)
    a = np.clip(1 - d, 0, 1) ** 1.6
    arr = np.zeros((120, 250, 4), np.float32)
    arr[..., 0], arr[..., 1], arr[..., 2] = 255, 225, 130
    arr[..., 3] = a * 200
    save(Image.fromarray(arr.astype(np.uint8), "RGBA"), "FightScene/egglight.png")
    yy, xx = np.mgrid[0:80, 0:200]
    d = np.hypot((xx - 100) / 100.0, (yy - 40) / 40.0)
    a = np.clip((1 - d) * 3, 0, 1)
    arr = np.zeros((80, 200, 4), np.float32)
    arr[..., 0], arr[..., 1], arr[..., 2] = 8, 6, 10
    arr[..., 3] = a * 215
    save(Image.fromarray(arr.astype(np.uint8), "RGBA"), "FightScene/eggshadow.png")


def bullets():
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


# ---------------------------------------------------------------------------------------------
# Weapons. Each gun points left; (ox, oy) is its grip (the pivot the egg holds it by), s its
# scale (1 = egg skeleton units). Muzzles, measured left of the grip at s = 1: shotgun 140,
# machine gun 365, lazer 265 (the battle fires from there).

GUN_GLOW = {1: (255, 90, 30), 2: (255, 220, 60), 3: (255, 130, 40), 4: (90, 240, 255)}


def gun_basic(p, ox, oy, s, power=False):
    g, dg = (120, 200, 80), (60, 120, 40)
    p.rect((ox - 150 * s, oy - 16 * s, ox - 20 * s, oy + 16 * s), fill=rgba(g), radius=10 * s)
    p.rect((ox - 162 * s, oy - 22 * s, ox - 138 * s, oy + 22 * s), fill=rgba(dg), radius=8 * s)
    p.circle(ox, oy, 34 * s, fill=rgba((200, 80, 60)))
    p.circle(ox - 10 * s, oy - 10 * s, 12 * s, fill=(240, 160, 140, 255))
    p.rect((ox - 120 * s, oy - 12 * s, ox - 40 * s, oy - 6 * s), fill=(190, 240, 160, 255), radius=3 * s)


def gun_shotgun(p, ox, oy, s, power=False):
    wood, steel = ((170, 90, 40), (110, 40, 40)) if not power else ((220, 120, 50), (200, 50, 40))
    p.poly([(ox + 30 * s, oy - 20 * s), (ox + 70 * s, oy + 10 * s), (ox + 60 * s, oy + 46 * s),
            (ox + 10 * s, oy + 30 * s), (ox - 20 * s, oy + 22 * s)], fill=rgba(wood))
    p.rect((ox - 130 * s, oy - 30 * s, ox + 20 * s, oy + 2 * s), fill=rgba(steel), radius=8 * s)
    p.rect((ox - 130 * s, oy - 2 * s, ox + 10 * s, oy + 26 * s), fill=rgba(shade(steel, 0.8)), radius=8 * s)
    p.ellipse((ox - 150 * s, oy - 40 * s, ox - 118 * s, oy + 36 * s), fill=rgba(shade(steel, 1.2)))
    p.ellipse((ox - 146 * s, oy - 28 * s, ox - 130 * s, oy - 6 * s), fill=INK)
    p.ellipse((ox - 146 * s, oy + 2 * s, ox - 130 * s, oy + 24 * s), fill=INK)
    p.rect((ox - 40 * s, oy + 18 * s, ox - 6 * s, oy + 34 * s), fill=rgba(wood), radius=5 * s)
    p.rect((ox - 110 * s, oy - 26 * s, ox - 20 * s, oy - 20 * s), fill=(240, 200, 190, 200), radius=3 * s)


def gun_machinegun(p, ox, oy, s, power=False):
    steel = (120, 130, 140) if not power else (170, 180, 190)
    stripe = (250, 200, 40) if not power else (255, 240, 120)
    for k in (-14, 0, 14):  # gatling barrels
        p.rect((ox - 372 * s, oy + (k - 5) * s, ox - 150 * s, oy + (k + 5) * s),
               fill=rgba(shade(steel, 1.1)), radius=4 * s)
    p.rect((ox - 380 * s, oy - 26 * s, ox - 352 * s, oy + 26 * s), fill=rgba(shade(steel, 0.8)), radius=6 * s)
    p.rect((ox - 240 * s, oy - 24 * s, ox - 224 * s, oy + 24 * s), fill=rgba(shade(steel, 0.8)), radius=4 * s)
    p.rect((ox - 170 * s, oy - 40 * s, ox + 60 * s, oy + 34 * s), fill=rgba(steel), radius=14 * s)
    p.rect((ox - 150 * s, oy - 30 * s, ox + 40 * s, oy - 18 * s), fill=rgba(stripe), radius=4 * s)
    p.circle(ox - 60 * s, oy + 44 * s, 34 * s, fill=rgba(shade(steel, 0.7)))
    p.circle(ox - 60 * s, oy + 44 * s, 18 * s, fill=rgba(stripe))
    p.rect((ox + 10 * s, oy + 20 * s, ox + 40 * s, oy + 64 * s), fill=rgba(shade(steel, 0.6)), radius=6 * s)


def gun_rocket(p, ox, oy, s, power=False):
    tube = (100, 120, 60) if not power else (150, 170, 70)
    p.rect((ox - 250 * s, oy - 38 * s, ox + 90 * s, oy + 30 * s), fill=rgba(tube), radius=18 * s)
    p.rect((ox - 270 * s, oy - 46 * s, ox - 230 * s, oy + 38 * s), fill=rgba(shade(tube, 0.75)), radius=10 * s)
    p.rect((ox + 70 * s, oy - 44 * s, ox + 100 * s, oy + 36 * s), fill=rgba(shade(tube, 0.75)), radius=10 * s)
    p.poly([(ox - 330 * s, oy - 4 * s), (ox - 270 * s, oy - 30 * s), (ox - 270 * s, oy + 22 * s)],
           fill=(220, 50, 40, 255))
    p.rect((ox - 170 * s, oy - 30 * s, ox - 120 * s, oy + 22 * s), fill=(250, 210, 60, 255), radius=6 * s)
    p.rect((ox - 40 * s, oy + 20 * s, ox - 10 * s, oy + 60 * s), fill=rgba(shade(tube, 0.6)), radius=6 * s)
    p.rect((ox - 20 * s, oy - 60 * s, ox + 30 * s, oy - 34 * s), fill=(60, 60, 70, 255), radius=6 * s)


def gun_lazer(p, ox, oy, s, power=False):
    body, coil = (130, 70, 200), (90, 240, 255)
    if power:
        body, coil = (170, 100, 240), (200, 255, 255)
    p.poly([(ox - 270 * s, oy - 10 * s), (ox - 200 * s, oy - 34 * s), (ox + 50 * s, oy - 40 * s),
            (ox + 70 * s, oy), (ox + 50 * s, oy + 34 * s), (ox - 200 * s, oy + 28 * s)], fill=rgba(body))
    for k in range(4):
        x = ox - (180 - k * 45) * s
        p.rect((x - 10 * s, oy - 44 * s, x + 10 * s, oy + 38 * s), fill=rgba(coil), radius=6 * s)
    p.circle(ox - 266 * s, oy - 4 * s, 16 * s, fill=rgba(coil))
    p.circle(ox - 266 * s, oy - 4 * s, 7 * s, fill=(255, 255, 255, 255))
    p.rect((ox - 10 * s, oy + 20 * s, ox + 22 * s, oy + 62 * s), fill=rgba(shade(body, 0.6)), radius=6 * s)


GUNS = {0: gun_basic, 1: gun_shotgun, 2: gun_machinegun, 3: gun_rocket, 4: gun_lazer}


def gun_picture(kind, power, w, h, ox, oy, s, outline=3.0):
    p = Pic(w, h)
    GUNS[kind](p, ox, oy, s, power)
    p.outline(outline)
    if power:
        rnd = random.Random(kind)
        glow = GUN_GLOW[kind]
        p.glow(9 * s + 4, glow, 2.2)
        for _ in range(14):  # sparkles
            x, y = rnd.uniform(ox - 330 * s, ox + 40 * s), rnd.uniform(oy - 60 * s, oy + 60 * s)
            r = rnd.uniform(4, 9) * s + 1
            p.poly([(x, y - r * 2), (x + r * 0.5, y), (x, y + r * 2), (x - r * 0.5, y)],
                   fill=(255, 255, 230, 230))
            p.poly([(x - r * 2, y), (x, y + r * 0.5), (x + r * 2, y), (x, y - r * 0.5)],
                   fill=(255, 255, 230, 230))
    return p.done()


# ---------------------------------------------------------------------------------------------
# Egg skeleton parts (FightScene/egg/), drawn at 5x: the battle shows the skeleton at 0.2.
# PART_PIVOTS gives each part's pivot as a fraction of its size, from the bottom left (the
# skeleton files place parts by these points).

PART_PIVOTS = {}

EGG_GUN_CANVAS = (520, 200)  # every weapon display shares this canvas and pivot
EGG_GUN_GRIP = (430, 100)


def part(img, rel, pivot_px):
    """Saves a skeleton part and records its pivot (pixels from the top left)."""
    save(img, rel)
    w, h = img.size
    PART_PIVOTS[rel] = (round(pivot_px[0] / w, 4), round(1 - pivot_px[1] / h, 4))


def egg_shape(p, cx, top, bottom, halfw):
    pts = []
    for i in range(64):
        a = 2 * math.pi * i / 64
        c, sn = math.cos(a), math.sin(a)
        ry = (bottom - top) / 2
        cy = top + ry
        k = 1.0 - 0.16 * sn  # narrower at the top (sn < 0 is up)
        pts.append((cx + c * halfw * (k if sn < 0 else 1.0 + 0.02 * sn), cy + sn * ry))
    p.poly(pts, fill=(255, 255, 255, 255))
    return pts


def egg_parts():
    base = "FightScene/egg/"
    for name, cracked in (("egg_body", False), ("egg_body_crack", True)):
        p = Pic(320, 400)
        egg_shape(p, 160, 10, 390, 150)
        arr = np.asarray(p.img).copy()
        mask = arr[..., 3] > 0
        h, w = mask.shape
        yy, xx = np.mgrid[0:h, 0:w]
        d = np.hypot(xx / w - 0.36, yy / h - 0.28)
        f = np.clip(1.08 - 0.5 * d, 0.6, 1.08)
        col = np.array((250, 240, 215) if not cracked else (220, 212, 196), np.float32)
        arr[..., :3] = np.clip(col[None, None, :] * f[..., None], 0, 255).astype(np.uint8)
        p.img = Image.fromarray(arr, "RGBA")
        p.d = ImageDraw.Draw(p.img)
        rnd = random.Random(3)
        for _ in range(22):  # speckles
            x, y = rnd.uniform(60, 260), rnd.uniform(60, 360)
            if mask[int(y * SS), int(x * SS)]:
                r = rnd.uniform(3, 8)
                p.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=(214, 196, 160, 200))
        p.ellipse((80, 50, 130, 120), fill=(255, 255, 255, 150))
        if cracked:
            pts = [(20, 200), (70, 180), (100, 220), (150, 170), (190, 225), (230, 175), (300, 205)]
            p.line(pts, INK, 9)
            p.line([(150, 170), (140, 120)], INK, 6)
            p.line([(190, 225), (210, 280)], INK, 6)
        p.outline(10)
        part(p.done(), base + name + ".png", (160, 390))

    def eyes(name, kind):
        p = Pic(180, 100)
        for cx in (55, 125):
            if kind == "closed":
                p.arc((cx - 26, 30, cx + 26, 70), 200, 340, INK, 9)
                continue
            if kind == "happy":
                p.arc((cx - 26, 40, cx + 26, 84), 200, 340, INK, 10)
                continue
            r = 30 if kind != "afraid" else 36
            p.ellipse((cx - r * 0.8, 50 - r, cx + r * 0.8, 50 + r), fill=(255, 255, 255, 255),
                      outline=INK, width=7)
            if kind == "dizzy":
                for k in range(3):
                    rr = 20 - k * 7
                    p.arc((cx - rr, 50 - rr, cx + rr, 50 + rr), k * 90, k * 90 + 270, INK, 5)
                continue
            pr = 13 if kind != "afraid" else 8
            px = cx - 9
            p.circle(px, 52, pr, fill=INK)
            p.circle(px - pr * 0.35, 52 - pr * 0.4, pr * 0.35, fill=(255, 255, 255, 255))
        if kind == "afraid":
            p.ellipse((76, 84, 104, 98), fill=INK)
        part(p.done(), base + name + ".png", (90, 50))
    for name, kind in (("egg_eyes", "open"), ("egg_eyes_afraid", "afraid"), ("egg_eyes_happy", "happy"),
                       ("egg_eyes_dizzy", "dizzy"), ("egg_eyes_closed", "closed")):
        eyes(name, kind)

    p = Pic(110, 60)  # a little orange bird foot, ankle at the top middle
    for a in (-0.6, 0, 0.6):
        p.line([(55, 14), (55 - math.sin(a) * 42 - 12, 14 + math.cos(a) * 36)], (240, 150, 40, 255), 16)
    p.circle(55, 16, 14, fill=(240, 150, 40, 255))
    p.outline(7)
    part(p.done(), base + "egg_foot.png", (55, 16))

    p = Pic(120, 90)  # a stubby wing, shoulder at the right
    p.ellipse((10, 15, 110, 75), fill=(245, 232, 205, 255))
    p.arc((20, 30, 80, 70), 90, 200, (200, 185, 160, 255), 6)
    p.outline(8)
    part(p.done(), base + "egg_wing.png", (100, 45))

    p = Pic(160, 160)  # muzzle flash shown by the shot movements
    for k in range(10):
        a = k * math.pi / 5
        l = 75 if k % 2 == 0 else 40
        p.poly([(80 + math.cos(a - 0.3) * 18, 80 + math.sin(a - 0.3) * 18),
                (80 + math.cos(a) * l, 80 + math.sin(a) * l),
                (80 + math.cos(a + 0.3) * 18, 80 + math.sin(a + 0.3) * 18)], fill=(255, 230, 120, 255))
    p.circle(80, 80, 26, fill=(255, 255, 230, 255))
    p.glow(8, (255, 170, 40), 1.5)
    part(p.done(), base + "egg_flash.png", (80, 80))

    w, h = EGG_GUN_CANVAS
    gx, gy = EGG_GUN_GRIP
    names = {0: "gun_basic", 1: "gun_shotgun", 2: "gun_machinegun", 3: "gun_rocket", 4: "gun_lazer"}
    for kind, name in names.items():
        part(gun_picture(kind, False, w, h, gx, gy, 1.0, 9), base + name + ".png", (gx, gy))
        if kind:
            part(gun_picture(kind, True, w, h, gx, gy, 1.0, 9), base + name + "_power.png", (gx, gy))


def weapon_items():
    """The weapon pictures of the shops and rewards (320x200, facing left)."""
    for kind, name, s, gx in ((1, "ShotGun", 1.2, 215), (2, "machineGun", 0.68, 270),
                              (3, "rocket", 0.78, 250), (4, "Lazer", 0.88, 265)):
        p = Pic(320, 200)
        GUNS[kind](p, gx, 100, s, False)
        p.outline(4)
        p.glow(6, GUN_GLOW[kind], 0.9)
        save(p.done(), "ui/%s.png" % name)
