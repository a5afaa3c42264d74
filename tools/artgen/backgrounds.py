"""Full-screen backgrounds, 1080 x 1920, pivot at the centre.

The doll stands around the middle of the screen; the floor line sits near y = 1500 so
feet land on the ground in the scene layouts. Details stay at the edges and the top.
"""

import math
import random

from svgkit import P, smooth, ellipse_path, dark, light, mix, heart, rounded_star, poly
import palette as C

W, H = 1080, 1920


def _rng(seed):
    return random.Random(seed)


def sky(d, top, bottom, mid=None):
    stops = [(0, top), (100, bottom)] if mid is None else [(0, top), (55, mid), (100, bottom)]
    d.rect(0, 0, W, H, fill=d.lin(stops))


def stars(d, seed, n, colour="#ffffff", y_max=1100, big=6):
    r = _rng(seed)
    for i in range(n):
        x, y = r.random() * W, r.random() * y_max
        s = 2 + r.random() * 3
        if i % 6 == 0:
            d.path(rounded_star(x, y, s * 2.6, s * 1.1, 4, -90), colour, None, 0, 0.9)
        else:
            d.circle(x, y, s * 0.8, fill=colour, opacity=0.5 + r.random() * 0.5)


def cloud(d, x, y, s, colour="#ffffff", opacity=0.9):
    p = smooth([(x - 110 * s, y + 30 * s), (x - 95 * s, y - 10 * s), (x - 50 * s, y - 30 * s), (x - 20 * s, y - 62 * s),
                (x + 35 * s, y - 60 * s), (x + 62 * s, y - 28 * s), (x + 105 * s, y - 18 * s), (x + 118 * s, y + 28 * s)],
               True, 0.9)
    d.path(p, colour, None, 0, opacity)


def hills(d, y, colour, amp=60, seed=1, bumps=4):
    r = _rng(seed)
    pts = [(-20, H + 20), (-20, y)]
    for i in range(bumps + 1):
        x = i * W / bumps
        pts.append((x, y - amp * (0.4 + 0.6 * r.random())))
    pts += [(W + 20, y), (W + 20, H + 20)]
    d.path(smooth(pts, True, 0.6), colour)


def tree(d, x, y, s, leaf, trunk="#9a6a50"):
    d.rect(x - 14 * s, y - 120 * s, 28 * s, 130 * s, 10 * s, fill=trunk)
    for dx, dy, r in ((0, -200, 90), (-70, -150, 70), (70, -150, 70), (-30, -260, 65), (40, -250, 60)):
        d.circle(x + dx * s, y + dy * s, r * s, fill=leaf)
    for dx, dy, r in ((-30, -230, 26), (40, -180, 20)):
        d.circle(x + dx * s, y + dy * s, r * s, fill=light(leaf, 0.3), opacity=0.8)


def flowers(d, seed, n, y0, y1, colours):
    r = _rng(seed)
    for i in range(n):
        x, y = r.random() * W, y0 + r.random() * (y1 - y0)
        if 300 < x < 780 and y < 1560:
            x = x * 0.3 if x < 540 else W - (W - x) * 0.3
        c = colours[i % len(colours)]
        for k in range(5):
            a = math.radians(k * 72)
            d.circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 8, fill=c)
        d.circle(x, y, 5, fill=C.BUTTER)


def castle(d, x, y, s, wall, roof):
    for cx, w, h, rh in ((-150, 90, 300, 130), (150, 90, 300, 130), (0, 140, 420, 180), (-70, 110, 220, 0), (70, 110, 220, 0)):
        bx = x + cx * s
        d.rect(bx - w / 2 * s, y - h * s, w * s, h * s, 0, fill=wall)
        if rh:
            d.path(poly([(bx - w / 2 * s - 10 * s, y - h * s), (bx, y - (h + rh) * s), (bx + w / 2 * s + 10 * s, y - h * s)]), roof)
            d.rect(bx - 14 * s, y - (h - 60) * s, 28 * s, 46 * s, 14 * s, fill=light(C.BUTTER, 0.2))
    d.path(P().M(x - 40 * s, y).L(x - 40 * s, y - 90 * s).Q(x, y - 140 * s, x + 40 * s, y - 90 * s).L(x + 40 * s, y).Z(), dark(wall, 0.25))


