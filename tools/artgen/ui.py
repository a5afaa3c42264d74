"""Interface art: buttons, panels, icons, cards, battle and shop art, particles.

No text anywhere (the engine draws all text); sizes are canvas units, pivot at the centre.
"""

import math

from svgkit import Doc, P, smooth, ellipse_path, dark, light, mix, heart, rounded_star, poly, star_points, scale, translate, rotate
import palette as C
import doll
import single_sets
import couple_sets
import backgrounds
import categories
from garments import sparkle

OUTLINE = C.INK


def _doc(w, h, prefix):
    return Doc(w, h, (w / 2.0, h / 2.0), prefix)


# ---------------------------------------------------------------- shared pieces

def round_button(d, w, h, colour):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 6
    d.circle(cx, cy + 5, r, fill=dark(colour, 0.45))
    d.circle(cx, cy, r, fill=d.rad([(0, light(colour, 0.35)), (100, colour)], 45, 30, 70), stroke=dark(colour, 0.5), sw=4)
    d.path(P().M(cx - r * 0.6, cy - r * 0.45).Q(cx, cy - r * 0.9, cx + r * 0.6, cy - r * 0.45), None, "#ffffff", r * 0.12, 0.45)


def panel(d, w, h, colour=C.CREAM, border=C.PINK, radius=60):
    d.rect(8, 18, w - 16, h - 22, radius, fill=dark(border, 0.45), opacity=0.35)
    d.rect(8, 8, w - 16, h - 22, radius, fill=border)
    d.rect(24, 24, w - 48, h - 54, radius - 16, fill=d.lin([(0, "#ffffff"), (100, colour)]))
    for x, y in ((44, 44), (w - 44, 44), (44, h - 64), (w - 44, h - 64)):
        sparkle(d, x, y, 12, light(border, 0.3))


def fit(d, src, box, pad=0.0):
    """Embed another document so its drawn bounds fill box (x0, y0, x1, y1), centred."""
    b = src.bbox
    bw, bh = b.x1 - b.x0, b.y1 - b.y0
    x0, y0, x1, y1 = box
    s = min((x1 - x0 - 2 * pad) / bw, (y1 - y0 - 2 * pad) / bh)
    tx = (x0 + x1) / 2 - (b.x0 + bw / 2) * s
    ty = (y0 + y1) / 2 - (b.y0 + bh / 2) * s
    d.embed(src, translate(tx, ty) * scale(s))


def doll_doc(prefix, parts, size=(500, 1000), shift=None):
    """A dressed doll as one document: parts are draw functions in back-to-front order."""
    src = Doc(size[0], size[1], (size[0] / 2, size[1] / 2), prefix)
    if shift:
        src.push(translate(*shift))
    for p in parts:
        p(src)
    if shift:
        src.pop()
    return src


def item(sets, cat, i):
    return sets[cat][i][1]


# ---------------------------------------------------------------- icon glyphs (drawn on a 140 box)

