#!/usr/bin/env python3
"""Writes the game's category tables and the saved look from categories.py.

    python3 tools/catalog/generate.py        (from anywhere)

The output under Scripts/generated/ is committed; scripts/check-generated fails where it
differs from what this writes.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import categories  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "Scripts", "generated")

BANNER = """\
// Written by tools/catalog/generate.py from tools/catalog/categories.py: edit those and run
// `python3 tools/catalog/generate.py` (scripts/check-generated fails where this file differs).
"""

ITEM_LISTS = {"flying": "Flying", "instant": "Instant", "fixed": "None"}
RATINGS = {"own": "Own", "body": "Body", "none": "None"}
DOLLS = {"girl": "Girl", "boy": "Boy", "scene": "Scene"}


def enumerator(row):
    return row.cap()


def number(value):
    text = f"{float(value):g}"
    return text + "f" if "." in text else text


def vector(values):
    return "{" + ", ".join(number(v) for v in values) + "}"


def string(text):
    return f'"{text}"' if text else '""'


def row_text(rows, row, members):
    part = lambda name: f"Part::{enumerator(categories.named(rows, name))}"  # noqa: E731
    takes_off = " | ".join(f"wardrobe::Bit({part(name)})" for name in row.takes_off) or "0"
    saved = members.index(row.saved) if row.saved else -1
    fields = [
        ("field", string(row.name)),
        ("renderer", string(row.renderer_field())),
        ("list", string(row.list_field())),
        ("change", string(row.change_operation())),
        ("random", string(row.random_operation())),
        # Couple's whole random looks draw the categories without a random operation from 1.
        ("randomLowest", str(1 if row.random_from is None else row.random_from)),
        ("spot", string(row.spot_field())),
        ("spotDefault", vector(row.spot_default)),
        ("itemList", f"wardrobe::ItemList::{ITEM_LISTS[row.items]}"),
        ("flightTarget", f"wardrobe::Row({part(row.flight_target())})"),
        ("takesOff", takes_off),
        ("rating", f"wardrobe::Rating::{RATINGS[row.rating]}"),
        ("takenOffByReset", "true" if row.reset else "false"),
        ("doll", f"wardrobe::Doll::{DOLLS[row.doll]}"),
        ("saved", str(saved)),
    ]
    lines = [f"        .{name} = {value}," for name, value in fields]
    if row.saved:
        lines[-1] += f"  // {row.saved}"
    return "    {\n" + "\n".join(lines) + "\n    },"


def table(namespace, wardrobe, about, rows, members):
    parts = ",\n".join(f"  {enumerator(r)}" for r in rows)
    listed = categories.list_order(rows)
    order = ",\n".join(f"    Part::{enumerator(r)}" for r in listed)
    body = "\n".join(row_text(rows, r, members) for r in rows)
    return f"""{BANNER}#pragma once
// {about}

#include <array>
#include <cstddef>

#include "Scripts/WardrobeCategory.h"

namespace {namespace} {{

// The categories, in the table's order: the order of their fields, of the layers a saved look
// puts on and of its members.
enum class Part {{
{parts}
}};

inline constexpr std::size_t kCount = {len(rows)};

// clang-format off
inline constexpr std::array<wardrobe::CategoryRow, kCount> kRows{{{{
{body}
}}}};

// The order {wardrobe}::LoadAllItems builds the item lists in, which is also their tabs' order.
inline constexpr std::array<Part, {len(listed)}> kListOrder{{
{order}
}};
// clang-format on

}}  // namespace {namespace}
"""


def outfit_data(rows):
    members = [r.saved for r in categories.saved_rows(rows)] + ["outfitIndex"]
    declared = "\n".join(f"  int {m} = 0;" for m in members)
    names = ",\n".join(f'    "{m}"' for m in members)
    pointers = ",\n".join(f"    &OutfitData::{m}" for m in members)
    values = ",\n".join(f"          o.{m}" for m in members)
    return f"""{BANNER}#pragma once
// A saved look: the choice of every category the single-doll wardrobe saves, in its table's
// order, then the list position of the outfit when it was saved. The save file names the
// members so and keeps them in this order; the wardrobe aliases the type as Liora::OutfitData.

#include <array>
#include <cstddef>
#include <string_view>

namespace save {{

struct OutfitData {{
{declared}

  bool operator==(const OutfitData&) const = default;
}};

inline constexpr std::size_t kOutfitFieldCount = {len(members)};

// clang-format off
// The members' names in declaration order: the member names in the save file and the keys of
// the outfit-file tool's JSON.
inline constexpr std::array<std::string_view, kOutfitFieldCount> kOutfitFieldNames = {{
{names}}};

inline constexpr std::array<int OutfitData::*, kOutfitFieldCount> kOutfitFields = {{
{pointers}}};

// All members in declaration order; plain code the compiler turns into a copy.
inline std::array<int, kOutfitFieldCount> OutfitFields(const OutfitData& o) {{
  return {{
{values}}};
}}
// clang-format on

}}  // namespace save
"""


def main():
    members = [r.saved for r in categories.saved_rows(categories.LIORA)]
    files = {
        "LioraCategories.h": table(
            "liora_categories", "Liora",
            "The single-doll wardrobe's categories (the scenes \"Liora\" and \"Prom\"): how each is\n"
            "// registered, changed, drawn at random, listed, flown in, rated, reset and saved.",
            categories.LIORA, members),
        "CoupleCategories.h": table(
            "couple_categories", "Couple",
            "The couple's categories (the scene \"Couple\"): how each is registered, changed, drawn\n"
            "// at random, listed, flown in, rated and reset.",
            categories.COUPLE, []),
        "OutfitData.h": outfit_data(categories.LIORA),
    }
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        if name not in files:
            os.remove(os.path.join(OUT, name))
    for name, text in files.items():
        path = os.path.join(OUT, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    print(f"wrote {len(files)} files under {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