def floor(d, y, colour, tiles=None):
    d.rect(0, y, W, H - y, fill=d.lin([(0, light(colour, 0.1)), (100, dark(colour, 0.15))]))
    if tiles:
        for i in range(-6, 16):
            d.line(540 + (i - 5) * 40, y, 540 + (i - 5) * 220, H, tiles, 3, 0.5)
        for k in range(1, 6):
            yy = y + (H - y) * (k / 6) ** 1.6
            d.line(0, yy, W, yy, tiles, 3, 0.5)


def curtains(d, colour, tie=C.GOLD):
    for s in (1, -1):
        x0 = 0 if s > 0 else W
        pts = [(x0, 0), (x0 + s * 260, 0), (x0 + s * 200, 500), (x0 + s * 120, 800), (x0 + s * 160, 1300), (x0 + s * 90, 1920),
               (x0, 1920)]
        d.path(smooth(pts, True, 0.5), d.lin([(0, light(colour, 0.15)), (100, dark(colour, 0.2))], 0, 0, 100, 0))
        for k in range(3):
            d.path(P().M(x0 + s * (60 + k * 60), 0).Q(x0 + s * (40 + k * 40), 600, x0 + s * (30 + k * 30), 1900), None,
                   dark(colour, 0.3), 6, 0.5)
        # A tieback gathering the curtain at its waist: a sash across it and a tassel.
        d.path(P().M(x0, 790).Q(x0 + s * 80, 815, x0 + s * 138, 800).L(x0 + s * 142, 834)
               .Q(x0 + s * 80, 852, x0, 828).Z(), tie, dark(tie, 0.35), 3)
        d.line(x0 + s * 140, 818, x0 + s * 150, 868, dark(tie, 0.2), 5)
        d.path(P().M(x0 + s * 150, 862).Q(x0 + s * 166, 900, x0 + s * 150, 912)
               .Q(x0 + s * 134, 900, x0 + s * 150, 862).Z(), tie, dark(tie, 0.35), 2)
    d.path(P().M(0, 0).L(W, 0).L(W, 120).Q(810, 190, 540, 130).Q(270, 190, 0, 120).Z(), dark(colour, 0.1))


def chandelier(d, x, y, s, metal=C.GOLD):
    d.line(x, 0, x, y - 40 * s, metal, 4)
    d.path(P().M(x - 120 * s, y).Q(x, y + 70 * s, x + 120 * s, y), None, metal, 8 * s)
    for k in range(-2, 3):
        cx = x + k * 58 * s
        cy = y + 30 * s - abs(k) * 10 * s
        d.circle(cx, cy - 28 * s, 26 * s, fill=d.rad([(0, ("#fff6c8", 0.9)), (100, ("#fff6c8", 0))]))
        d.rect(cx - 5 * s, cy - 26 * s, 10 * s, 24 * s, 3, fill=C.CREAM)
        d.path(P().M(cx, cy - 44 * s).Q(cx + 8 * s, cy - 34 * s, cx, cy - 28 * s).Q(cx - 8 * s, cy - 34 * s, cx, cy - 44 * s).Z(), "#ffd36b")
    for k in range(-3, 4):
        d.path(P().M(x + k * 34 * s, y + 20 * s).L(x + k * 30 * s, y + 80 * s), None, "#e8f4ff", 3, 0.8)
        d.circle(x + k * 30 * s, y + 84 * s, 6 * s, fill="#e8f4ff")


