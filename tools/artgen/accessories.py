"""Hair, jewellery, crowns, shoes and magic effects for the girl figure."""

import math

from svgkit import P, smooth, tube, ellipse_path, dark, light, mix, heart, rounded_star, star_points, poly
import doll
from doll import CX
from garments import bow, sparkle, OUT

# inner edge of side hair: follows the face outline from temple to jaw, a hair inside it
_FACE_L = [(170, 128), (158, 175), (162, 224), (183, 262)]


def _face_edge(inset=2.5):
    return [(x + inset, y) for x, y in _FACE_L]


def hair(d, colour, length="long", bangs="full", volume=20, extra=None, wave=0, accent=None):
    """A hairstyle: side/back mass that never crosses the face, bangs, and extras."""
    ink = dark(colour, 0.55)
    v = volume
    shapes = []
    # outer silhouette of the left half, top centre downwards
    outer = [(CX, 88 - v), (200, 94 - v * 0.9), (162 - v * 0.4, 124 - v * 0.6), (150 - v * 0.7, 175)]
    if length == "crop":
        outer += [(150 - v * 0.3, 200), (156, 214)]
        inner = [(160, 200)]
    elif length == "bob":
        outer += [(150 - v * 0.6, 240), (156 - v * 0.3, 290), (176, 304)]
        inner = [(190, 290), (183, 262)]
    elif length == "short":
        outer += [(152 - v * 0.4, 225), (160, 250)]
        inner = [(168, 238)]
    elif length == "shoulder":
        outer += [(146 - v * 0.6, 250), (150 - v * 0.5, 320), (166, 368), (192, 372)]
        inner = [(200, 352), (196, 300), (183, 262)]
    else:  # long
        L = 520 if length == "long" else 600
        outer += [(144 - v * 0.6, 260), (146 - v * 0.6, 360)]
        if wave:
            outer += [(136 - wave, 420), (152, 470), (140 - wave, L - 40), (162, L), (186, L - 14)]
        else:
            outer += [(148 - v * 0.5, 440), (154, L - 20), (172, L), (198, L - 12)]
        inner = [(204, L - 60), (204, 420), (206, 330), (194, 290), (183, 262)]
    # hairline across the forehead: hidden under bangs, or the visible edge when swept back
    brow_line = 112 if bangs == "back" else 150
    face = [p for p in reversed(_face_edge()) if p[1] < inner[-1][1] - 4]
    left = outer + inner + face + [(186, brow_line - 4)]
    # one closed outline: the left half, then the mirrored half in reverse through the crown
    body = smooth(left + [(CX, brow_line)] + list(reversed([(2 * CX - x, y) for x, y in left[1:]])), True, 0.6)
    shapes.append(body)
    # bangs
    if bangs == "full":
        bp = [(160, 200), (156, 140), (176, 102), (215, 82), (CX, 78), (285, 82), (324, 102), (344, 140), (340, 200),
              (330, 166), (316, 142), (296, 160), (276, 134), (252, 154), (228, 132), (206, 160), (186, 142), (170, 168)]
    elif bangs == "side":
        bp = [(160, 205), (156, 140), (176, 102), (215, 82), (CX, 78), (285, 82), (324, 102), (344, 140), (342, 210),
              (330, 170), (318, 140), (296, 124), (262, 124), (226, 136), (196, 160), (176, 190)]
    elif bangs == "parted":
        bp = [(158, 215), (156, 140), (176, 102), (215, 82), (CX, 78), (285, 82), (324, 102), (344, 140), (342, 215),
              (330, 170), (306, 130), (268, 112), (CX, 110), (232, 112), (194, 130), (170, 170)]
    elif bangs == "spiky":
        bp = [(160, 190), (156, 140), (176, 100), (215, 80), (CX, 76), (285, 80), (324, 100), (344, 140), (340, 190),
              (328, 148), (310, 160), (298, 126), (276, 152), (258, 120), (238, 150), (220, 122), (202, 154), (190, 126),
              (174, 162)]
    elif bangs == "quiff":
        bp = [(160, 180), (158, 128), (180, 88), (226, 52), (292, 44), (334, 76), (346, 128), (340, 180), (322, 128),
              (292, 110), (250, 118), (212, 118), (180, 140)]
    else:  # swept back, forehead free
        bp = [(160, 170), (160, 130), (180, 100), (215, 84), (CX, 80), (285, 84), (320, 100), (340, 130), (340, 170),
              (318, 126), (280, 110), (CX, 106), (220, 110), (182, 126)]
    bang_shape = smooth(bp, True, 0.35 if bangs == "spiky" else 0.7)
    shapes.append(bang_shape)
    extra_shapes = []
    if extra == "twintails":
        for s in (1, -1):
            c = [(CX - s * 96, 150), (CX - s * 142, 220), (CX - s * 150, 320), (CX - s * 138, 430), (CX - s * 150, 500)]
            extra_shapes.append(tube(c, [40, 62, 58, 44, 20]))
    elif extra == "buns":
        for s in (1, -1):
            extra_shapes.append(ellipse_path(CX - s * 82, 86, 40, 38))
    elif extra == "topbun":
        extra_shapes.append(ellipse_path(CX, 52, 50, 40))
    elif extra == "braid":
        for i in range(7):
            y = 300 + i * 34
            extra_shapes.append(ellipse_path(196 + i * 2, y, 24 - i * 1.2, 22))
    elif extra == "sidepony":
        extra_shapes.append(tube([(330, 120), (372, 170), (385, 270), (372, 380), (388, 450)], [46, 60, 56, 40, 16]))
    elif extra == "curls":
        for s in (1, -1):
            for i in range(3):
                extra_shapes.append(ellipse_path(CX - s * (104 - i * 6), 300 + i * 60, 26, 30))
    base_fill = d.lin([(0, light(colour, 0.18)), (60, colour), (100, dark(colour, 0.15))])
    d.outlined(extra_shapes + shapes, [colour] * len(extra_shapes) + [base_fill, colour], ink, OUT)
    if extra == "braid":
        for i in range(7):
            y = 300 + i * 34
            d.path(P().M(180 + i * 2, y - 8).Q(196 + i * 2, y + 4, 212 + i * 2, y - 8), None, ink, 1.8, 0.6)
        d.ellipse(208, 540, 10, 8, fill=accent or "#ff7eb6", stroke=dark(accent or "#ff7eb6", 0.4), sw=1.5)
    if extra in ("twintails",):
        for s in (1, -1):
            d.circle(CX - s * 100, 152, 14, fill=accent or "#ff7eb6", stroke=dark(accent or "#ff7eb6", 0.4), sw=1.6)
            d.path(P().M(CX - s * 140, 260).Q(CX - s * 152, 330, CX - s * 140, 400), None, light(colour, 0.35), 4, 0.7)
    if extra == "buns":
        for s in (1, -1):
            d.path(P().M(CX - s * 100, 72).Q(CX - s * 82, 58, CX - s * 64, 72), None, light(colour, 0.4), 4, 0.8)
    # strand lines and the glossy shine band across the crown
    d.path(P().M(230, 96).Q(214, 116, 206, 150), None, dark(colour, 0.3), 2.2, 0.5)
    d.path(P().M(274, 96).Q(292, 118, 300, 146), None, dark(colour, 0.3), 2.2, 0.5)
    d.path(P().M(196, 108).Q(CX, 84, 304, 108), None, light(colour, 0.55), 7, 0.55)
    if length in ("long", "longer"):
        for s in (1, -1):
            d.path(P().M(CX - s * 84, 300).Q(CX - s * 92, 380, CX - s * 82, 470), None, dark(colour, 0.3), 2.2, 0.5)
            d.path(P().M(CX - s * 76, 280).Q(CX - s * 70, 330, CX - s * 74, 380), None, light(colour, 0.4), 3.5, 0.6)


