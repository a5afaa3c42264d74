"""Item lists of the two single-doll scenes: pastel everyday/fantasy, and evening gowns.

Each category maps to a list of (name, draw) pairs; draw(d) paints into a doll-space Doc.
Index 0 of clothing categories is added by the generator as an empty sprite; hair, skin and
bg carry their own index 0 (her own hair, the default body, the default background).
"""

import palette as C
import doll
from garments import draw_top, draw_skirt, draw_dress, draw_jacket, draw_bolero, draw_vest
from accessories import hair, earrings, necklace, clips, crown, shoes, fire

LIORA_FACE = {"eyes": "#7a5cc8", "under_top": "#ffd6e7", "under_bottom": "#ffd6e7", "mouth": "smile_open",
              "cheek": "#ff8fa8", "flick": 6}
PROM_FACE = {"eyes": "#2f9c7e", "under_top": "#e9dcf2", "under_bottom": "#e9dcf2", "mouth": "lips",
             "lips": "#d2456f", "cheek": "#ff7f98", "flick": 12, "shadow": "#a86bd1", "lash": "#24131f"}


def _skin(tone, face):
    return lambda d: doll.draw_body(d, doll.SKIN_TONES[tone], face)


LIORA = {
    "hair": [
        ("chestnut", lambda d: hair(d, "#8a5a44", "long", "full", 20)),
        ("pink_waves", lambda d: hair(d, "#ff9ccf", "longer", "parted", 24, wave=10)),
        ("lilac_twintails", lambda d: hair(d, "#b59cff", "bob", "full", 18, "twintails", accent=C.MINT)),
        ("mint_bob", lambda d: hair(d, "#7fe0c3", "bob", "side", 20)),
        ("honey_braid", lambda d: hair(d, "#ffd877", "shoulder", "side", 18, "braid", accent=C.PINK)),
        ("sky_buns", lambda d: hair(d, "#8fd3ff", "short", "full", 16, "buns")),
        ("moon_silver", lambda d: hair(d, "#e6e0f8", "longer", "back", 22, wave=6)),
        ("peach_pony", lambda d: hair(d, "#ffb38a", "short", "side", 16, "sidepony")),
    ],
    "top": [
        ("heart_tee", lambda d: draw_top(d, C.PINK, "round", 0.28, pattern="heart", accent=C.CREAM)),
        ("sailor_stripes", lambda d: draw_top(d, C.CREAM, "v", 0.3, pattern="stripes", accent=C.SKY, trim=C.BLUE)),
        ("puff_blouse", lambda d: draw_top(d, C.LILAC, "square", 0.3, puff=14, pattern="dots", accent=C.CREAM)),
        ("mint_sweater", lambda d: draw_top(d, C.MINT, "high", 1.0, 512, pattern="star", accent=C.BUTTER)),
        ("button_blouse", lambda d: draw_top(d, C.BUTTER, "v", 0.45, pattern="buttons", accent=C.CREAM)),
        ("coral_tank", lambda d: draw_top(d, C.CORAL, "round", 0, 498, pattern="dots", accent=C.CREAM)),
    ],
    "skirt": [
        ("pleated_pink", lambda d: draw_skirt(d, C.PINK, 650, 102, 1.1)),
        ("tutu_lilac", lambda d: draw_skirt(d, C.LILAC, 640, 128, 0.9, waves=5, layers=1)),
        ("denim_mini", lambda d: draw_skirt(d, "#6f9ad8", 628, 88, 1.0, belt="#4c6fae")),
        ("mint_maxi", lambda d: draw_skirt(d, C.MINT, 830, 132, 1.4)),
        ("butter_dots", lambda d: draw_skirt(d, C.BUTTER, 680, 116, 1.2, pattern="dots", accent=C.CREAM)),
        ("coral_plaid", lambda d: draw_skirt(d, C.CORAL, 660, 104, 1.1, pattern="plaid", accent=C.CREAM)),
        ("star_skirt", lambda d: draw_skirt(d, C.VIOLET, 690, 124, 1.2, pattern="stars", accent=C.BUTTER)),
    ],
    "dress": [
        ("mint_sundress", lambda d: draw_dress(d, C.MINT, "square", 700, 126, 1.3, sash=C.PINK, straps=True)),
        ("lilac_princess", lambda d: draw_dress(d, C.LILAC, "sweetheart", 890, 190, 1.7, layers=2, sparkles=10)),
        ("pink_party", lambda d: draw_dress(d, C.PINK, "round", 690, 132, 1.1, sleeve=0.25, puff=16, waves=6, layers=1)),
        ("sky_fairy", lambda d: draw_dress(d, C.SKY, "v", 730, 140, 1.2, waves=7, sparkles=6, accent=C.CREAM)),
        ("peach_sweet", lambda d: draw_dress(d, C.PEACH, "square", 690, 118, 1.2, sleeve=0.3, sash=C.CREAM)),
        ("rose_swing", lambda d: draw_dress(d, C.ROSE, "sweetheart", 720, 150, 1.0, straps=True, sparkles=5)),
    ],
    "ear": [
        ("pink_studs", lambda d: earrings(d, "stud", C.PINK)),
        ("gold_hoops", lambda d: earrings(d, "hoop", C.GOLD)),
        ("star_drops", lambda d: earrings(d, "star", C.BUTTER)),
        ("heart_drops", lambda d: earrings(d, "heart", C.ROSE)),
        ("pearls", lambda d: earrings(d, "pearl", C.CREAM)),
        ("moons", lambda d: earrings(d, "moon", C.LILAC)),
        ("feathers", lambda d: earrings(d, "feather", C.MINT, C.SKY)),
    ],
    "nec": [
        ("heart_pendant", lambda d: necklace(d, "heart", C.GOLD, C.PINK)),
        ("pearl_string", lambda d: necklace(d, "pearls", "#eadcd0")),
        ("star_pendant", lambda d: necklace(d, "star", C.SILVER, C.BUTTER)),
        ("heart_choker", lambda d: necklace(d, "choker", C.LILAC, C.PINK)),
        ("daisy", lambda d: necklace(d, "flower", C.BUTTER, C.CREAM)),
        ("moon_charm", lambda d: necklace(d, "moon", C.SILVER, C.LILAC)),
    ],
    "clips": [
        ("pink_bow", lambda d: clips(d, "bow", C.PINK)),
        ("star_pins", lambda d: clips(d, "stars", C.BUTTER)),
        ("heart_pins", lambda d: clips(d, "hearts", C.ROSE)),
        ("daisy_clip", lambda d: clips(d, "flower", C.CREAM, C.BUTTER)),
        ("butterfly", lambda d: clips(d, "butterfly", C.SKY, C.PINK)),
        ("pearl_bar", lambda d: clips(d, "pearls", C.LILAC)),
        ("crescent", lambda d: clips(d, "crescent", C.GOLD, C.CREAM)),
    ],
    "crown": [
        ("silver_tiara", lambda d: crown(d, "tiara", C.SILVER, C.PINK)),
        ("flower_wreath", lambda d: crown(d, "flowers", C.PINK, C.LILAC)),
        ("unicorn_horn", lambda d: crown(d, "horn", C.LILAC, C.MINT)),
        ("star_band", lambda d: crown(d, "stars", C.BUTTER)),
        ("gold_crown", lambda d: crown(d, "crown", C.GOLD, C.ROSE)),
        ("sky_diadem", lambda d: crown(d, "diadem", C.SILVER, C.SKY)),
    ],
    "shoes": [
        ("pink_sneakers", lambda d: shoes(d, "sneakers", C.PINK, C.CREAM)),
        ("lilac_flats", lambda d: shoes(d, "flats", C.LILAC, C.PINK)),
        ("mint_boots", lambda d: shoes(d, "boots", C.MINT, C.CREAM)),
        ("sky_maryjanes", lambda d: shoes(d, "maryjane", C.SKY, C.BUTTER)),
        ("butter_sandals", lambda d: shoes(d, "sandals", C.BUTTER)),
        ("glass_slippers", lambda d: shoes(d, "glass", "#cfe9ff")),
    ],
    "fire": [
        ("pink_flame", lambda d: fire(d, "flame", C.PINK, C.BUTTER)),
        ("moon_orb", lambda d: fire(d, "orb", C.LILAC, C.CREAM)),
        ("star_sparkles", lambda d: fire(d, "sparkles", C.BUTTER)),
        ("heart_magic", lambda d: fire(d, "hearts", C.ROSE)),
        ("snowflake", lambda d: fire(d, "snow", "#bfe6ff")),
        ("star_wand", lambda d: fire(d, "wand", C.BUTTER, C.PINK)),
        ("butterflies", lambda d: fire(d, "butterflies", C.SKY)),
    ],
    "jacket": [
        ("denim_jacket", lambda d: draw_jacket(d, "#7aa3e0", 540, 1.0, buttons=C.GOLD, cuffs="#5b83c2")),
        ("pink_bomber", lambda d: draw_jacket(d, C.PINK, 520, 1.0, cuffs=C.CREAM, collar=C.CREAM)),
        ("lilac_fur_coat", lambda d: draw_jacket(d, C.LILAC, 580, 1.0, fur=True, cuffs="#fff8f2")),
    ],
    "jacketUnder": [
        ("mint_cardigan", lambda d: draw_bolero(d, C.MINT, 1.0, 470, trim=C.CREAM, knit=True)),
        ("pink_bolero", lambda d: draw_bolero(d, C.PINK, 0.3, 410, puff=8, trim=C.CREAM)),
        ("butter_shrug", lambda d: draw_bolero(d, C.BUTTER, 0.6, 420, knit=True)),
    ],
    "vest": [
        ("denim_vest", lambda d: draw_vest(d, "#7aa3e0", 505, C.GOLD)),
        ("lilac_knit", lambda d: draw_vest(d, C.LILAC, 515, C.CREAM)),
        ("rose_corset", lambda d: draw_vest(d, C.ROSE, 500, C.CREAM, laced=True)),
    ],
    "skin": [
        ("peach", _skin("peach", LIORA_FACE)),
        ("porcelain", _skin("porcelain", LIORA_FACE)),
        ("honey", _skin("honey", LIORA_FACE)),
        ("tan", _skin("tan", LIORA_FACE)),
        ("bronze", _skin("bronze", LIORA_FACE)),
        ("cocoa", _skin("cocoa", LIORA_FACE)),
    ],
}