def window(d, x, y, w, h, sky_top, sky_bottom, frame=C.CREAM):
    d.rect(x - 12, y - 12, w + 24, h + 24, 20, fill=frame)
    d.rect(x, y, w, h, 12, fill=d.lin([(0, sky_top), (100, sky_bottom)]))
    d.line(x + w / 2, y, x + w / 2, y + h, frame, 10)
    d.line(x, y + h * 0.45, x + w, y + h * 0.45, frame, 10)


def skyline(d, y, colour, seed, lit=C.BUTTER):
    r = _rng(seed)
    x = -10
    while x < W:
        w = 80 + r.random() * 90
        h = 200 + r.random() * 380
        d.rect(x, y - h, w, h + 10, 0, fill=colour)
        for wy in range(int(y - h + 30), int(y - 20), 44):
            for wx in range(int(x + 16), int(x + w - 20), 30):
                if r.random() < 0.45:
                    d.rect(wx, wy, 14, 20, 2, fill=lit, opacity=0.85)
        x += w + 6


def spotlight(d, x, colour, spread=260, opacity=0.28):
    d.path(poly([(x - 30, 0), (x + 30, 0), (540 + (x - 540) * 0.2 + spread, 1650), (540 + (x - 540) * 0.2 - spread, 1650)]),
           d.lin([(0, (colour, opacity)), (100, (colour, 0))]))


def hearts_scatter(d, seed, n, colour, y_max=1300, opacity=0.35):
    r = _rng(seed)
    for _ in range(n):
        x, y = r.random() * W, r.random() * y_max
        if 300 < x < 780:
            continue
        d.path(heart(x, y, 14 + r.random() * 20), colour, None, 0, opacity)


# ---------------------------------------------------------------- the scenes

def meadow(d):
    sky(d, "#9fdcff", "#fff2f8")
    d.circle(860, 260, 110, fill=d.rad([(0, "#fff7c4"), (70, ("#ffe08a", 0.7)), (100, ("#ffe08a", 0))]))
    cloud(d, 220, 300, 1.2)
    cloud(d, 820, 520, 0.9)
    hills(d, 1200, "#b9ecc8", 80, 3)
    hills(d, 1380, "#8fdcab", 60, 5)
    tree(d, 120, 1330, 1.0, "#7ccf9a")
    tree(d, 980, 1300, 0.85, "#6cc48d")
    hills(d, 1560, "#7fcf9b", 30, 7, 3)
    flowers(d, 11, 26, 1450, 1880, [C.PINK, C.CREAM, C.LILAC, C.PEACH])


def castle_garden(d):
    sky(d, "#c9b8ff", "#ffe1ef", "#f4c9f0")
    stars(d, 3, 26, "#ffffff", 600)
    cloud(d, 240, 420, 1.0, "#ffffff", 0.7)
    castle(d, 540, 1180, 1.3, "#f5e6ff", "#b59cff")
    hills(d, 1260, "#cfeee0", 40, 8)
    hills(d, 1480, "#a7e3c5", 40, 9)
    for x in (90, 990):
        tree(d, x, 1500, 0.9, "#8ed6b0")
    flowers(d, 12, 24, 1500, 1890, [C.PINK, C.LILAC, C.CREAM])


