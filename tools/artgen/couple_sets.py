"""The couple scene: a girl (the single-doll figure, shifted) and a boy, 420 x 1000 each."""

import palette as C
import doll
import boy as B
from garments import draw_dress
from accessories import hair, earrings, necklace, crown, shoes

GIRL_SIZE = (420, 1000)
GIRL_PIVOT = (210, 500)
BOY_SIZE = (420, 1000)
BOY_PIVOT = (210, 500)
# both figures are drawn centred on x = 250 and moved onto the 420-wide space's centre
GIRL_SHIFT = (-40, 0)
BOY_SHIFT = (-40, 0)

GIRL_FACE = {"eyes": "#4f7fd0", "under_top": "#fbe3ec", "under_bottom": "#fbe3ec", "mouth": "lips",
             "lips": "#e05a7f", "cheek": "#ff8fa8", "flick": 9}


def girl_base(d):
    doll.draw_body(d, doll.SKIN_TONES["peach"], GIRL_FACE)


def boy_base(d):
    B.draw_body(d, doll.SKIN_TONES["honey"])


GIRL = {
    "hair": [
        ("caramel", lambda d: hair(d, "#b07a4f", "long", "full", 20)),
        ("strawberry_waves", lambda d: hair(d, "#e8836b", "longer", "parted", 24, wave=10)),
        ("ink_bob", lambda d: hair(d, "#2b2230", "bob", "full", 18)),
        ("golden_braid", lambda d: hair(d, "#f2c45a", "shoulder", "side", 18, "braid", accent=C.PINK)),
        ("lavender_buns", lambda d: hair(d, "#c7b2ff", "short", "full", 16, "buns")),
        ("chocolate_curls", lambda d: hair(d, "#6a4030", "shoulder", "side", 22, "curls")),
        ("rose_updo", lambda d: hair(d, "#f08fb0", "short", "back", 16, "topbun")),
    ],
    "crown": [
        ("bridal_veil", lambda d: crown(d, "veil", C.SILVER)),
        ("pearl_tiara", lambda d: crown(d, "tiara", C.SILVER, "#fdf6ee")),
        ("rose_wreath", lambda d: crown(d, "flowers", C.PINK, C.CREAM)),
        ("gold_crown", lambda d: crown(d, "crown", C.GOLD, C.ROSE)),
        ("star_band", lambda d: crown(d, "stars", C.BUTTER)),
        ("sky_diadem", lambda d: crown(d, "diadem", C.SILVER, C.SKY)),
    ],
    "dress": [
        ("wedding_gown", lambda d: draw_dress(d, "#fdf8fb", "sweetheart", 900, 178, 1.7, layers=2, sparkles=10, accent="#e6d8f0")),
        ("blush_date", lambda d: draw_dress(d, "#f7a8c0", "square", 700, 130, 1.2, sleeve=0.3, puff=12, sash=C.CREAM)),
        ("lilac_gala", lambda d: draw_dress(d, C.LILAC, "off", 900, 170, 1.9, layers=1, sparkles=8)),
        ("mint_picnic", lambda d: draw_dress(d, C.MINT, "round", 690, 128, 1.1, sleeve=0.25, waves=6, sash=C.BUTTER)),
        ("ruby_evening", lambda d: draw_dress(d, "#c8365e", "v", 900, 160, 2.6, straps=True, sparkles=6)),
        ("sky_swing", lambda d: draw_dress(d, C.SKY, "sweetheart", 720, 150, 1.0, straps=True, sash=C.CREAM)),
    ],
    "ear": [
        ("pearl_drops", lambda d: earrings(d, "pearl", C.CREAM)),
        ("gold_hoops", lambda d: earrings(d, "hoop", C.GOLD)),
        ("heart_drops", lambda d: earrings(d, "heart", C.ROSE)),
        ("crystal_drops", lambda d: earrings(d, "drop", C.SILVER, "#9fd6ff")),
        ("star_drops", lambda d: earrings(d, "star", C.BUTTER)),
        ("chandeliers", lambda d: earrings(d, "chandelier", C.GOLD, C.PINK)),
    ],
    "nec": [
        ("pearl_string", lambda d: necklace(d, "pearls", "#f1e6da")),
        ("heart_locket", lambda d: necklace(d, "heart", C.GOLD, C.ROSE)),
        ("sapphire", lambda d: necklace(d, "gem", C.SILVER, C.BLUE)),
        ("lace_choker", lambda d: necklace(d, "choker", C.CREAM, C.PINK)),
        ("daisy", lambda d: necklace(d, "flower", C.BUTTER, C.CREAM)),
        ("crystal_fringe", lambda d: necklace(d, "drops", C.SILVER, "#cfe9ff")),
    ],
    "shoes": [
        ("white_heels", lambda d: shoes(d, "heels", "#fbf6f8", C.SILVER)),
        ("pink_flats", lambda d: shoes(d, "flats", C.PINK, C.CREAM)),
        ("gold_sandals", lambda d: shoes(d, "sandals", C.GOLD)),
        ("glass_slippers", lambda d: shoes(d, "glass", "#cfe9ff")),
        ("ruby_heels", lambda d: shoes(d, "heels", "#c8365e", C.GOLD)),
        ("mint_maryjanes", lambda d: shoes(d, "maryjane", C.MINT, C.BUTTER)),
    ],
}

