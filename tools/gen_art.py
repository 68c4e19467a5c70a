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
            x, y = rnd.uniform(ox * 0.15, ox + 40 * s), rnd.uniform(oy - 60 * s, oy + 60 * s)
            r = rnd.uniform(4, 9) * s + 1
            p.poly([(x, y - r * 2), (x + r * 0.5, y), (x, y + r * 2), (x - r * 0.5, y)],
                   fill=(255, 255, 230, 230))
            p.poly([(x - r * 2, y), (x, y + r * 0.5), (x + r * 2, y), (x, y - r * 0.5)],
                   fill=(255, 255, 230, 230))
    return p.done()


# ---------------------------------------------------------------------------------------------
# Egg skeleton parts (FightScene/egg/), drawn at 5x: the battle shows the skeleton at 0.2.
# PIVOT_PX gives each part's pivot (its joint) in pixels from the top left of the picture; the
# skeleton files place parts by these points.

PIVOT_PX = {
    "egg_body.png": (160, 390), "egg_body_crack.png": (160, 390),
    "egg_eyes.png": (90, 50), "egg_eyes_afraid.png": (90, 50), "egg_eyes_happy.png": (90, 50),
    "egg_eyes_dizzy.png": (90, 50), "egg_eyes_closed.png": (90, 50),
    "egg_foot.png": (55, 16), "egg_wing.png": (100, 45), "egg_flash.png": (80, 80),
    "ghost_body.png": (100, 110), "ghost_face.png": (60, 50), "ghost_arm.png": (70, 28),
    "ghost_tail.png": (86, 14),
    "spider_abdomen.png": (80, 70), "spider_head.png": (80, 50),
    "spider_leg_front.png": (154, 24), "spider_leg_back.png": (16, 24),
    "chomper_body.png": (165, 150), "chomper_foot.png": (60, 16), "chomper_neck.png": (230, 40),
    "chomper_head.png": (220, 100), "chomper_jaw.png": (220, 30), "chomper_leaf.png": (12, 45),
    "spideregg_sac.png": (35, 38), "spideregg_sac_crack.png": (35, 38),
    "spideregg_glow.png": (50, 50),
    "xiniu_body.png": (200, 140), "xiniu_head.png": (225, 110), "xiniu_leg.png": (45, 20),
    "xiniu_tail.png": (10, 10),
}

# Weapon displays: canvas (w, h) and grip per weapon, tight around the gun and its glow, so
# that the egg's resting bounding box stays close to the egg.
GUN_CANVAS = {0: (250, 110, 195, 55), 1: (270, 150, 175, 72), 2: (520, 200, 430, 100),
              3: (480, 180, 355, 90), 4: (405, 170, 310, 80)}
GUN_NAMES = {0: "gun_basic", 1: "gun_shotgun", 2: "gun_machinegun", 3: "gun_rocket", 4: "gun_lazer"}
for _k, _n in GUN_NAMES.items():
    PIVOT_PX[_n + ".png"] = PIVOT_PX[_n + "_power.png"] = GUN_CANVAS[_k][2:]


def part(img, rel):
    """Saves a skeleton part; its pivot must be listed in PIVOT_PX."""
    assert os.path.basename(rel) in PIVOT_PX, rel
    save(img, rel)


def part_pivot(rel):
    """The pivot of a part as a fraction of its size from the bottom left (the part must have
    been drawn)."""
    w, h = Image.open(os.path.join(ROOT, rel)).size
    px, py = PIVOT_PX[os.path.basename(rel)]
    return (round(px / w, 4), round(1 - py / h, 4))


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
        part(p.done(), base + name + ".png")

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
        part(p.done(), base + name + ".png")
    for name, kind in (("egg_eyes", "open"), ("egg_eyes_afraid", "afraid"), ("egg_eyes_happy", "happy"),
                       ("egg_eyes_dizzy", "dizzy"), ("egg_eyes_closed", "closed")):
        eyes(name, kind)

    p = Pic(110, 60)  # a little orange bird foot, ankle at the top middle
    for a in (-0.6, 0, 0.6):
        p.line([(55, 14), (55 - math.sin(a) * 42 - 12, 14 + math.cos(a) * 36)], (240, 150, 40, 255), 16)
    p.circle(55, 16, 14, fill=(240, 150, 40, 255))
    p.outline(7)
    part(p.done(), base + "egg_foot.png")

    p = Pic(120, 90)  # a stubby wing, shoulder at the right
    p.ellipse((10, 15, 110, 75), fill=(245, 232, 205, 255))
    p.arc((20, 30, 80, 70), 90, 200, (200, 185, 160, 255), 6)
    p.outline(8)
    part(p.done(), base + "egg_wing.png")

    p = Pic(160, 160)  # muzzle flash shown by the shot movements
    for k in range(10):
        a = k * math.pi / 5
        l = 75 if k % 2 == 0 else 40
        p.poly([(80 + math.cos(a - 0.3) * 18, 80 + math.sin(a - 0.3) * 18),
                (80 + math.cos(a) * l, 80 + math.sin(a) * l),
                (80 + math.cos(a + 0.3) * 18, 80 + math.sin(a + 0.3) * 18)], fill=(255, 230, 120, 255))
    p.circle(80, 80, 26, fill=(255, 255, 230, 255))
    p.glow(8, (255, 170, 40), 1.5)
    part(p.done(), base + "egg_flash.png")

    for kind, name in GUN_NAMES.items():
        w, h, gx, gy = GUN_CANVAS[kind]
        part(gun_picture(kind, False, w, h, gx, gy, 1.0, 9), base + name + ".png")
        if kind:
            part(gun_picture(kind, True, w, h, gx, gy, 1.0, 9), base + name + "_power.png")


def weapon_items():
    """The weapon pictures of the shops and rewards (320x200, facing left)."""
    for kind, name, s, gx in ((1, "ShotGun", 1.2, 215), (2, "machineGun", 0.68, 270),
                              (3, "rocket", 0.78, 250), (4, "Lazer", 0.88, 265)):
        p = Pic(320, 200)
        GUNS[kind](p, gx, 100, s, False)
        p.outline(4)
        p.glow(6, GUN_GLOW[kind], 0.9)
        save(p.done(), "ui/%s.png" % name)


# ---------------------------------------------------------------------------------------------
# Monsters, facing left. Skeleton parts live next to their skeleton file in Enemy/<kind>/.


def finish_part(p, outline=5, light=(0.3, 0.25)):
    p.shade_lit(light)
    p.outline(outline)
    return p.done()


def ghost_parts():
    base = "Enemy/SF/"
    p = Pic(200, 220)
    pts = []
    for i in range(33):  # round head
        a = math.pi + math.pi * i / 32
        pts.append((100 + math.cos(a) * 90, 95 + math.sin(a) * 88))
    for i in range(41):  # wavy hem
        x = 190 - i * 180 / 40
        pts.append((x, 200 + math.sin(i * math.pi / 5) * 12))
    p.poly(pts, fill=(200, 240, 255, 235))
    p.ellipse((40, 30, 90, 80), fill=(245, 255, 255, 200))
    part(finish_part(p, 5, (0.35, 0.2)), base + "ghost_body.png")

    p = Pic(130, 100)
    p.ellipse((8, 10, 52, 62), fill=INK)
    p.ellipse((66, 14, 106, 62), fill=INK)
    p.circle(26, 36, 8, fill=(120, 255, 255, 255))
    p.circle(82, 38, 7, fill=(120, 255, 255, 255))
    p.ellipse((34, 66, 64, 96), fill=INK)
    p.glow(3, (120, 255, 255), 0.8)
    part(p.done(), base + "ghost_face.png")

    p = Pic(80, 56)
    p.ellipse((4, 8, 76, 48), fill=(200, 240, 255, 235))
    part(finish_part(p, 4), base + "ghost_arm.png")

    p = Pic(100, 80)
    p.line([(90, 10), (60, 30), (40, 60), (14, 66)], (200, 240, 255, 200), 22)
    part(finish_part(p, 4), base + "ghost_tail.png")