def earrings(d, kind, colour, accent=None):
    a = accent or light(colour, 0.4)
    ink = dark(colour, 0.5)
    for lx, ly in (doll.LOBE_L, doll.LOBE_R):
        if kind == "stud":
            d.circle(lx, ly, 6, fill=colour, stroke=ink, sw=1.4)
            d.circle(lx - 2, ly - 2, 2, fill="#ffffff")
        elif kind == "hoop":
            d.path(P().M(lx - 1, ly - 2).C(lx - 20, ly + 4, lx - 16, ly + 36, lx, ly + 36).C(lx + 16, ly + 36, lx + 20, ly + 4, lx + 1, ly - 2),
                   None, ink, 6.5)
            d.path(P().M(lx - 1, ly - 2).C(lx - 20, ly + 4, lx - 16, ly + 36, lx, ly + 36).C(lx + 16, ly + 36, lx + 20, ly + 4, lx + 1, ly - 2),
                   None, colour, 3.5)
        elif kind == "drop":
            d.circle(lx, ly, 4, fill=colour, stroke=ink, sw=1.2)
            d.line(lx, ly + 3, lx, ly + 16, ink, 1.6)
            d.path(P().M(lx, ly + 14).C(lx - 10, ly + 28, lx - 8, ly + 40, lx, ly + 40).C(lx + 8, ly + 40, lx + 10, ly + 28, lx, ly + 14).Z(),
                   d.rad([(0, light(a, 0.5)), (100, a)], 40, 60, 60), dark(a, 0.4), 1.4)
            d.circle(lx - 3, ly + 30, 2.5, fill="#ffffff", opacity=0.9)
        elif kind == "star":
            d.line(lx, ly, lx, ly + 12, ink, 1.6)
            d.path(rounded_star(lx, ly + 22, 12, 5.5), colour, ink, 1.4)
        elif kind == "heart":
            d.line(lx, ly, lx, ly + 10, ink, 1.6)
            d.path(heart(lx, ly + 20, 10), colour, ink, 1.4)
        elif kind == "pearl":
            d.circle(lx, ly + 2, 5, fill="#fffaf0", stroke="#c9b8a8", sw=1.2)
            d.line(lx, ly + 7, lx, ly + 14, ink, 1.4)
            d.circle(lx, ly + 21, 8, fill=d.rad([(0, "#ffffff"), (100, "#eadcd0")], 35, 35, 70), stroke="#c9b8a8", sw=1.2)
        elif kind == "chandelier":
            d.circle(lx, ly, 4, fill=colour, stroke=ink, sw=1.2)
            d.path(P().M(lx - 12, ly + 14).L(lx, ly + 4).L(lx + 12, ly + 14), None, colour, 2.5)
            for i, dx in enumerate((-12, 0, 12)):
                d.line(lx + dx, ly + (14 if dx else 6), lx + dx, ly + 26 + (8 if dx == 0 else 0), colour, 1.6)
                d.circle(lx + dx, ly + 30 + (8 if dx == 0 else 0), 4.5, fill=a, stroke=dark(a, 0.4), sw=1.2)
        elif kind == "moon":
            d.line(lx, ly, lx, ly + 10, ink, 1.6)
            d.path(P().M(lx + 2, ly + 10).C(lx - 16, ly + 12, lx - 16, ly + 38, lx + 4, ly + 38).C(lx - 6, ly + 32, lx - 6, ly + 16, lx + 2, ly + 10).Z(),
                   colour, ink, 1.4)
        elif kind == "feather":
            d.line(lx, ly, lx, ly + 10, ink, 1.6)
            d.path(smooth([(lx, ly + 10), (lx + 9, ly + 26), (lx + 5, ly + 48), (lx, ly + 56), (lx - 5, ly + 48), (lx - 9, ly + 26)], True, 0.8),
                   d.lin([(0, colour), (100, a)]), ink, 1.3)
            d.line(lx, ly + 12, lx, ly + 54, dark(colour, 0.3), 1.2)


