"""Monsters (group "monsters"), facing left: the skeleton parts of the ghost, the spider, the
chomper, the spider egg and the bull, which live next to their skeleton files in Enemy/<kind>/,
and the single pictures of the slime, the ball and the spider's thread."""

import math
import random

from .kit import INK, Pic, finish_part, rgba, save, save_part, shade

# The joint of each part, in pixels from the top left of its picture.
PIVOTS = {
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

RIGS = {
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
    save_part(finish_part(p, 5, (0.35, 0.2)), base + "ghost_body.png", PIVOTS)

    p = Pic(130, 100)
    p.ellipse((8, 10, 52, 62), fill=INK)
    p.ellipse((66, 14, 106, 62), fill=INK)
    p.circle(26, 36, 8, fill=(120, 255, 255, 255))
    p.circle(82, 38, 7, fill=(120, 255, 255, 255))
    p.ellipse((34, 66, 64, 96), fill=INK)
    p.glow(3, (120, 255, 255), 0.8)
    save_part(p.done(), base + "ghost_face.png", PIVOTS)

    p = Pic(80, 56)
    p.ellipse((4, 8, 76, 48), fill=(200, 240, 255, 235))
    save_part(finish_part(p, 4), base + "ghost_arm.png", PIVOTS)

    p = Pic(100, 80)
    p.line([(90, 10), (60, 30), (40, 60), (14, 66)], (200, 240, 255, 200), 22)
    save_part(finish_part(p, 4), base + "ghost_tail.png", PIVOTS)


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
    save_part(finish_part(p, 5), base + "spider_abdomen.png", PIVOTS)

    p = Pic(120, 100)
    p.ellipse((8, 10, 112, 92), fill=(66, 40, 90, 255))
    for x, y, r in ((30, 40, 10), (52, 32, 9), (24, 60, 6), (46, 56, 6)):
        p.circle(x, y, r, fill=(255, 40, 40, 255))
        p.circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill=(255, 220, 220, 255))
    p.poly([(16, 80), (6, 98), (26, 88)], fill=(235, 235, 220, 255))
    p.poly([(36, 84), (30, 100), (46, 90)], fill=(235, 235, 220, 255))
    img = finish_part(p, 5)
    save_part(img, base + "spider_head.png", PIVOTS)
    for front, name in ((True, "spider_leg_front"), (False, "spider_leg_back")):
        save_part(spider_leg(front), base + name + ".png", PIVOTS)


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
    save_part(finish_part(p, 7), base + "chomper_body.png", PIVOTS)

    p = Pic(120, 80)
    p.ellipse((6, 10, 114, 74), fill=rgba(shade(green, 0.8)))
    for x in (24, 56, 88):
        p.ellipse((x - 12, 50, x + 12, 76), fill=(220, 220, 150, 255))
    save_part(finish_part(p, 5), base + "chomper_foot.png", PIVOTS)

    p = Pic(250, 80)  # neck segment, joins at the right end
    p.rect((6, 10, 244, 70), fill=rgba(green), radius=30)
    for x in range(30, 240, 36):
        p.arc((x - 16, 12, x + 16, 68), 250, 110, rgba(dark), 5)
    save_part(finish_part(p, 5), base + "chomper_neck.png", PIVOTS)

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
    save_part(finish_part(p, 6), base + "chomper_head.png", PIVOTS)

    p = Pic(240, 100)  # lower jaw, hinge at the right
    p.poly([(10, 20), (230, 16), (226, 60), (150, 90), (40, 80)], fill=rgba(shade(green, 0.9)))
    p.poly([(14, 22), (226, 18), (220, 36), (20, 40)], fill=(200, 60, 80, 255))
    for k in range(7):
        x = 26 + k * 28
        p.poly([(x, 38), (x + 12, 38), (x + 6, 14)], fill=(255, 255, 240, 255))
    save_part(finish_part(p, 6), base + "chomper_jaw.png", PIVOTS)

    p = Pic(180, 90)  # leaf on the back, stem at the left
    p.poly([(10, 45), (60, 10), (150, 14), (176, 45), (150, 76), (60, 80)], fill=(60, 150, 50, 255))
    p.line([(10, 45), (170, 45)], rgba(dark), 5)
    save_part(finish_part(p, 5), base + "chomper_leaf.png", PIVOTS)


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
        save_part(finish_part(p, 3), base + name + ".png", PIVOTS)
    p = Pic(100, 100)
    p.circle(50, 50, 30, fill=(200, 120, 255, 160))
    p.glow(10, (200, 120, 255), 1.4)
    save_part(p.done(), base + "spideregg_glow.png", PIVOTS)


def bull_parts():
    base = "Enemy/Bull/"
    skin, dark, plate = (140, 124, 118), (96, 84, 82), (170, 154, 140)
    p = Pic(400, 270)
    p.ellipse((10, 20, 390, 260), fill=rgba(skin))
    for x in (110, 200, 290):
        p.arc((x - 60, 30, x + 60, 250), 250, 290, rgba(dark), 8)
    p.ellipse((60, 40, 240, 120), fill=rgba(plate, 180))
    save_part(finish_part(p, 7), base + "xiniu_body.png", PIVOTS)

    p = Pic(250, 200)  # head with horn, faces left; joins the body at the right
    p.poly([(20, 130), (50, 80), (140, 50), (230, 70), (240, 150), (170, 190), (60, 180)], fill=rgba(skin))
    p.poly([(30, 110), (8, 12), (70, 90)], fill=(240, 230, 205, 255))  # big horn
    p.poly([(90, 70), (86, 30), (118, 62)], fill=(240, 230, 205, 255))  # small horn
    p.poly([(170, 60), (190, 16), (206, 66)], fill=rgba(dark))  # ear
    p.ellipse((120, 90, 150, 116), fill=(255, 240, 120, 255))
    p.ellipse((128, 94, 144, 114), fill=(200, 30, 20, 255))
    p.line([(112, 82), (152, 92)], INK, 6)  # angry brow
    p.ellipse((36, 140, 52, 152), fill=INK)
    save_part(finish_part(p, 7), base + "xiniu_head.png", PIVOTS)

    p = Pic(90, 160)
    p.rect((10, 6, 80, 150), fill=rgba(shade(skin, 0.9)), radius=24)
    p.rect((6, 124, 84, 156), fill=rgba(dark), radius=12)
    save_part(finish_part(p, 6), base + "xiniu_leg.png", PIVOTS)

    p = Pic(80, 70)
    p.line([(10, 10), (40, 30), (60, 58)], rgba(dark), 10)
    p.circle(62, 58, 10, fill=INK)
    save_part(finish_part(p, 4), base + "xiniu_tail.png", PIVOTS)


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


def draw():
    ghost_parts()
    spider_parts()
    chomper_parts()
    spideregg_parts()
    bull_parts()
    monster_pictures()
