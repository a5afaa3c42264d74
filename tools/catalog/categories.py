"""The clothing categories of the two wardrobes, one row each.

The art generator, the scene generator and the game's category tables (Scripts/generated/,
written by tools/catalog/generate.py) are all made from these rows. A new category is a row
here and its art (tools/artgen); if saved looks keep it, the row names its saved member.

A row's order in its wardrobe is the game's table order: the order of the categories' fields,
of the layers a saved look puts on and of a saved look's members (then `outfitIndex`). A new
row goes at the end, before the background, so that saved looks keep their members' order.

Standard library only: both generators import this module by path.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Category:
    # The sprite set's field in the scene data; also the art's folder, its tab and its page.
    name: str
    # Whose figure wears it: "girl", "boy", or "scene" for the background behind the dolls.
    doll: str
    # The page its tab opens: "flying" (an item list whose taps fly the item onto the doll),
    # "instant" (an item list whose taps put it on at once) or "fixed" (no list is built; the
    # page holds buttons that call the change with a fixed index).
    items: str = "flying"
    # Where its tab and list come in the order the lists are built and the tabs shown, smallest
    # first; the fixed pages come after them, in table order.
    tab: int = 0
    # Where it is drawn on the figure, bottom first; the background has no layer.
    layer: int = 0
    # The random change draws from this index to the set's last; None: no random operation.
    # (Couple's whole random looks draw the categories without one from 1.)
    random_from: int = None
    # Categories a change takes off (sprite 0 and choice 0).
    takes_off: tuple = ()
    # The rating: "own" (a point when worn), "body" (top, dress and skirt earn one point
    # together, when any is worn) or "none".
    rating: str = "own"
    # Whether ResetAllClothes takes it off; otherwise its sprite and choice stay.
    reset: bool = True
    # The member of a saved look that keeps its choice, or None when looks do not keep it.
    saved: str = None
    # Where the burst of a change plays and an item flight ends: the spot of this category, or
    # of the one named here.
    flies_to: str = None
    # The spot field's value before the scene's applies.
    spot_default: tuple = (0, 0, 0)
    # Where it sits on the figure (doll space before any shift, y down), for the bursts and
    # flights; None: the centre of its sprites' bounds.
    art_spot: tuple = None
    # Sprite 0 is drawn art (her own hair, the default body) rather than an empty sprite.
    own_base: bool = False
    # Names the scenes bind to, where they are not the usual ones (see below); spot=False: none.
    change: str = None
    renderer: str = None
    spot: object = None

    def cap(self):
        return self.name[0].upper() + self.name[1:]

    def change_operation(self):
        return self.change or f"Change{self.cap()}"

    def random_operation(self):
        return None if self.random_from is None else f"Change{self.cap()}Random"

    def renderer_field(self):
        # His renderers are the fields ending in MPlace.
        return self.renderer or (f"{self.name}Place" if self.doll == "boy" else f"{self.name}Renderer")

    def list_field(self):
        return f"{self.name}ContentParent"

    def spot_field(self):
        if self.spot is False:
            return None
        return self.spot or (f"particle{self.cap()}" if self.doll == "boy" else f"particle{self.cap()}Position")

    def flight_target(self):
        return self.flies_to or self.name


C = Category
# The single-doll wardrobe of "Liora" and "Prom".
LIORA = [
    C("hair", "girl", tab=10, layer=100, random_from=1, saved="hairIndex", art_spot=(250, 140), own_base=True),
    C("clips", "girl", tab=40, layer=120, saved="clipsIndex"),
    C("crown", "girl", tab=70, layer=130, random_from=0, saved="crownIndex", art_spot=(250, 62)),
    C("dress", "girl", tab=100, layer=50, random_from=1, takes_off=("top", "skirt"), rating="body",
      saved="dressIndex", art_spot=(250, 520)),
    C("top", "girl", tab=20, layer=40, random_from=1, takes_off=("dress",), rating="body", saved="topIndex",
      change="ChangeTops", spot_default=(22, 349, 0), art_spot=(250, 420)),
    C("skirt", "girl", tab=80, layer=30, random_from=1, takes_off=("dress",), rating="body", saved="skirtIndex",
      art_spot=(250, 560)),
    C("ear", "girl", tab=30, layer=110, random_from=0, saved="earIndex", art_spot=(157, 246)),
    C("fire", "girl", tab=60, layer=140, random_from=0, rating="none", saved="fireIndex"),
    C("jacket", "girl", items="fixed", layer=80, takes_off=("jacketUnder",), saved="jacketIndex",
      spot_default=(108, 585, 0), art_spot=(250, 430)),
    C("jacketUnder", "girl", items="fixed", layer=70, takes_off=("jacket",), rating="none", reset=False,
      saved="jacketUnderIndex", spot_default=(0.68, 3.33, 0), art_spot=(250, 380)),
    C("nec", "girl", tab=50, layer=90, random_from=1, saved="necIndex", art_spot=(250, 355)),
    C("shoes", "girl", tab=90, layer=20, random_from=1, saved="shoesIndex", art_spot=(250, 905)),
    # Skin items fly to the hair spot, next to the face. The doll keeps the skin she wears
    # through a reset, and with it its choice: a look saved after the reset must bring back
    # the skin that is seen.
    C("skin", "girl", tab=110, layer=10, rating="none", reset=False, saved="skinIndex", flies_to="hair",
      spot_default=(0.68, 6.5, 0), art_spot=(250, 500), own_base=True),
    C("vest", "girl", items="fixed", layer=60, random_from=0, rating="none", reset=False, saved="vestIndex",
      art_spot=(250, 420)),
    C("bg", "scene", items="instant", tab=120, rating="none", reset=False, spot=False),
]

# The wardrobe of "Couple": every category changes alone and has an item list; flights aim
# relative to the girl's hair.
COUPLE = [
    C("hair", "girl", tab=10, layer=40, random_from=1, art_spot=(250, 140), own_base=True),
    C("crown", "girl", tab=40, layer=60, random_from=0, art_spot=(250, 62)),
    C("dress", "girl", tab=60, layer=20, random_from=1, art_spot=(250, 520)),
    C("ear", "girl", tab=20, layer=50, random_from=0, art_spot=(157, 246)),
    C("nec", "girl", tab=30, layer=30, random_from=1, art_spot=(250, 355)),
    C("shoes", "girl", tab=50, layer=10, random_from=1, art_spot=(250, 905)),
    C("bg", "scene", items="instant", tab=70, rating="none", reset=False, spot=False),
    C("topM", "boy", tab=150, layer=30, random_from=1, art_spot=(250, 420)),
    C("pantsM", "boy", tab=140, layer=20, random_from=1, art_spot=(250, 640)),
    C("shoesM", "boy", tab=130, layer=10, random_from=1, art_spot=(250, 905)),
    C("beltM", "boy", tab=120, layer=40, art_spot=(250, 470)),
    C("tieM", "boy", tab=110, layer=50, art_spot=(250, 380)),
    C("vestM", "boy", tab=100, layer=60, art_spot=(250, 440)),
    C("jacketM", "boy", tab=90, layer=70, random_from=1, art_spot=(250, 440)),
    C("hairM", "boy", tab=80, layer=80, random_from=1, art_spot=(250, 130), own_base=True),
]

WARDROBES = {"Liora": LIORA, "Couple": COUPLE}


def tab_order(rows):
    """The categories with a page, in the order of their tabs: the lists, then the fixed pages."""
    listed = sorted((r for r in rows if r.items != "fixed"), key=lambda r: r.tab)
    return listed + [r for r in rows if r.items == "fixed"]


def list_order(rows):
    """The categories whose item lists LoadAllItems builds, in that order."""
    return [r for r in tab_order(rows) if r.items != "fixed"]


def draw_order(rows, doll):
    """One figure's categories, bottom first."""
    return sorted((r for r in rows if r.doll == doll), key=lambda r: r.layer)


def named(rows, name):
    return next(r for r in rows if r.name == name)


def saved_rows(rows):
    return [r for r in rows if r.saved]


def _check(rows):
    names = [r.name for r in rows]
    assert len(set(names)) == len(names), names
    for r in rows:
        assert r.doll in ("girl", "boy", "scene"), r
        assert r.items in ("flying", "instant", "fixed"), r
        assert r.rating in ("own", "body", "none"), r
        assert all(t in names for t in r.takes_off), r
        assert r.flight_target() in names, r
        assert (r.doll == "scene") == (r.layer == 0), r
    for doll in ("girl", "boy"):
        layers = [r.layer for r in rows if r.doll == doll]
        assert len(set(layers)) == len(layers), (doll, layers)
    tabs = [r.tab for r in rows if r.items != "fixed"]
    assert len(set(tabs)) == len(tabs) and 0 not in tabs, tabs
    members = [r.saved for r in rows if r.saved]
    assert len(set(members)) == len(members) and "outfitIndex" not in members, members


for _rows in WARDROBES.values():
    _check(_rows)