def necklace(d, kind, colour, accent=None):
    a = accent or light(colour, 0.4)
    ink = dark(colour, 0.5)
    chain = P().M(224, 322).Q(226, 366, CX, 372).Q(274, 366, 276, 322)
    if kind == "choker":
        d.path(P().M(234, 296).Q(CX, 306, 266, 296).L(266, 308).Q(CX, 318, 234, 308).Z(), colour, ink, 1.4)
        d.path(heart(CX, 318, 8), a, dark(a, 0.4), 1.2)
        return
    if kind == "pearls":
        for i in range(15):
            t = i / 14
            x = (1 - t) ** 2 * 224 + 2 * (1 - t) * t * (CX) + t ** 2 * 276
            y = (1 - t) ** 2 * 322 + 2 * (1 - t) * t * 392 + t ** 2 * 322
            x = 224 + 52 * t
            y = 322 + 50 * math.sin(math.pi * t) - 0 * t
            d.circle(x, y, 5.2, fill=d.rad([(0, "#ffffff"), (100, colour)], 35, 35, 70), stroke=dark(colour, 0.3), sw=1)
        return
    d.path(chain, None, ink, 4.5)
    d.path(chain, None, colour, 2.5)
    px, py = CX, 374
    if kind == "heart":
        d.path(heart(px, py + 10, 13), d.rad([(0, light(a, 0.5)), (100, a)], 40, 35, 70), dark(a, 0.45), 1.5)
        d.circle(px - 5, py + 5, 3, fill="#ffffff", opacity=0.8)
    elif kind == "gem":
        gem = poly([(px, py - 2), (px + 13, py + 10), (px, py + 30), (px - 13, py + 10)])
        d.path(gem, d.lin([(0, light(a, 0.5)), (100, dark(a, 0.2))], 0, 0, 100, 100), dark(a, 0.5), 1.5)
        d.path(poly([(px, py - 2), (px + 5, py + 10), (px, py + 30), (px - 5, py + 10)]), "#ffffff", None, 0, 0.35)
    elif kind == "star":
        d.path(rounded_star(px, py + 12, 15, 7), a, dark(a, 0.45), 1.5)
    elif kind == "moon":
        d.path(P().M(px + 4, py).C(px - 18, py + 2, px - 18, py + 32, px + 6, py + 32).C(px - 6, py + 25, px - 6, py + 8, px + 4, py).Z(),
               a, dark(a, 0.45), 1.5)
        sparkle(d, px + 10, py + 14, 6, light(a, 0.4))
    elif kind == "drops":
        for i, dx in enumerate((-22, -11, 0, 11, 22)):
            yy = 322 + 50 * math.sin(math.pi * (dx + 26) / 52) + 2
            d.path(P().M(px + dx, yy).C(px + dx - 7, yy + 10, px + dx - 5, yy + 18, px + dx, yy + 18)
                   .C(px + dx + 5, yy + 18, px + dx + 7, yy + 10, px + dx, yy).Z(), a, dark(a, 0.45), 1.2)
    elif kind == "flower":
        for k in range(5):
            ang = math.radians(k * 72 - 90)
            d.circle(px + 9 * math.cos(ang), py + 12 + 9 * math.sin(ang), 7.5, fill=a, stroke=dark(a, 0.4), sw=1.2)
        d.circle(px, py + 12, 5.5, fill=colour, stroke=ink, sw=1.2)