def bedroom(d):
    d.rect(0, 0, W, H, fill="#ffe3ef")
    for x in range(0, W + 1, 90):
        d.rect(x, 0, 40, 1400, 0, fill="#ffd3e6", opacity=0.7)
    window(d, 300, 260, 480, 520, "#9fdcff", "#e6f6ff")
    cloud(d, 430, 420, 0.45)
    for s in (1, -1):
        x0 = 300 if s > 0 else 780
        d.path(smooth([(x0 - s * 20, 230), (x0 + s * 70, 230), (x0 + s * 40, 620), (x0 + s * 60, 820), (x0 - s * 40, 820)], True, 0.5),
               C.LILAC, None, 0, 0.95)
    d.rect(0, 1400, W, 520, 0, fill=d.lin([(0, "#f3d2b6"), (100, "#e2b896")]))
    d.ellipse(540, 1640, 420, 120, fill="#c9b8ff", opacity=0.8)
    d.ellipse(540, 1640, 330, 85, fill="#e3d8ff", opacity=0.9)
    # a shelf with a plant and a lamp glow at the sides
    d.rect(60, 900, 200, 16, 6, fill="#f3d2b6")
    d.rect(110, 840, 50, 60, 10, fill=C.PEACH)
    for a in (-30, 0, 30):
        d.ellipse(135 + a * 0.8, 810, 18, 34, fill="#8fdcab")
    d.circle(940, 760, 140, fill=d.rad([(0, ("#fff6c8", 0.7)), (100, ("#fff6c8", 0))]))
    d.path(poly([(890, 720), (990, 720), (960, 640), (920, 640)]), C.BUTTER)
    d.rect(934, 720, 12, 160, 4, fill="#e2b896")
    hearts_scatter(d, 5, 10, C.PINK, 1300, 0.25)


def beach(d):
    sky(d, "#7fd3ff", "#ffe8d0")
    d.circle(780, 820, 120, fill="#fff1b8")
    cloud(d, 260, 380, 1.0)
    d.rect(0, 900, W, 500, 0, fill=d.lin([(0, "#5ec4e8"), (100, "#9fe6f0")]))
    for y in range(940, 1380, 60):
        d.path(P().M(80, y).Q(200, y - 12, 320, y).M(700, y + 20).Q(820, y + 8, 940, y + 20), None, "#ffffff", 5, 0.5)
    d.path(smooth([(-20, 1380), (300, 1340), (700, 1370), (1100, 1330), (1100, 1940), (-20, 1940)], True, 0.6), "#ffe2b0")
    d.path(P().M(940, 1500).Q(960, 1100, 900, 900), None, "#b98a5a", 26)
    for a in (-60, -20, 20, 60, 100):
        r = math.radians(a - 90)
        d.path(P().M(900, 900).Q(900 + 120 * math.cos(r + 0.4), 900 + 120 * math.sin(r + 0.4) - 40,
                                  900 + 190 * math.cos(r), 900 + 190 * math.sin(r)), None, "#5fbf7f", 24)
    for x, c in ((160, C.CORAL), (260, C.PINK)):
        d.path(rounded_star(x, 1700, 34, 15), c)


def fairy_forest(d):
    sky(d, "#2f4a6e", "#9fd6c0", "#4f7f8a")
    stars(d, 7, 30, "#fff6c8", 700)
    d.circle(200, 260, 80, fill="#fff6d8")
    for x, s, c in ((60, 1.3, "#2f6a5a"), (1020, 1.4, "#2f6a5a"), (250, 1.0, "#3f8a6e"), (840, 1.0, "#3f8a6e")):
        tree(d, x, 1400, s, c, "#5a4060")
    hills(d, 1420, "#4fa07e", 30, 4)
    r = _rng(9)
    for _ in range(26):
        x, y = r.random() * W, 500 + r.random() * 1300
        d.circle(x, y, 18, fill=d.rad([(0, ("#fff6a0", 0.9)), (100, ("#fff6a0", 0))]))
        d.circle(x, y, 3.5, fill="#ffffe0")
    for x in (130, 300, 800, 950):
        d.rect(x - 8, 1620, 16, 40, 6, fill=C.CREAM)
        d.path(P().M(x - 40, 1626).Q(x, 1560, x + 40, 1626).Z(), C.CORAL)
        d.circle(x - 12, 1606, 6, fill="#ffffff")