def spider_leg(front):
    p = Pic(170, 150)
    col = (52, 32, 70, 255)
    if front:  # hip at the right top, reaches forward (left) and down
        p.line([(154, 24), (84, 8), (16, 140)], col, 16)
        p.line([(150, 20), (86, 6)], (110, 80, 140, 255), 4)
    else:
        p.line([(16, 24), (86, 8), (154, 140)], col, 16)
        p.line([(20, 20), (84, 6)], (110, 80, 140, 255), 4)
    p.outline(4)
    return p.done()


def spider_parts():
    base = "Enemy/Spider/"
    p = Pic(160, 140)
    p.ellipse((8, 8, 152, 132), fill=(56, 34, 78, 255))
    p.poly([(70, 50), (90, 50), (80, 70)], fill=(240, 120, 30, 255))
    p.poly([(70, 90), (90, 90), (80, 70)], fill=(240, 120, 30, 255))
    for k in range(3):
        p.arc((20 + k * 10, 20 + k * 8, 140 - k * 10, 120 - k * 8), 200, 260, (110, 80, 140, 255), 3)
    part(finish_part(p, 5), base + "spider_abdomen.png")

    p = Pic(120, 100)
    p.ellipse((8, 10, 112, 92), fill=(66, 40, 90, 255))
    for x, y, r in ((30, 40, 10), (52, 32, 9), (24, 60, 6), (46, 56, 6)):
        p.circle(x, y, r, fill=(255, 40, 40, 255))
        p.circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill=(255, 220, 220, 255))
    p.poly([(16, 80), (6, 98), (26, 88)], fill=(235, 235, 220, 255))
    p.poly([(36, 84), (30, 100), (46, 90)], fill=(235, 235, 220, 255))
    img = finish_part(p, 5)
    part(img, base + "spider_head.png")
    for front, name in ((True, "spider_leg_front"), (False, "spider_leg_back")):
        part(spider_leg(front), base + name + ".png")


def chomper_parts():
    base = "Enemy/ChomperBoss/"
    green, dark = (90, 175, 60), (40, 100, 40)
    p = Pic(330, 300)
    p.ellipse((10, 10, 320, 290), fill=rgba(green))
    rnd = random.Random(5)
    for _ in range(12):
        x, y, r = rnd.uniform(50, 280), rnd.uniform(40, 260), rnd.uniform(10, 22)
        p.circle(x, y, r, fill=rgba(dark))
    p.ellipse((60, 120, 230, 280), fill=(200, 220, 120, 255))
    part(finish_part(p, 7), base + "chomper_body.png")

    p = Pic(120, 80)
    p.ellipse((6, 10, 114, 74), fill=rgba(shade(green, 0.8)))
    for x in (24, 56, 88):
        p.ellipse((x - 12, 50, x + 12, 76), fill=(220, 220, 150, 255))
    part(finish_part(p, 5), base + "chomper_foot.png")

    p = Pic(250, 80)  # neck segment, joins at the right end
    p.rect((6, 10, 244, 70), fill=rgba(green), radius=30)
    for x in range(30, 240, 36):
        p.arc((x - 16, 12, x + 16, 68), 250, 110, rgba(dark), 5)
    part(finish_part(p, 5), base + "chomper_neck.png")

    p = Pic(260, 170)  # head: upper jaw with the eye, mouth opens to the left
    p.poly([(10, 120), (40, 50), (120, 14), (200, 20), (250, 70), (240, 140), (160, 150), (60, 140)],
           fill=rgba(green))
    p.poly([(14, 122), (60, 136), (160, 146), (236, 140), (230, 160), (20, 150)], fill=(200, 60, 80, 255))
    for k in range(8):
        x = 24 + k * 26
        p.poly([(x, 138), (x + 12, 138), (x + 6, 164)], fill=(255, 255, 240, 255))
    p.ellipse((120, 40, 180, 96), fill=(255, 230, 60, 255))
    p.ellipse((140, 46, 156, 92), fill=INK)
    for x, y, r in ((70, 80, 14), (200, 50, 12), (100, 40, 10)):
        p.circle(x, y, r, fill=rgba(dark))
    part(finish_part(p, 6), base + "chomper_head.png")

    p = Pic(240, 100)  # lower jaw, hinge at the right
    p.poly([(10, 20), (230, 16), (226, 60), (150, 90), (40, 80)], fill=rgba(shade(green, 0.9)))
    p.poly([(14, 22), (226, 18), (220, 36), (20, 40)], fill=(200, 60, 80, 255))
    for k in range(7):
        x = 26 + k * 28
        p.poly([(x, 38), (x + 12, 38), (x + 6, 14)], fill=(255, 255, 240, 255))
    part(finish_part(p, 6), base + "chomper_jaw.png")

    p = Pic(180, 90)  # leaf on the back, stem at the left
    p.poly([(10, 45), (60, 10), (150, 14), (176, 45), (150, 76), (60, 80)], fill=(60, 150, 50, 255))
    p.line([(10, 45), (170, 45)], rgba(dark), 5)
    part(finish_part(p, 5), base + "chomper_leaf.png")


def spideregg_parts():
    base = "Enemy/Spideregg/"
    for name, cracked in (("spideregg_sac", False), ("spideregg_sac_crack", True)):
        p = Pic(70, 76)
        p.ellipse((4, 6, 66, 72), fill=(225, 220, 215, 255))
        for k in range(5):
            x = 14 + k * 10
            p.line([(x, 14), (x + 4, 40), (x - 2, 64)], (150, 90, 170, 200), 2.5)
        if cracked:
            p.line([(8, 34), (22, 28), (30, 40), (44, 26), (56, 38), (64, 30)], INK, 3)
        part(finish_part(p, 3), base + name + ".png")
    p = Pic(100, 100)
    p.circle(50, 50, 30, fill=(200, 120, 255, 160))
    p.glow(10, (200, 120, 255), 1.4)
    part(p.done(), base + "spideregg_glow.png")


def bull_parts():
    base = "Enemy/Bull/"
    skin, dark, plate = (140, 124, 118), (96, 84, 82), (170, 154, 140)
    p = Pic(400, 270)
    p.ellipse((10, 20, 390, 260), fill=rgba(skin))
    for x in (110, 200, 290):
        p.arc((x - 60, 30, x + 60, 250), 250, 290, rgba(dark), 8)
    p.ellipse((60, 40, 240, 120), fill=rgba(plate, 180))
    part(finish_part(p, 7), base + "xiniu_body.png")

    p = Pic(250, 200)  # head with horn, faces left; joins the body at the right
    p.poly([(20, 130), (50, 80), (140, 50), (230, 70), (240, 150), (170, 190), (60, 180)], fill=rgba(skin))
    p.poly([(30, 110), (8, 12), (70, 90)], fill=(240, 230, 205, 255))  # big horn
    p.poly([(90, 70), (86, 30), (118, 62)], fill=(240, 230, 205, 255))  # small horn
    p.poly([(170, 60), (190, 16), (206, 66)], fill=rgba(dark))  # ear
    p.ellipse((120, 90, 150, 116), fill=(255, 240, 120, 255))
    p.ellipse((128, 94, 144, 114), fill=(200, 30, 20, 255))
    p.line([(112, 82), (152, 92)], INK, 6)  # angry brow
    p.ellipse((36, 140, 52, 152), fill=INK)
    part(finish_part(p, 7), base + "xiniu_head.png")

    p = Pic(90, 160)
    p.rect((10, 6, 80, 150), fill=rgba(shade(skin, 0.9)), radius=24)
    p.rect((6, 124, 84, 156), fill=rgba(dark), radius=12)
    part(finish_part(p, 6), base + "xiniu_leg.png")

    p = Pic(80, 70)
    p.line([(10, 10), (40, 30), (60, 58)], rgba(dark), 10)
    p.circle(62, 58, 10, fill=INK)
    part(finish_part(p, 4), base + "xiniu_tail.png")