def clips(d, kind, colour, accent=None):
    a = accent or light(colour, 0.4)
    ink = dark(colour, 0.5)
    spots = [(322, 118)]
    if kind in ("stars", "hearts", "pearls"):
        spots = [(316, 112), (336, 140)]
    for i, (x, y) in enumerate(spots):
        if kind == "bow":
            bow(d, x, y, 22, colour, False)
        elif kind == "stars":
            d.path(rounded_star(x, y, 13, 6, 5, -90 + i * 18), colour, ink, 1.5)
        elif kind == "hearts":
            d.path(heart(x, y, 11), colour, ink, 1.5)
        elif kind == "flower":
            for k in range(5):
                ang = math.radians(k * 72 - 90)
                d.ellipse(x + 13 * math.cos(ang), y + 13 * math.sin(ang), 10, 10, fill=colour, stroke=ink, sw=1.4)
            d.circle(x, y, 8, fill=a, stroke=dark(a, 0.4), sw=1.4)
        elif kind == "butterfly":
            wing = P().M(x, y).C(x - 8, y - 26, x - 30, y - 22, x - 24, y - 4).C(x - 30, y + 10, x - 12, y + 22, x, y + 4).Z()
            d.outlined([wing, wing.mirror(x)], d.lin([(0, light(colour, 0.3)), (100, colour)]), ink, 1.4)
            d.circle(x - 15, y - 8, 4, fill=a)
            d.circle(x + 15, y - 8, 4, fill=a)
            d.ellipse(x, y, 3, 12, fill=ink)
        elif kind == "pearls":
            d.rect(x - 18, y - 4, 36, 8, 4, fill=colour, stroke=ink, sw=1.2)
            for k in range(3):
                d.circle(x - 11 + k * 11, y, 4.5, fill="#fffaf0", stroke="#c9b8a8", sw=1)
        elif kind == "crescent":
            d.path(P().M(x + 6, y - 18).C(x - 22, y - 14, x - 20, y + 20, x + 8, y + 18).C(x - 6, y + 10, x - 6, y - 8, x + 6, y - 18).Z(),
                   colour, ink, 1.5)
            sparkle(d, x + 12, y - 2, 7, a)
        elif kind == "gem":
            d.path(poly([(x - 14, y), (x, y - 14), (x + 14, y), (x, y + 14)]), d.lin([(0, light(colour, 0.5)), (100, colour)]), ink, 1.5)
            d.path(poly([(x - 5, y), (x, y - 6), (x + 5, y), (x, y + 6)]), "#ffffff", None, 0, 0.6)


