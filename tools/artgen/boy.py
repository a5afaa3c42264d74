"""The boy of the couple scene and his clothes.

Drawn in a 500-wide space centred on x = 250 like the girl (same head), then shifted into
his 420-wide doll space by the caller.
"""

import math

from svgkit import P, smooth, tube, ellipse_path, dark, light, mix, poly
import doll
from doll import CX, mirror_pts, profile_half_width, symmetric
from garments import OUT, sparkle

ARM_L = [(166, 352), (146, 468), (134, 578)]
ARM_W = [44, 35, 27]
HAND_L = (132, 600)
LEG_L = [(218, 552), (222, 735), (226, 884)]
LEG_W = [76, 52, 35]
FOOT_L = (222, 905)

_PROFILE = [(318, 22), (326, 52), (334, 78), (346, 86), (370, 82), (400, 77), (430, 70), (470, 64), (510, 66),
            (545, 68), (575, 66), (600, 62)]


def half_width(y):
    return profile_half_width(_PROFILE, y)


def _arm(t0, t1, ease):
    pts, ws = [], []
    for i in range(7):
        t = t0 + (t1 - t0) * i / 6
        if t <= 0.5:
            k, a, b, wa, wb = t / 0.5, ARM_L[0], ARM_L[1], ARM_W[0], ARM_W[1]
        else:
            k, a, b, wa, wb = (t - 0.5) / 0.5, ARM_L[1], ARM_L[2], ARM_W[1], ARM_W[2]
        pts.append((a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k))
        ws.append(wa + (wb - wa) * k + ease)
    return pts, ws


def sleeves(t1, ease=8):
    pts, ws = _arm(-0.08, t1, ease)
    p = tube(pts, ws)
    return [p, p.mirror(CX)]


def torso(y_bottom, ease, neck_y=318):
    left = [(CX, neck_y + 12), (232, neck_y + 4), (226, neck_y - 2), (200, 326), (166 - ease * 0.5, 336),
            (158 - ease * 0.5, 356)]
    for y in (380, 410, 440, 470, 500, 530, 560):
        if y >= y_bottom - 8:
            break
        left.append((CX - half_width(y) - ease, y))
    hw = half_width(y_bottom) + ease
    left += [(CX - hw, y_bottom), (CX, y_bottom + 2)]
    return smooth(symmetric(left), True, 0.5)


def draw_body(d, skin):
    line = dark(skin, 0.55)
    shade = mix(skin, "#8a4a5a", 0.22)
    legs = [tube(LEG_L, LEG_W), tube(mirror_pts(LEG_L), LEG_W)]
    feet = [ellipse_path(FOOT_L[0] - 2, FOOT_L[1], 24, 14), ellipse_path(2 * CX - FOOT_L[0] + 2, FOOT_L[1], 24, 14)]
    arms = [tube(ARM_L, ARM_W), tube(mirror_pts(ARM_L), ARM_W)]
    hands = [ellipse_path(HAND_L[0], HAND_L[1], 18, 22), ellipse_path(2 * CX - HAND_L[0], HAND_L[1], 18, 22)]
    body = torso(600, 0, 318)
    neck = smooth([(230, 270), (270, 270), (272, 330), (228, 330)], True, 0.3)
    d.outlined(legs + feet + arms + hands + [neck, body], skin, line, 2.2)
    for s in (1, -1):
        kx = CX - s * 28
        d.path(P().M(kx - 10, 742).Q(kx, 748, kx + 10, 742), None, line, 1.6, 0.5)
    # vest-style undershirt and boxers keep the base decent
    tank = smooth(symmetric([(CX, 352), (226, 346), (212, 330), (196, 334), (186, 372), (180, 420), (184, 470),
                        (182, 515), (CX, 520)]), True, 0.5)
    d.outlined([tank], "#f4f1fb", "#8f88a8", 1.6)
    shorts = smooth(symmetric([(CX, 505), (184, 505), (180, 560), (176, 620), (214, 628), (236, 612), (CX, 606)]), True, 0.5)
    d.outlined([shorts], "#8fb2e8", "#4c6fae", 1.6)
    d.path(P().M(184, 514).L(316, 514), None, "#ffffff", 5, 0.8)
    d.path(smooth([(236, 282), (264, 282), (264, 322), (250, 328), (236, 322)], True, 0.6), shade, opacity=0.45)
    ears = [ellipse_path(doll.EAR_L[0], doll.EAR_L[1], 14, 21), ellipse_path(doll.EAR_R[0], doll.EAR_R[1], 14, 21)]
    head = doll.head_path()
    d.outlined(ears + [head], skin, line, 2.2)
    d.path(head, d.rad([(0, (light(skin, 0.25), 1)), (70, (skin, 0)), (100, (shade, 0.35))], 50, 45, 60), None, 0)
    doll.draw_face(d, skin, {"eyes": "#6b4a2b", "mouth": "smile_open", "cheek": "#f08a8a", "flick": 0,
                             "lash": "#3b2630", "brow": "#4a3026"})