def glyph(d, kind, cx, cy, s, ink=OUTLINE, fill="#ffffff"):
    k = s / 50.0
    if kind == "back":
        d.path(P().M(cx + 18 * k, cy - 26 * k).L(cx - 14 * k, cy).L(cx + 18 * k, cy + 26 * k), None, fill, 16 * k)
    elif kind == "home":
        d.path(poly([(cx - 30 * k, cy), (cx, cy - 28 * k), (cx + 30 * k, cy), (cx + 22 * k, cy), (cx + 22 * k, cy + 26 * k),
                     (cx - 22 * k, cy + 26 * k), (cx - 22 * k, cy)]), fill, fill, 6 * k)
        d.rect(cx - 7 * k, cy + 8 * k, 14 * k, 18 * k, 3, fill=ink, opacity=0.4)
    elif kind == "settings":
        for i in range(8):
            d.push(rotate(i * 45, cx, cy))
            d.rect(cx - 7 * k, cy - 36 * k, 14 * k, 16 * k, 3 * k, fill=fill)
            d.pop()
        d.circle(cx, cy, 25 * k, fill=fill)
        d.circle(cx, cy, 10 * k, fill=ink, opacity=0.45)
    elif kind in ("music_on", "music_off"):
        d.path(P().M(cx - 8 * k, cy + 18 * k).L(cx - 8 * k, cy - 24 * k).L(cx + 22 * k, cy - 32 * k).L(cx + 22 * k, cy + 10 * k),
               None, fill, 7 * k, cap="round")
        d.ellipse(cx - 16 * k, cy + 20 * k, 12 * k, 9 * k, fill=fill)
        d.ellipse(cx + 14 * k, cy + 12 * k, 12 * k, 9 * k, fill=fill)
        if kind == "music_off":
            d.line(cx - 32 * k, cy - 32 * k, cx + 32 * k, cy + 32 * k, C.ROSE, 9 * k)
    elif kind in ("effects_on", "effects_off"):
        d.path(poly([(cx - 30 * k, cy - 10 * k), (cx - 16 * k, cy - 10 * k), (cx, cy - 26 * k), (cx, cy + 26 * k),
                     (cx - 16 * k, cy + 10 * k), (cx - 30 * k, cy + 10 * k)]), fill, fill, 5 * k)
        if kind == "effects_on":
            for r in (14, 26):
                d.path(P().M(cx + 8 * k, cy - r * k * 0.8).Q(cx + (8 + r * 0.9) * k, cy, cx + 8 * k, cy + r * k * 0.8), None, fill, 5 * k)
        else:
            d.line(cx + 10 * k, cy - 12 * k, cx + 32 * k, cy + 12 * k, C.ROSE, 7 * k)
            d.line(cx + 32 * k, cy - 12 * k, cx + 10 * k, cy + 12 * k, C.ROSE, 7 * k)
    elif kind in ("vibration_on", "vibration_off"):
        d.rect(cx - 14 * k, cy - 26 * k, 28 * k, 52 * k, 7 * k, fill=fill)
        d.rect(cx - 9 * k, cy - 19 * k, 18 * k, 34 * k, 3 * k, fill=ink, opacity=0.35)
        if kind == "vibration_on":
            for s_ in (1, -1):
                d.path(P().M(cx + s_ * 22 * k, cy - 14 * k).L(cx + s_ * 30 * k, cy - 6 * k).L(cx + s_ * 22 * k, cy + 2 * k)
                       .L(cx + s_ * 30 * k, cy + 10 * k), None, fill, 4 * k)
        else:
            d.line(cx - 30 * k, cy - 30 * k, cx + 30 * k, cy + 30 * k, C.ROSE, 8 * k)
    elif kind == "leaderboard":
        d.path(P().M(cx - 22 * k, cy - 28 * k).L(cx + 22 * k, cy - 28 * k).L(cx + 18 * k, cy + 2 * k).Q(cx, cy + 14 * k, cx - 18 * k, cy + 2 * k).Z(),
               C.BUTTER, dark(C.GOLD, 0.3), 3 * k)
        for s_ in (1, -1):
            d.path(P().M(cx + s_ * 21 * k, cy - 20 * k).Q(cx + s_ * 36 * k, cy - 18 * k, cx + s_ * 18 * k, cy), None, C.BUTTER, 5 * k)
        d.rect(cx - 5 * k, cy + 8 * k, 10 * k, 12 * k, 0, fill=C.GOLD)
        d.rect(cx - 18 * k, cy + 20 * k, 36 * k, 10 * k, 3 * k, fill=C.GOLD, stroke=dark(C.GOLD, 0.3), sw=2 * k)
        d.path(rounded_star(cx, cy - 12 * k, 9 * k, 4 * k), "#ffffff")
    elif kind == "rate":
        d.path(rounded_star(cx, cy + 2 * k, 34 * k, 15 * k), C.BUTTER, dark(C.GOLD, 0.3), 3 * k)
        d.ellipse(cx - 8 * k, cy - 8 * k, 6 * k, 4 * k, fill="#ffffff", opacity=0.8)
    elif kind == "close":
        d.line(cx - 20 * k, cy - 20 * k, cx + 20 * k, cy + 20 * k, fill, 13 * k)
        d.line(cx + 20 * k, cy - 20 * k, cx - 20 * k, cy + 20 * k, fill, 13 * k)
    elif kind == "plus":
        d.line(cx, cy - 24 * k, cx, cy + 24 * k, fill, 13 * k)
        d.line(cx - 24 * k, cy, cx + 24 * k, cy, fill, 13 * k)
    elif kind == "dice":
        d.path(poly([(cx - 26 * k, cy - 26 * k), (cx + 26 * k, cy - 26 * k), (cx + 26 * k, cy + 26 * k),
                     (cx - 26 * k, cy + 26 * k)]), fill, fill, 12 * k)
        for dx, dy in ((-14, -14), (14, -14), (0, 0), (-14, 14), (14, 14)):
            d.circle(cx + dx * k, cy + dy * k, 5.5 * k, fill=C.ROSE)
    elif kind == "reset":
        d.path(P().M(cx + 24 * k, cy + 4 * k).C(cx + 22 * k, cy + 30 * k, cx - 22 * k, cy + 32 * k, cx - 26 * k, cy + 2 * k)
               .C(cx - 28 * k, cy - 24 * k, cx + 4 * k, cy - 34 * k, cx + 16 * k, cy - 16 * k), None, fill, 10 * k)
        d.path(poly([(cx + 28 * k, cy - 30 * k), (cx + 26 * k, cy - 6 * k), (cx + 4 * k, cy - 12 * k)]), fill, fill, 4 * k)
    elif kind == "camera":
        d.rect(cx - 30 * k, cy - 18 * k, 60 * k, 42 * k, 9 * k, fill=fill)
        d.rect(cx - 12 * k, cy - 27 * k, 24 * k, 12 * k, 4 * k, fill=fill)
        d.circle(cx, cy + 3 * k, 14 * k, fill=ink, opacity=0.5)
        d.circle(cx, cy + 3 * k, 8 * k, fill=fill)
    elif kind == "help":
        d.path(P().M(cx - 17 * k, cy - 14 * k).C(cx - 17 * k, cy - 36 * k, cx + 19 * k, cy - 36 * k, cx + 19 * k, cy - 14 * k)
               .C(cx + 19 * k, cy - 1 * k, cx, cy - 1 * k, cx, cy + 11 * k), None, fill, 11 * k)
        d.circle(cx, cy + 27 * k, 7 * k, fill=fill)
    elif kind == "save":
        hanger(d, cx, cy - 4 * k, 0.9 * k, fill)
        d.circle(cx + 22 * k, cy + 22 * k, 13 * k, fill=C.MINT, stroke=fill, sw=3 * k)
        d.line(cx + 22 * k, cy + 15 * k, cx + 22 * k, cy + 29 * k, "#ffffff", 4 * k)
        d.line(cx + 15 * k, cy + 22 * k, cx + 29 * k, cy + 22 * k, "#ffffff", 4 * k)
    elif kind in ("sound_on", "sound_off"):
        # All sound: a speaker with its waves, crossed out whole when off.
        d.path(poly([(cx - 30 * k, cy - 11 * k), (cx - 15 * k, cy - 11 * k), (cx + 2 * k, cy - 28 * k), (cx + 2 * k, cy + 28 * k),
                     (cx - 15 * k, cy + 11 * k), (cx - 30 * k, cy + 11 * k)]), fill, fill, 5 * k)
        for r in (12, 24, 36):
            d.path(P().M(cx + 10 * k, cy - r * k * 0.8).Q(cx + (10 + r * 0.9) * k, cy, cx + 10 * k, cy + r * k * 0.8), None, fill,
                   5 * k, 1 if kind == "sound_on" else 0.55)
        if kind == "sound_off":
            d.line(cx - 36 * k, cy - 36 * k, cx + 36 * k, cy + 36 * k, dark(ICON_COLOURS["sound_off"], 0.55), 15 * k)
            d.line(cx - 36 * k, cy - 36 * k, cx + 36 * k, cy + 36 * k, C.ROSE, 9 * k)
    elif kind == "tips":
        # A light bulb: a good idea for the judges.
        d.circle(cx, cy - 8 * k, 22 * k, fill=C.BUTTER, stroke=fill, sw=5 * k)
        d.path(P().M(cx - 9 * k, cy - 10 * k).Q(cx, cy + 2 * k, cx + 9 * k, cy - 10 * k), None, dark(C.GOLD, 0.2), 4 * k)
        d.rect(cx - 12 * k, cy + 14 * k, 24 * k, 8 * k, 3 * k, fill=fill)
        d.rect(cx - 10 * k, cy + 25 * k, 20 * k, 7 * k, 3 * k, fill=fill)
        for a in (-60, -20, 20, 60):
            x0, y0 = cx + math.sin(math.radians(a)) * 30 * k, cy - 8 * k - math.cos(math.radians(a)) * 30 * k
            x1, y1 = cx + math.sin(math.radians(a)) * 40 * k, cy - 8 * k - math.cos(math.radians(a)) * 40 * k
            d.line(x0, y0, x1, y1, fill, 5 * k)
    elif kind == "no_wifi":
        for r in (12, 24, 36):
            d.path(P().M(cx - r * k, cy + 8 * k - r * 0.2 * k).Q(cx, cy + 8 * k - r * 1.2 * k, cx + r * k, cy + 8 * k - r * 0.2 * k),
                   None, fill, 6 * k)
        d.circle(cx, cy + 18 * k, 6 * k, fill=fill)
        d.line(cx - 30 * k, cy - 30 * k, cx + 30 * k, cy + 30 * k, C.ROSE, 8 * k)