def monster_pictures():
    # slime: jelly blob with eyes; the enemy shows it anchored at its bottom middle
    p = Pic(220, 170)
    pts = []
    for i in range(60):
        a = math.pi + math.pi * i / 59
        pts.append((110 + math.cos(a) * 100, 150 + math.sin(a) * 130))
    pts += [(210, 150), (200, 165), (20, 165), (10, 150)]
    p.poly(pts, fill=(110, 220, 90, 230))
    p.ellipse((40, 40, 90, 80), fill=(220, 255, 200, 200))
    p.shade_lit((0.3, 0.2))
    for cx in (70, 120):
        p.ellipse((cx - 16, 70, cx + 16, 110), fill=(255, 255, 255, 255))
        p.circle(cx - 6, 92, 9, fill=INK)
    p.arc((64, 104, 120, 140), 20, 160, INK, 5)
    p.outline(5, (20, 60, 20, 255))
    save(p.done(), "Enemy/ruanni.png")

    p = Pic(120, 120)  # rolling ball monster
    p.circle(60, 60, 54, fill=(240, 140, 40, 255))
    for k in range(6):
        a = k * math.pi / 3 + 0.3
        p.arc((10, 10, 110, 110), math.degrees(a) - 20, math.degrees(a) + 20, (170, 80, 20, 255), 8)
    p.circle(60, 60, 36, fill=(250, 180, 70, 255))
    p.shade_lit((0.3, 0.25))
    p.ellipse((28, 40, 50, 66), fill=(255, 255, 255, 255))
    p.circle(34, 54, 6, fill=INK)
    p.ellipse((58, 42, 78, 66), fill=(255, 255, 255, 255))
    p.circle(63, 55, 6, fill=INK)
    p.poly([(30, 78), (70, 78), (50, 92)], fill=INK)
    for k in range(6):
        x = 20 + k * 16
        p.poly([(x, 8 + abs(k - 2.5) * 4), (x + 8, -2 + abs(k - 2.5) * 4 + 6), (x + 16, 8 + abs(k - 2.5) * 4)],
               fill=(250, 230, 200, 255))
    p.outline(4)
    save(p.done(), "Enemy/ball.png")

    p = Pic(8, 700)
    p.rect((2.5, 0, 5.5, 700), fill=(230, 235, 245, 200))
    p.rect((3.5, 0, 4.5, 700), fill=(255, 255, 255, 255))
    save(p.done(), "Enemy/spiderthread.png")


def monsters():
    ghost_parts()
    spider_parts()
    chomper_parts()
    spideregg_parts()
    bull_parts()
    monster_pictures()


# ---------------------------------------------------------------------------------------------
# Rest poses of the skeletons: bone name -> (parent, x, y, clockwise degrees, z, displays).
# x, y are skeleton units, y up, relative to the parent bone (the skeleton origin for ""); the
# displays are part pictures, index 0 first. The skeleton generator animates these bones.

EGG = "FightScene/egg/"
EGG_GUNS = ["gun_basic", "gun_shotgun", "gun_machinegun", "gun_rocket", "gun_lazer",
            "gun_lazer_power", "gun_machinegun_power", "gun_rocket_power", "gun_shotgun_power"]

RIGS = {
    "egg": {
        "foot_r": ("", 45, 24, 0, 0, [EGG + "egg_foot.png"]),
        "body": ("", 0, 0, 0, 1, [EGG + "egg_body.png", EGG + "egg_body_crack.png"]),
        "foot_l": ("", -55, 20, 0, 2, [EGG + "egg_foot.png"]),
        "eyes": ("body", -55, 270, 0, 3, [EGG + n + ".png" for n in (
            "egg_eyes", "egg_eyes_afraid", "egg_eyes_happy", "egg_eyes_dizzy", "egg_eyes_closed")]),
        "Layer24": ("body", -60, 190, 0, 4, [EGG + n + ".png" for n in EGG_GUNS]),
        "flash": ("Layer24", -330, 0, 0, 5, [EGG + "egg_flash.png"]),
        "wing": ("body", -20, 180, 0, 6, [EGG + "egg_wing.png"]),
    },
    "guihun_zhengmian": {
        "tail": ("", 55, -50, 0, 0, ["Enemy/SF/ghost_tail.png"]),
        "arm_back": ("", 75, 30, 200, 1, ["Enemy/SF/ghost_arm.png"]),
        "body": ("", 0, 40, 0, 2, ["Enemy/SF/ghost_body.png"]),
        "face": ("body", -30, 25, 0, 3, ["Enemy/SF/ghost_face.png"]),
        "arm_front": ("body", -70, -20, -10, 4, ["Enemy/SF/ghost_arm.png"]),
    },
    "2": {
        "leg_b1": ("", 0, 132, -18, 0, ["Enemy/Spider/spider_leg_back.png"]),
        "leg_b2": ("", -14, 132, 8, 0, ["Enemy/Spider/spider_leg_back.png"]),
        "leg_f1": ("", -36, 132, 20, 0, ["Enemy/Spider/spider_leg_front.png"]),
        "leg_f2": ("", -50, 132, -6, 0, ["Enemy/Spider/spider_leg_front.png"]),
        "abdomen": ("", 50, 100, 0, 1, ["Enemy/Spider/spider_abdomen.png"]),
        "head": ("", -40, 80, 0, 2, ["Enemy/Spider/spider_head.png"]),
        "leg_b3": ("", -6, 128, -4, 3, ["Enemy/Spider/spider_leg_back.png"]),
        "leg_b4": ("", 10, 128, 20, 3, ["Enemy/Spider/spider_leg_back.png"]),
        "leg_f3": ("", -44, 128, 6, 3, ["Enemy/Spider/spider_leg_front.png"]),
        "leg_f4": ("", -60, 128, -22, 3, ["Enemy/Spider/spider_leg_front.png"]),
    },
    # The long neck holds the mouth (head picture near (40, 144)) on the point (-500, 450),
    # where the game spits the chomper's escorts from.
    "3": {
        "leaf_b": ("", 100, 230, -35, 0, ["Enemy/ChomperBoss/chomper_leaf.png"]),
        "foot_b": ("", 90, -72, 0, 1, ["Enemy/ChomperBoss/chomper_foot.png"]),
        "body": ("", 40, 100, 0, 2, ["Enemy/ChomperBoss/chomper_body.png"]),
        "leaf_f": ("body", 40, 140, -60, 3, ["Enemy/ChomperBoss/chomper_leaf.png"]),
        "foot_f": ("", -40, -76, 0, 4, ["Enemy/ChomperBoss/chomper_foot.png"]),
        "neck1": ("body", -90, 100, 66, 5, ["Enemy/ChomperBoss/chomper_neck.png"]),
        "neck2": ("neck1", -210, 0, -37, 6, ["Enemy/ChomperBoss/chomper_neck.png"]),
        "head": ("neck2", -210, 0, -29, 8, ["Enemy/ChomperBoss/chomper_head.png"]),
        "jaw": ("head", 0, -48, 0, 7, ["Enemy/ChomperBoss/chomper_jaw.png"]),
    },
    "6": {
        "glow": ("", 0, 0, 0, 0, ["Enemy/Spideregg/spideregg_glow.png"]),
        "sac": ("", 0, 0, 0, 1, ["Enemy/Spideregg/spideregg_sac.png",
                                 "Enemy/Spideregg/spideregg_sac_crack.png"]),
    },
    "xiniu": {
        "leg_fb": ("", -70, 44, 8, 0, ["Enemy/Bull/xiniu_leg.png"]),
        "leg_bb": ("", 140, 44, -8, 0, ["Enemy/Bull/xiniu_leg.png"]),
        "tail": ("", 250, 190, 0, 1, ["Enemy/Bull/xiniu_tail.png"]),
        "body": ("", 60, 150, 0, 2, ["Enemy/Bull/xiniu_body.png"]),
        "leg_ff": ("", -30, 36, 0, 3, ["Enemy/Bull/xiniu_leg.png"]),
        "leg_bf": ("", 200, 36, 0, 3, ["Enemy/Bull/xiniu_leg.png"]),
        "head": ("body", -170, 10, 0, 4, ["Enemy/Bull/xiniu_head.png"]),
    },
}