def candy_sky(d):
    sky(d, "#ffc3e1", "#c8f0ff", "#e5d4ff")
    for x, y, s in ((200, 300, 1.1), (860, 480, 0.8), (500, 760, 0.6), (140, 1000, 0.7), (940, 1120, 0.9)):
        cloud(d, x, y, s, "#ffffff", 0.85)
    # a rainbow arc behind the doll
    for k, c in enumerate((C.CORAL, C.PEACH, C.BUTTER, C.MINT, C.SKY, C.LILAC)):
        r = 640 - k * 34
        d.path(P().M(540 - r, 1500).C(540 - r, 1500 - r * 1.33, 540 + r, 1500 - r * 1.33, 540 + r, 1500), None, c, 36, 0.75)
    for x, y, s in ((80, 1500, 1.5), (1000, 1500, 1.5), (540, 1580, 2.2)):
        cloud(d, x, y, s, "#ffffff", 1)
    d.rect(0, 1560, W, 360, 0, fill="#ffffff")
    stars(d, 21, 14, "#ffffff", 1200)


def ballroom(d):
    d.rect(0, 0, W, H, fill=d.lin([(0, "#3a2a5e"), (100, "#6a3a6e")]))
    for x in (90, 330, 750, 990):
        d.rect(x - 45, 200, 90, 1200, 8, fill=d.lin([(0, "#f3e4c8"), (100, "#c9b28a")], 0, 0, 100, 0))
        d.rect(x - 60, 180, 120, 40, 6, fill="#f3e4c8")
        d.rect(x - 60, 1380, 120, 40, 6, fill="#c9b28a")
    d.path(P().M(380, 1400).L(380, 560).Q(540, 380, 700, 560).L(700, 1400).Z(), "#241a42")
    stars(d, 31, 24, "#fff6c8", 1300)
    chandelier(d, 540, 260, 1.6)
    floor(d, 1400, "#d9c3a0", "#b89a6e")
    d.ellipse(540, 1620, 360, 80, fill="#ffffff", opacity=0.18)


def stage(d):
    d.rect(0, 0, W, H, fill="#1c1838")
    for x, c in ((200, "#ff9ccf"), (540, "#fff6c8"), (880, "#8fd3ff")):
        spotlight(d, x, c)
    curtains(d, "#8e2a5c")
    floor(d, 1460, "#3a2a4e")
    d.ellipse(540, 1560, 380, 70, fill="#fff6c8", opacity=0.3)
    stars(d, 41, 16, "#fff6c8", 1200)


def night_city(d):
    sky(d, "#1c1838", "#7b5cd6", "#3a2a6e")
    stars(d, 51, 40, "#ffffff", 800)
    d.circle(820, 280, 90, fill="#fff1c8")
    d.circle(790, 260, 80, fill="#2a2250", opacity=0.9)
    skyline(d, 1380, "#2b2350", 52)
    skyline(d, 1450, "#3a2f66", 53, "#ffd36b")
    d.rect(0, 1450, W, 470, 0, fill=d.lin([(0, "#4a3a7e"), (100, "#2b2350")]))
    for x in (120, 960):
        d.rect(x - 6, 1200, 12, 300, 4, fill="#a49ad0")
        d.circle(x, 1200, 30, fill=d.rad([(0, ("#fff3c4", 1)), (100, ("#fff3c4", 0))]))


def red_carpet(d):
    d.rect(0, 0, W, H, fill=d.lin([(0, "#2b2350"), (100, "#5a2a5c")]))
    r = _rng(61)
    for _ in range(40):
        x, y = r.random() * W, r.random() * 1200
        d.circle(x, y, 10 + r.random() * 26, fill="#ffffff", opacity=0.06 + r.random() * 0.08)
    for x in (80, 1000):
        d.rect(x - 30, 1100, 60, 420, 8, fill=C.GOLD)
        d.circle(x, 1090, 36, fill=light(C.GOLD, 0.3))
    d.path(P().M(0, 1280).Q(540, 1330, W, 1280), None, "#e0365f", 14)
    d.path(poly([(380, 1320), (700, 1320), (980, 1920), (100, 1920)]), d.lin([(0, "#c8284e"), (100, "#8e1a3c")]))
    d.rect(0, 1320, W, 8, 0, fill="#000000", opacity=0.15)
    stars(d, 62, 18, "#fff6c8", 1100)