def hanger(d, cx, cy, k, colour):
    d.path(P().M(cx - 4 * k, cy - 16 * k).Q(cx - 4 * k, cy - 28 * k, cx + 6 * k, cy - 26 * k).Q(cx + 14 * k, cy - 22 * k, cx + 6 * k, cy - 12 * k)
           .L(cx, cy - 8 * k), None, colour, 4 * k)
    d.path(P().M(cx, cy - 8 * k).L(cx - 34 * k, cy + 12 * k).L(cx + 34 * k, cy + 12 * k).Z(), None, colour, 5 * k)


# ---------------------------------------------------------------- builders

ICON_COLOURS = {"back": C.VIOLET, "home": C.VIOLET, "settings": C.LILAC, "music_on": C.PINK, "music_off": C.PINK,
                "effects_on": C.PINK, "effects_off": C.PINK, "vibration_on": C.PINK, "vibration_off": C.PINK,
                "leaderboard": C.TEAL, "rate": C.CORAL, "close": C.ROSE, "plus": C.TEAL, "dice": C.SKY, "reset": C.BLUE,
                "camera": C.VIOLET, "save": C.TEAL, "no_wifi": C.LILAC, "help": C.LILAC,
                "sound_on": C.CORAL, "sound_off": C.CORAL, "tips": C.GOLD}


def icon(kind):
    d = _doc(140, 140, "i")
    round_button(d, 140, 140, ICON_COLOURS[kind])
    glyph(d, kind, 70, 68, 46)
    return d


def delete_icon():
    d = _doc(60, 60, "x")
    d.circle(30, 30, 26, fill=C.ROSE, stroke="#ffffff", sw=4)
    d.line(21, 21, 39, 39, "#ffffff", 6)
    d.line(39, 21, 21, 39, "#ffffff", 6)
    return d


def pill(colour, lift=0.3, shine=0.35, w=420):
    """A pill 140 high; the wide one (560) carries the longer labels of other languages."""
    d = _doc(w, 140, "p" if w == 420 else "pw")
    d.rect(6, 16, w - 12, 118, 59, fill=dark(colour, 0.45))
    d.rect(6, 6, w - 12, 118, 59, fill=d.lin([(0, light(colour, lift)), (100, colour)]), stroke=dark(colour, 0.5), sw=4)
    d.rect(40, 18, w - 80, 30, 15, fill="#ffffff", opacity=shine)
    sparkle(d, 52, 96, 9, "#ffffff", 0.8)
    sparkle(d, w - 46, 40, 7, "#ffffff", 0.8)
    return d


def toggle(on):
    d = _doc(200, 100, "t")
    track = C.MINT if on else "#cfc8dc"
    d.rect(6, 14, 188, 78, 39, fill=dark(track, 0.3))
    d.rect(6, 8, 188, 78, 39, fill=track, stroke=dark(track, 0.4), sw=3)
    kx = 153 if on else 47
    d.circle(kx, 49, 33, fill="#ffffff", stroke=dark(track, 0.4), sw=3)
    if on:
        d.path(P().M(kx - 13, 49).L(kx - 3, 60).L(kx + 14, 38), None, C.TEAL, 7)
    else:
        d.line(kx - 10, 39, kx + 10, 59, "#a89fb8", 6)
        d.line(kx + 10, 39, kx - 10, 59, "#a89fb8", 6)
    return d


def slot_item():
    d = _doc(180, 180, "s")
    d.rect(6, 12, 168, 162, 36, fill=dark(C.LILAC, 0.35), opacity=0.5)
    d.rect(6, 6, 168, 162, 36, fill=d.lin([(0, "#ffffff"), (100, "#f6eefe")]), stroke=C.LILAC, sw=5)
    d.rect(18, 18, 144, 40, 20, fill="#ffffff", opacity=0.6)
    return d


