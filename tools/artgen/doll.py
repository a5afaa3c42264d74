"""The girl figure shared by the single-doll scenes and the couple girl.

All coordinates are in a 500 x 1000 doll space, y down, body centred on x = 250.
Clothing modules read the anchors below so every garment sits on the same body.
"""

from svgkit import P, smooth, tube, ellipse_path, dark, light, mix

CX = 250
W, H = 500, 1000
PIVOT = (250, 500)

# head
HEAD = [(250, 90), (298, 97), (332, 125), (345, 175), (340, 225), (318, 264), (284, 290), (250, 298),
        (216, 290), (182, 264), (160, 225), (155, 175), (168, 125), (202, 97)]
EAR_L, EAR_R = (158, 208), (342, 208)
LOBE_L, LOBE_R = (157, 228), (343, 228)
EYE_Y = 206
EYE_L, EYE_R = (212, EYE_Y), (288, EYE_Y)
MOUTH = (250, 258)
HEAD_TOP = 88

# body centre lines (left side of the picture; mirror for the right)
ARM_L = [(184, 350), (157, 466), (133, 574)]
ARM_W = [38, 30, 23]
HAND_L = (130, 598)
LEG_L = [(222, 548), (226, 735), (231, 884)]
LEG_W = [70, 46, 30]
FOOT_L = (225, 904)
NECK_BASE_Y = 322
SHOULDER_Y = 338
WAIST_Y = 470
HIP_Y = 545

# half width of the torso from the centre line, by height
_PROFILE = [(318, 18), (326, 44), (334, 68), (345, 76), (370, 68), (400, 66), (430, 58), (455, 48),
            (470, 45), (495, 50), (520, 58), (545, 63), (575, 62), (598, 58)]


def profile_half_width(profile, y):
    """Half width at height y of a figure whose (y, half width) profile is given, top to bottom."""
    if y <= profile[0][0]:
        return profile[0][1]
    for (y0, w0), (y1, w1) in zip(profile, profile[1:]):
        if y0 <= y <= y1:
            return w0 + (w1 - w0) * (y - y0) / (y1 - y0)
    return profile[-1][1]


def half_width(y):
    return profile_half_width(_PROFILE, y)


def mirror_pts(pts):
    return [(2 * CX - x, y) for x, y in pts]


def symmetric(left):
    """Closed outline from the left half (top to bottom, ending on the centre line)."""
    return left + list(reversed([(2 * CX - x, y) for x, y in left if abs(x - CX) > 0.01]))


def head_path():
    return smooth(HEAD, True, 1.0)


def torso_points():
    left = [(236, 272), (234, 316), (210, 325), (180, 334), (170, 352), (180, 380), (186, 410),
            (198, 445), (206, 470), (200, 500), (190, 530), (186, 560), (192, 590), (226, 604)]
    return left + [(250, 606)] + list(reversed(mirror_pts(left)))


SKIN_TONES = {
    "porcelain": "#fde3d3",
    "peach": "#f9d0b4",
    "honey": "#e8b48a",
    "tan": "#c98d62",
    "bronze": "#a8704a",
    "cocoa": "#7d4e34",
    "rose": "#f6c9c4",
}


def draw_body(d, skin, style):
    """Body, underwear and face. style: dict with eye colour, lips, lashes, cheeks, under colours."""
    line = dark(skin, 0.55)
    shade = mix(skin, "#b0607a", 0.22)
    legs = [tube(LEG_L, LEG_W), tube(mirror_pts(LEG_L), LEG_W)]
    feet = [ellipse_path(FOOT_L[0] - 2, FOOT_L[1], 22, 13), ellipse_path(2 * CX - FOOT_L[0] + 2, FOOT_L[1], 22, 13)]
    arms = [tube(ARM_L, ARM_W), tube(mirror_pts(ARM_L), ARM_W)]
    hands = [ellipse_path(HAND_L[0], HAND_L[1], 16, 21), ellipse_path(2 * CX - HAND_L[0], HAND_L[1], 16, 21)]
    torso = smooth(torso_points(), True, 0.8)
    body_fill = d.lin([(0, light(skin, 0.1)), (100, skin)], 0, 0, 100, 0)
    d.outlined(legs + feet + arms + hands + [torso], skin, line, 2.2)
    # soft shading: inner thighs, under the arms, knees
    for s in (1, -1):
        kx = CX - s * 24
        d.path(P().M(kx - 9, 742).Q(kx, 748, kx + 9, 742), None, line, 1.6, 0.5)
        d.path(P().M(CX - s * 48, 452).Q(CX - s * 40, 470, CX - s * 44, 490), None, shade, 2.0, 0.5)
    d.path(torso, body_fill, None, 0, 0.5)
    # underwear: a soft camisole and shorts so the base doll is always decent
    top = style["under_top"]
    bottom = style["under_bottom"]
    # a strapless bandeau: every top and dress neckline sits above it
    cami = smooth([(200, 368), (250, 372), (300, 368), (312, 392), (310, 420), (300, 446), (250, 452), (200, 446),
                   (190, 420), (188, 392)], True, 0.7)
    d.outlined([cami], top, dark(top, 0.4), 1.8)
    d.path(P().M(202, 374).Q(250, 384, 298, 374), None, light(top, 0.5), 3, 0.8)
    bow_x, bow_y = 250, 382
    d.ellipse(bow_x - 7, bow_y, 7, 5, fill=dark(top, 0.15))
    d.ellipse(bow_x + 7, bow_y, 7, 5, fill=dark(top, 0.15))
    d.circle(bow_x, bow_y, 3.5, fill=dark(top, 0.3))
    shorts = smooth([(203, 514), (250, 520), (297, 514), (309, 545), (314, 580), (310, 606), (278, 612),
                     (256, 600), (250, 598), (244, 600), (222, 612), (190, 606), (186, 580), (191, 545)], True, 0.8)
    d.outlined([shorts], bottom, dark(bottom, 0.4), 1.8)
    d.path(P().M(205, 522).Q(250, 532, 295, 522), None, light(bottom, 0.5), 4, 0.9)
    # neck and head
    d.path(smooth([(236, 282), (264, 282), (262, 318), (250, 324), (238, 318)], True, 0.6), shade, opacity=0.45)
    ears = [ellipse_path(EAR_L[0], EAR_L[1], 13, 20), ellipse_path(EAR_R[0], EAR_R[1], 13, 20)]
    head = head_path()
    d.outlined(ears + [head], skin, line, 2.2)
    d.path(head, d.rad([(0, (light(skin, 0.25), 1)), (70, (skin, 0)), (100, (shade, 0.35))], 50, 45, 60), None, 0)
    for ex, ey in (EAR_L, EAR_R):
        d.ellipse(ex + (3 if ex < CX else -3), ey, 5, 10, fill=shade, opacity=0.5)
    draw_face(d, skin, style)