# ---------------------------------------------------------------- clothes

def shirt(d, colour, sleeve=1.0, collar=True, buttons=True, pattern=None, accent=None, hem=540):
    ink = dark(colour, 0.5)
    sl = sleeves(sleeve, 10)
    body = torso(hem, 6, 316)
    d.outlined(sl + [body], [colour] * len(sl) + [d.lin([(0, light(colour, 0.15)), (100, dark(colour, 0.1))])], ink, OUT)
    if pattern == "check":
        for y in range(370, hem - 10, 34):
            hw = half_width(y) + 5
            d.path(P().M(CX - hw, y).L(CX + hw, y), None, accent, 5, 0.5)
        for x in range(186, 320, 34):
            d.path(P().M(x, 338).L(x, hem - 4), None, accent, 5, 0.4)
    elif pattern == "stripe":
        for y in range(380, hem - 10, 22):
            hw = half_width(y) + 5
            d.path(P().M(CX - hw, y).L(CX + hw, y), None, accent, 6, 0.7)
    elif pattern == "hood":
        d.path(P().M(206, 330).Q(CX, 380, 294, 330), None, dark(colour, 0.2), 8)
        d.path(P().M(238, 350).L(236, 400).M(262, 350).L(264, 400), None, accent or "#ffffff", 3)
        d.path(P().M(204, 450).L(296, 450).L(290, 500).L(210, 500).Z(), dark(colour, 0.1), ink, 1.5)
    if collar:
        for s in (1, -1):
            d.path(poly([(CX, 336), (CX - s * 26, 314), (CX - s * 34, 340)]), light(colour, 0.4), ink, 1.6)
    if buttons:
        d.line(CX, 340, CX, hem - 4, dark(colour, 0.25), 1.6)
        for y in range(356, hem - 10, 34):
            d.circle(CX + 4, y, 3.5, fill=light(colour, 0.6), stroke=ink, sw=1)