def slot_outfit():
    """A saved look's frame: the look's picture fills it."""
    d = _doc(150, 150, "o")
    d.rect(6, 10, 138, 134, 30, fill=dark(C.PINK, 0.35), opacity=0.5)
    d.rect(6, 6, 138, 134, 30, fill=d.lin([(0, "#fff3f8"), (100, "#ffd6e7")]), stroke=C.PINK, sw=5)
    return d


def ring(w, h, radius, colour):
    """A glowing frame with a clear middle, drawn over a slot: a look just saved, the open tab."""
    d = _doc(w, h, "r%d" % w)
    d.rect(5, 5, w - 10, h - 10, radius + 2, fill="none", stroke=light(colour, 0.45), sw=10, opacity=0.7)
    d.rect(11, 11, w - 22, h - 22, radius, fill="none", stroke=colour, sw=9)
    d.rect(16, 16, w - 32, h - 32, radius - 4, fill="none", stroke="#ffffff", sw=3, opacity=0.9)
    return d


def worn_mark():
    """The list slot of the item being worn: a ring and a tick where its picture would be."""
    d = _doc(180, 180, "wm")
    d.rect(9, 9, 162, 156, 34, fill="none", stroke=C.TEAL, sw=8)
    d.circle(90, 87, 34, fill=C.MINT, stroke="#ffffff", sw=6)
    d.path(P().M(74, 88).L(86, 101).L(107, 74), None, "#ffffff", 9)
    return d


def tab_icon(category, sets, prefix):
    d = _doc(110, 110, "tab" + prefix)
    d.rect(5, 9, 100, 96, 26, fill=dark(C.LILAC, 0.35), opacity=0.5)
    d.rect(5, 5, 100, 96, 26, fill=d.lin([(0, "#ffffff"), (100, "#efe6ff")]), stroke=C.LILAC, sw=4)
    box = (16, 14, 94, 90)
    if category == "skin":
        face = Doc(500, 1000, (250, 500), "tf" + prefix)
        face.ellipse(250, 200, 95, 105, fill=doll.SKIN_TONES["honey"])
        for x, c in ((205, doll.SKIN_TONES["porcelain"]), (295, doll.SKIN_TONES["cocoa"])):
            face.circle(x, 320, 48, fill=c, stroke="#ffffff", sw=8)
        face.ellipse(215, 200, 14, 18, fill=C.INK)
        face.ellipse(285, 200, 14, 18, fill=C.INK)
        face.path(P().M(220, 245).Q(250, 270, 280, 245), None, C.INK, 8)
        fit(d, face, box)
    elif category == "ear":
        src = Doc(500, 1000, (250, 500), "te" + prefix)
        from accessories import earrings
        src.push(translate(250 - doll.LOBE_L[0], 0))
        src.ellipse(doll.LOBE_L[0], doll.LOBE_L[1] - 18, 13, 20, fill=doll.SKIN_TONES["peach"], stroke="#c9a08a", sw=2)
        src.pop()
        only_left = Doc(500, 1000, (250, 500), "tl" + prefix)
        earrings(only_left, "drop", C.GOLD, C.PINK)
        # keep the left earring only: its drawing comes first, half of the body list
        half = len(only_left.body) // 2
        src.defs.extend(only_left.defs)
        src.push(translate(250 - doll.LOBE_L[0], 0))
        src.raw("\n".join(only_left.body[:half]), [(doll.LOBE_L[0] - 12, doll.LOBE_L[1] - 4), (doll.LOBE_L[0] + 12, doll.LOBE_L[1] + 42)])
        src.pop()
        fit(d, src, (30, 14, 80, 92))
    elif category == "bg":
        pic = Doc(1080, 1920, (540, 960), "tb" + prefix)
        backgrounds.meadow(pic)
        d.rect(22, 20, 66, 66, 12, fill="#9fdcff")
        d.circle(68, 38, 9, fill=C.BUTTER)
        d.path(P().M(22, 70).Q(42, 52, 60, 66).Q(74, 56, 88, 66).L(88, 86).L(22, 86).Z(), "#8fdcab")
        d.rect(22, 20, 66, 66, 12, fill="none", stroke=C.VIOLET, sw=4)
    else:
        src = Doc(500, 1000, (250, 500), "tx" + prefix)
        sets[category][1][1](src) if len(sets[category]) > 1 else sets[category][0][1](src)
        fit(d, src, box)
    return d


def loading_frame():
    d = _doc(800, 70, "lf")
    d.rect(4, 8, 792, 60, 30, fill=dark(C.VIOLET, 0.4), opacity=0.5)
    d.rect(4, 4, 792, 60, 30, fill="#ffffff", stroke=C.VIOLET, sw=5)
    d.rect(14, 12, 772, 46, 23, fill="#efe6ff")
    return d


def loading_fill():
    d = _doc(780, 50, "lb")
    d.rect(2, 2, 776, 46, 23, fill=d.lin([(0, C.PINK), (50, C.LILAC), (100, C.SKY)], 0, 0, 100, 0))
    d.rect(20, 8, 740, 12, 6, fill="#ffffff", opacity=0.45)
    for x in range(60, 760, 90):
        sparkle(d, x, 32, 7, "#ffffff", 0.8)
    return d


