"""Shared UI pieces (group "ui"): buttons with their pressed and disabled looks, panels, icons,
the horn badges and banners. The shops and menus draw their own buttons and banners with the
drawers here."""

import math

import numpy as np
from PIL import Image, ImageFilter

from .kit import INK, Pic, framed_slab, radial, rgba, save, shade, take_words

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
    worded = take_words()
    save(img, rel + ".png", worded=worded)
    save(pressed(img), rel + "_p.png", worded=worded)
    save(greyed(img), rel + "_d.png", worded=worded)


def panel(w, h, fill=(52, 40, 70), edge=(220, 180, 90), title="", title_color=(255, 230, 140)):
    p = framed_slab(w, h, fill, edge, margin=4, lip=6, inset=14, radius=26, inner_radius=18,
                    line=4, dark=0.6)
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


def draw():
    save(Image.new("RGBA", (1136, 640), (0, 0, 0, 150)), "ui/grey.png")
    # a thin band, so that a ring round a tall target still fits on the screen
    save(ring(160, (255, 230, 100), 5), "ui/guangquan.png")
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
    p.gear(70, 70, 48, 66, 58, 3, (150, 160, 175, 255))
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

    p = Pic(48, 56)  # the padlock on what is not open yet
    p.arc((10, 3, 38, 35), 180, 360, (190, 196, 210, 255), 6)
    p.line([(10, 19), (10, 27)], (190, 196, 210, 255), 6, round_caps=False)
    p.line([(38, 19), (38, 27)], (190, 196, 210, 255), 6, round_caps=False)
    p.rect((4, 24, 44, 53), fill=(236, 180, 60, 255), radius=6)
    p.circle(24, 35, 5, fill=(70, 44, 20, 255))
    p.rect((22, 36, 26, 46), fill=(70, 44, 20, 255))
    p.outline(3)
    save(p.done(), "ui/lock.png")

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
    settings_art()


def settings_art():
    """The settings panel's pictures: its frame (the title is a label, so that it can be read in
    either language), the switches and the gear that opens it."""
    save(panel(640, 520), "ui/panel_settings.png")
    for name, track, knob_x in (("switch_off", (110, 110, 125), 30), ("switch_on", (70, 175, 70), 90)):
        p = Pic(120, 60)
        p.rect((4, 8, 116, 56), fill=rgba(shade(track, 0.6)), radius=24)
        p.rect((4, 6, 116, 52), fill=rgba(track), radius=24)
        p.circle(knob_x, 29, 22, fill=(245, 245, 240, 255))
        p.circle(knob_x, 26, 16, fill=(255, 255, 255, 255))
        p.outline(3)
        save(p.done(), "ui/%s.png" % name)
    p = Pic(80, 80)  # the gear: a round blue button with a white cog
    p.circle(40, 40, 36, fill=(40, 70, 130, 255))
    p.circle(40, 38, 32, fill=(70, 120, 200, 255))
    p.gear(40, 38, 48, 25, 19, 3, (255, 255, 255, 255))
    p.circle(40, 38, 9, fill=(70, 120, 200, 255))
    p.outline(3)
    save_button(p.done(), "ui/btn_settings")