# ---------------------------------------------------------------------------------------------
# UI pieces: buttons, panels, icons, banners

BTN = {  # fill, dark edge
    "green": ((90, 200, 80), (30, 110, 40)),
    "orange": ((250, 170, 50), (170, 90, 20)),
    "blue": ((80, 160, 240), (30, 80, 160)),
    "red": ((235, 80, 70), (140, 30, 30)),
    "purple": ((170, 110, 230), (90, 50, 150)),
    "grey": ((150, 150, 160), (80, 80, 90)),
}


def button(w, h, color, caption="", size=None, radius=None):
    fill, edge = BTN[color]
    r = radius if radius is not None else h * 0.42
    p = Pic(w, h)
    p.rect((2, 4, w - 2, h - 2), fill=rgba(edge), radius=r)
    p.rect((2, 2, w - 2, h - 8), fill=rgba(fill), radius=r)
    p.rect((10, 7, w - 10, h * 0.45), fill=(255, 255, 255, 70), radius=r * 0.7)
    p.outline(3)
    if caption:
        p.text((w / 2, h / 2 - 3), caption, size or h * 0.46, (255, 255, 255, 255), stroke=3,
               stroke_fill=rgba(shade(edge, 0.6)))
    return p.done()


def pressed(img):
    """The pressed look of a button: darker."""
    arr = np.asarray(img).astype(np.float32)
    arr[..., :3] *= 0.78
    return Image.fromarray(arr.astype(np.uint8), "RGBA")


def greyed(img):
    arr = np.asarray(img).astype(np.float32)
    g = arr[..., :3].mean(axis=2, keepdims=True) * 0.8
    arr[..., :3] = g
    return Image.fromarray(arr.astype(np.uint8), "RGBA")


def save_button(img, rel):
    """Saves a button with its pressed ("_p") and disabled ("_d") pictures."""
    save(img, rel + ".png")
    save(pressed(img), rel + "_p.png")
    save(greyed(img), rel + "_d.png")


def panel(w, h, fill=(52, 40, 70), edge=(220, 180, 90), title="", title_color=(255, 230, 140)):
    p = Pic(w, h)
    p.rect((4, 4, w - 4, h - 4), fill=rgba(shade(fill, 0.6)), radius=26)
    p.rect((4, 4, w - 4, h - 10), fill=rgba(fill), radius=26)
    p.rect((14, 14, w - 14, h - 20), outline=rgba(edge), width=4, radius=18)
    p.outline(4)
    if title:
        p.rect((w / 2 - 150, -2 + 6, w / 2 + 150, 62), fill=rgba(shade(fill, 1.5)), radius=20)
        p.text((w / 2, 34), title, 34, rgba(title_color), stroke=3)
    return p.done()


def coin(p, cx, cy, r):
    p.circle(cx, cy, r, fill=(210, 140, 20, 255))
    p.circle(cx, cy - r * 0.06, r * 0.86, fill=(255, 205, 50, 255))
    p.circle(cx, cy - r * 0.06, r * 0.6, fill=(240, 170, 30, 255))
    p.rect((cx - r * 0.12, cy - r * 0.45, cx + r * 0.12, cy + r * 0.33), fill=(255, 230, 120, 255))


def diamond(p, cx, cy, r):
    top = [(cx - r, cy - r * 0.25), (cx - r * 0.5, cy - r * 0.75), (cx + r * 0.5, cy - r * 0.75),
           (cx + r, cy - r * 0.25)]
    p.poly(top + [(cx, cy + r)], fill=(60, 200, 255, 255))
    p.poly([(cx - r, cy - r * 0.25), (cx + r, cy - r * 0.25), (cx, cy + r)], fill=(30, 150, 230, 255))
    p.poly([(cx - r * 0.5, cy - r * 0.75), (cx, cy - r * 0.25), (cx + r * 0.5, cy - r * 0.75)],
           fill=(180, 240, 255, 255))
    p.poly([(cx - r * 0.35, cy - r * 0.25), (cx, cy + r), (cx + r * 0.35, cy - r * 0.25)],
           fill=(100, 220, 255, 255))


def icon(draw, size=48):
    p = Pic(size, size)
    draw(p, size / 2, size / 2, size * 0.42)
    p.outline(2.5)
    return p.done()


def ring(size, color, width):
    p = Pic(size, size)
    c = size / 2
    p.circle(c, c, c - width * 1.5, outline=rgba(color), width=width)
    p.glow(width * 0.9, color, 2.0)
    p.circle(c, c, c - width * 1.5, outline=(255, 255, 240, 255), width=width * 0.4)
    return p.done()


def horn_badge(kind):
    rim = {"horn1": (90, 180, 80), "horn_fire": (240, 90, 40), "horn_ice": (90, 180, 250),
           "horn_light": (160, 90, 230), "horn_bright": (250, 200, 60)}[kind]
    p = Pic(160, 160)
    p.circle(80, 80, 74, fill=rgba(shade(rim, 0.55)))
    p.circle(80, 80, 66, fill=rgba(shade(rim, 0.9)))
    p.circle(80, 76, 58, fill=rgba(shade(rim, 1.15)))
    horn = (200, 150, 90) if kind != "horn_ice" else (210, 235, 255)
    if kind == "horn_bright":
        horn = (255, 235, 150)
    # a curved horn: wide bell at the left, mouthpiece at the right
    pts_top = [(30, 62), (60, 70), (90, 74), (118, 66), (134, 50)]
    pts_bot = [(138, 58), (122, 80), (92, 92), (60, 94), (30, 104)]
    p.poly(pts_top + pts_bot, fill=rgba(horn))
    p.ellipse((20, 58, 44, 110), fill=rgba(shade(horn, 0.7)))
    p.ellipse((26, 66, 40, 102), fill=rgba(shade(horn, 0.45)))
    for x in (70, 96):
        p.line([(x, 72), (x + 2, 92)], rgba(shade(horn, 0.6)), 4)
    p.circle(136, 54, 7, fill=rgba(shade(horn, 0.8)))
    # emblem
    if kind == "horn1":  # summon: a little egg
        p.ellipse((96, 98, 124, 134), fill=(250, 240, 215, 255), outline=INK, width=3)
    elif kind == "horn_fire":
        p.poly([(110, 136), (96, 116), (104, 100), (110, 110), (116, 92), (126, 114), (122, 136)],
               fill=(255, 150, 30, 255), outline=INK, width=3)
        p.poly([(110, 134), (106, 122), (112, 114), (118, 124), (116, 134)], fill=(255, 240, 120, 255))
    elif kind == "horn_ice":
        for k in range(3):
            a = k * math.pi / 3
            p.line([(112 - math.cos(a) * 20, 116 - math.sin(a) * 20),
                    (112 + math.cos(a) * 20, 116 + math.sin(a) * 20)], (255, 255, 255, 255), 5)
    elif kind == "horn_light":
        p.poly([(116, 92), (100, 118), (110, 118), (102, 140), (124, 110), (113, 110), (122, 92)],
               fill=(255, 240, 80, 255), outline=INK, width=3)
    else:  # bright: a sun
        for k in range(8):
            a = k * math.pi / 4
            p.line([(112 + math.cos(a) * 12, 116 + math.sin(a) * 12),
                    (112 + math.cos(a) * 22, 116 + math.sin(a) * 22)], (255, 255, 200, 255), 4)
        p.circle(112, 116, 10, fill=(255, 250, 200, 255), outline=INK, width=2)
    p.outline(4)
    return p.done()