def crowned_dress(d):
    """A dress on a hanger under a crown, between y 29 and 364 around x 360."""
    d.path(poly([(300, 120), (296, 60), (330, 90), (360, 40), (390, 90), (424, 60), (420, 120)]),
           d.lin([(0, "#fff3c4"), (100, C.GOLD)]), dark(C.GOLD, 0.4), 4)
    for x, y in ((296, 58), (360, 38), (424, 58)):
        d.circle(x, y, 9, fill=C.PINK, stroke=dark(C.PINK, 0.4), sw=2)
    hanger(d, 360, 160, 2.2, C.VIOLET)
    dress = P().M(320, 200).L(400, 200).L(412, 250).Q(450, 320, 470, 360).L(250, 360).Q(270, 320, 308, 250).Z()
    d.path(dress, d.lin([(0, light(C.PINK, 0.3)), (100, C.ROSE)]), dark(C.ROSE, 0.45), 4)
    d.path(P().M(308, 252).Q(360, 266, 412, 252), None, "#ffffff", 8, 0.9)
    for x, y, r in ((300, 300, 8), (420, 310, 10), (360, 330, 7)):
        sparkle(d, x, y, r, "#ffffff")


def emblem():
    d = _doc(720, 440, "em")
    d.ellipse(360, 250, 330, 170, fill=d.rad([(0, ("#ffffff", 0.9)), (100, ("#ffffff", 0))]))
    # the crowned dress wrapped in a ribbon (the title is drawn over the ribbon)
    crowned_dress(d)
    rib = P().M(40, 330).L(680, 330).L(650, 380).L(680, 430).L(40, 430).L(70, 380).Z()
    d.path(rib, d.lin([(0, C.LILAC), (100, C.VIOLET)]), dark(C.VIOLET, 0.4), 4)
    d.rect(90, 340, 540, 80, 20, fill="#ffffff", opacity=0.15)
    for x, y, r in ((80, 120, 18), (650, 150, 22), (130, 260, 12), (600, 280, 14)):
        sparkle(d, x, y, r, C.BUTTER)
    return d


def app_icon():
    """The installed game's icon: the title emblem's crowned dress on the page's colour, within
    the middle circle that a round or squircle mask keeps."""
    d = _doc(512, 512, "ai")
    d.rect(0, 0, 512, 512, 0, fill=d.rad([(0, "#5b2f7c"), (100, "#1b0f24")], 50, 45, 72))
    d.ellipse(256, 250, 200, 190, fill=d.rad([(0, ("#ffffff", 0.55)), (100, ("#ffffff", 0))]))
    d.push(translate(256, 256) * scale(0.9) * translate(-360, -196))
    crowned_dress(d)
    d.pop()
    return d


def card(kind):
    d = _doc(520, 760, "c" + kind)
    frame = {"liora": C.PINK, "couple": C.ROSE, "prom": C.VIOLET}[kind]
    d.rect(6, 16, 508, 740, 50, fill=dark(frame, 0.45), opacity=0.45)
    d.rect(6, 6, 508, 740, 50, fill=d.lin([(0, light(frame, 0.2)), (100, frame)]))
    bg = Doc(1080, 1920, (540, 960), "cb" + kind)
    {"liora": backgrounds.castle_garden, "couple": backgrounds.rose_arch, "prom": backgrounds.ballroom}[kind](bg)
    # the scene picture fills the window exactly (a slight squash keeps it inside without clipping)
    inner = (30, 30, 490, 716)
    d.push(translate(inner[0], inner[1]) * scale((inner[2] - inner[0]) / 1080.0, (inner[3] - inner[1]) / 1920.0))
    d.defs.extend(bg.defs)
    d.body.extend(bg.body)
    d.pop()
    L, Pm, G, Bs = single_sets.LIORA, single_sets.PROM, couple_sets.GIRL, couple_sets.BOY
    if kind == "liora":
        dd = doll_doc("cl", [item(L, "skin", 0), item(L, "shoes", 1), item(L, "dress", 3), item(L, "nec", 0),
                             item(L, "hair", 1), item(L, "ear", 4), item(L, "crown", 0), item(L, "fire", 2)])
        fit(d, dd, (60, 60, 460, 700))
    elif kind == "prom":
        dd = doll_doc("cp", [item(Pm, "skin", 0), item(Pm, "shoes", 0), item(Pm, "dress", 1), item(Pm, "nec", 0),
                             item(Pm, "hair", 1), item(Pm, "ear", 0), item(Pm, "crown", 0)])
        fit(d, dd, (60, 60, 460, 700))
    else:
        g = doll_doc("cg", [couple_sets.girl_base, item(G, "shoes", 0), item(G, "dress", 0), item(G, "nec", 0),
                            item(G, "hair", 1), item(G, "ear", 0), item(G, "crown", 0)])
        b = doll_doc("cy", [couple_sets.boy_base, item(Bs, "shoesM", 0), item(Bs, "pantsM", 0), item(Bs, "topM", 0),
                            item(Bs, "tieM", 0), item(Bs, "jacketM", 0), item(Bs, "hairM", 0)])
        fit(d, b, (230, 70, 490, 700))
        fit(d, g, (30, 90, 290, 700))
    # decorative frame: double border, corner gems, a crest on top for the title plate
    d.rect(30, 30, 460, 686, 34, fill="none", stroke="#ffffff", sw=8)
    d.rect(18, 18, 484, 710, 42, fill="none", stroke=dark(frame, 0.3), sw=4)
    for x, y in ((40, 40), (480, 40), (40, 706), (480, 706)):
        d.path(poly([(x, y - 18), (x + 14, y), (x, y + 18), (x - 14, y)]), C.BUTTER, dark(C.GOLD, 0.4), 3)
    d.rect(110, 600, 300, 90, 45, fill=dark(frame, 0.5), stroke="#ffffff", sw=6)  # under the white name
    return d


