"""Garment shapes fitted to the girl figure in doll.py (doll space, y down)."""

import math

from svgkit import P, smooth, tube, tube_points, ellipse_path, dark, light, mix, heart, rounded_star, star_points, poly
import doll
from doll import CX, half_width, symmetric

OUT = 2.0  # outline half-width used by the union-outline trick


def _arm_segment(t0, t1, ease, centre=None, widths=None):
    """Points of the arm centre line from fraction t0 to t1 (0 shoulder, 0.5 elbow, 1 wrist)."""
    c = centre or doll.ARM_L
    w = widths or doll.ARM_W
    pts, ws = [], []
    steps = 6
    for i in range(steps + 1):
        t = t0 + (t1 - t0) * i / steps
        if t <= 0.5:
            k = t / 0.5
            a, b, wa, wb = c[0], c[1], w[0], w[1]
        else:
            k = (t - 0.5) / 0.5
            a, b, wa, wb = c[1], c[2], w[1], w[2]
        pts.append((a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k))
        ws.append(wa + (wb - wa) * k + ease)
    return pts, ws


def sleeves(t1, ease=8, puff=0, flare=0, t0=-0.08):
    """Two sleeve paths (left, right) from the shoulder to fraction t1 of the arm."""
    pts, ws = _arm_segment(t0, t1, ease)
    if puff:
        ws = [w + puff * math.sin(math.pi * min(1, i / (len(ws) - 1) * 1.0)) for i, w in enumerate(ws)]
    if flare:
        ws[-1] += flare
        ws[-2] += flare * 0.4
    left = tube(pts, ws, True, True)
    return [left, left.mirror(CX)]


def cuff(t, ease, colour, d):
    pts, ws = _arm_segment(t - 0.05, t, ease + 2)
    for side in (1, -1):
        p = tube(pts, ws)
        if side < 0:
            p = p.mirror(CX)
        d.path(p, colour, dark(colour, 0.4), 1.5)


def bodice_left(neck="round", y_bottom=505, ease=6, shoulder=True):
    """Left half outline of a fitted top from the neckline centre down to the hem centre."""
    e = ease
    pts = []
    if neck == "round":
        pts += [(CX, 344), (232, 338), (222, 322)]
    elif neck == "v":
        pts += [(CX, 392), (236, 360), (224, 322)]
    elif neck == "square":
        pts += [(CX, 356), (218, 356), (216, 326)]
    elif neck == "high":
        pts += [(CX, 300), (236, 298), (234, 316)]
    elif neck == "sweetheart":
        pts += [(CX, 372), (236, 354), (214, 352)]
    elif neck == "strapless":
        pts += [(CX, 360), (216, 356)]
    elif neck == "off":
        pts += [(CX, 356), (210, 352), (176, 350)]
    if shoulder and neck not in ("strapless", "sweetheart", "off"):
        pts += [(196, 328 - (2 if neck == "high" else 0)), (172 - e * 0.6, 336), (166 - e * 0.6, 352)]
    elif neck in ("sweetheart", "strapless"):
        pts += [(CX - half_width(360) - e, 362)]
    else:
        pts += [(164 - e * 0.5, 358)]
    for y in (380, 410, 440, 470, 500, 530, 560, 590):
        if y >= y_bottom - 8:
            break
        pts.append((CX - half_width(y) - e, y))
    hw = half_width(y_bottom) + e
    pts += [(CX - hw, y_bottom), (CX - hw * 0.5, y_bottom + 3), (CX, y_bottom + 4)]
    return pts


def bodice(neck="round", y_bottom=505, ease=6, shoulder=True):
    return smooth(symmetric(bodice_left(neck, y_bottom, ease, shoulder)), True, 0.55)


def skirt_outline(y_top, y_hem, hem_hw, power=1.4, hem="round", ease=5, waves=0):
    top_hw = half_width(y_top) + ease
    hip_hw = half_width(doll.HIP_Y) + ease + 3
    left = [(CX, y_top - 2)]
    n = 10
    for i in range(n + 1):
        t = i / n
        y = y_top + (y_hem - y_top) * t
        if y <= doll.HIP_Y:
            k = (y - y_top) / max(1, doll.HIP_Y - y_top)
            hw = top_hw + (hip_hw - top_hw) * math.sin(k * math.pi / 2)
        else:
            k = (y - max(y_top, doll.HIP_Y)) / max(1, y_hem - max(y_top, doll.HIP_Y))
            base = max(top_hw, hip_hw)
            hw = base + (hem_hw - base) * (k ** power)
        left.append((CX - hw, y))
    left = left[:1] + left[1:]
    pts = list(left)
    # hem from left to centre
    if waves:
        m = waves
        for j in range(1, m * 2):
            x = CX - hem_hw + hem_hw * j / m
            if x >= CX:
                break
            dy = 10 if j % 2 else 0
            pts.append((x, y_hem + dy + 6 * (1 - abs(x - CX) / hem_hw)))
    else:
        pts.append((CX - hem_hw * 0.5, y_hem + 10))
    pts.append((CX, y_hem + 12 if hem == "round" else y_hem + 4))
    return pts