def crown(d, kind, colour, accent=None):
    a = accent or "#ff7eb6"
    ink = dark(colour, 0.5)
    metal = d.lin([(0, light(colour, 0.45)), (55, colour), (100, dark(colour, 0.2))])
    base_y = 82
    if kind == "tiara":
        pts = [(196, base_y + 6), (205, base_y - 10), (222, base_y - 4), (236, base_y - 28), (CX, base_y - 46),
               (264, base_y - 28), (278, base_y - 4), (295, base_y - 10), (304, base_y + 6), (CX, base_y - 4)]
        d.path(smooth(pts, True, 0.35), metal, ink, 1.8)
        d.path(P().M(194, base_y + 8).Q(CX, base_y - 8, 306, base_y + 8), None, ink, 6)
        d.path(P().M(194, base_y + 8).Q(CX, base_y - 8, 306, base_y + 8), None, colour, 3.5)
        d.path(poly([(CX, base_y - 36), (CX + 8, base_y - 24), (CX, base_y - 12), (CX - 8, base_y - 24)]), a, dark(a, 0.4), 1.3)
        for x in (222, 278):
            d.circle(x, base_y - 6, 4, fill=a)
    elif kind == "crown":
        pts = [(204, base_y + 4), (200, base_y - 36), (222, base_y - 14), (236, base_y - 48), (CX, base_y - 20),
               (264, base_y - 48), (278, base_y - 14), (300, base_y - 36), (296, base_y + 4)]
        d.path(poly(pts), metal, ink, 2)
        d.rect(202, base_y - 4, 96, 14, 4, fill=dark(colour, 0.1), stroke=ink, sw=1.8)
        for x, y in ((200, base_y - 38), (236, base_y - 50), (264, base_y - 50), (300, base_y - 38)):
            d.circle(x, y, 5, fill=light(colour, 0.4), stroke=ink, sw=1.2)
        for x in (224, CX, 276):
            d.circle(x, base_y + 3, 4.5, fill=a, stroke=dark(a, 0.4), sw=1)
    elif kind == "flowers":
        for i in range(7):
            t = i / 6
            x = 182 + 136 * t
            y = base_y + 22 - 32 * math.sin(math.pi * t)
            col = [a, colour, light(a, 0.3)][i % 3]
            for k in range(5):
                ang = math.radians(k * 72 + i * 20)
                d.circle(x + 8 * math.cos(ang), y + 8 * math.sin(ang), 7, fill=col, stroke=dark(col, 0.4), sw=1)
            d.circle(x, y, 4.5, fill="#ffe08a")
        for x, y in ((196, base_y + 22), (300, base_y + 16)):
            d.ellipse(x, y + 10, 9, 5, fill="#7fc48a", stroke="#3f7d4e", sw=1)
    elif kind == "stars":
        d.path(P().M(192, base_y + 10).Q(CX, base_y - 10, 308, base_y + 10), None, ink, 5)
        d.path(P().M(192, base_y + 10).Q(CX, base_y - 10, 308, base_y + 10), None, colour, 3)
        for x, y, r in ((212, base_y - 8, 11), (CX, base_y - 28, 19), (288, base_y - 8, 11)):
            d.path(rounded_star(x, y, r, r * 0.45), metal, ink, 1.6)
        sparkle(d, 232, base_y - 34, 6, "#ffffff")
    elif kind == "horn":
        # a little unicorn horn with ribbon, for the fantasy looks
        d.path(P().M(234, base_y + 4).L(CX, base_y - 70).L(266, base_y + 4).Z(), d.lin([(0, "#ffffff"), (100, colour)]), ink, 1.8)
        for k in range(3):
            y = base_y - 10 - k * 20
            w = 14 - k * 4
            d.path(P().M(CX - w, y + 4).L(CX + w, y - 4), None, dark(colour, 0.25), 2)
        for s in (1, -1):
            d.path(smooth([(CX - s * 30, base_y + 8), (CX - s * 58, base_y - 12), (CX - s * 52, base_y + 14)], True), a,
                   dark(a, 0.4), 1.4)
    elif kind == "veil":
        for side in (1, -1):
            pts = [(CX - side * 52, base_y - 2), (CX - side * 100, 130), (CX - side * 128, 300), (CX - side * 136, 520),
                   (CX - side * 98, 500), (CX - side * 104, 300), (CX - side * 86, 150)]
            d.path(smooth(pts, True, 0.7), "#ffffff", "#d8d0e8", 1.4, 0.6)
        d.path(P().M(192, base_y + 8).Q(CX, base_y - 10, 308, base_y + 8), None, ink, 6)
        d.path(P().M(192, base_y + 8).Q(CX, base_y - 10, 308, base_y + 8), None, colour, 3.5)
        for x in (214, 232, CX, 268, 286):
            d.circle(x, base_y - 2 - (8 if x == CX else 0), 5 if x == CX else 3.5, fill="#ffffff", stroke="#c9b8a8", sw=1)
    elif kind == "diadem":
        d.path(P().M(186, base_y + 16).Q(CX, base_y - 14, 314, base_y + 16), None, ink, 7)
        d.path(P().M(186, base_y + 16).Q(CX, base_y - 14, 314, base_y + 16), None, colour, 4.5)
        drop = P().M(CX, base_y - 2).C(CX - 12, base_y + 10, CX - 9, base_y + 22, CX, base_y + 24).C(
            CX + 9, base_y + 22, CX + 12, base_y + 10, CX, base_y - 2).Z()
        d.path(drop.moved(0, 0), d.rad([(0, light(a, 0.5)), (100, a)], 40, 40, 70), dark(a, 0.4), 1.4)
        for x in (214, 286):
            d.circle(x, base_y + 2, 5, fill=light(a, 0.3), stroke=dark(a, 0.4), sw=1)