def vs_badge():
    d = _doc(300, 300, "vs")
    pts = star_points(150, 150, 140, 104, 12, -90)
    d.path(poly(pts), d.rad([(0, C.BUTTER), (100, C.CORAL)]), dark(C.CORAL, 0.4), 5)
    d.circle(150, 150, 96, fill=d.lin([(0, C.PINK), (100, C.VIOLET)]), stroke="#ffffff", sw=8)
    # V and S letters drawn as shapes
    d.path(P().M(86, 112).L(112, 196).L(138, 112), None, "#ffffff", 18, cap="round")
    d.path(P().M(214, 118).Q(170, 104, 166, 132).Q(164, 150, 190, 156).Q(216, 162, 212, 182).Q(206, 204, 164, 192),
           None, "#ffffff", 16)
    sparkle(d, 70, 70, 16, "#ffffff")
    sparkle(d, 236, 236, 12, "#ffffff")
    return d


def crown_icon():
    d = _doc(100, 100, "ci")
    d.path(poly([(14, 78), (10, 30), (32, 52), (50, 18), (68, 52), (90, 30), (86, 78)]),
           d.lin([(0, "#fff3c4"), (100, C.GOLD)]), dark(C.GOLD, 0.45), 4)
    d.rect(14, 72, 72, 14, 5, fill=C.GOLD, stroke=dark(C.GOLD, 0.45), sw=3)
    for x, y in ((10, 28), (50, 16), (90, 28)):
        d.circle(x, y, 6, fill=C.PINK, stroke=dark(C.PINK, 0.4), sw=2)
    d.circle(50, 60, 6, fill=C.SKY)
    return d


def judge_magnifier():
    d = _doc(320, 320, "jm")
    d.circle(130, 130, 120, fill=d.rad([(0, ("#ffffff", 0.6)), (100, ("#ffffff", 0))]))
    d.line(200, 200, 290, 290, dark(C.VIOLET, 0.3), 34)
    d.line(200, 200, 290, 290, C.VIOLET, 22)
    d.circle(130, 130, 92, fill=d.rad([(0, ("#e6f6ff", 0.9)), (100, ("#bfe6ff", 0.7))], 40, 35, 70), stroke=C.GOLD, sw=18)
    d.path(P().M(82, 100).Q(100, 70, 136, 64), None, "#ffffff", 12, 0.9)
    for x, y, r in ((40, 40, 18), (250, 60, 14), (60, 250, 12), (200, 130, 10), (130, 180, 12)):
        sparkle(d, x, y, r, C.BUTTER)
    d.path(heart(130, 134, 22), C.PINK, dark(C.PINK, 0.4), 3)
    return d


def judge_cards():
    d = _doc(720, 320, "jc")
    for i, (col, sym) in enumerate(((C.PINK, "heart"), (C.BUTTER, "star"), (C.SKY, "sparkle"))):
        x = 40 + i * 230
        t = rotate((i - 1) * 6, x + 100, 170)
        d.push(t)
        d.rect(x + 6, 40, 200, 260, 30, fill=dark(col, 0.45), opacity=0.45)
        d.rect(x, 30, 200, 260, 30, fill="#ffffff", stroke=col, sw=8)
        d.rect(x + 20, 210, 160, 56, 20, fill=light(col, 0.5))  # score plate, number drawn by the engine
        if sym == "heart":
            d.path(heart(x + 100, 118, 46), col, dark(col, 0.4), 4)
        elif sym == "star":
            d.path(rounded_star(x + 100, 120, 62, 27), col, dark(col, 0.4), 4)
        else:
            sparkle(d, x + 100, 120, 64, col)
            sparkle(d, x + 150, 70, 18, col)
        d.pop()
    return d


def winner_ribbon():
    d = _doc(800, 240, "wr")
    for s in (1, -1):
        x0 = 400 - s * 330
        tail = poly([(x0, 90), (x0 - s * 70, 90), (x0 - s * 40, 150), (x0 - s * 70, 210), (x0, 210)])
        d.path(tail, dark(C.ROSE, 0.15), dark(C.ROSE, 0.45), 4)
    d.path(P().M(70, 60).Q(400, 0, 730, 60).L(730, 180).Q(400, 120, 70, 180).Z(),
           d.lin([(0, dark(C.ROSE, 0.4)), (100, dark(C.ROSE, 0.55))]), dark(C.ROSE, 0.7), 5)
    d.path(P().M(90, 78).Q(400, 22, 710, 78), None, "#ffffff", 8, 0.5)
    for x, y in ((110, 120), (690, 120)):
        d.path(rounded_star(x, y, 26, 11), C.BUTTER, dark(C.GOLD, 0.4), 3)
    return d