def skirt(y_top, y_hem, hem_hw, power=1.4, waves=0, ease=5):
    return smooth(symmetric(skirt_outline(y_top, y_hem, hem_hw, power, "round", ease, waves)), True, 0.5)


def folds(d, y_top, y_hem, hem_hw, colour, count=4, opacity=0.35):
    for i in range(1, count + 1):
        f = i / (count + 1) * 2 - 1
        x0 = CX + f * (half_width(y_top) + 2)
        x1 = CX + f * hem_hw * 0.9
        d.path(P().M(x0, y_top + 18).Q(x0 + (x1 - x0) * 0.3, (y_top + y_hem) / 2, x1, y_hem - 4), None, colour, 3, opacity)


def shine(d, x, y, h, opacity=0.5):
    d.path(P().M(x, y).Q(x - 6, y + h / 2, x, y + h), None, "#ffffff", 5, opacity)


def sparkle(d, x, y, r, colour="#ffffff", opacity=1.0):
    p = (P().M(x, y - r).Q(x, y, x + r, y).Q(x, y, x, y + r).Q(x, y, x - r, y).Q(x, y, x, y - r).Z())
    d.path(p, colour, None, 0, opacity)


# ---------------------------------------------------------------- garments as whole items

def draw_top(d, colour, neck="round", sleeve=0.25, y_bottom=505, puff=0, pattern=None, accent=None, trim=None):
    ink = dark(colour, 0.45)
    parts = [bodice(neck, y_bottom, 7)]
    sl = sleeves(sleeve, 9, puff) if sleeve > 0 else []
    fill = d.lin([(0, light(colour, 0.15)), (100, dark(colour, 0.08))])
    d.outlined(sl + parts, [colour] * len(sl) + [fill], ink, OUT)
    if sleeve > 0:
        for p in sl:
            d.path(p, d.lin([(0, (light(colour, 0.3), 0.6)), (100, (colour, 0))], 0, 0, 100, 0), None, 0)
    _pattern(d, pattern, accent or light(colour, 0.5), 330, y_bottom)
    if trim:
        hw = half_width(y_bottom) + 7
        d.path(P().M(CX - hw + 2, y_bottom - 4).Q(CX, y_bottom + 8, CX + hw - 2, y_bottom - 4), None, trim, 6)
    d.path(P().M(CX - 30, 420).Q(CX - 36, 450, CX - 30, 480), None, dark(colour, 0.2), 2.5, 0.4)


def _pattern(d, pattern, accent, y0, y1):
    if not pattern:
        return
    if pattern == "dots":
        for i, (x, y) in enumerate([(215, 400), (265, 385), (240, 440), (285, 430), (205, 470), (262, 480), (300, 475)]):
            if y < y1 - 8:
                d.circle(x, y, 6, fill=accent, opacity=0.9)
    elif pattern == "stripes":
        for y in range(390, int(y1) - 6, 26):
            hw = half_width(y) + 5
            d.path(P().M(CX - hw, y).L(CX + hw, y), None, accent, 8, 0.8)
    elif pattern == "heart":
        d.path(heart(CX, 425, 20), accent, dark(accent, 0.3), 1.5)
    elif pattern == "star":
        d.path(rounded_star(CX, 425, 24, 11), accent, dark(accent, 0.3), 1.5)
    elif pattern == "buttons":
        for y in range(360, int(y1) - 10, 32):
            d.circle(CX, y, 5, fill=accent, stroke=dark(accent, 0.4), sw=1.2)
    elif pattern == "bow":
        bow(d, CX, 352, 20, accent)
    elif pattern == "lace":
        for x in range(200, 302, 14):
            d.circle(x, 360 + abs(x - CX) * 0.05, 5, fill=accent, opacity=0.8)


def bow(d, x, y, s, colour, tails=True):
    ink = dark(colour, 0.45)
    l = P().M(x, y).C(x - s * 0.6, y - s * 1.0, x - s * 1.6, y - s * 0.7, x - s * 1.5, y).C(
        x - s * 1.6, y + s * 0.7, x - s * 0.6, y + s * 1.0, x, y).Z()
    parts = [l, l.mirror(x)]
    if tails:
        t = P().M(x - 3, y + 2).L(x - s * 0.7, y + s * 1.5).L(x - s * 0.25, y + s * 1.3).L(x, y + 4).Z()
        parts += [t, t.mirror(x)]
    d.outlined(parts, colour, ink, 1.6)
    d.ellipse(x, y, s * 0.32, s * 0.38, fill=light(colour, 0.2), stroke=ink, sw=1.6)
    d.path(P().M(x - s * 1.2, y - s * 0.2).Q(x - s * 0.8, y - s * 0.55, x - s * 0.35, y - s * 0.3), None, light(colour, 0.55), 2.5, 0.9)


