#!/usr/bin/env python3
"""Writes every SVG under assets/art/ and assets/art/catalog.json.

Run from anywhere: python3 tools/artgen/generate.py
The output is deterministic; files no longer produced are removed.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "catalog"))

from svgkit import Doc, blank_part, BBox  # noqa: E402
import doll  # noqa: E402
import single_sets  # noqa: E402
import couple_sets  # noqa: E402
import backgrounds  # noqa: E402
import ui  # noqa: E402
import categories  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "assets", "art")

LIORA_ROWS = {row.name: row for row in categories.LIORA}
COUPLE_ROWS = {row.name: row for row in categories.COUPLE}


class Output:
    def __init__(self):
        self.files = {}

    def put(self, rel, text):
        assert rel not in self.files, rel
        self.files[rel] = text

    def write(self):
        for rel, text in sorted(self.files.items()):
            path = os.path.join(ART, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            old = None
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    old = f.read()
            if old != text:
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text)
        keep = {os.path.join(ART, r) for r in self.files}
        for base, _, names in os.walk(ART):
            for n in names:
                p = os.path.join(base, n)
                if (n.endswith(".svg") or n == "catalog.json") and p not in keep:
                    os.remove(p)
        for base, dirs, names in sorted(os.walk(ART, topdown=False)):
            if not os.listdir(base) and base != ART:
                os.rmdir(base)


def part_doc(size, pivot, prefix, draw, shift=None):
    d = Doc(size[0], size[1], pivot, prefix)
    if shift:
        from svgkit import translate
        d.push(translate(*shift))
        draw(d)
        d.pop()
    else:
        draw(d)
    return d


def spot_of(bbox, pivot):
    cx = (bbox.x0 + bbox.x1) / 2.0
    cy = (bbox.y0 + bbox.y1) / 2.0
    return [round(cx - pivot[0], 1), round(pivot[1] - cy, 1)]


def build_doll_set(out, set_name, size, pivot, sets, rows, shift=None, prefix=""):
    """Writes one doll's category sprites (`rows` tells each category's place on the figure);
    returns {category: {sprites, spot}}."""
    result = {}
    for cat, items in sets.items():
        row = rows[cat]
        docs = []
        for i, (name, draw) in enumerate(items):
            docs.append((name, part_doc(size, pivot, f"{prefix}{cat[:3]}{i}", draw, shift)))
        union = BBox()
        for _, d in docs:
            if not d.bbox.empty():
                union.add(d.bbox.x0, d.bbox.y0)
                union.add(d.bbox.x1, d.bbox.y1)
        paths = []
        if not row.own_base:
            rel = f"{set_name}/{cat}/00_none.svg"
            area = (max(0, union.x0 - 4), max(0, union.y0 - 4), min(size[0], union.x1 + 4), min(size[1], union.y1 + 4))
            out.put(rel, blank_part(size[0], size[1], pivot, area))
            paths.append(rel)
        for name, d in docs:
            rel = f"{set_name}/{cat}/{len(paths):02d}_{name}.svg"
            out.put(rel, d.render(crop=True))
            paths.append(rel)
        if row.art_spot:
            x, y = row.art_spot
            dx = shift[0] if shift else 0
            spot = [round(x + dx - pivot[0], 1), round(pivot[1] - y, 1)]
        else:
            spot = spot_of(union, pivot)
        result[cat] = {"sprites": ["assets/art/" + p for p in paths], "spot": spot}
    return result


def draw_order(rows, figure):
    return [row.name for row in categories.draw_order(rows, figure)]


def check_art(rows, figure, sets):
    """Every category of the figure has its art, and every set of art its category."""
    wanted = {row.name for row in rows if row.doll == figure}
    assert set(sets) == wanted, f"{figure}: art for {sorted(set(sets))}, categories {sorted(wanted)}"


def single_doll(out, name, sets, bgs):
    check_art(categories.LIORA, "girl", sets)
    cats = build_doll_set(out, name, (doll.W, doll.H), doll.PIVOT, sets, LIORA_ROWS)
    bg_paths = []
    for i, (bname, draw) in enumerate(bgs):
        rel = f"{name}/bg/{i:02d}_{bname}.svg"
        d = Doc(1080, 1920, (540, 960), f"bg{i}")
        draw(d)
        out.put(rel, d.render())
        bg_paths.append("assets/art/" + rel)
    cats["bg"] = {"sprites": bg_paths, "spot": None}
    return {
        "space": {"width": doll.W, "height": doll.H, "pivot": list(doll.PIVOT)},
        "drawOrder": draw_order(categories.LIORA, "girl"),
        "categories": {cat: cats[cat] for cat in LIORA_ROWS},
    }


def couple(out):
    check_art(categories.COUPLE, "girl", couple_sets.GIRL)
    check_art(categories.COUPLE, "boy", couple_sets.BOY)
    girl = build_doll_set(out, "couple/girl", couple_sets.GIRL_SIZE, couple_sets.GIRL_PIVOT, couple_sets.GIRL,
                          COUPLE_ROWS, couple_sets.GIRL_SHIFT, "g")
    base = part_doc(couple_sets.GIRL_SIZE, couple_sets.GIRL_PIVOT, "gb", couple_sets.girl_base, couple_sets.GIRL_SHIFT)
    out.put("couple/girl/base.svg", base.render(crop=True))
    boy = build_doll_set(out, "couple/boy", couple_sets.BOY_SIZE, couple_sets.BOY_PIVOT, couple_sets.BOY, COUPLE_ROWS,
                         couple_sets.BOY_SHIFT, "b")
    bbase = part_doc(couple_sets.BOY_SIZE, couple_sets.BOY_PIVOT, "bb", couple_sets.boy_base, couple_sets.BOY_SHIFT)
    out.put("couple/boy/base.svg", bbase.render(crop=True))
    bg_paths = []
    for i, (bname, draw) in enumerate(backgrounds.COUPLE):
        rel = f"couple/bg/{i:02d}_{bname}.svg"
        d = Doc(1080, 1920, (540, 960), f"bg{i}")
        draw(d)
        out.put(rel, d.render())
        bg_paths.append("assets/art/" + rel)
    return {
        "girl": {
            "space": {"width": couple_sets.GIRL_SIZE[0], "height": couple_sets.GIRL_SIZE[1],
                      "pivot": list(couple_sets.GIRL_PIVOT)},
            "base": "assets/art/couple/girl/base.svg",
            "drawOrder": ["base"] + draw_order(categories.COUPLE, "girl"),
            "categories": girl,
        },
        "boy": {
            "space": {"width": couple_sets.BOY_SIZE[0], "height": couple_sets.BOY_SIZE[1],
                      "pivot": list(couple_sets.BOY_PIVOT)},
            "base": "assets/art/couple/boy/base.svg",
            "drawOrder": ["base"] + draw_order(categories.COUPLE, "boy"),
            "categories": boy,
        },
        "bg": {"sprites": bg_paths, "spot": None},
    }


def main():
    out = Output()
    catalog = {
        "units": "1 SVG user unit = 1 local unit; spots are relative to the pivot with y up",
        "dolls": {
            "liora": single_doll(out, "liora", single_sets.LIORA, backgrounds.LIORA),
            "prom": single_doll(out, "prom", single_sets.PROM, backgrounds.PROM),
        },
    }
    catalog["couple"] = couple(out)
    catalog["ui"] = ui.build(out)
    out.put("catalog.json", json.dumps(catalog, indent=2) + "\n")
    out.write()
    print(f"wrote {len(out.files)} files under {os.path.relpath(ART, ROOT)}")


if __name__ == "__main__":
    main()