def pants(d, colour, hem=884, leg_w=(80, 56, 44), pattern=None, accent=None):
    ink = dark(colour, 0.5)
    shapes = []
    for s in (1, -1):
        c = [(CX - s * 32, 505), (CX - s * 31, 735), (CX - s * 28, hem)]
        if hem < 700:
            c = [(CX - s * 30, 505), (CX - s * 31, hem)]
            w = list(leg_w[:2])
        else:
            w = list(leg_w)
        shapes.append(tube(c, w, False, False))
    seat = smooth(symmetric([(CX, 462), (CX - half_width(470) - 6, 462), (CX - half_width(510) - 8, 520),
                        (CX - half_width(560) - 6, 575), (CX - 20, 610), (CX, 600)]), True, 0.5)
    shapes.append(seat)
    fill = d.lin([(0, light(colour, 0.1)), (100, dark(colour, 0.15))])
    d.outlined(shapes, fill, ink, OUT)
    d.line(CX, 480, CX, 590, dark(colour, 0.3), 2)
    for s in (1, -1):
        d.path(P().M(CX - s * 30, 620).L(CX - s * 26, hem - 6), None, dark(colour, 0.25), 2, 0.45)
        if pattern == "jeans":
            d.path(P().M(CX - s * 68, 478).Q(CX - s * 52, 500, CX - s * 42, 478), None, accent, 2.5)
            d.path(P().M(CX - s * 54, 612).L(CX - s * 56, hem - 6), None, accent, 2, 0.7)
        if pattern == "cuffs" and hem > 700:
            d.rect(CX - s * 28 - 24, hem - 16, 48, 16, 4, fill=dark(colour, 0.12), stroke=ink, sw=1.5)
    d.rect(CX - half_width(470) - 6, 462, 2 * (half_width(470) + 6), 14, 4, fill=dark(colour, 0.12), stroke=ink, sw=1.5)


def belt(d, colour, buckle, kind="square"):
    ink = dark(colour, 0.5)
    hw = half_width(470) + 8
    d.rect(CX - hw, 462, 2 * hw, 16, 5, fill=colour, stroke=ink, sw=1.8)
    for x in range(int(CX - hw + 14), int(CX + hw - 10), 22):
        d.line(x, 464, x, 476, dark(colour, 0.25), 1.5)
    if kind == "square":
        d.rect(CX - 14, 458, 28, 24, 4, fill="none", stroke=buckle, sw=5)
    elif kind == "round":
        d.ellipse(CX, 470, 16, 13, fill=buckle, stroke=dark(buckle, 0.4), sw=1.5)
        d.ellipse(CX, 470, 8, 6, fill=colour)
    elif kind == "star":
        from svgkit import rounded_star
        d.path(rounded_star(CX, 470, 16, 7.5), buckle, dark(buckle, 0.4), 1.5)
    elif kind == "braided":
        for x in range(int(CX - hw + 8), int(CX + hw - 8), 12):
            d.ellipse(x + 6, 470, 7, 5, fill=light(colour, 0.2), stroke=ink, sw=1)
        d.rect(CX - 12, 460, 24, 20, 3, fill="none", stroke=buckle, sw=4)


def tie(d, colour, kind="long", accent=None):
    ink = dark(colour, 0.5)
    if kind == "bow":
        l = P().M(CX, 326).L(CX - 28, 312).Q(CX - 34, 326, CX - 28, 340).Z()
        d.outlined([l, l.mirror(CX)], colour, ink, 1.6)
        d.rect(CX - 6, 318, 12, 16, 3, fill=dark(colour, 0.15), stroke=ink, sw=1.4)
        return
    knot = poly([(CX - 10, 320), (CX + 10, 320), (CX + 7, 340), (CX - 7, 340)])
    blade = poly([(CX - 7, 338), (CX + 7, 338), (CX + 16, 446), (CX, 464), (CX - 16, 446)])
    d.outlined([blade, knot], [d.lin([(0, light(colour, 0.2)), (100, colour)]), dark(colour, 0.1)], ink, 1.6)
    if kind == "striped":
        for y in range(356, 450, 18):
            d.line(CX - 10, y + 6, CX + 12, y - 4, accent, 4, 0.9)
    elif kind == "dotted":
        for x, y in ((CX - 4, 370), (CX + 5, 395), (CX - 6, 420), (CX + 6, 440)):
            d.circle(x, y, 3.2, fill=accent)