def draw_skirt(d, colour, y_hem=650, hem_hw=105, power=1.3, waves=0, layers=0, pattern=None, accent=None, belt=None):
    ink = dark(colour, 0.45)
    y_top = 462
    shapes = [skirt(y_top, y_hem, hem_hw, power, waves)]
    fill = d.lin([(0, light(colour, 0.12)), (100, dark(colour, 0.12))])
    d.outlined(shapes, fill, ink, OUT)
    if layers:
        under = skirt(y_top + (y_hem - y_top) * 0.45, y_hem - 6, hem_hw - 6, power, waves)
        d.path(under, light(colour, 0.25), dark(colour, 0.3), 1.6, 0.9)
    folds(d, y_top, y_hem, hem_hw, dark(colour, 0.25), 4)
    if pattern == "dots":
        for x, y in [(220, 560), (275, 545), (250, 600), (200, 620), (300, 610), (240, 520), (285, 590)]:
            if y < y_hem - 6:
                d.circle(x, y, 6, fill=accent or light(colour, 0.6))
    elif pattern == "plaid":
        for y in range(505, y_hem - 6, 28):
            hw = half_width(min(y, 598)) + 10 + (y - 505) * 0.35
            d.path(P().M(CX - hw, y).L(CX + hw, y), None, accent, 4, 0.55)
        for x in range(200, 310, 24):
            d.path(P().M(x, 475).L(CX + (x - CX) * 1.5, y_hem), None, accent, 4, 0.45)
    elif pattern == "stars":
        for x, y in [(215, 560), (280, 540), (245, 610), (300, 615), (200, 625)]:
            if y < y_hem - 6:
                d.path(rounded_star(x, y, 10, 4.5), accent or "#ffffff", None, 0, 0.9)
    hw = half_width(y_top) + 5
    waist = P().M(CX - hw - 1, y_top - 6).Q(CX, y_top + 2, CX + hw + 1, y_top - 6).L(CX + hw + 2, y_top + 12).Q(
        CX, y_top + 20, CX - hw - 2, y_top + 12).Z()
    d.path(waist, belt or dark(colour, 0.12), ink, 1.6)


def draw_dress(d, colour, neck="sweetheart", y_hem=700, hem_hw=130, power=1.5, sleeve=0, puff=0, waves=0,
               layers=0, sash=None, sparkles=0, accent=None, straps=False):
    ink = dark(colour, 0.45)
    sk = skirt(478, y_hem, hem_hw, power, waves, 4)
    bod = bodice(neck, 492, 5)
    sl = sleeves(sleeve, 8, puff) if sleeve > 0 else []
    skirt_fill = d.lin([(0, light(colour, 0.1)), (55, colour), (100, dark(colour, 0.2))])
    bod_fill = d.lin([(0, light(colour, 0.2)), (100, colour)])
    shapes = sl + [sk, bod]
    d.outlined(shapes, [colour] * len(sl) + [skirt_fill, bod_fill], ink, OUT)
    if layers:
        for k in range(layers):
            yt = 560 + k * (y_hem - 560) * 0.35
            d.path(skirt(yt, y_hem + 2 - k * 4, hem_hw + 4 - k * 8, power, waves), light(colour, 0.18 + 0.12 * k),
                   dark(colour, 0.25), 1.4, 0.75)
    folds(d, 482, y_hem, hem_hw, dark(colour, 0.3), 5, 0.3)
    if straps:
        for s in (1, -1):
            d.line(CX - s * 34, 360, CX - s * 30, 328, dark(colour, 0.1), 5)
    if sash:
        hw = half_width(480) + 6
        d.path(P().M(CX - hw, 472).Q(CX, 480, CX + hw, 472).L(CX + hw + 1, 490).Q(CX, 498, CX - hw - 1, 490).Z(),
               sash, dark(sash, 0.4), 1.6)
        bow(d, CX + 28, 482, 13, sash)
    if sparkles:
        pts = [(222, 560), (280, 600), (240, 650), (300, 680), (200, 700), (262, 730), (230, 790), (290, 800),
               (210, 850), (270, 860), (310, 560), (190, 630)]
        for i, (x, y) in enumerate(pts[:sparkles]):
            if y < y_hem - 10:
                sparkle(d, x, y, 7 + (i % 3) * 2, accent or "#ffffff", 0.9)
    shine(d, 226, 380, 70, 0.35)


