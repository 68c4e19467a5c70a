"""The shops (group "shops", 0_2/): their backgrounds, weapon cards, goods, chests, stamps and
titles."""

from PIL import Image

from .kit import INK, Pic, framed_slab, gradient_v, rgba, save, screen_bg, shade
from .ui import banner, coin, diamond, panel, save_button


def card(w, h, fill, edge, title=""):
    p = framed_slab(w, h, fill, edge, margin=3, lip=5, inset=12, radius=22, inner_radius=16,
                    line=3, dark=0.55)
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


def pile(draw, spots):
    """A heap of coins or diamonds (`draw`), one on each of the `spots`."""
    p = Pic(120, 90)
    for x, y in spots:
        draw(p, x, y, 20)
    p.outline(2.5)
    return p.done()


def stamp(text, color, w, h, angle=-14):
    p = Pic(w, h)
    p.rect((10, h / 2 - 34, w - 10, h / 2 + 34), outline=rgba(color), width=6, radius=10)
    p.text((w / 2, h / 2), text, 40, rgba(color))
    img = p.done().rotate(angle, resample=Image.BICUBIC)
    return img


def draw():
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
    p.gear(22, 22, 32, 20, 15, 2, (180, 190, 200, 255))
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
    save(pile(diamond, ((30, 60), (60, 62), (90, 60), (45, 40), (75, 40), (60, 22))),
         "0_2/product_diamond.png")
    save(pile(coin, ((30, 64), (60, 66), (90, 64), (45, 46), (75, 46), (60, 28))),
         "0_2/product_gold.png")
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