def game_icon(name):
    d = _doc(200, 200, "gi" + name[:3])
    if name == "bramble_gate":
        d.rect(6, 6, 188, 188, 44, fill=d.lin([(0, "#2f6a5a"), (100, "#1c3a38")]))
        d.path(P().M(50, 170).L(50, 90).Q(100, 30, 150, 90).L(150, 170), None, "#c9b28a", 14)
        for x in (70, 90, 110, 130):
            d.line(x, 74 if x in (90, 110) else 86, x, 170, "#8a7a5a", 6)
        d.path(P().M(30, 150).C(60, 110, 40, 70, 80, 50).C(120, 30, 140, 70, 170, 60), None, "#5fbf7f", 8)
        for x, y in ((44, 122), (80, 50), (130, 56), (160, 120), (60, 160)):
            d.path(poly([(x, y), (x + 8, y - 10), (x + 4, y + 2)]), "#3f8a5a")
        for x, y in ((80, 50), (160, 80), (44, 130)):
            d.circle(x, y, 12, fill=C.ROSE, stroke=dark(C.ROSE, 0.4), sw=2)
            d.circle(x, y, 5, fill=light(C.ROSE, 0.4))
    elif name == "lumen_row":
        d.rect(6, 6, 188, 188, 44, fill=d.lin([(0, "#2b2350"), (100, "#4a3a7e")]))
        d.path(P().M(10, 60).Q(100, 100, 190, 60), None, "#a49ad0", 3)
        for i, x in enumerate((40, 100, 160)):
            y = 80 + (14 if i == 1 else 6)
            d.circle(x, y + 22, 34, fill=d.rad([(0, ("#ffd36b", 0.8)), (100, ("#ffd36b", 0))]))
            d.line(x, y - 10, x, y, "#a49ad0", 3)
            d.path(smooth([(x - 14, y), (x + 14, y), (x + 18, y + 26), (x + 10, y + 44), (x - 10, y + 44), (x - 18, y + 26)], True, 0.6),
                   d.lin([(0, "#fff3c4"), (100, C.GOLD)]), dark(C.GOLD, 0.4), 3)
        d.rect(20, 160, 160, 12, 6, fill="#6a5aa0")
    else:  # ash_grove
        d.rect(6, 6, 188, 188, 44, fill=d.lin([(0, "#ffb38a"), (100, "#8e5a7e")]))
        d.circle(100, 80, 34, fill="#fff1c8", opacity=0.9)
        # The ground: a hill down to the frame's rounded bottom corners (radius 44), not past them.
        d.path(P().M(9.8, 167.9).Q(100, 148, 190.2, 167.9).C(183.1, 183.8, 167.4, 194, 150, 194)
               .L(50, 194).C(32.6, 194, 16.9, 183.8, 9.8, 167.9).Z(), "#6a5a6e")
        for x, s, c in ((48, 0.8, "#9aa0b8"), (152, 0.85, "#b8bccf"), (100, 1.0, "#e3e5f2")):
            d.path(poly([(x - 5 * s, 172), (x - 3 * s, 100), (x + 3 * s, 100), (x + 5 * s, 172)]), "#5a4a5e")
            d.line(x, 130, x - 16 * s, 112, "#5a4a5e", 4)
            d.line(x, 124, x + 16 * s, 104, "#5a4a5e", 4)
            d.path(smooth([(x, 40 + 20 * (1 - s) * 3), (x + 34 * s, 70), (x + 30 * s, 108), (x, 118), (x - 30 * s, 108),
                           (x - 34 * s, 70)], True, 0.8), c, dark(c, 0.3), 2)
        for x, y in ((40, 50), (160, 40), (130, 140), (70, 150)):
            d.circle(x, y, 3.5, fill="#ffd36b")
    d.rect(6, 6, 188, 188, 44, fill="none", stroke="#ffffff", sw=6)
    return d


def house_banner(name):
    d = _doc(1080, 170, "hb" + name[:3])
    col = {"bramble_gate": ("#2f6a5a", "#5fbf7f"), "lumen_row": ("#2b2350", "#7b5cd6"), "ash_grove": ("#8e5a7e", "#ffb38a")}[name]
    d.rect(0, 0, 1080, 170, 0, fill=d.lin([(0, col[0]), (100, col[1])], 0, 0, 100, 0))
    d.rect(0, 0, 1080, 8, 0, fill="#ffffff", opacity=0.4)
    icon_doc = game_icon(name)
    fit(d, icon_doc, (16, 12, 162, 158))
    d.rect(820, 40, 220, 90, 45, fill=C.BUTTER, stroke="#ffffff", sw=5)  # install button plate; the label is engine text
    d.rect(190, 14, 600, 142, 30, fill="#000000", opacity=0.3)  # under the white title and tagline
    for x in (700, 760):
        sparkle(d, x, 50 + (x % 3) * 20, 10, "#ffffff", 0.8)
    return d


def house_interstitial(name):
    d = _doc(960, 1600, "hi" + name[:3])
    painter = {"bramble_gate": backgrounds.fairy_forest, "lumen_row": backgrounds.night_city,
               "ash_grove": backgrounds.sunset_pier}[name]
    bg = Doc(1080, 1920, (540, 960), "hib" + name[:3])
    painter(bg)
    d.defs.extend(bg.defs)
    d.push(scale(960 / 1080.0, 1600 / 1920.0))
    d.body.extend(bg.body)
    d.pop()
    d.rect(0, 0, 960, 1600, 0, fill="#000000", opacity=0.15)
    # The frame is the panel's edge: its rounded corners are filled with the colour of the
    # backdrop the panel stands on, so nothing of the picture shows outside them.
    for cx, cy, sx, sy in ((0, 0, 1, 1), (960, 0, -1, 1), (0, 1600, 1, -1), (960, 1600, -1, -1)):
        r = 46
        d.path(P().M(cx, cy).L(cx + sx * r, cy).Q(cx, cy, cx, cy + sy * r).Z(), "#0d0a14")
    fit(d, game_icon(name), (230, 300, 730, 800))
    d.rect(180, 1000, 600, 130, 30, fill="#ffffff", opacity=0.85)   # headline plate
    d.rect(140, 1280, 680, 140, 70, fill=C.BUTTER, stroke="#ffffff", sw=8)  # play button plate
    d.rect(100, 1146, 760, 124, 30, fill="#000000", opacity=0.35)  # under the white tagline
    d.rect(5, 5, 950, 1590, 40, fill="none", stroke="#ffffff", sw=10)
    return d


def particle(kind):
    d = _doc(64, 64, "pt" + kind[:3])
    if kind == "star":
        d.path(rounded_star(32, 34, 28, 12), d.rad([(0, "#ffffff"), (100, C.BUTTER)]), None, 0)
    elif kind == "sparkle":
        d.circle(32, 32, 20, fill=d.rad([(0, ("#ffffff", 0.8)), (100, ("#ffffff", 0))]))
        sparkle(d, 32, 32, 28, "#ffffff")
    elif kind == "heart":
        d.path(heart(32, 34, 22), d.rad([(0, light(C.PINK, 0.5)), (100, C.PINK)], 40, 35, 70), None, 0)
        d.ellipse(24, 26, 5, 3.5, fill="#ffffff", opacity=0.8)
    else:  # confetti piece, tinted by the particle system
        d.push(rotate(20, 32, 32))
        d.rect(18, 24, 28, 16, 4, fill="#ffffff")
        d.pop()
    return d