def shoes(d, kind, colour, accent=None):
    a = accent or light(colour, 0.4)
    ink = dark(colour, 0.5)
    fx, fy = doll.FOOT_L
    for s in (1, -1):
        x = CX - s * (CX - fx) - s * 2
        sh = []
        if kind == "boots":
            sh.append(smooth([(x - 20, 790), (x + 17, 790), (x + 16, 880), (x + 22, 900), (x + 12, 922), (x - 14, 924),
                              (x - 26, 912), (x - 20, 880)], True, 0.6))
        elif kind == "heels":
            sh.append(smooth([(x - 21, 896), (x, 888), (x + 20, 894), (x + 24, 910), (x + 10, 922), (x - 14, 922), (x - 25, 912)], True, 0.7))
        else:
            sh.append(smooth([(x - 22, 896), (x, 889), (x + 21, 894), (x + 25, 910), (x + 12, 924), (x - 14, 924), (x - 26, 913)], True, 0.7))
        if s < 0:
            sh = [p.mirror(x) for p in sh]  # toes point outwards on both feet
        fill = d.lin([(0, light(colour, 0.2)), (100, dark(colour, 0.1))])
        d.outlined(sh, fill, ink, 1.8)
        if kind == "sneakers":
            d.path(P().M(x - 25, 914).Q(x, 922, x + 24, 913), None, "#ffffff", 6)
            d.path(P().M(x - 8, 896).L(x + 8, 900).M(x - 10, 902).L(x + 8, 906), None, a, 2.5)
        elif kind == "flats":
            bow(d, x, 898, 7, a, False)
        elif kind == "maryjane":
            d.path(P().M(x - 16, 893).Q(x, 884, x + 16, 893), None, dark(colour, 0.2), 4)
            d.circle(x + 14, 893, 3, fill=a)
        elif kind == "heels":
            d.path(P().M(x - 14, 890).L(x - 10, 876).L(x + 10, 876).L(x + 14, 890), None, colour, 4)
            d.path(rounded_star(x, 898, 7, 3.2) if accent else ellipse_path(x, 898, 5, 4), a, dark(a, 0.4), 1)
        elif kind == "boots":
            d.path(P().M(x - 20, 800).L(x + 17, 800), None, a, 6)
            for y in (820, 842, 864):
                d.line(x - 6, y, x + 6, y + 6, a, 2)
                d.line(x + 6, y, x - 6, y + 6, a, 2)
        elif kind == "sandals":
            d.path(P().M(x - 14, 884).L(x + 14, 884), None, colour, 4)
            d.path(P().M(x - 2, 884).L(x, 904), None, colour, 3)
        elif kind == "glass":
            d.path(P().M(x - 16, 900).Q(x, 892, x + 16, 900), None, "#ffffff", 3, 0.8)
            sparkle(d, x + 10, 906, 6, "#ffffff")


