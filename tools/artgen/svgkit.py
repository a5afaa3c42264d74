"""Tiny SVG writer tuned for what the runtime rasteriser understands.

Only plain shapes, paths, groups with transforms, and linear/radial gradients in
percentages are emitted. Every shape records its bounds so a document can crop its
viewBox to what it draws (doll parts keep doll-space coordinates but a tight box).
"""

import math


def num(v):
    """Short, stable number text: at most two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- colours

def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02x}" for v in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def dark(c, t=0.25):
    return mix(c, "#3a2340", t)


def light(c, t=0.35):
    return mix(c, "#ffffff", t)


# ---------------------------------------------------------------- geometry

class BBox:
    def __init__(self):
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf

    def add(self, x, y):
        self.x0, self.y0 = min(self.x0, x), min(self.y0, y)
        self.x1, self.y1 = max(self.x1, x), max(self.y1, y)

    def empty(self):
        return self.x0 > self.x1


class Affine:
    def __init__(self, a=1, b=0, c=0, d=1, e=0, f=0):
        self.m = (a, b, c, d, e, f)

    def __mul__(self, o):
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = o.m
        return Affine(a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
                      a * E + c * F + e, b * E + d * F + f)

    def apply(self, x, y):
        a, b, c, d, e, f = self.m
        return a * x + c * y + e, b * x + d * y + f


def translate(dx, dy):
    return Affine(1, 0, 0, 1, dx, dy)


def scale(sx, sy=None, cx=0, cy=0):
    sy = sx if sy is None else sy
    return translate(cx, cy) * Affine(sx, 0, 0, sy, 0, 0) * translate(-cx, -cy)


def rotate(deg, cx=0, cy=0):
    r = math.radians(deg)
    return translate(cx, cy) * Affine(math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0) * translate(-cx, -cy)


def affine_text(t):
    return "matrix(" + " ".join(num(v) if i < 4 else num(v) for i, v in enumerate(t.m)) + ")"


class P:
    """Absolute-coordinate path builder that remembers its points for bounds."""

    def __init__(self):
        self.cmds = []
        self.pts = []

    def _p(self, *xy):
        for i in range(0, len(xy), 2):
            self.pts.append((xy[i], xy[i + 1]))
        return " ".join(num(v) for v in xy)

    def M(self, x, y):
        self.cmds.append(("M", (x, y)))
        self._p(x, y)
        return self

    def L(self, x, y):
        self.cmds.append(("L", (x, y)))
        self._p(x, y)
        return self

    def Q(self, x1, y1, x, y):
        self.cmds.append(("Q", (x1, y1, x, y)))
        self._p(x1, y1, x, y)
        return self

    def C(self, x1, y1, x2, y2, x, y):
        self.cmds.append(("C", (x1, y1, x2, y2, x, y)))
        self._p(x1, y1, x2, y2, x, y)
        return self

    def Z(self):
        self.cmds.append(("Z", ()))
        return self

    def extend(self, other):
        self.cmds.extend(other.cmds)
        self.pts.extend(other.pts)
        return self

    def mapped(self, fn):
        out = P()
        for c, a in self.cmds:
            if c == "Z":
                out.Z()
                continue
            xy = []
            for i in range(0, len(a), 2):
                xy.extend(fn(a[i], a[i + 1]))
            getattr(out, c)(*xy)
        return out

    def mirror(self, cx):
        return self.mapped(lambda x, y: (2 * cx - x, y))

    def moved(self, dx, dy):
        return self.mapped(lambda x, y: (x + dx, y + dy))

    def d(self):
        return " ".join(c + (" " + " ".join(num(v) for v in a) if a else "") for c, a in self.cmds)


def smooth(points, closed=True, tension=1.0):
    """Catmull-Rom spline through points, as cubic Beziers."""
    p = P()
    n = len(points)
    if n < 2:
        return p
    p.M(*points[0])
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else points[-1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        p.C(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        p.Z()
    return p


def ellipse_path(cx, cy, rx, ry):
    k = 0.5523
    return (P().M(cx + rx, cy)
            .C(cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry)
            .C(cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy)
            .C(cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry)
            .C(cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy).Z())


def tube_points(centre, widths, cap_start=True, cap_end=True):
    """Outline points of a limb-like tube around a centre line (smooth it after)."""
    n = len(centre)
    left, right = [], []
    for i, (x, y) in enumerate(centre):
        a = centre[max(i - 1, 0)]
        b = centre[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        w = widths[i] / 2.0
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    pts = list(left)
    if cap_end:
        (x, y), (px, py) = centre[-1], centre[-2]
        ln = math.hypot(x - px, y - py) or 1.0
        w = widths[-1] / 2.0 * 0.9
        pts.append((x + (x - px) / ln * w, y + (y - py) / ln * w))
    pts.extend(reversed(right))
    if cap_start:
        (x, y), (px, py) = centre[0], centre[1]
        ln = math.hypot(x - px, y - py) or 1.0
        w = widths[0] / 2.0 * 0.9
        pts.append((x + (x - px) / ln * w, y + (y - py) / ln * w))
    return pts


def tube(centre, widths, cap_start=True, cap_end=True):
    return smooth(tube_points(centre, widths, cap_start, cap_end), True, 0.9)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def poly(points):
    p = P().M(*points[0])
    for q in points[1:]:
        p.L(*q)
    return p.Z()


def rounded_star(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = star_points(cx, cy, r_out, r_in, n, rot)
    p = P()
    m = len(pts)
    # start halfway along the first edge, round the outer tips with quadratics
    for i in range(m):
        a, b = pts[i], pts[(i + 1) % m]
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        if i == 0:
            p.M(*mid)
        else:
            p.Q(a[0], a[1], mid[0], mid[1])
    a = pts[0]
    b = pts[1]
    p.Q(a[0], a[1], (a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    return p.Z()


def heart(cx, cy, s):
    return (P().M(cx, cy + s * 0.9)
            .C(cx - s * 1.4, cy + s * 0.0, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.45)
            .C(cx + s * 0.9, cy - s * 1.0, cx + s * 1.4, cy + s * 0.0, cx, cy + s * 0.9).Z())


# ---------------------------------------------------------------- document

class Doc:
    """One SVG file. Shapes go in drawing order; bounds are tracked for cropping."""

    def __init__(self, width, height, pivot=None, prefix="g"):
        self.width, self.height = width, height
        self.pivot = pivot if pivot is not None else (width / 2.0, height / 2.0)
        self.prefix = prefix
        self.defs = []
        self.body = []
        self.bbox = BBox()
        self._ids = 0
        self._stack = [Affine()]

    # transforms --------------------------------------------------------
    def push(self, t):
        self.body.append(f'<g transform="{affine_text(t)}">')
        self._stack.append(self._stack[-1] * t)

    def pop(self):
        self.body.append("</g>")
        self._stack.pop()

    def _track(self, pts, pad=0.0):
        m = self._stack[-1]
        for x, y in pts:
            for ox, oy in ((-pad, -pad), (pad, pad), (-pad, pad), (pad, -pad)):
                self.bbox.add(*m.apply(x + ox, y + oy))

    # paint -------------------------------------------------------------
    def _id(self, kind):
        self._ids += 1
        return f"{self.prefix}{kind}{self._ids}"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100):
        gid = self._id("l")
        s = "".join(self._stop(o, c) for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{num(x1)}%" y1="{num(y1)}%" '
                         f'x2="{num(x2)}%" y2="{num(y2)}%">{s}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=50, cy=50, r=50, fx=None, fy=None):
        gid = self._id("r")
        s = "".join(self._stop(o, c) for o, c in stops)
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.defs.append(f'<radialGradient id="{gid}" cx="{num(cx)}%" cy="{num(cy)}%" r="{num(r)}%" '
                         f'fx="{num(fx)}%" fy="{num(fy)}%">{s}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _stop(offset, colour):
        if isinstance(colour, tuple):
            c, a = colour
            return f'<stop offset="{num(offset)}%" stop-color="{c}" stop-opacity="{num(a)}"/>'
        return f'<stop offset="{num(offset)}%" stop-color="{colour}"/>'

    @staticmethod
    def _paint(fill, stroke, sw, opacity, cap, evenodd):
        a = [f'fill="{fill if fill else "none"}"']
        if stroke:
            a.append(f'stroke="{stroke}" stroke-width="{num(sw)}" stroke-linejoin="round"')
            if cap:
                a.append(f'stroke-linecap="{cap}"')
        if opacity is not None and opacity < 1:
            a.append(f'opacity="{num(opacity)}"')
        if evenodd:
            a.append('fill-rule="evenodd"')
        return " ".join(a)

    # shapes ------------------------------------------------------------
    def path(self, p, fill=None, stroke=None, sw=3, opacity=None, cap="round", evenodd=False):
        self.body.append(f'<path d="{p.d()}" {self._paint(fill, stroke, sw, opacity, cap, evenodd)}/>')
        self._track(p.pts, sw / 2.0 if stroke else 0)

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=3, opacity=None):
        self.body.append(f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" '
                         f'{self._paint(fill, stroke, sw, opacity, None, False)}/>')
        pad = sw / 2.0 if stroke else 0
        self._track([(cx - rx, cy - ry), (cx + rx, cy + ry)], pad)

    def circle(self, cx, cy, r, **kw):
        self.ellipse(cx, cy, r, r, **kw)

    def rect(self, x, y, w, h, r=0, fill=None, stroke=None, sw=3, opacity=None):
        rr = f' rx="{num(r)}" ry="{num(r)}"' if r else ""
        self.body.append(f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"{rr} '
                         f'{self._paint(fill, stroke, sw, opacity, None, False)}/>')
        pad = sw / 2.0 if stroke else 0
        self._track([(x, y), (x + w, y + h)], pad)

    def line(self, x1, y1, x2, y2, stroke, sw=3, opacity=None, cap="round"):
        self.path(P().M(x1, y1).L(x2, y2), None, stroke, sw, opacity, cap)

    def outlined(self, paths, fill, outline, sw=5, opacity=None):
        """Draw shapes so only their union gets an outline (underlay then fills)."""
        fills = fill if isinstance(fill, list) else [fill] * len(paths)
        for p in paths:
            self.path(p, outline, outline, sw * 2, opacity)
        for p, f in zip(paths, fills):
            self.path(p, f, None, 0, opacity)

    def raw(self, xml, pts):
        self.body.append(xml)
        self._track(pts)

    def embed(self, other, t):
        """Inline another document's drawing under a transform (no <use> at run time)."""
        self.defs.extend(other.defs)
        self.push(t)
        self.body.extend(other.body)
        if not other.bbox.empty():
            self._track([(other.bbox.x0, other.bbox.y0), (other.bbox.x1, other.bbox.y1),
                         (other.bbox.x0, other.bbox.y1), (other.bbox.x1, other.bbox.y0)])
        self.pop()

    # output ------------------------------------------------------------
    def render(self, crop=False, margin=4, clamp=True):
        if crop:
            b = self.bbox
            if b.empty():
                # nothing visible: a tiny transparent mark at the pivot keeps the file valid
                px, py = self.pivot
                self.rect(px - 1, py - 1, 2, 2, fill="#ffffff", opacity=0)
                b = self.bbox
                self.body[-1] = self.body[-1].replace('opacity="0"', 'fill-opacity="0"')
            x0, y0 = math.floor(b.x0 - margin), math.floor(b.y0 - margin)
            x1, y1 = math.ceil(b.x1 + margin), math.ceil(b.y1 + margin)
            if clamp:
                x0, y0 = max(x0, 0), max(y0, 0)
                x1, y1 = min(x1, self.width), min(y1, self.height)
            vb = (x0, y0, x1 - x0, y1 - y0)
        else:
            vb = (0, 0, self.width, self.height)
        w, h = vb[2], vb[3]
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(w)}" height="{num(h)}" '
                f'viewBox="{" ".join(num(v) for v in vb)}" data-pivot="{num(self.pivot[0])} {num(self.pivot[1])}">')
        defs = ("<defs>" + "".join(self.defs) + "</defs>") if self.defs else ""
        return head + "\n" + defs + ("\n" if defs else "") + "\n".join(self.body) + "\n</svg>\n"


def blank_part(width, height, pivot, area):
    """Index-0 sprite of a clothing category: nothing visible, viewBox = the category's area."""
    x0, y0, x1, y1 = (int(round(v)) for v in area)
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{x1 - x0}" height="{y1 - y0}" '
            f'viewBox="{x0} {y0} {x1 - x0} {y1 - y0}" data-pivot="{num(pivot[0])} {num(pivot[1])}">\n'
            f'<rect x="{cx - 1}" y="{cy - 1}" width="2" height="2" fill="#ffffff" fill-opacity="0"/>\n</svg>\n')