def build(out):
    paths = {}

    def put(rel, doc, group, key):
        out.put(rel, doc.render())
        paths.setdefault(group, {})[key] = "assets/art/" + rel

    for kind in ("back", "home", "settings", "music_on", "music_off", "effects_on", "effects_off", "vibration_on",
                 "vibration_off", "leaderboard", "rate", "close", "plus", "save", "dice", "reset", "camera", "no_wifi",
                 "help", "sound_on", "sound_off", "tips"):
        put(f"ui/icons/{kind}.svg", icon(kind), "icons140", kind)
    put("ui/icons/delete.svg", delete_icon(), "icons60", "delete")
    put("ui/buttons/pill_pink.svg", pill(C.PINK), "buttons", "pillPrimary")
    put("ui/buttons/pill_mint.svg", pill(C.TEAL), "buttons", "pillSecondary")
    # deep, for its white label
    put("ui/buttons/pill_violet.svg", pill(dark(C.VIOLET, 0.4), 0.08, 0.1), "buttons", "pillBattle")
    put("ui/buttons/pill_pink_wide.svg", pill(C.PINK, w=560), "buttons", "pillPrimaryWide")
    put("ui/buttons/pill_mint_wide.svg", pill(C.TEAL, w=560), "buttons", "pillSecondaryWide")
    put("ui/buttons/pill_violet_wide.svg", pill(dark(C.VIOLET, 0.4), 0.08, 0.1, w=560), "buttons",
        "pillBattleWide")
    put("ui/buttons/toggle_on.svg", toggle(True), "buttons", "toggleOn")
    put("ui/buttons/toggle_off.svg", toggle(False), "buttons", "toggleOff")
    pd = _doc(860, 900, "pp")
    panel(pd, 860, 900)
    put("ui/panels/popup.svg", pd, "panels", "popup")
    nd = _doc(760, 420, "np")
    panel(nd, 760, 420, C.CREAM, C.LILAC, 50)
    put("ui/panels/notice.svg", nd, "panels", "notice")
    cd = _doc(900, 1000, "cp")
    panel(cd, 900, 1000, "#f3f7ff", C.SKY, 60)
    put("ui/panels/consent.svg", cd, "panels", "consent")
    put("ui/slots/item.svg", slot_item(), "slots", "item")
    put("ui/slots/outfit.svg", slot_outfit(), "slots", "outfit")
    put("ui/slots/ring.svg", ring(180, 180, 36, C.GOLD), "slots", "ring")
    put("ui/slots/tab_ring.svg", ring(160, 160, 32, C.ROSE), "slots", "tabRing")
    put("ui/slots/worn.svg", worn_mark(), "slots", "worn")
    # category tabs: the single-doll wardrobe's from the pastel set, the couple's others from its sets
    for row in categories.tab_order(categories.LIORA):
        put(f"ui/tabs/{row.name}.svg", tab_icon(row.name, single_sets.LIORA, row.name[:4]), "tabs", row.name)
    couple_art = {"girl": couple_sets.GIRL, "boy": couple_sets.BOY}
    single_names = {row.name for row in categories.LIORA}
    for row in categories.tab_order(categories.COUPLE):
        if row.name not in single_names:
            put(f"ui/tabs/{row.name}.svg", tab_icon(row.name, couple_art[row.doll], row.name), "tabs", row.name)
    put("ui/loading/frame.svg", loading_frame(), "loading", "frame")
    put("ui/loading/fill.svg", loading_fill(), "loading", "fill")
    sp = Doc(1080, 1920, (540, 960), "spl")
    backgrounds.castle_garden(sp)
    sp.rect(0, 0, 1080, 1920, 0, fill="#ffffff", opacity=0.25)
    put("ui/screens/splash_bg.svg", sp, "screens", "splashBackground")
    put("ui/screens/title_emblem.svg", emblem(), "screens", "titleEmblem")
    put("ui/screens/app_icon.svg", app_icon(), "screens", "appIcon")
    mn = Doc(1080, 1920, (540, 960), "mnu")
    backgrounds.candy_sky(mn)
    put("ui/screens/menu_bg.svg", mn, "screens", "menuBackground")
    for kind in ("liora", "couple", "prom"):
        put(f"ui/cards/{kind}.svg", card(kind), "cards", kind)
    put("ui/battle/vs_badge.svg", vs_badge(), "battle", "vsBadge")
    put("ui/battle/crown.svg", crown_icon(), "battle", "crownIcon")
    put("ui/battle/judge_magnifier.svg", judge_magnifier(), "battle", "judgeMagnifier")
    put("ui/battle/judge_cards.svg", judge_cards(), "battle", "judgeCards")
    put("ui/battle/winner_ribbon.svg", winner_ribbon(), "battle", "winnerRibbon")
    vs = Doc(1080, 1920, (540, 960), "vsb")
    backgrounds.stage(vs)
    put("ui/battle/vs_background.svg", vs, "battle", "vsBackground")
    for name in ("bramble_gate", "lumen_row", "ash_grove"):
        put(f"ui/games/{name}_icon.svg", game_icon(name), "siblingGames", name + "Icon")
        put(f"ui/games/{name}_banner.svg", house_banner(name), "siblingGames", name + "Banner")
        put(f"ui/games/{name}_interstitial.svg", house_interstitial(name), "siblingGames", name + "Interstitial")
    for kind in ("star", "sparkle", "heart", "confetti"):
        put(f"ui/particles/{kind}.svg", particle(kind), "particles", kind)
    return paths