def fire(d, kind, colour, accent=None):
    """Magic floating above the doll's left hand (right side of the picture)."""
    a = accent or light(colour, 0.5)
    hx, hy = 2 * CX - doll.HAND_L[0], doll.HAND_L[1]
    cx, cy = hx + 22, hy - 58
    glow = d.rad([(0, (light(colour, 0.6), 0.8)), (60, (colour, 0.25)), (100, (colour, 0))])
    d.circle(cx, cy, 62, fill=glow)
    if kind in ("flame", "blueflame"):
        outer = P().M(cx, cy - 52).C(cx + 14, cy - 26, cx + 40, cy - 12, cx + 32, cy + 16).C(cx + 26, cy + 38, cx + 8, cy + 44, cx, cy + 44).C(
            cx - 20, cy + 44, cx - 34, cy + 30, cx - 32, cy + 10).C(cx - 30, cy - 8, cx - 14, cy - 10, cx - 10, cy - 30).C(
            cx - 4, cy - 20, cx - 2, cy - 30, cx, cy - 52).Z()
        d.path(outer, d.lin([(0, light(colour, 0.2)), (100, colour)]), dark(colour, 0.35), 2)
        inner = P().M(cx, cy - 16).C(cx + 8, cy, cx + 20, cy + 10, cx + 14, cy + 26).C(cx + 8, cy + 38, cx - 10, cy + 38, cx - 14, cy + 24).C(
            cx - 16, cy + 12, cx - 6, cy + 4, cx, cy - 16).Z()
        d.path(inner, a, None, 0)
        d.ellipse(cx - 1, cy + 26, 7, 9, fill="#ffffff", opacity=0.8)
    elif kind == "orb":
        d.circle(cx, cy, 30, fill=d.rad([(0, "#ffffff"), (40, light(colour, 0.4)), (100, colour)], 40, 35, 60), stroke=dark(colour, 0.3), sw=2)
        d.ellipse(cx - 10, cy - 12, 9, 6, fill="#ffffff", opacity=0.8)
        for ang, r in ((30, 44), (150, 40), (260, 46)):
            sparkle(d, cx + r * math.cos(math.radians(ang)), cy + r * math.sin(math.radians(ang)), 7, a)
    elif kind == "sparkles":
        for (dx, dy, r) in ((0, 0, 20), (-30, -26, 11), (28, -30, 13), (30, 22, 9), (-26, 28, 8), (4, -50, 7)):
            sparkle(d, cx + dx, cy + dy, r, colour)
            sparkle(d, cx + dx, cy + dy, r * 0.45, "#ffffff")
    elif kind == "hearts":
        for (dx, dy, r) in ((0, 4, 16), (-26, -28, 10), (24, -34, 9), (26, 24, 7)):
            d.path(heart(cx + dx, cy + dy, r), colour, dark(colour, 0.35), 1.6)
            d.circle(cx + dx - r * 0.35, cy + dy - r * 0.25, r * 0.18, fill="#ffffff", opacity=0.8)
    elif kind == "snow":
        for k in range(6):
            ang = math.radians(k * 60)
            x2, y2 = cx + 28 * math.cos(ang), cy + 28 * math.sin(ang)
            d.line(cx, cy, x2, y2, colour, 5)
            mx, my = cx + 17 * math.cos(ang), cy + 17 * math.sin(ang)
            for da in (-50, 50):
                b = ang + math.radians(da)
                d.line(mx, my, mx + 9 * math.cos(b), my + 9 * math.sin(b), colour, 3.5)
        d.circle(cx, cy, 6, fill="#ffffff")
    elif kind == "wand":
        d.line(hx - 2, hy + 6, cx - 2, cy + 12, "#8d6a9f", 6)
        d.line(hx - 2, hy + 6, cx - 2, cy + 12, "#e9d6f5", 2.5)
        d.path(rounded_star(cx, cy, 26, 12), d.lin([(0, light(colour, 0.5)), (100, colour)]), dark(colour, 0.4), 2)
        for dx, dy in ((-30, -22), (26, -30), (32, 10)):
            sparkle(d, cx + dx, cy + dy, 7, a)
    elif kind == "butterflies":
        for (dx, dy, r) in ((0, 0, 1.0), (-30, -34, 0.6), (30, -26, 0.7)):
            x, y = cx + dx, cy + dy
            wing = P().M(x, y).C(x - 8 * r, y - 26 * r, x - 30 * r, y - 22 * r, x - 24 * r, y - 4 * r).C(
                x - 30 * r, y + 10 * r, x - 12 * r, y + 22 * r, x, y + 4 * r).Z()
            d.outlined([wing, wing.mirror(x)], d.lin([(0, light(colour, 0.4)), (100, colour)]), dark(colour, 0.4), 1.3)
            d.ellipse(x, y, 2.5 * r + 1, 10 * r, fill=dark(colour, 0.5))