def starry_terrace(d):
    sky(d, "#141030", "#4a3a7e")
    stars(d, 71, 70, "#ffffff", 1300)
    d.circle(260, 300, 70, fill="#fff6d8")
    for k in range(9):
        x = 60 + k * 120
        d.path(P().M(x, 1250).Q(x + 60, 1290, x + 120, 1250), None, "#fff3c4", 3, 0.8)
        d.circle(x + 60, 1280, 10, fill="#ffd36b")
        d.circle(x + 60, 1280, 26, fill=d.rad([(0, ("#ffd36b", 0.6)), (100, ("#ffd36b", 0))]))
    d.rect(0, 1380, W, 40, 0, fill="#d9d4ef")
    for x in range(20, W, 70):
        d.rect(x, 1300, 20, 90, 6, fill="#d9d4ef")
    d.rect(0, 1300, W, 16, 0, fill="#e9e6f8")
    floor(d, 1420, "#8e86b8", "#6e66a0")


def grand_stair(d):
    d.rect(0, 0, W, H, fill=d.lin([(0, "#f3e4d8"), (100, "#d9b8c8")]))
    window(d, 380, 140, 320, 520, "#2b2350", "#7b5cd6", "#f3e4c8")
    stars(d, 81, 10, "#ffffff", 600)
    for k in range(8):
        y = 1000 + k * 60
        w = 420 + k * 70
        d.rect(540 - w / 2, y, w, 60, 0, fill="#e8d0d8" if k % 2 else "#f3e0e6")
        d.line(540 - w / 2, y, 540 + w / 2, y, "#c9a8b8", 3)
    d.path(poly([(460, 1000), (620, 1000), (760, 1480), (320, 1480)]), "#b02a4e")
    floor(d, 1480, "#e8d0b8", "#c9a88a")
    chandelier(d, 540, 780, 1.0)
    curtains(d, "#8e2a5c")


def rose_arch(d):
    sky(d, "#bfe6ff", "#fff0f6")
    cloud(d, 200, 260, 0.9)
    cloud(d, 900, 380, 0.7)
    hills(d, 1350, "#c8efd8", 40, 2)
    d.path(P().M(200, 1500).L(200, 700).C(200, 280, 880, 280, 880, 700).L(880, 1500), None, "#f3e4d8", 40)
    r = _rng(91)
    for k in range(40):
        t = k / 39
        if t < 0.3:
            x, y = 200, 1500 - (800 * t / 0.3)
        elif t < 0.7:
            a = math.pi * (1 - (t - 0.3) / 0.4)
            x, y = 540 + 340 * math.cos(a), 700 - 400 * math.sin(a) * 0.95
        else:
            x, y = 880, 700 + 800 * (t - 0.7) / 0.3
        c = (C.PINK, C.CREAM, C.ROSE)[k % 3]
        d.circle(x + (r.random() - 0.5) * 30, y, 24, fill=c)
        d.circle(x + (r.random() - 0.5) * 30 + 20, y + 16, 14, fill="#7fcf9b")
    floor(d, 1500, "#f6e9f0")
    d.path(poly([(470, 1500), (610, 1500), (800, 1920), (280, 1920)]), "#ffffff", None, 0, 0.7)
    hearts_scatter(d, 92, 14, C.PINK, 1300, 0.4)