def draw_face(d, skin, style):
    line = dark(skin, 0.6)
    iris = style["eyes"]
    lash = style.get("lash", "#3b2335")
    # blush
    for s in (1, -1):
        d.ellipse(CX - s * 56, 244, 19, 10, fill=style.get("cheek", "#ff8fa8"), opacity=0.35)
    for (ex, ey), s in ((EYE_L, -1), (EYE_R, 1)):
        d.ellipse(ex, ey, 24, 28, fill="#ffffff", stroke=dark(skin, 0.35), sw=1.5)
        d.ellipse(ex + s * 1.5, ey + 3, 18, 24,
                  fill=d.rad([(0, light(iris, 0.35)), (60, iris), (100, dark(iris, 0.45))], 50, 70, 60))
        d.ellipse(ex + s * 1.5, ey + 4, 9, 11, fill=dark(iris, 0.75))
        d.circle(ex + s * 1.5 - 6, ey - 6, 6, fill="#ffffff")
        d.circle(ex + s * 1.5 + 6, ey + 11, 3, fill="#ffffff", opacity=0.9)
        # upper lash line, thick and flicked outwards
        flick = style.get("flick", 8)
        d.path(P().M(ex - s * 25, ey - 4).Q(ex - s * 4, ey - 38, ex + s * 25, ey - 13)
               .L(ex + s * (27 + flick), ey - 19 - flick * 0.4).L(ex + s * 25, ey - 8)
               .Q(ex - s * 4, ey - 31, ex - s * 25, ey - 4).Z(), lash, lash, 3)
        d.path(P().M(ex - s * 13, ey + 28).Q(ex, ey + 32, ex + s * 13, ey + 27), None, lash, 1.4, 0.6)
        # brow
        d.path(P().M(ex - s * 18, ey - 46).Q(ex + s * 2, ey - 56, ex + s * 20, ey - 46),
               None, style.get("brow", dark(skin, 0.55)), 4)
        if style.get("shadow"):
            d.path(P().M(ex - s * 22, ey - 8).Q(ex - s * 4, ey - 40, ex + s * 24, ey - 16)
                   .Q(ex, ey - 32, ex - s * 22, ey - 8).Z(), style["shadow"], opacity=0.45)
    # nose
    d.path(P().M(247, 238).Q(251, 242, 255, 239), None, line, 2, 0.6)
    mx, my = MOUTH
    lips = style.get("lips")
    if style.get("mouth") == "smile_open":
        d.path(P().M(mx - 16, my - 3).Q(mx, my + 2, mx + 16, my - 3).Q(mx + 12, my + 18, mx, my + 18)
               .Q(mx - 12, my + 18, mx - 16, my - 3).Z(), "#b2405a", dark(skin, 0.6), 1.6)
        d.path(P().M(mx - 8, my + 14).Q(mx, my + 8, mx + 8, my + 14).Q(mx, my + 18, mx - 8, my + 14).Z(), "#f07d95")
        d.path(P().M(mx - 12, my).Q(mx, my + 3, mx + 12, my).L(mx + 11, my + 3).Q(mx, my + 6, mx - 11, my + 3).Z(),
               "#ffffff")
    else:
        # closed smile with coloured lips
        lc = lips or "#e46a86"
        d.path(P().M(mx - 17, my).Q(mx - 8, my - 7, mx, my - 3).Q(mx + 8, my - 7, mx + 17, my)
               .Q(mx, my + 15, mx - 17, my).Z(), lc, dark(lc, 0.35), 1.5)
        d.path(P().M(mx - 16, my).Q(mx, my + 5, mx + 16, my), None, dark(lc, 0.5), 1.6)
        d.ellipse(mx + 5, my + 6, 5, 2, fill="#ffffff", opacity=0.55)