def coat_panels(y_hem=545, ease=12, lapel=True, gap=10, neck_drop=400):
    """Left and right front panels of an open jacket (left given, right mirrored)."""
    e = ease
    left = [(CX - gap, neck_drop), (228, 330), (222, 318), (196, 326), (170 - e * 0.6, 334), (162 - e * 0.6, 352)]
    for y in (380, 410, 440, 470, 500, 530):
        if y >= y_hem - 8:
            break
        left.append((CX - half_width(y) - e, y))
    hw = half_width(y_hem) + e
    left += [(CX - hw, y_hem), (CX - gap - 6, y_hem + 4), (CX - gap, y_hem - 20)]
    lp = smooth(left, True, 0.45)
    return [lp, lp.mirror(CX)]


def draw_jacket(d, colour, y_hem=545, sleeve=1.0, lining=None, buttons=None, collar=None, cuffs=None, fur=False):
    ink = dark(colour, 0.5)
    panels = coat_panels(y_hem, 12)
    sl = sleeves(sleeve, 14)
    d.outlined(sl + panels, colour, ink, OUT)
    for p in panels:
        d.path(p, d.lin([(0, light(colour, 0.18)), (100, dark(colour, 0.1))]), None, 0)
    for s in (1, -1):
        # lapels
        d.path(smooth([(CX - s * 10, 402), (CX - s * 24, 326), (CX - s * 48, 328), (CX - s * 34, 352), (CX - s * 44, 364)], True, 0.3),
               collar or dark(colour, 0.12), ink, 1.6)
        d.path(P().M(CX - s * 62, 460).L(CX - s * 38, 460), None, ink, 2, 0.6)  # pocket
        if buttons:
            for y in (430, 480):
                if y < y_hem - 12:
                    d.circle(CX - s * 18, y, 5, fill=buttons, stroke=dark(buttons, 0.4), sw=1.2)
    if cuffs:
        cuff(sleeve, 14, cuffs, d)
    if fur:
        for s in (1, -1):
            for i in range(7):
                y = 330 + i * 32
                if y < y_hem:
                    d.circle(CX - s * (14 + (2 if i % 2 else 0)), y, 13, fill="#fff8f2", stroke="#e4d6d0", sw=1.2)


def draw_bolero(d, colour, sleeve=0.5, y_hem=425, trim=None, knit=False, puff=0):
    ink = dark(colour, 0.5)
    left = [(208, 420), (220, 330), (196, 326), (166, 334), (160, 352), (175, 390), (180, 410), (190, y_hem),
            (200, y_hem + 6)]
    lp = smooth(left, True, 0.5)
    panels = [lp, lp.mirror(CX)]
    sl = sleeves(sleeve, 12, puff)
    d.outlined(sl + panels, colour, ink, OUT)
    if knit:
        for p_left in (True, False):
            for y in range(345, y_hem - 5, 16):
                x = 200 if p_left else 300
                d.path(P().M(x - 6, y).L(x, y + 6).L(x + 6, y), None, dark(colour, 0.2), 2, 0.5)
    if trim:
        for s in (1, -1):
            d.path(P().M(CX - s * 30, 330).Q(CX - s * 44, 380, CX - s * 50, y_hem + 4), None, trim, 6)
        cuff(sleeve, 12, trim, d)


def draw_vest(d, colour, y_hem=505, accent=None, laced=False):
    ink = dark(colour, 0.5)
    left = [(CX - 4, 395), (226, 330), (214, 326), (190, 336), (182, 360), (184, 392)]
    for y in (420, 450, 480):
        if y < y_hem - 8:
            left.append((CX - half_width(y) - 10, y))
    hw = half_width(y_hem) + 10
    left += [(CX - hw, y_hem), (CX - 20, y_hem + 14), (CX - 4, y_hem + 4)]
    lp = smooth(left, True, 0.45)
    panels = [lp, lp.mirror(CX)]
    d.outlined(panels, colour, ink, OUT)
    for p in panels:
        d.path(p, d.lin([(0, light(colour, 0.2)), (100, dark(colour, 0.08))], 0, 0, 100, 0), None, 0)
    a = accent or light(colour, 0.5)
    if laced:
        for y in range(410, y_hem - 6, 20):
            d.line(CX - 12, y, CX + 12, y + 12, a, 2.5)
            d.line(CX + 12, y, CX - 12, y + 12, a, 2.5)
    else:
        for y in range(415, y_hem, 28):
            d.circle(CX - 12, y, 4.5, fill=a, stroke=dark(a, 0.4), sw=1.2)
    for s in (1, -1):
        d.path(P().M(CX - s * 30, 350).Q(CX - s * 20, 380, CX - s * 8, 396), None, a, 3, 0.8)