def banner(text, color, w=420, h=110):
    p = Pic(w, h)
    fill = rgba(color)
    p.poly([(0, 30), (60, 30), (40, 60), (60, 90), (0, 90)], fill=rgba(shade(color, 0.6)))
    p.poly([(w, 30), (w - 60, 30), (w - 40, 60), (w - 60, 90), (w, 90)], fill=rgba(shade(color, 0.6)))
    p.rect((40, 10, w - 40, h - 14), fill=fill, radius=16)
    p.rect((52, 18, w - 52, 40), fill=(255, 255, 255, 60), radius=10)
    p.outline(4)
    p.text((w / 2, h / 2 - 2), text, 52, (255, 255, 240, 255), stroke=4, stroke_fill=rgba(shade(color, 0.45)))
    return p.done()


def shared_ui():
    save(Image.new("RGBA", (1136, 640), (0, 0, 0, 150)), "ui/grey.png")
    save(ring(160, (255, 230, 100), 8), "ui/guangquan.png")
    save(ring(90, (255, 240, 150), 5), "selectdlevel/backguang.png")

    p = Pic(400, 400, ss=2)  # sun-ray burst
    for k in range(16):
        a = k * math.pi / 8
        p.poly([(200, 200), (200 + math.cos(a - 0.09) * 200, 200 + math.sin(a - 0.09) * 200),
                (200 + math.cos(a + 0.09) * 200, 200 + math.sin(a + 0.09) * 200)],
               fill=(255, 230, 120, 110))
    img = p.done().filter(ImageFilter.GaussianBlur(3))
    a = np.asarray(img).astype(np.float32)
    a[..., 3] *= 1 - radial(400, 400, 200, 200, 40, 200)
    save(Image.fromarray(a.astype(np.uint8), "RGBA"), "ui/light2.png")

    p = Pic(140, 140)  # parts frame: a gear-edged badge
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = 66 if (i // 3) % 2 == 0 else 58
        pts.append((70 + math.cos(a) * r, 70 + math.sin(a) * r))
    p.poly(pts, fill=(150, 160, 175, 255))
    p.circle(70, 70, 50, fill=(60, 66, 90, 255))
    p.circle(70, 70, 44, fill=(84, 92, 124, 255))
    p.outline(3)
    save(p.done(), "ui/parts.png")

    save(button(200, 70, "green"), "ui/shengji.png")
    save(button(200, 76, "orange", "去商店", 32), "ui/exit.png")
    p = Pic(70, 90)
    p.poly([(20, 0), (50, 0), (50, 46), (68, 46), (35, 88), (2, 46), (20, 46)], fill=(255, 220, 60, 255))
    p.outline(3)
    save(p.done(), "ui/jiantou.png")

    for kind in ("horn1", "horn_fire", "horn_ice", "horn_light", "horn_bright"):
        save(horn_badge(kind), "FightScene/%s.png" % kind)

    save(icon(coin), "ui/icon_gold.png")
    save(icon(diamond), "ui/icon_diamond.png")
    for name, draw in (("bar_gold", coin), ("bar_diamond", diamond)):
        p = Pic(230, 56)
        p.rect((24, 10, 226, 48), fill=(20, 14, 30, 220), outline=(200, 170, 90, 255), width=3, radius=18)
        draw(p, 28, 29, 24)
        p.outline(2)
        save(p.done(), "ui/%s.png" % name)

    captions = {"btn_return": ("blue", "返回"), "btn_again": ("orange", "再来一次"),
                "btn_next": ("green", "下一关"), "btn_resume": ("green", "继续"),
                "btn_quit": ("red", "退出"), "btn_ok": ("green", "确定"),
                "btn_refresh": ("purple", "刷新"), "btn_five": ("orange", "开5次"),
                "btn_ten": ("blue", "开10次")}
    for name, (color, text) in captions.items():
        save_button(button(200, 76, color, text, 32), "ui/" + name)
    save_button(button(140, 64, "blue", "返回", 28), "ui/btn_back")
    for color in ("green", "orange", "blue", "grey"):
        save_button(button(170, 60, color), "ui/btn_%s" % color)

    p = Pic(72, 72)  # close: a round red button with a cross
    p.circle(36, 36, 32, fill=(150, 30, 30, 255))
    p.circle(36, 34, 28, fill=(235, 80, 70, 255))
    p.line([(24, 22), (48, 46)], (255, 255, 255, 255), 8)
    p.line([(48, 22), (24, 46)], (255, 255, 255, 255), 8)
    p.outline(3)
    save_button(p.done(), "ui/btn_close")

    save(panel(560, 340, title="提示"), "ui/panel_dialog.png")
    save(panel(720, 480), "ui/panel_score.png")
    save(banner("胜利", (230, 150, 30)), "ui/banner_win.png")
    save(banner("失败", (120, 110, 130)), "ui/banner_loss.png")
    save(banner("无尽模式", (150, 70, 200), 480), "ui/banner_endless.png")
    save(banner("暂停", (60, 130, 210)), "ui/banner_pause.png")


# ---------------------------------------------------------------------------------------------
# Shops (0_2/)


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
        for _ in range(160):
            x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(0.8, 2.4)
            p.circle(x, y, r, fill=(255, 255, 230, rnd.randrange(80, 220)))
    img.alpha_composite(p.done())
    arr = np.asarray(img.convert("RGB")).astype(np.float32)
    return to_img(vignette(arr, 0.5))


def card(w, h, fill, edge, title=""):
    p = Pic(w, h)
    p.rect((3, 3, w - 3, h - 3), fill=rgba(shade(fill, 0.55)), radius=22)
    p.rect((3, 3, w - 3, h - 8), fill=rgba(fill), radius=22)
    p.rect((12, 12, w - 12, h - 18), outline=rgba(edge), width=3, radius=16)
    p.outline(3)
    if title:
        p.text((w / 2, 40), title, 30, (255, 240, 200, 255), stroke=3)
    return p.done()


def chest(gold):
    body = (170, 100, 40) if gold else (70, 90, 170)
    band = (250, 200, 60) if gold else (120, 220, 255)
    p = Pic(170, 140)
    p.rect((10, 50, 160, 132), fill=rgba(body), radius=10)
    p.poly([(10, 56), (20, 16), (150, 16), (160, 56)], fill=rgba(shade(body, 1.2)))
    p.rect((10, 50, 160, 62), fill=rgba(band), radius=4)
    for x in (30, 140):
        p.rect((x - 8, 16, x + 8, 132), fill=rgba(band), radius=3)
    p.rect((72, 56, 98, 90), fill=rgba(band), radius=5)
    p.circle(85, 70, 5, fill=INK)
    p.shade_lit((0.3, 0.2))
    p.outline(4)
    return p.done()


def stamp(text, color, w, h, angle=-14):
    p = Pic(w, h)
    p.rect((10, h / 2 - 34, w - 10, h / 2 + 34), outline=rgba(color), width=6, radius=10)
    p.text((w / 2, h / 2), text, 40, rgba(color))
    img = p.done().rotate(angle, resample=Image.BICUBIC)
    return img


def shop_art():
    save(screen_bg((60, 38, 28), (24, 14, 12), 71, "planks"), "0_2/shop_bg.png", colors=256)
    save(screen_bg((30, 30, 70), (10, 10, 26), 72, "stars"), "0_2/horn_bg.png", colors=256)
    save(screen_bg((50, 26, 60), (16, 8, 22), 73, "stars"), "0_2/discount_bg.png", colors=256)
    save(panel(1060, 470, fill=(46, 32, 26), edge=(200, 150, 80)), "0_2/shelf.png")

    save(card(250, 400, (70, 56, 96), (230, 190, 100)), "0_2/card_front.png")
    p = Pic(250, 400)
    p.img.alpha_composite(card(250, 400, (50, 60, 90), (140, 190, 240), "属性").resize((1000, 1600)))
    for k, name in enumerate(("攻击", "射速", "范围", "技能")):
        p.text((125, 100 + k * 70), name, 24, (220, 230, 255, 255), stroke=2)
    save(p.done(), "0_2/card_back.png")
    p = Pic(180, 16)
    p.rect((0, 0, 180, 16), fill=(16, 12, 24, 255), radius=8)
    save(p.done(), "0_2/bar_bg.png")
    bar = gradient_v(180, 16, (140, 255, 120, 255), (40, 160, 50, 255))
    save(bar, "0_2/bar_fill.png")

    p = Pic(210, 46)
    p.rect((2, 2, 208, 44), fill=(30, 20, 40, 230), outline=(230, 190, 100, 255), width=3, radius=14)
    save(p.done(), "0_2/name_plate.png")
    p = Pic(96, 40)
    p.rect((2, 2, 94, 38), fill=(60, 170, 60, 255), radius=12)
    p.text((48, 20), "已装备", 22, (255, 255, 255, 255), stroke=2, stroke_fill=(20, 80, 20, 255))
    p.outline(2)
    save(p.done(), "0_2/equip_mark.png")
    p = Pic(250, 400)
    p.rect((3, 3, 247, 397), outline=(120, 255, 120, 255), width=7, radius=22)
    p.glow(4, (120, 255, 120), 1.5)
    save(p.done(), "0_2/equip_frame.png")
    save(stamp("未拥有", (230, 70, 60), 200, 110), "0_2/not_have.png")
    save(stamp("已售罄", (230, 70, 60), 200, 110), "0_2/sold_out_stamp.png")
    p = Pic(210, 270)
    p.rect((0, 0, 210, 270), fill=(0, 0, 0, 150), radius=22)
    p.img.alpha_composite(stamp("已售罄", (255, 90, 80), 200, 110).resize((800, 440)), (20, 400))
    save(p.done(), "0_2/soldout.png")

    p = Pic(44, 44)  # parts icon: a gear
    pts = []
    for i in range(32):
        a = 2 * math.pi * i / 32
        r = 20 if (i // 2) % 2 == 0 else 15
        pts.append((22 + math.cos(a) * r, 22 + math.sin(a) * r))
    p.poly(pts, fill=(180, 190, 200, 255))
    p.circle(22, 22, 6, fill=(60, 60, 80, 255))
    p.outline(2)
    save(p.done(), "0_2/icon_parts.png")
    p = Pic(44, 44)  # damage icon: a sword
    p.poly([(8, 36), (30, 8), (38, 6), (36, 14), (12, 40)], fill=(220, 230, 240, 255))
    p.line([(8, 26), (20, 38)], (200, 150, 60, 255), 5)
    p.outline(2)
    save(p.done(), "0_2/icon_dps.png")
    p = Pic(250, 400)
    p.rect((0, 0, 250, 400), fill=(255, 250, 200, 200), radius=22)
    p.glow(8, (255, 230, 120), 1.5)
    save(p.done(), "0_2/lvlup_flash.png")

    save(card(210, 270, (70, 56, 96), (230, 190, 100)), "0_2/goods_card.png")
    save(card(300, 420, (40, 50, 90), (150, 200, 255)), "0_2/horn_page.png")
    save(chest(True), "0_2/chest_gold.png")
    save(chest(False), "0_2/chest_diamond.png")
    p = Pic(120, 90)
    for i, (x, y) in enumerate(((30, 60), (60, 62), (90, 60), (45, 40), (75, 40), (60, 22))):
        diamond(p, x, y, 20)
    p.outline(2.5)
    save(p.done(), "0_2/product_diamond.png")
    p = Pic(120, 90)
    for i, (x, y) in enumerate(((30, 64), (60, 66), (90, 64), (45, 46), (75, 46), (60, 28))):
        coin(p, x, y, 20)
    p.outline(2.5)
    save(p.done(), "0_2/product_gold.png")
    save(banner("宝箱", (200, 130, 40)), "0_2/title_chest.png")
    save(banner("特惠商店", (200, 60, 120), 480), "0_2/title_shop.png")
    save(banner("武器", (170, 90, 40)), "0_2/title_weapon.png")
    save(banner("号角", (60, 110, 200)), "0_2/title_horn.png")

    for name, gold, text in (("door_chest", True, "宝箱"), ("door_shop", False, "特惠商店")):
        p = Pic(320, 380)
        p.img.alpha_composite(card(320, 380, (80, 50, 40) if gold else (60, 40, 90),
                                   (240, 200, 100)).resize((1280, 1520)))
        if gold:
            p.img.alpha_composite(chest(True).resize((170 * 4 * 3 // 2, 140 * 4 * 3 // 2)), (130, 300))
        else:
            p.poly([(40, 100), (280, 100), (300, 150), (20, 150)], fill=(220, 60, 90, 255), outline=INK, width=3)
            for k in range(6):
                p.rect((30 + k * 44, 150, 52 + k * 44, 170), fill=(255, 255, 255, 255))
            p.rect((60, 170, 260, 280), fill=(90, 70, 60, 255), outline=INK, width=3)
            p.text((160, 225), "SALE", 44, (255, 230, 80, 255), stroke=3, cjk=False)
        p.text((160, 330), text, 40, (255, 240, 200, 255), stroke=4)
        save_button(p.done(), "0_2/" + name)


# ---------------------------------------------------------------------------------------------
# Effects: explosion and lightning frames


def explosion_frames():
    n = 8
    for i in range(n):
        t = (i + 1) / n
        p = Pic(96, 96)
        rnd = random.Random(90 + i)
        r = 14 + 32 * math.sqrt(t)
        fade = 1.0 if t < 0.6 else 1 - (t - 0.6) / 0.45
        for _ in range(9):  # smoke puffs
            a = rnd.uniform(0, 6.28)
            d = r * rnd.uniform(0.3, 0.7)
            pr = r * rnd.uniform(0.35, 0.55)
            c = mix((90, 80, 80), (50, 45, 50), t)
            p.circle(48 + math.cos(a) * d, 48 + math.sin(a) * d, pr,
                     fill=rgba(c, int(220 * fade * min(1.0, t * 1.6))))
        core = max(0.0, 1 - t * 1.15)
        if core > 0:
            p.circle(48, 48, r, fill=(255, 110, 20, int(255 * min(1.0, core * 1.6))))
            p.circle(48, 48, r * 0.72, fill=(255, 200, 60, int(255 * min(1.0, core * 1.4))))
            p.circle(48, 48, r * 0.42, fill=(255, 250, 215, int(255 * core)))
        for _ in range(6):  # sparks
            a = rnd.uniform(0, 6.28)
            d = r * rnd.uniform(0.8, 1.1)
            p.circle(48 + math.cos(a) * d, 48 + math.sin(a) * d, 2.5, fill=(255, 220, 120, int(255 * fade)))
        save(p.done(), "effect/baozha_%02d.png" % (i + 1))


def lightning_frames():
    for i in range(6):
        rnd = random.Random(100 + i % 3)
        p = Pic(160, 480, ss=2)
        pts = [(80 + rnd.uniform(-30, 30), 0)]
        while pts[-1][1] < 476:
            x, y = pts[-1]
            pts.append((max(10, min(150, x + rnd.uniform(-26, 26))), y + rnd.uniform(24, 44)))
        pts[-1] = (80, 480)
        a = 255 if i % 2 == 0 else 150
        if i >= 4:
            a = 90
        for k in range(3):  # branches
            j = rnd.randrange(2, len(pts) - 3)
            bx, by = pts[j]
            br = [(bx, by)]
            for _ in range(3):
                bx, by = bx + rnd.uniform(-30, 30), by + rnd.uniform(20, 34)
                br.append((bx, by))
            p.line(br, (200, 220, 255, a), 3)
        p.line(pts, (190, 210, 255, a), 9)
        p.line(pts, (255, 255, 255, a), 4)
        p.glow(6, (140, 170, 255), 1.6)
        save(p.done(), "effect/thunder/lightning_%02d.png" % (i + 1))


def effects():
    explosion_frames()
    lightning_frames()


# ---------------------------------------------------------------------------------------------
# Bitmap fonts (fonts/): a glyph atlas and its descriptor (the JSON of docs/formats.md, "Bitmap
# fonts"), written together so that they always agree.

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
    text = open(path, "rb").read().decode("gbk")
    import re
    return "".join(re.findall(r' name="([^"]*)"', text))


def bitmap_font(name, chars, size, top, bottom, edge):
    import json
    stroke = 2
    f = ImageFont.truetype(FONT_CJK, size)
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


def fonts():
    for name, (chars, size, top, bottom, edge) in BITMAP_FONTS.items():
        bitmap_font(name, chars or ASCII + CAPTIONS + table_names(), size, top, bottom, edge)


# ---------------------------------------------------------------------------------------------
# Splash, main scene and level selection

PIVOT_PX.update({
    "tree_trunk.png": (70, 356), "tree_crown.png": (170, 280), "tree_branch.png": (8, 30),
    "crow_body.png": (60, 40), "crow_head.png": (44, 36), "crow_wing.png": (100, 16),
    "crow_tail.png": (8, 20), "crow_leg.png": (10, 4),
})

MS = "publish/mainscene/"
RIGS.update({
    "MainTree": {
        "trunk": ("", 0, 0, 0, 0, [MS + "tree_trunk.png"]),
        "branch_l": ("trunk", -20, 220, 200, 1, [MS + "tree_branch.png"]),
        "branch_r": ("trunk", 16, 260, -20, 1, [MS + "tree_branch.png"]),
        "crown": ("trunk", 0, 300, 0, 2, [MS + "tree_crown.png"]),
    },
    "Crow": {  # "root" carries the whole bird when it flies
        "root": ("", 0, 0, 0, 0, []),
        "wing_far": ("root", 16, 10, -10, 0, [MS + "crow_wing.png"]),
        "leg": ("root", 0, -26, 0, 1, [MS + "crow_leg.png"]),
        "tail": ("root", 44, 0, 10, 2, [MS + "crow_tail.png"]),
        "body": ("root", 0, 0, 0, 3, [MS + "crow_body.png"]),
        "head": ("body", -40, 20, 0, 4, [MS + "crow_head.png"]),
        "wing": ("body", 20, 12, 0, 5, [MS + "crow_wing.png"]),
    },
})

CHAPTERS = [("第一章", "草地", "publish/beijing.png"), ("第二章", "山崖", "FightScene/bluff.png"),
            ("第三章", "幽谷", "FightScene/glen.png"), ("第四章", "密林", "FightScene/forest.png"),
            ("第五章", "月面", "FightScene/moon.png")]


def logo(p, cx, cy, size):
    p.text((cx, cy), "Nestguard", size, (255, 230, 120, 255), stroke=size * 0.08,
           stroke_fill=(90, 40, 10, 255), cjk=False)


def splash():
    img = gradient_v(W, H, (20, 16, 40, 255), (4, 4, 10, 255))
    p = Pic(W, H, ss=2)
    rnd = random.Random(120)
    for _ in range(120):
        p.circle(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(0.6, 1.8),
                 fill=(255, 255, 230, rnd.randrange(60, 200)))
    p.circle(568, 250, 150, fill=(255, 220, 120, 40))
    p.circle(568, 250, 110, fill=(255, 220, 120, 50))
    logo(p, 568, 440, 96)
    p.text((568, 540), "HATCHLIGHT STUDIO", 26, (200, 200, 230, 255), cjk=False)
    img.alpha_composite(p.done())
    img.alpha_composite(egg_portrait(0.5), (568 - 130, 150))
    save(img.convert("RGB"), "publish/workroom.png", colors=256)


def egg_portrait(s):
    """The egg holding a shotgun, put together from its skeleton parts (drawn first), scaled by s;
    its picture is 520 x 440 before scaling."""
    out = Image.new("RGBA", (520, 440))
    def put(name, x, y):
        im = Image.open(os.path.join(ROOT, EGG + name)).convert("RGBA")
        px, py = PIVOT_PX[name]
        out.alpha_composite(im, (int(x - px), int(y - py)))
    put("egg_foot.png", 305, 410)
    put("egg_body.png", 260, 420)
    put("egg_foot.png", 205, 414)
    put("egg_eyes.png", 205, 150)
    put("gun_shotgun.png", 200, 230)
    put("egg_wing.png", 240, 240)
    return out.resize((int(520 * s), int(440 * s)), Image.LANCZOS)


def tree_parts():
    p = Pic(140, 360)
    p.poly([(40, 356), (54, 200), (60, 20), (80, 20), (88, 200), (104, 356)], fill=(58, 40, 34, 255))
    for y in (80, 160, 240, 310):
        p.arc((50, y, 90, y + 30), 200, 340, (36, 24, 22, 255), 3)
    part(finish_part(p, 4), MS + "tree_trunk.png")
    p = Pic(340, 300)
    for cx, cy, r, c in ((170, 170, 120, (18, 46, 36)), (90, 190, 80, (16, 40, 32)),
                         (250, 190, 84, (16, 40, 32)), (170, 90, 90, (24, 58, 44)),
                         (120, 120, 60, (28, 66, 50)), (230, 120, 64, (28, 66, 50))):
        p.blob(cx, cy, r, r * 0.9, 0.08, cx + cy, fill=rgba(c))
    part(finish_part(p, 4, (0.4, 0.2)), MS + "tree_crown.png")
    p = Pic(160, 40)
    p.line([(8, 30), (80, 20), (150, 10)], (58, 40, 34, 255), 12)
    part(finish_part(p, 3), MS + "tree_branch.png")


def crow_parts():
    black, dark = (40, 36, 50), (24, 20, 30)
    p = Pic(120, 80)
    p.ellipse((10, 10, 110, 72), fill=rgba(black))
    part(finish_part(p, 3), MS + "crow_body.png")
    p = Pic(64, 60)
    p.circle(40, 34, 22, fill=rgba(black))
    p.poly([(24, 30), (0, 40), (24, 44)], fill=(240, 190, 40, 255))
    p.circle(32, 28, 6, fill=(255, 230, 80, 255))
    p.circle(31, 28, 3, fill=INK)
    part(finish_part(p, 3), MS + "crow_head.png")
    p = Pic(110, 60)
    p.poly([(100, 8), (60, 4), (10, 30), (30, 40), (20, 52), (60, 40), (104, 24)], fill=rgba(dark))
    part(finish_part(p, 3), MS + "crow_wing.png")
    p = Pic(60, 40)
    p.poly([(6, 14), (56, 4), (58, 34), (6, 26)], fill=rgba(dark))
    part(finish_part(p, 3), MS + "crow_tail.png")
    p = Pic(24, 34)
    p.line([(10, 4), (12, 26)], (220, 170, 40, 255), 4)
    p.line([(12, 26), (2, 32)], (220, 170, 40, 255), 3)
    p.line([(12, 26), (22, 32)], (220, 170, 40, 255), 3)
    part(p.done(), MS + "crow_leg.png")


def main_scene_art():
    img = gradient_v(W, H, (14, 18, 48, 255), (40, 36, 80, 255))
    p = Pic(W, H, ss=2)
    rnd = random.Random(130)
    for _ in range(140):
        p.circle(rnd.uniform(0, W), rnd.uniform(0, 380), rnd.uniform(0.6, 2.0),
                 fill=(255, 255, 230, rnd.randrange(60, 220)))
    p.circle(180, 110, 70, fill=(255, 250, 210, 40))
    p.circle(180, 110, 50, fill=(250, 245, 215, 255))
    p.circle(164, 98, 10, fill=(225, 220, 190, 255))
    p.circle(196, 126, 7, fill=(225, 220, 190, 255))
    hills = [(0, 400)] + [(x, 380 - 50 * math.sin(x / 170.0) - 30 * math.sin(x / 63.0))
                          for x in range(0, W + 40, 40)] + [(W, H), (0, H)]
    p.poly(hills, fill=(26, 30, 56, 255))
    hills = [(0, 470)] + [(x, 460 - 40 * math.sin(x / 120.0 + 1) - 14 * math.sin(x / 40.0))
                          for x in range(0, W + 40, 40)] + [(W, H), (0, H)]
    p.poly(hills, fill=(20, 36, 34, 255))
    p.poly([(0, 560), (300, 530), (700, 545), (W, 520), (W, H), (0, H)], fill=(14, 28, 22, 255))
    for x, y in ((1000, 420), (1080, 380), (960, 480), (1110, 480), (1040, 500)):  # the bush of eyes
        p.blob(x, y, 90, 70, 0.1, x, fill=(8, 18, 14, 255))
    for _ in range(300):
        x = rnd.uniform(0, W)
        y = rnd.uniform(540, H)
        p.line([(x, y), (x + rnd.uniform(-4, 4), y - rnd.uniform(6, 14))], (30, 60, 40, 200), 1.5)
    logo(p, 520, 86, 84)
    img.alpha_composite(p.done())
    save(img.convert("RGB"), MS + "main_bg.png", colors=256)

    p = Pic(974, 145, ss=2)
    for k in range(14):
        x = 40 + k * 68 + rnd.uniform(-10, 10)
        r = rnd.uniform(34, 62)
        p.circle(x, 90 - r * 0.3, r, fill=(190, 200, 230, 70))
    img = p.done().filter(ImageFilter.GaussianBlur(4))
    save(img, MS + "cloud.png")

    p = Pic(60, 30)  # eyes in the dark
    for cx in (16, 44):
        p.ellipse((cx - 11, 7, cx + 11, 23), fill=(255, 230, 60, 255))
        p.ellipse((cx - 3, 8, cx + 3, 22), fill=INK)
    p.glow(3, (255, 200, 40), 1.5)
    save(p.done(), "publish/simple_eye.png")

    p = Pic(180, 150)  # the chest/discount shop entrance
    p.img.alpha_composite(chest(True).resize((680, 560)), (0, 40))
    p.poly([(100, 10), (176, 24), (166, 70), (92, 56)], fill=(220, 50, 70, 255), outline=INK, width=3)
    p.text((134, 41), "SALE", 20, (255, 255, 255, 255), cjk=False)
    save(p.done(), "publish/onsale.png")

    p = Pic(150, 190)  # the horn shop entrance: a horn on a signpost
    p.rect((66, 40, 84, 188), fill=(90, 60, 40, 255), outline=INK, width=3)
    p.rect((10, 100, 140, 150), fill=(150, 100, 60, 255), outline=INK, width=3, radius=8)
    p.text((75, 125), "号角", 30, (255, 240, 200, 255), stroke=2)
    p.img.alpha_composite(horn_badge("horn1").resize((440, 440)), (80, 0))
    save(p.done(), MS + "horn_sign.png")

    p = Pic(70, 40)  # crow mark A: a glint under the crow
    p.ellipse((6, 12, 64, 30), fill=(255, 240, 160, 110))
    p.glow(4, (255, 230, 120), 1.0)
    save(p.done(), MS + "crow_mark_a.png")
    p = Pic(44, 54)  # crow mark B: "!" bubble that blinks
    p.ellipse((2, 2, 42, 42), fill=(255, 255, 255, 255))
    p.poly([(14, 36), (10, 52), (26, 40)], fill=(255, 255, 255, 255))
    p.rect((19, 8, 25, 28), fill=(220, 40, 40, 255), radius=3)
    p.circle(22, 34, 3.5, fill=(220, 40, 40, 255))
    p.outline(2.5)
    save(p.done(), MS + "crow_mark_b.png")

    for name, color, text in (("btn_levels", "green", "闯关"), ("btn_endless", "purple", "无尽"),
                              ("btn_weapons", "orange", "武器")):
        save_button(button(240, 90, color, text, 44), MS + name)
    tree_parts()
    crow_parts()


def level_select_art():
    save(screen_bg((26, 30, 60), (8, 8, 20), 140, "stars"), "selectdlevel/ls_bg.png", colors=256)
    for i, (num, name, bg) in enumerate(CHAPTERS):
        p = Pic(840, 540, ss=2)
        p.rect((4, 4, 836, 536), fill=(80, 56, 40, 255), radius=30)
        p.rect((14, 14, 826, 526), fill=(120, 86, 56, 255), radius=24)
        pic = Image.open(os.path.join(ROOT, bg)).convert("RGBA").resize((780, 440))
        pic = pic.resize((1560, 880))
        p.img.alpha_composite(pic, (60, 140))
        p.rect((30, 70, 810, 510), fill=(0, 0, 0, 70), radius=10)
        p.rect((30, 70, 810, 510), outline=(60, 40, 30, 255), width=6, radius=10)
        p.rect((250, 12, 590, 66), fill=(60, 40, 30, 255), radius=16)
        p.text((420, 40), "%s  %s" % (num, name), 34, (255, 230, 150, 255), stroke=3)
        p.outline(3)
        save(p.done(), "selectdlevel/ls_panel%d.png" % (i + 1), colors=256)
    b = Pic(50, 50)
    b.circle(25, 25, 23, fill=(160, 100, 30, 255))
    b.circle(25, 24, 20, fill=(250, 190, 60, 255))
    b.circle(25, 21, 14, fill=(255, 220, 120, 255))
    b.outline(2)
    img = b.done()
    save_button(img, "selectdlevel/level_btn")
    colors = [(80, 170, 60), (140, 120, 100), (40, 150, 140), (60, 110, 40), (130, 110, 190)]
    for i, c in enumerate(colors):
        p = Pic(110, 90)
        p.rect((4, 4, 106, 86), fill=rgba(shade(c, 0.6)), radius=16)
        p.rect((4, 4, 106, 80), fill=rgba(c), radius=16)
        p.text((55, 42), str(i + 1), 48, (255, 255, 255, 255), stroke=3, cjk=False)
        p.outline(3)
        img = p.done()
        save(img, "selectdlevel/tab_%d.png" % (i + 1))
        save(pressed(img), "selectdlevel/tab_%d_p.png" % (i + 1))
        save(greyed(img), "selectdlevel/tab_%d_d.png" % (i + 1))
    p = Pic(110, 90)
    p.rect((2, 2, 108, 88), outline=(255, 240, 120, 255), width=5, radius=16)
    p.glow(3, (255, 220, 80), 1.5)
    save(p.done(), "selectdlevel/tab_check.png")
    p = Pic(72, 72)
    p.circle(36, 36, 32, fill=(60, 70, 110, 255))
    p.poly([(18, 28), (30, 28), (44, 16), (44, 56), (30, 44), (18, 44)], fill=(255, 255, 255, 255))
    p.arc((38, 22, 62, 50), 300, 60, (255, 255, 255, 255), 4)
    p.outline(2.5)
    save_button(p.done(), "selectdlevel/sound_on")


def menus():
    splash()
    main_scene_art()
    level_select_art()


GROUPS = {
    "backgrounds": backgrounds, "overlays": overlays, "battle": battle_bits, "bullets": bullets,
    "egg": egg_parts, "weapons": weapon_items, "monsters": monsters, "ui": shared_ui,
    "shops": shop_art, "effects": effects, "fonts": fonts, "menus": menus,
}


def main(argv):
    names = list(GROUPS)
    if len(argv) > 1 and argv[1] == "--only":
        names = argv[2:]
    for name in names:  # "menus" uses the egg and the backgrounds: keep this order
        GROUPS[name]()


if __name__ == "__main__":
    main(sys.argv)