PROM = {
    "hair": [
        ("espresso", lambda d: hair(d, "#4a3034", "long", "side", 20)),
        ("platinum_waves", lambda d: hair(d, "#f4e7c8", "longer", "parted", 26, wave=12)),
        ("auburn_updo", lambda d: hair(d, "#a0432c", "short", "back", 16, "topbun")),
        ("raven_sleek", lambda d: hair(d, "#231d2b", "longer", "parted", 14)),
        ("rose_gold_curls", lambda d: hair(d, "#e8a29a", "shoulder", "side", 22, "curls")),
        ("midnight_bob", lambda d: hair(d, "#3d4f9a", "bob", "side", 18)),
        ("copper_pony", lambda d: hair(d, "#c86b3c", "short", "back", 16, "sidepony")),
    ],
    "top": [
        ("sequin_bustier", lambda d: draw_top(d, C.WINE, "sweetheart", 0, 500, pattern="lace", accent="#ffd1e3")),
        ("off_shoulder_silk", lambda d: draw_top(d, C.CHAMPAGNE, "off", 0.22, 505)),
        ("emerald_wrap", lambda d: draw_top(d, C.EMERALD, "v", 0.45, 505, trim=C.GOLD)),
        ("lace_high_neck", lambda d: draw_top(d, C.CREAM, "high", 1.0, 510, pattern="lace", accent="#f3dfe6")),
        ("velvet_square", lambda d: draw_top(d, C.NAVY, "square", 0.3, 505, pattern="buttons", accent=C.GOLD)),
        ("silver_bandeau", lambda d: draw_top(d, C.SILVER, "strapless", 0, 495, pattern="stripes", accent="#ffffff")),
    ],
    "skirt": [
        ("satin_maxi", lambda d: draw_skirt(d, C.WINE, 895, 150, 1.6)),
        ("tulle_ball", lambda d: draw_skirt(d, C.LILAC, 890, 200, 1.8, waves=7, layers=1)),
        ("emerald_column", lambda d: draw_skirt(d, C.EMERALD, 895, 140, 3.0)),
        ("sequin_mini", lambda d: draw_skirt(d, C.GOLD, 640, 98, 1.0, pattern="stars", accent="#fff3c4")),
        ("midi_pleats", lambda d: draw_skirt(d, C.NAVY, 760, 126, 1.2, pattern="stars", accent=C.SILVER)),
        ("blush_tiers", lambda d: draw_skirt(d, "#f6b8c8", 820, 150, 1.4, waves=6, layers=1)),
    ],
    "dress": [
        ("wine_sweetheart", lambda d: draw_dress(d, C.WINE, "sweetheart", 900, 150, 2.6, sparkles=8, accent="#ffc7dc")),
        ("navy_ballgown", lambda d: draw_dress(d, C.NAVY, "off", 900, 220, 1.8, layers=1, sparkles=12, accent=C.SILVER)),
        ("emerald_column", lambda d: draw_dress(d, C.EMERALD, "v", 900, 150, 3.2, straps=True, sparkles=6, accent=C.CHAMPAGNE)),
        ("champagne_tulle", lambda d: draw_dress(d, C.CHAMPAGNE, "strapless", 895, 205, 1.6, layers=2, sash=C.GOLD)),
        ("rose_princess", lambda d: draw_dress(d, "#f58fb5", "round", 900, 210, 1.7, sleeve=0.25, puff=18, waves=8, layers=1)),
        ("silver_starlight", lambda d: draw_dress(d, "#b8b9e8", "sweetheart", 895, 180, 2.0, straps=True, sparkles=12, accent="#ffffff")),
        ("gold_cocktail", lambda d: draw_dress(d, C.GOLD, "square", 720, 140, 1.1, sash=C.WINE, sparkles=5)),
    ],
    "ear": [
        ("chandeliers", lambda d: earrings(d, "chandelier", C.GOLD, "#ff9ccf")),
        ("ruby_drops", lambda d: earrings(d, "drop", C.GOLD, "#e0365f")),
        ("pearl_drops", lambda d: earrings(d, "pearl", C.CREAM)),
        ("silver_hoops", lambda d: earrings(d, "hoop", C.SILVER)),
        ("diamond_studs", lambda d: earrings(d, "stud", "#e6f4ff")),
        ("emerald_drops", lambda d: earrings(d, "drop", C.SILVER, "#2fbf8f")),
    ],
    "nec": [
        ("sapphire", lambda d: necklace(d, "gem", C.SILVER, C.BLUE)),
        ("pearl_string", lambda d: necklace(d, "pearls", "#f1e6da")),
        ("crystal_fringe", lambda d: necklace(d, "drops", C.SILVER, "#cfe9ff")),
        ("velvet_choker", lambda d: necklace(d, "choker", C.MIDNIGHT, C.GOLD)),
        ("ruby_heart", lambda d: necklace(d, "heart", C.GOLD, "#e0365f")),
        ("emerald_gem", lambda d: necklace(d, "gem", C.GOLD, "#2fbf8f")),
    ],
    "clips": [
        ("crystal_pin", lambda d: clips(d, "gem", "#cfe9ff")),
        ("pearl_bar", lambda d: clips(d, "pearls", C.GOLD)),
        ("satin_bow", lambda d: clips(d, "bow", C.WINE)),
        ("rose_clip", lambda d: clips(d, "flower", "#f58fb5", C.GOLD)),
        ("gold_moon", lambda d: clips(d, "crescent", C.GOLD, "#ffffff")),
        ("silver_stars", lambda d: clips(d, "stars", C.SILVER)),
    ],
    "crown": [
        ("diamond_tiara", lambda d: crown(d, "tiara", C.SILVER, "#8fd3ff")),
        ("ruby_diadem", lambda d: crown(d, "diadem", C.GOLD, "#e0365f")),
        ("queen_crown", lambda d: crown(d, "crown", C.GOLD, C.EMERALD)),
        ("starlight_band", lambda d: crown(d, "stars", C.SILVER)),
        ("rose_wreath", lambda d: crown(d, "flowers", "#f58fb5", C.WINE)),
        ("gold_tiara", lambda d: crown(d, "tiara", C.GOLD, C.WINE)),
    ],
    "shoes": [
        ("gold_heels", lambda d: shoes(d, "heels", C.GOLD, "#fff3c4")),
        ("silver_heels", lambda d: shoes(d, "heels", C.SILVER)),
        ("wine_heels", lambda d: shoes(d, "heels", C.WINE, C.GOLD)),
        ("black_pumps", lambda d: shoes(d, "flats", "#2a2230", C.SILVER)),
        ("crystal_slippers", lambda d: shoes(d, "glass", "#cfe9ff")),
        ("satin_sandals", lambda d: shoes(d, "sandals", C.CHAMPAGNE)),
    ],
    "fire": [
        ("gold_flame", lambda d: fire(d, "flame", C.GOLD, "#fff3c4")),
        ("blue_flame", lambda d: fire(d, "blueflame", C.BLUE, "#cfe9ff")),
        ("night_orb", lambda d: fire(d, "orb", C.VIOLET, C.SILVER)),
        ("glitter", lambda d: fire(d, "sparkles", C.SILVER)),
        ("rose_hearts", lambda d: fire(d, "hearts", "#e0365f")),
        ("moon_wand", lambda d: fire(d, "wand", C.SILVER, C.LILAC)),
    ],
    "jacket": [
        ("black_blazer", lambda d: draw_jacket(d, "#2a2230", 545, 1.0, collar="#4a3a52", buttons=C.GOLD)),
        ("wine_velvet", lambda d: draw_jacket(d, C.WINE, 540, 1.0, collar=dark_wine(), buttons=C.GOLD)),
        ("white_satin", lambda d: draw_jacket(d, C.CREAM, 550, 1.0, collar=C.CHAMPAGNE, buttons=C.SILVER)),
    ],
    "jacketUnder": [
        ("silver_bolero", lambda d: draw_bolero(d, C.SILVER, 0.5, 410, trim="#ffffff")),
        ("faux_fur_shrug", lambda d: draw_bolero(d, "#fff8f2", 0.35, 420, puff=10, knit=True)),
        ("navy_bolero", lambda d: draw_bolero(d, C.NAVY, 1.0, 415, trim=C.GOLD)),
    ],
    "vest": [
        ("sequin_vest", lambda d: draw_vest(d, C.GOLD, 505, "#fff3c4")),
        ("satin_waistcoat", lambda d: draw_vest(d, C.MIDNIGHT, 510, C.SILVER)),
        ("lace_corset", lambda d: draw_vest(d, C.CREAM, 500, C.WINE, laced=True)),
    ],
    "skin": [
        ("honey", _skin("honey", PROM_FACE)),
        ("porcelain", _skin("porcelain", PROM_FACE)),
        ("peach", _skin("peach", PROM_FACE)),
        ("tan", _skin("tan", PROM_FACE)),
        ("bronze", _skin("bronze", PROM_FACE)),
        ("cocoa", _skin("cocoa", PROM_FACE)),
    ],
}


def dark_wine():
    return "#5e1a3c"