BOY = {
    "hairM": [
        ("brown_crop", lambda d: hair(d, "#6a4632", "crop", "side", 10)),
        ("black_quiff", lambda d: hair(d, "#241e2a", "crop", "quiff", 10)),
        ("blond_spikes", lambda d: hair(d, "#f0c860", "crop", "spiky", 12)),
        ("ginger_mop", lambda d: hair(d, "#c8643a", "short", "full", 14)),
        ("ash_swept", lambda d: hair(d, "#9aa0b8", "crop", "back", 10)),
        ("navy_surfer", lambda d: hair(d, "#34408a", "bob", "parted", 14)),
        ("choc_spikes", lambda d: hair(d, "#4a3026", "short", "spiky", 14)),
    ],
    "topM": [
        ("white_shirt", lambda d: B.shirt(d, "#fbfaff")),
        ("sky_oxford", lambda d: B.shirt(d, "#a9d4f5")),
        ("red_check", lambda d: B.shirt(d, "#e0605f", pattern="check", accent="#8e2a3c")),
        ("navy_tee", lambda d: B.shirt(d, "#3d4f9a", 0.3, collar=False, buttons=False, pattern="stripe", accent="#fbfaff")),
        ("mint_polo", lambda d: B.shirt(d, C.MINT, 0.3, collar=True, buttons=False)),
        ("lilac_hoodie", lambda d: B.shirt(d, C.LILAC, 1.0, collar=False, buttons=False, pattern="hood")),
    ],
    "pantsM": [
        ("black_trousers", lambda d: B.pants(d, "#2e2a3a")),
        ("blue_jeans", lambda d: B.pants(d, "#5f87c8", pattern="jeans", accent="#f6b73c")),
        ("beige_chinos", lambda d: B.pants(d, "#d9c29a", pattern="cuffs")),
        ("grey_suit", lambda d: B.pants(d, "#8d90a8")),
        ("navy_shorts", lambda d: B.pants(d, "#3d4f9a", 680)),
        ("white_linen", lambda d: B.pants(d, "#f4f1ea", pattern="cuffs")),
    ],
    "shoesM": [
        ("black_oxfords", lambda d: B.shoes(d, "#2a2230", "oxford")),
        ("white_sneakers", lambda d: B.shoes(d, "#f4f1fb", "sneakers", C.BLUE)),
        ("brown_loafers", lambda d: B.shoes(d, "#8a5a3c", "loafer", C.GOLD)),
        ("tan_boots", lambda d: B.shoes(d, "#b98a5a", "boots", "#6a4632")),
        ("red_canvas", lambda d: B.shoes(d, "#e0605f", "canvas")),
        ("navy_oxfords", lambda d: B.shoes(d, "#34408a", "oxford")),
    ],
    "beltM": [
        ("black_leather", lambda d: B.belt(d, "#2a2230", C.SILVER)),
        ("brown_leather", lambda d: B.belt(d, "#8a5a3c", C.GOLD)),
        ("western_star", lambda d: B.belt(d, "#6a4632", C.GOLD, "star")),
        ("navy_canvas", lambda d: B.belt(d, "#34408a", C.SILVER, "round")),
        ("braided_tan", lambda d: B.belt(d, "#c99a64", C.GOLD, "braided")),
    ],
    "tieM": [
        ("black_bow", lambda d: B.tie(d, "#2a2230", "bow")),
        ("red_tie", lambda d: B.tie(d, "#c8365e")),
        ("navy_stripes", lambda d: B.tie(d, "#34408a", "striped", C.GOLD)),
        ("pink_bow", lambda d: B.tie(d, C.PINK, "bow")),
        ("mint_dots", lambda d: B.tie(d, C.TEAL, "dotted", C.CREAM)),
        ("gold_tie", lambda d: B.tie(d, C.GOLD)),
    ],
    "vestM": [
        ("grey_waistcoat", lambda d: B.waistcoat(d, "#8d90a8", C.SILVER)),
        ("black_waistcoat", lambda d: B.waistcoat(d, "#2e2a3a", C.GOLD)),
        ("wine_waistcoat", lambda d: B.waistcoat(d, C.WINE, C.GOLD)),
        ("cream_waistcoat", lambda d: B.waistcoat(d, "#efe6d4", "#8a5a3c")),
        ("navy_waistcoat", lambda d: B.waistcoat(d, "#34408a", C.SILVER)),
    ],
    "jacketM": [
        ("black_tux", lambda d: B.blazer(d, "#2a2230", "#4a3a52", 585)),
        ("navy_blazer", lambda d: B.blazer(d, "#34408a", "#283270", 575, C.GOLD)),
        ("white_dinner", lambda d: B.blazer(d, "#f7f4ee", "#e4dccd", 580)),
        ("grey_suit", lambda d: B.blazer(d, "#8d90a8", "#70738c", 575)),
        ("denim_jacket", lambda d: B.blazer(d, "#6f9ad8", "#4c6fae", 545)),
        ("wine_velvet", lambda d: B.blazer(d, C.WINE, "#5e1a3c", 580, C.GOLD)),
    ],
}