def waistcoat(d, colour, accent, hem=540):
    ink = dark(colour, 0.5)
    left = [(CX - 2, 420), (228, 336), (214, 330), (192, 340), (184, 380)]
    for y in (410, 440, 470, 500):
        left.append((CX - half_width(y) - 9, y))
    left += [(CX - half_width(hem) - 9, hem), (CX - 30, hem + 14), (CX - 2, hem + 2)]
    p = smooth(left, True, 0.45)
    d.outlined([p, p.mirror(CX)], colour, ink, OUT)
    for y in range(436, hem, 30):
        d.circle(CX - 10, y, 4, fill=accent, stroke=dark(accent, 0.4), sw=1)
    for s in (1, -1):
        d.path(P().M(CX - s * 62, 480).L(CX - s * 34, 480), None, dark(colour, 0.3), 2)


def blazer(d, colour, lapel, hem=580, accent=None, tails=False, sleeve=1.0):
    ink = dark(colour, 0.5)
    sl = sleeves(sleeve, 16)
    left = [(CX - 8, 470), (230, 336), (222, 320), (196, 330), (160, 338), (152, 360)]
    for y in (390, 420, 450, 480, 510, 540):
        if y < hem - 8:
            left.append((CX - half_width(y) - 14, y))
    left += [(CX - half_width(min(hem, 600)) - 15, hem), (CX - 10, hem + 4)]
    p = smooth(left, True, 0.4)
    panels = [p, p.mirror(CX)]
    d.outlined(sl + panels, colour, ink, OUT)
    for s in (1, -1):
        d.path(smooth([(CX - s * 8, 470), (CX - s * 24, 336), (CX - s * 48, 332), (CX - s * 34, 372),
                       (CX - s * 44, 384)], True, 0.3), lapel, ink, 1.6)
        d.path(P().M(CX - s * 72, 500).L(CX - s * 42, 500), None, ink, 2, 0.6)
        d.path(P().M(CX - s * 58, 380).L(CX - s * 40, 380), None, accent or light(colour, 0.5), 4)
    d.circle(CX - 14, 490, 5, fill=accent or light(colour, 0.4), stroke=ink, sw=1.2)
    if accent:
        from svgkit import rounded_star
        d.path(P().M(CX - 54, 372).Q(CX - 44, 366, CX - 40, 380), None, accent, 4)


def shoes(d, colour, kind="oxford", accent=None):
    ink = dark(colour, 0.5)
    for s in (1, -1):
        x = CX - s * (CX - FOOT_L[0]) - s * 2
        if kind == "boots":
            pts = [(x - 22, 800), (x + 20, 800), (x + 20, 884), (x + 26, 902), (x + 14, 924), (x - 16, 926), (x - 30, 914),
                   (x - 24, 880)]
        else:
            pts = [(x - 24, 896), (x, 886), (x + 23, 892), (x + 28, 910), (x + 14, 926), (x - 16, 926), (x - 30, 914)]
        p = smooth(pts, True, 0.7)
        if s < 0:
            p = p.mirror(x)
        d.outlined([p], d.lin([(0, light(colour, 0.25)), (100, dark(colour, 0.1))]), ink, 1.8)
        sx = 1 if s > 0 else -1
        if kind == "sneakers":
            d.path(P().M(x - 28 * sx, 916).Q(x, 924, x + 27 * sx, 915), None, "#ffffff", 6)
            d.path(P().M(x - 8, 896).L(x + 8, 900).M(x - 10, 903).L(x + 8, 907), None, accent, 2.5)
        elif kind == "oxford":
            d.path(P().M(x - 12, 894).Q(x, 888, x + 12, 894), None, dark(colour, 0.3), 2)
            d.ellipse(x - 6 * sx, 906, 8, 3, fill="#ffffff", opacity=0.5)
        elif kind == "loafer":
            d.path(P().M(x - 14, 898).L(x + 14, 898), None, accent, 4)
        elif kind == "boots":
            d.path(P().M(x - 22, 812).L(x + 20, 812), None, accent, 6)
        elif kind == "canvas":
            d.path(P().M(x - 28 * sx, 916).Q(x, 924, x + 27 * sx, 915), None, "#fff6ee", 7)
            d.circle(x, 896, 3, fill="#ffffff")