def park_bench(d):
    sky(d, "#9fdcff", "#e6f6ff")
    cloud(d, 300, 320, 1.0)
    hills(d, 1250, "#a7e3c5", 60, 4)
    tree(d, 160, 1400, 1.3, "#7ccf9a")
    tree(d, 940, 1380, 1.1, "#8ed6b0")
    d.rect(0, 1400, W, 520, 0, fill="#9fdcae")
    d.path(P().M(380, 1920).Q(520, 1600, 540, 1400).Q(560, 1600, 700, 1920).Z(), "#f3e4c8")
    for x in (300, 780):
        d.rect(x - 90, 1380, 180, 18, 6, fill="#c98d62")
        d.rect(x - 90, 1340, 180, 16, 6, fill="#c98d62")
        d.rect(x - 80, 1398, 12, 60, 4, fill="#7d4e34")
        d.rect(x + 68, 1398, 12, 60, 4, fill="#7d4e34")
    flowers(d, 93, 20, 1500, 1890, [C.PINK, C.BUTTER, C.LILAC])


def sunset_pier(d):
    sky(d, "#7b5cd6", "#ffb38a", "#ff7eb6")
    d.circle(540, 980, 160, fill="#fff1b8", opacity=0.95)
    d.rect(0, 1000, W, 500, 0, fill=d.lin([(0, "#e8528f"), (100, "#7b5cd6")]))
    for y in range(1030, 1480, 50):
        d.line(420, y, 660, y, "#fff1b8", 5, 0.4)
    d.path(poly([(300, 1500), (780, 1500), (1000, 1920), (80, 1920)]), "#b98a5a")
    for x in range(120, 1000, 80):
        d.line(x, 1500, x + (x - 540) * 0.4, 1920, "#8a5a3c", 3, 0.6)
    for x in (290, 790):
        d.rect(x - 10, 1200, 20, 310, 6, fill="#8a5a3c")
        d.circle(x, 1190, 24, fill=d.rad([(0, ("#fff3c4", 1)), (100, ("#fff3c4", 0))]))
    hearts_scatter(d, 94, 10, "#ffffff", 900, 0.3)


def cafe(d):
    d.rect(0, 0, W, H, fill="#fdf0e0")
    for x in range(0, W + 1, 120):
        d.rect(x, 0, 60, 1300, 0, fill="#f8e2cc")
    # awning
    for k in range(9):
        d.path(P().M(k * 120, 120).L(k * 120 + 120, 120).L(k * 120 + 120, 260).Q(k * 120 + 60, 310, k * 120, 260).Z(),
               C.CORAL if k % 2 else C.CREAM)
    window(d, 120, 420, 300, 420, "#bfe6ff", "#fff0f6", "#8a5a3c")
    window(d, 660, 420, 300, 420, "#bfe6ff", "#fff0f6", "#8a5a3c")
    d.rect(0, 1300, W, 620, 0, fill=d.lin([(0, "#c98d62"), (100, "#8a5a3c")]))
    for x in (160, 920):
        d.ellipse(x, 1360, 110, 26, fill="#ffffff")
        d.rect(x - 8, 1360, 16, 180, 4, fill="#3a2340")
        d.rect(x - 24, 1320, 26, 30, 6, fill=C.PINK)
        d.circle(x + 30, 1330, 16, fill="#ffe08a")
    hearts_scatter(d, 95, 10, C.ROSE, 1200, 0.25)


LIORA = [("meadow", meadow), ("castle_garden", castle_garden), ("bedroom", bedroom), ("beach", beach),
         ("fairy_forest", fairy_forest), ("candy_sky", candy_sky)]
PROM = [("ballroom", ballroom), ("stage", stage), ("night_city", night_city), ("red_carpet", red_carpet),
        ("starry_terrace", starry_terrace), ("grand_stair", grand_stair)]
COUPLE = [("rose_arch", rose_arch), ("park", park_bench), ("sunset_pier", sunset_pier), ("cafe", cafe),
          ("ballroom", ballroom), ("night_city", night_city)]

# menu, splash and battle screens reuse the scene painters
SCREENS = {"menu": candy_sky, "splash": castle_garden}
