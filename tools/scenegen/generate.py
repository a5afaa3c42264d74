#!/usr/bin/env python3
"""Writes the game's scene files, build list and configuration from the art catalogue.

    python3 tools/scenegen/generate.py        (from the repository root)

The scenes are data; this tool keeps their many objects consistent (paths, references, layout)
so that a change of layout or art is one edit here. The output is committed.

Coordinates: the canvas is 1080 x 1920 units with the origin at the centre of the screen, y up.
Dress-up scenes use an orthographic camera of size 32, so one world unit is 30 canvas units.

Other screen shapes: the engine keeps the width of 1080 and gives the canvas the screen's height
(1440 on 3:4, 2340 on 9:19.5, 2520 on 9:21). Each element says in an Anchor which edge of the
safe area it keeps to, and what changes where the screen is compact (1440) or tall (2520); the
world (the doll, the card ring) zooms with the camera's compactZoom and tallZoom, and canvas
elements that belong to it follow with zoomed().
"""

import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "catalog"))
import categories  # noqa: E402
ASSETS = os.path.join(ROOT, "assets")
CATALOG = json.load(open(os.path.join(ASSETS, "art", "catalog.json")))

FONT_DARK = "#4a2b5c"
FONT_LIGHT = "#ffffff"
PINK = "#b0185e"  # deep enough for 4.5:1 on the light plates and skies it stands on
FINGER = 144  # a finger's width (48 dp at 1080 wide) in canvas units: the least a control answers
WIDE_HEIGHT = 1080  # a landscape screen's height in canvas units


def art(path):
    """Catalogue paths start with "assets/"; the engine's asset paths do not."""
    return path[len("assets/"):] if path.startswith("assets/") else path


UI = {group: {k: art(v) for k, v in items.items()} for group, items in CATALOG["ui"].items()}

# The dress-up scenes, in the menu's order. Each row makes a card of the menu, a scene file and
# a line of the build list, and names the scene in the battle's choice of wardrobe. `kind` is
# "single" (the doll `doll` of the art catalogue) or "couple"; `card` is the card's art in the
# catalogue's ui.cards; `mirror` puts the columns on the other sides; `title` and `card_title`
# are keys of the string tables.
DRESS_UPS = [
    dict(name="Liora", kind="single", doll="liora", title="wardrobe.liora", card="liora",
         card_title="card.liora"),
    dict(name="Couple", kind="couple", title="card.couple", card="couple",
         card_title="card.couple"),
    dict(name="Prom", kind="single", doll="prom", mirror=True, title="card.prom", card="prom",
         card_title="card.prom"),
]


# --- Object builders ----------------------------------------------------------------------------

def obj(name, pos=None, scale=None, size=None, comps=(), children=(), active=True,
        persistent=False, rot=None, alpha=None):
    o = {"name": name}
    if pos is not None:
        o["position"] = list(pos)
    if scale is not None:
        o["scale"] = list(scale)
    if rot is not None:
        o["rotation"] = list(rot)
    if size is not None:
        o["size"] = list(size)
    if alpha is not None:
        o["alpha"] = alpha
    if not active:
        o["active"] = False
    if persistent:
        o["persistent"] = True
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


# Anchor edges: horizontal 0 left, 1 centre, 2 right; vertical 0 bottom, 1 centre, 2 top.
TOP, BOTTOM, MIDDLE = 2, 0, 1


LEFT, RIGHT = 0, 2
EDGE = {0: -1, 1: 0, 2: 1}  # an edge's side of the design screen's centre


def wide_change(o, h, v, change):
    """The Anchor fields of a wide (landscape) screen. `change` has the edges "h" and "v" the
    element keeps to there (default: its upright ones), then either "at", its place from those
    edges (x from the left edge, or as a negative number from the right one, or from the
    middle; y likewise from the bottom, top or middle), or a raw "shift"; and "scale" and "grow".
    "design" is the element's design position in canvas units where its own is not (a world
    object)."""
    fields = {}
    hh, vv = change.get("h", h), change.get("v", v)
    if hh != h:
        fields["wideHorizontal"] = hh
    if vv != v:
        fields["wideVertical"] = vv
    shift = change.get("shift")
    if "at" in change:
        px, py = change.get("design") or (o.get("position") or [0, 0])[:2]
        ax, ay = change["at"]
        shift = (ax - px + EDGE[hh] * 540, ay - py + EDGE[vv] * 960)
    if shift:
        fields["wideShift"] = [round(shift[0], 2), round(shift[1], 2), 0]
    if "scale" in change:
        fields["wideScale"] = round(change["scale"], 4)
    if "grow" in change:
        fields["wideGrow"] = [change["grow"][0], change["grow"][1], 0]
    return fields


def pin(o, v=MIDDLE, h=MIDDLE, compact=None, tall=None, cover=False, backdrop=False,
        fit_width=False, wide=None):
    """Adds an Anchor to `o`. `compact` and `tall` are dicts of shift (x, y), scale, grow (w, h):
    the changes wanted where the safe area is 1440 and 2520 tall. A full-width strip that
    `fit_width`s keeps to the safe area's width. `wide` is where it goes on a landscape screen
    (see wide_change)."""
    fields = {}
    if fit_width:
        fields["fitWidth"] = True
    if h != MIDDLE:
        fields["horizontal"] = h
    if v != MIDDLE:
        fields["vertical"] = v
    if cover:
        fields["cover"] = True
    if backdrop:
        fields["backdrop"] = True
    for prefix, change in (("compact", compact), ("tall", tall)):
        if not change:
            continue
        if "shift" in change:
            fields[prefix + "Shift"] = [round(change["shift"][0], 2), round(change["shift"][1], 2), 0]
        if "scale" in change:
            fields[prefix + "Scale"] = round(change["scale"], 4)
        if "grow" in change:
            fields[prefix + "Grow"] = [change["grow"][0], change["grow"][1], 0]
    if wide:
        fields.update(wide_change(o, h, v, wide))
    o.setdefault("components", []).append(comp("Anchor", **fields))
    return o


def zoom_change(pos, zoom):
    """The change that zooms an element at `pos` about the screen's centre."""
    x, y = pos[:2]
    return {"shift": ((zoom - 1) * x, (zoom - 1) * y), "scale": zoom}


def zoomed(o, compact_zoom, tall_zoom, wide_zoom):
    """A canvas element that belongs to the world: it zooms about the screen's centre as the
    camera's zoom does."""
    pos = o.get("position") or [0, 0]
    return pin(o, compact=zoom_change(pos, compact_zoom), tall=zoom_change(pos, tall_zoom),
               wide=zoom_change(pos, wide_zoom))


def unzoomed(canvas_pos, zoom):
    """The change that keeps a world object at its canvas place (and size) as the world zooms."""
    x, y = canvas_pos
    return {"shift": ((1 - zoom) * x, (1 - zoom) * y), "scale": 1 / zoom}


def side_of(x):
    return 0 if x < 0 else 2


def image(sprite=None, order=0, **kw):
    c = comp("Image", sortingOrder=order, **kw)
    if sprite:
        c["sprite"] = sprite
    return c


# The texts the player reads are keys of the string tables (assets/strings/<language>.json);
# the engine puts in the player's language when the scene loads.
STRINGS = json.load(open(os.path.join(ASSETS, "strings", "en.json"), encoding="utf-8"))


def text(key, size=48, color=FONT_DARK, order=0, bold=True, align=1):
    if key not in STRINGS:
        raise SystemExit(f"scenegen: no text for the key {key!r} in assets/strings/en.json")
    return comp("Text", key=key, fontSize=size, color=color, sortingOrder=order, bold=bold,
                alignment=align)


def number(value, size=48, color=FONT_DARK, order=0, bold=True, align=1):
    """A figure that code keeps up to date (scores, crowns): the same in every language."""
    return comp("Text", text=value, fontSize=size, color=color, sortingOrder=order, bold=bold,
                alignment=align)


def button(*bindings):
    return comp("Button", onClick=[b for b in bindings])


def bind(target, method, arg=None, component=None):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    if component:
        b["component"] = component
    return b


def icon_button(name, pos, sprite, bindings, size=140, order=20, active=True, children=()):
    return obj(name, pos=pos, size=[size, size], active=active,
               comps=[image(sprite, order), button(*bindings)], children=children)


def finger_button(name, pos, sprite, bindings, picture=120, order=20, children=()):
    """A round icon whose hit area is a finger wide (144) even where its picture is smaller."""
    return obj(name, pos=pos, size=[FINGER, FINGER], comps=[
        image(None, order, color=[1, 1, 1, 0]), button(*bindings)], children=[
        obj("Icon", size=[picture, picture], comps=[image(sprite, order, raycastTarget=False)]),
        *children])


def pill_label(size):
    """A label's rectangle on a pill: clear of the art's border and of its round ends."""
    w, h = size
    return [round(w - 2 * (0.03 * w + 0.25 * h) - 4), round(h * 0.72)]


def pill_button(name, pos, key, bindings, sprite=None, size=(420, 140), order=20, active=True,
                font=54):
    sprite = sprite or UI["buttons"]["pillPrimary"]
    # A pill four times as wide as high has art of its own, so its round ends stay round.
    if size[0] >= 3.5 * size[1]:
        sprite = UI["buttons"][{v: k for k, v in UI["buttons"].items()}[sprite] + "Wide"]
    # Dark letters on the light pills, white ones on the deep battle pill.
    ink = FONT_LIGHT if sprite in (UI["buttons"]["pillBattle"], UI["buttons"]["pillBattleWide"]) else FONT_DARK
    return obj(name, pos=pos, size=list(size), active=active,
               comps=[image(sprite, order), button(*bindings)],
               children=[obj("Label", size=pill_label(size),
                             comps=[text(key, font, ink, order + 1)])])


def caption(key, y, width=170):
    return obj("Label", pos=[0, y], size=[width, 46], comps=[
        image(UI["panels"]["notice"], 21, preserveAspect=False, raycastTarget=False)], children=[
        obj("Text", size=[width - 12, 40], comps=[text(key, 30, FONT_DARK, 22)])])


def camera_ortho(size=32, background="#fbe7f1"):
    return obj("Main Camera", pos=[0, 0, -10],
               comps=[comp("Camera", orthographic=True, orthographicSize=size, farClip=1000,
                           background=background)])


def popup(o, order=0):
    """A pop-up: a canvas of its own inside the scene's, drawn over the scene (`order` more than
    the canvas it stands in). What it covers may lie under it while it shows."""
    o.setdefault("components", []).insert(0, comp("Canvas", planeDistance=10, sortingOrder=order))
    return o


def canvas(name, children, order=0, plane=10, blocks=False, persistent=False):
    fields = {"planeDistance": plane, "sortingOrder": order}
    if blocks:
        fields["blocksInput"] = True
    return obj(name, comps=[comp("Canvas", **fields)], children=children, persistent=persistent)


# --- Shared pieces ----------------------------------------------------------------------------

def audio_object():
    """The audio manager and the music holder share one kept object; its sources are children."""
    def source(name, clip, loop=False, play=False, volume=1.0):
        return obj(name, comps=[comp("AudioSource", clip=clip, loop=loop, playOnAwake=play,
                                     volume=volume)])
    return obj("Audio", comps=[
        comp("AudioManager", musicSource="Audio/Music", clickSource="Audio/Click",
             battleSource="Audio/Battle", winSource="Audio/Win", failSource="Audio/Fail",
             shutterSource="Audio/Shutter", photoSource="Audio/Photo"),
        comp("Music"),
    ], children=[
        source("Music", "sounds/music.wav", loop=True, play=True, volume=0.6),
        source("Click", "sounds/click.wav"),
        source("Battle", "sounds/battle.wav", loop=True),
        source("Win", "sounds/win.wav"),
        source("Fail", "sounds/fail.wav"),
        source("Shutter", "sounds/shutter.wav"),
        source("Photo", "sounds/photo.wav"),
    ])


def fade_animator(default="Shown"):
    return comp("Animator", defaultState=default, states=[
        {"name": "Shown", "tracks": [{"property": "alpha", "keys": [[0, 1]]}]},
        {"name": "FadeOut", "duration": 0.4,
         "tracks": [{"property": "alpha", "keys": [[0, 1], [0.4, 0]]}]},
    ], transitions=[{"trigger": "FadeOut", "state": "FadeOut"}])


RATE_PILL = (560, 140)


def rate_prompt():
    """The rate prompt is kept across scenes with its own canvas, so its pop-up goes with it.
    The pop-up is a canvas of its own that blocks input: while it shows it takes every tap."""
    panel = obj("RatePopup", size=[860, 900], active=False, comps=[
        comp("Canvas", planeDistance=9, sortingOrder=0, blocksInput=True),
        image(UI["panels"]["popup"], 90), fade_animator(),
        comp("Anchor", **wide_change({"position": [0, 0]}, MIDDLE, MIDDLE, WIDE_POPUP)),
        comp("BackCloses", button="RateGame/RatePopup/Decline")], children=[
        obj("Title", pos=[0, 300], size=[760, 120], comps=[text("rate.title", 62, order=91)]),
        obj("Stars", pos=[0, 130], size=[520, 110], comps=[image(UI["icons140"]["rate"], 91)]),
        obj("Body", pos=[0, -20], size=[740, 160],
            comps=[text("rate.body", 46, order=91, bold=False)]),
        pill_button("Accept", [0, -185], "rate.accept", [bind("RateGame", "AcceptRate")], order=92,
                    size=RATE_PILL),
        pill_button("Decline", [0, -335], "rate.later", [bind("RateGame", "DeclineRate")],
                    sprite=UI["buttons"]["pillSecondary"], order=92, size=RATE_PILL),
    ])
    return obj("RateGame", comps=[comp("Canvas", planeDistance=9, sortingOrder=0),
                                  comp("RateGame", ratePopup="RateGame/RatePopup")],
               children=[panel])


def ad_service_object():
    return obj("Ads", comps=[comp("AdService"), comp("RegionalAdService")])


def transition(name, target, pos, sprite, order=20):
    """A control bound to a scene transition towards `target`."""
    return obj(name, pos=pos, size=[140, 140], comps=[
        image(sprite, order),
        comp("SceneTransition", nextSceneName=target, particleDuration=1.2,
             particlePosition=[0, 0, 46]),
        button(bind(f"__SELF__", "TriggerTransition")),
    ])


def resolve_self(node, path=""):
    """Bindings to "__SELF__" name the object that holds the button."""
    here = f"{path}/{node['name']}" if path else node["name"]
    for c in node.get("components", []):
        for b in c.get("onClick", []):
            if b.get("target") == "__SELF__":
                b["target"] = here
    for child in node.get("children", []):
        resolve_self(child, here)


# --- Splash -----------------------------------------------------------------------------------

# On a landscape screen the emblem stands on the left, the texts and the bar on the right.
SPLASH_WIDE_TEXT_X = 360


def splash_scene():
    def beside(y):
        return {"at": (SPLASH_WIDE_TEXT_X, y)}
    ui = canvas("Canvas", [pin(o, wide=w) for o, w in [
        (obj("Title", pos=[0, 560], size=[900, 160], comps=[text("game.title", 110, PINK, 5)]),
         beside(250)),
        (obj("Emblem", pos=[0, 180], size=[640, 640], comps=[image(UI["screens"]["titleEmblem"], 4)]),
         {"at": (-470, 0)}),
        (obj("Subtitle", pos=[0, -240], size=[900, 90],
             comps=[text("splash.subtitle", 46, FONT_DARK, 5, bold=False)]), beside(90)),
        (obj("BarFrame", pos=[0, -520], size=[800, 70], comps=[image(UI["loading"]["frame"], 5)]),
         beside(-190)),
        (obj("LoadingBarFill", pos=[0, -520], size=[780, 50],
             comps=[image(UI["loading"]["fill"], 6, filled=True, fillAmount=0, preserveAspect=False)]),
         beside(-190)),
        (obj("Loading", pos=[0, -610], size=[600, 70],
             comps=[text("splash.loading", 40, FONT_DARK, 6, bold=False)]), beside(-280)),
    ]])
    background = obj("Background", pos=[0, 0, 50], scale=[15, 15, 1], comps=[
        comp("SpriteRenderer", sprite=UI["screens"]["splashBackground"], sortingOrder=-100),
        comp("FullscreenSprite", KeepAspectRatio=True)])
    return {"objects": [
        camera_ortho(),
        background,
        ui,
        obj("Splash", comps=[comp("SplashScene", LoadingBarFill="Canvas/LoadingBarFill")]),
        audio_object(),
        ad_service_object(),
    ]}


# --- Menu -------------------------------------------------------------------------------------

# The ring shrinks on compact screens to fit between the title and the hint.
MENU_COMPACT_ZOOM = 0.55
MENU_TALL_ZOOM = 1.2
MENU_COMPACT_RING_SHIFT = 45  # logical pixels up: the front card between the title and the hint
# On a landscape screen the ring stands between the title and the hint, the other games in a
# column at the right.
MENU_WIDE_ZOOM = 0.6
MENU_WIDE_RING_SHIFT = -14
MENU_WIDE_GAMES_X = -170  # from the right edge
MENU_WIDE_GAMES_Y = [-370, -610, -850]  # from the top

CARD_SCALE = 5.4 / 760  # card art is 760 units tall; the front card stands 5.4 world units tall
# The name pill of the card art (300 x 90 with round ends, its centre 265 below the card's),
# marked by a Plate object: the name keeps inside it, clear of the round ends. The name stands
# just in front of the art (it sorts with the art it is written on), so perspective neither
# moves it off the pill nor enlarges it.
CARD_PILL_Y = -265
CARD_PILL = [300, 90]
CARD_PILL_TEXT = [250, 66]


def menu_scene():
    cards = [(d["name"], UI["cards"][d["card"]], d["card_title"]) for d in DRESS_UPS]
    # Templates stay under a hidden holder; their copies on the ring are shown. The art is turned
    # to face the camera, since the deck points each card's forward axis at the camera. A name
    # sorts with its card's art, so depth alone orders them and a card turning behind the front
    # one keeps its name behind it too.
    templates = obj("CardTemplates", active=False, children=[
        obj(f"Card{name}", comps=[comp("Card", id=i), comp("BoxCollider", size=[520 * CARD_SCALE,
                                                                           760 * CARD_SCALE, 0.05])],
            children=[obj("Art", rot=[0, 180, 0], scale=[CARD_SCALE, CARD_SCALE, CARD_SCALE],
                          comps=[comp("SpriteRenderer", sprite=sprite, sortingOrder=0)],
                          children=[obj("Plate", pos=[0, CARD_PILL_Y], size=CARD_PILL),
                                    obj("Name", pos=[0, CARD_PILL_Y, -1],
                                        size=CARD_PILL_TEXT,
                                        comps=[text(title, 44, FONT_LIGHT, 0)])])])
        for i, (name, sprite, title) in enumerate(cards)])
    # Drags are measured on a plane 2 units in front of the camera, where the screen is about
    # 1.3 units wide: a spacing of 0.6 makes a swipe of a quarter screen move the ring one card.
    deck = pin(obj("Deck", pos=[0, 0.4, 0], comps=[
        comp("RingCardDeck", radius=5, sortingMode=1, cardSpacing=0.6, introDuration=1.2,
             cardMoveSpeed=1.5, startingIndex=0,
             _cards=[f"CardTemplates/Card{name}" for name, _, _ in cards]),
        comp("ClickSlider", cardDeck="Deck", particleDuration=1.5, particlePosition=[0, 0, 46],
             cardScenes=[name for name, _, _ in cards]),
    ]), compact={"shift": (0, MENU_COMPACT_RING_SHIFT)},
        wide={"shift": (0, MENU_WIDE_RING_SHIFT)})

    def toggle_row(label, y, key, on_icon, off_icon):
        return obj(f"{key}Row", pos=[0, y], size=[700, 150], children=[
            obj("Icon", pos=[-260, 0], size=[120, 120], comps=[image(on_icon, 62)]),
            obj("Label", pos=[-40, 0], size=[290, 100],
                comps=[text(label, 46, order=62, align=0)]),
            # The switch answers a finger's height, more than its picture.
            obj(f"{key}Toggle", pos=[220, 0], size=[200, FINGER],
                comps=[image(None, 63, color=[1, 1, 1, 0]), button()], children=[
                obj("On", size=[200, 100], comps=[image(UI["buttons"]["toggleOn"], 63)]),
                obj("Off", size=[200, 100], comps=[image(UI["buttons"]["toggleOff"], 63)]),
            ]),
        ])
    settings = obj("Settings", size=[860, 900], active=False, comps=[
        image(UI["panels"]["popup"], 60),
        comp("AudioSettingsUI",
             musicToggleButton="Canvas/Settings/MusicRow/MusicToggle",
             effectsToggleButton="Canvas/Settings/EffectsRow/EffectsToggle",
             vibrationToggleButton="Canvas/Settings/VibrationRow/VibrationToggle",
             musicOnImage="Canvas/Settings/MusicRow/MusicToggle/On",
             musicOffImage="Canvas/Settings/MusicRow/MusicToggle/Off",
             effectsOnImage="Canvas/Settings/EffectsRow/EffectsToggle/On",
             effectsOffImage="Canvas/Settings/EffectsRow/EffectsToggle/Off",
             vibrationOnImage="Canvas/Settings/VibrationRow/VibrationToggle/On",
             vibrationOffImage="Canvas/Settings/VibrationRow/VibrationToggle/Off"),
    ], children=[
        obj("Title", pos=[0, 330], size=[700, 110], comps=[text("settings.title", 70, order=61)]),
        toggle_row("settings.music", 150, "Music", UI["icons140"]["music_on"], UI["icons140"]["music_off"]),
        toggle_row("settings.effects", 0, "Effects", UI["icons140"]["effects_on"], UI["icons140"]["effects_off"]),
        toggle_row("settings.vibration", -150, "Vibration", UI["icons140"]["vibration_on"],
                   UI["icons140"]["vibration_off"]),
        pill_button("Close", [0, -330], "settings.done", [bind("Canvas/Settings", "Hide", component="PanelToggle")],
                    order=64),
    ])
    settings["components"] += [comp("PanelToggle", target="Canvas/Settings"),
                               comp("BackCloses", button="Canvas/Settings/Close")]
    pin(popup(settings), wide=WIDE_POPUP)

    games = [("BrambleGate", "bramble_gate", "BrambleGateApp", "games.brambleGate"),
             ("LumenRow", "lumen_row", "LumenRowApp", "games.lumenRow"),
             ("AshGrove", "ash_grove", "AshGroveApp", "games.ashGrove")]
    game_buttons = [
        pin(obj(key, pos=[-300 + 300 * i, -640], size=[170, 170],
            comps=[image(UI["siblingGames"][f"{art_key}Icon"], 20), button(bind("Canvas/Store", op))],
            children=[obj("Name", pos=[0, -115], size=[280, 50],
                          comps=[text(title, 34, FONT_DARK, 21, bold=False)])]), BOTTOM,
            wide={"h": RIGHT, "v": TOP, "at": (MENU_WIDE_GAMES_X, MENU_WIDE_GAMES_Y[i])})
        for i, (key, art_key, op, title) in enumerate(games)]

    ui = canvas("Canvas", [
        pin(obj("Background", size=[1080, 1920], comps=[
            image(UI["screens"]["menuBackground"], -100, preserveAspect=False, raycastTarget=False)]),
            cover=True, backdrop=True, wide={"scale": WIDE_HEIGHT / 1920}),
        pin(obj("Title", pos=[0, 690], size=[1000, 150], comps=[text("game.title", 110, PINK, 5)]),
            TOP, wide={"at": (0, -120)}),
        pin(obj("Hint", pos=[0, -420], size=[1000, 70],
                comps=[text("menu.hint", 40, FONT_DARK, 5,
                            bold=False)]), BOTTOM, wide={"at": (0, 240)}),
        obj("Store", comps=[comp("Main")]),
        pin(icon_button("SettingsButton", [-440, 850], UI["icons140"]["settings"],
                        [bind("Canvas/Settings", "Show", component="PanelToggle")]), TOP, 0),
        # The whole sound's switch: a speaker, unlike the settings' music note.
        pin(obj("MusicButton", pos=[-290, 850], size=[140, 140], comps=[
            image(UI["icons140"]["sound_on"], 20),
            button(bind("Canvas/MusicButton", "PauseMusic")),
            comp("SoundScript", musicToggleButton="Canvas/MusicButton",
                 musicOnSprite=UI["icons140"]["sound_on"], musicOffSprite=UI["icons140"]["sound_off"])]),
            TOP, 0),
        pin(icon_button("RateButton", [440, 850], UI["icons140"]["rate"],
                        [bind("Canvas/Store", "RateAppBtn")]), TOP, 2),
        pin(obj("MoreGames", pos=[0, -520], size=[600, 60],
                comps=[text("menu.moreGames", 42, FONT_DARK, 20)]), BOTTOM,
            wide={"h": RIGHT, "v": TOP, "at": (MENU_WIDE_GAMES_X, -220), "grow": (-300, 0)}),
        *game_buttons,
        settings,
        # Shown by the back key's first press in the menu, over the hint: a second press leaves.
        pin(obj("LeaveNote", pos=[0, -420], size=[960, 130], active=False, comps=[
            image(UI["panels"]["notice"], 70, preserveAspect=False, raycastTarget=False)],
            children=[obj("Text", size=[900, 96],
                          comps=[text("menu.pressBackAgain", 44, FONT_DARK, 71)])]), BOTTOM),
    ])
    # The ring's camera looks along +z from in front of the deck.
    cam = obj("Main Camera", pos=[0, 0, -15], comps=[
        comp("Camera", orthographic=False, fieldOfView=60, nearClip=0.3, farClip=1000,
             background="#fde6f0", compactZoom=MENU_COMPACT_ZOOM, tallZoom=MENU_TALL_ZOOM,
             wideZoom=MENU_WIDE_ZOOM)])
    back_key = obj("BackKey", comps=[comp("LeaveOnSecondBack", note="Canvas/LeaveNote",
                                          noteSeconds=2)])
    return {"objects": [cam, ui, templates, deck, back_key, audio_object(), rate_prompt()]}


# --- Dress-up scenes --------------------------------------------------------------------------

# The battle moves the doll to fixed face-off placements (its parent's units) and puts the
# competitor's copy at fixed scene units. The stage and the doll's body offset are chosen so that
# at home the doll stands in the middle of the screen and in the face-off both dolls are the same
# size, side by side: player at x = -270, competitor at x = +270 (canvas units).
STAGE_POS = (295.6, 0.0)
STAGE_SCALE = 1.65
BODY_OFFSET_X = -183.0

# A saved look's button: its delete control's target, a finger square, along the top; the look
# below it, reaching OUTFIT_OVERLAP into that target so the control's picture sits on the look's
# corner, with a finger square of the button's own below the target.
OUTFIT_SLOT = 140
OUTFIT_OVERLAP = 16
OUTFIT_HEIGHT = 290
OUTFIT_SLOT_Y = OUTFIT_HEIGHT / 2 - FINGER + OUTFIT_OVERLAP - OUTFIT_SLOT / 2
LIST_Y = -580
TABS_Y = -385
TAB_SIDE = FINGER
TAB_SPACING = 20  # 16 + 6 x (144 + 20) leaves 60 of the 1080 for a part of the seventh tab
TAB_PADDING = 16
SUBMIT_Y = -235
SUBMIT_WIDTH = 440
# Compact and tall screens: the world (doll, face-off) zooms; the lists, tabs and the battle
# button move down a little on compact screens to leave the doll more room.
DRESS_COMPACT_ZOOM = 0.63
DRESS_TALL_ZOOM = 1.3
RIBBON_TALL_ZOOM = 1.05
WIN_POPUP_ORDER = 10  # over the way out, which shows a second after the crown
# A pop-up as tall as the popup art stands above the bottom banner on a landscape screen (its
# controls clear of a banner raised by a home indicator's inset too). Its size stays: its
# controls are a finger's height apart.
WIDE_POPUP = {"at": (0, 90)}
BOTTOM_COMPACT = {"shift": (0, -100)}
DOLL_ORDER_BASE = 40  # doll parts draw above the lists, so the face-off covers them
TOP_BAR_ORDER = 36  # just above the face-off's backdrop (35)
TIP_SIGN_X = 300  # canvas units: a finger's width clear of the camera button at 460
TITLE_Y = 730  # under the top bar and the tip sign
HELP_Y = 610  # under the title, left of it
# A landscape screen: the doll in the middle, the tools and the saved looks in columns at one
# side, the tabs, the lists and the battle button at the other, the title in the top bar's row.
DRESS_WIDE_ZOOM = 0.6
WIDE_TOOLS_X = 90  # the columns' centres from their edge of the screen
WIDE_PLANNER_X = 290
WIDE_ROWS_Y = [-250, -440, -630, -820]  # from the top
WIDE_LISTS_X = 350  # the strips' centre from their edge
WIDE_LISTS_WIDTH = 680
WIDE_TABS_Y, WIDE_LIST_Y, WIDE_SUBMIT_Y = 170, -45, -240
WIDE_TITLE = {"h": LEFT, "at": (1040, -100), "grow": (-160, 0)}
# Beside the face-off, kept to the right edge and clear of the win pop-up (860 wide, centred)
# down to 16:10, where the screen is 1728 wide.
WIDE_TRY_AGAIN = {"h": RIGHT, "v": MIDDLE, "at": (-222, -250)}


class DressUp:
    """One dress-up scene. Paths are computed here so every reference stays consistent."""

    def __init__(self, name, kind, doll_key=None, mirror=False, title=""):
        self.name, self.kind, self.mirror, self.title = name, kind, mirror, title
        self.single = kind == "single"
        self.body_scale = 0.6 if self.single else 0.5
        self.body_offset_y = 103.0 if self.single else 91.0
        self.doll_key = doll_key
        k = STAGE_SCALE
        self.body_canvas = (STAGE_POS[0] + k * BODY_OFFSET_X, STAGE_POS[1] + k * self.body_offset_y)
        self.unit = k * self.body_scale  # canvas units per doll-space unit at home
        self.wardrobe_type = "Liora" if self.single else "Couple"
        self.wardrobe_path = "Canvas/Stage/Doll"
        self.rows = categories.LIORA if self.single else categories.COUPLE
        self.dolls = {row.name: row.doll for row in self.rows}
        if self.single:
            art_of = {row.name: CATALOG["dolls"][doll_key]["categories"][row.name] for row in self.rows}
            self.order = CATALOG["dolls"][doll_key]["drawOrder"]
        else:
            girl, boy = CATALOG["couple"]["girl"], CATALOG["couple"]["boy"]
            figures = {"girl": girl["categories"], "boy": boy["categories"]}
            art_of = {row.name: CATALOG["couple"]["bg"] if row.doll == "scene" else figures[row.doll][row.name]
                      for row in self.rows}
            self.girl_order, self.boy_order = girl["drawOrder"], boy["drawOrder"]
        self.sets = {c: [art(p) for p in a["sprites"]] for c, a in art_of.items()}
        self.spots = {c: a["spot"] for c, a in art_of.items()}
        # Where a body stands in doll units inside the doll (the couple has two).
        self.body_x = {"girl": -100.0, "boy": 100.0}

    # Columns swap sides in the mirrored layout.
    def side(self, x):
        return -x if self.mirror else x

    # On a landscape screen: the edge the tools keep to and the one the lists keep to, and a place
    # `d` in from an edge.
    def tools_edge(self):
        return RIGHT if self.mirror else LEFT

    def lists_edge(self):
        return LEFT if self.mirror else RIGHT

    @staticmethod
    def inward(edge, d):
        return d if edge == LEFT else -d

    def on_lists_side(self, y, grow=None):
        e = self.lists_edge()
        change = {"h": e, "v": MIDDLE, "at": (self.inward(e, WIDE_LISTS_X), y)}
        if grow:
            change["grow"] = grow
        return change

    def renderer_path(self, category):
        if self.single:
            return f"Canvas/Stage/Doll/Body/{category}"
        body = "Girl" if self.dolls[category] == "girl" else "Boy"
        return f"Canvas/Stage/Doll/Body/{body}/{category}"

    def anchor_canvas(self):
        """Canvas position of the flight anchor (the top renderer, or the girl's hair)."""
        if self.single:
            return self.body_canvas
        return (self.body_canvas[0] + self.unit * self.body_x["girl"], self.body_canvas[1])

    def spot_canvas(self, category):
        sx, sy = self.spots[category]
        bx, by = self.body_canvas
        if not self.single:
            bx += self.unit * self.body_x[self.dolls[category]]
        return (bx + self.unit * sx, by + self.unit * sy)

    def spot_field(self, category):
        # The flight ends at (spot - anchor) in canvas units and the click burst at
        # FxAnchor + spot; with FxAnchor at -anchor both land on the category's place.
        cx, cy = self.spot_canvas(category)
        ax, ay = self.anchor_canvas()
        return [round(cx + ax, 2), round(cy + ay, 2), 0]

    # -- doll
    def body(self):
        if self.single:
            parts = [obj(c, comps=[comp("SpriteRenderer", sprite=self.sets[c][0],
                                        sortingOrder=DOLL_ORDER_BASE + i)])
                     for i, c in enumerate(self.order)]
            return obj("Body", pos=[BODY_OFFSET_X, self.body_offset_y],
                       scale=[self.body_scale] * 2 + [1], children=parts)

        def figure(name, order, base):
            children = []
            for i, c in enumerate(order):
                sprite = art(base) if c == "base" else self.sets[c][0]
                children.append(obj(c, comps=[comp("SpriteRenderer", sprite=sprite,
                                                   sortingOrder=DOLL_ORDER_BASE + i)]))
            return obj(name, pos=[self.body_x[name.lower()], 0], children=children)
        girl = CATALOG["couple"]["girl"]
        boy = CATALOG["couple"]["boy"]
        return obj("Body", pos=[BODY_OFFSET_X, self.body_offset_y],
                   scale=[self.body_scale] * 2 + [1],
                   children=[figure("Girl", self.girl_order, girl["base"]),
                             figure("Boy", self.boy_order, boy["base"])])

    def wardrobe(self):
        w = {}
        for row in self.rows:
            w[row.name] = self.sets[row.name]
        for row in self.rows:
            w[row.renderer_field()] = ("Canvas/Background" if row.doll == "scene"
                                       else self.renderer_path(row.name))
        for row in self.rows:
            w[row.list_field()] = f"Canvas/Lists/{row.name}/Content"
        w["ParticleClick"] = "Canvas/FxAnchor/ParticleClick"
        w["itemTemplate"] = "Canvas/Templates/ItemButton"
        w["animationLayer"] = "Canvas/FlightLayer"
        # A burst plays where the item lands on this doll.
        for row in self.rows:
            if row.spot_field():
                w[row.spot_field()] = self.spot_field(row.flight_target())
        if self.single:
            w["particleOutfitPosition"] = self.spot_field("top")  # a saved look: on the chest
        if self.single:
            w["buttonContainer"] = "Canvas/Planner/Outfits/Content"
            w["outfitButtonTemplate"] = "Canvas/Templates/OutfitButton"
            w["ExplainPopUp"] = "Canvas/ExplainPopUp"
            w["saveFailedNote"] = "Canvas/SaveFailedNote"
            w["deleteFailedNote"] = "Canvas/DeleteFailedNote"
            w["undoNote"] = "Canvas/UndoNote"
        return comp(self.wardrobe_type, **w)

    # -- lists
    def list_page(self, row):
        category = row.name
        items = []
        if row.items == "fixed":
            # No list is built for these; fixed-index buttons put their items on directly.
            for i in range(1, len(self.sets[category])):
                items.append(obj(f"Item{i}", size=[180, 180], comps=[
                    image(UI["slots"]["item"], 30),
                    button(bind(self.wardrobe_path, row.change_operation(), i))],
                    children=[obj("Picture", size=[150, 150],
                                  comps=[image(self.sets[category][i], 31, raycastTarget=False)])]))
        return obj(category, pos=[0, LIST_Y], size=[1080, 200], active=False, comps=[
            image(UI["panels"]["notice"], 20, preserveAspect=False),
            comp("Anchor", vertical=BOTTOM, compactShift=[0, -100, 0], fitWidth=True,
                 **wide_change({"position": [0, LIST_Y]}, MIDDLE, BOTTOM, self.on_lists_side(
                     WIDE_LIST_Y, (WIDE_LISTS_WIDTH - 1080, 0)))),
            comp("ScrollList", content=f"Canvas/Lists/{category}/Content", horizontal=True)],
            children=[obj("Content", size=[0, 200], children=items,
                          comps=[comp("LayoutGroup", horizontal=True, spacing=16, padding=24)])])

    def tabs(self):
        pages = categories.tab_order(self.rows)
        order = [row.name for row in pages]
        # The open list's tab is lit by a ring (TabStrip shows its "Selected").
        buttons = [obj(f"Tab_{c}", size=[TAB_SIDE, TAB_SIDE], comps=[
            image(UI["tabs"][c], 22), button(bind("Canvas/Lists", "ShowOnly", i))], children=[
            obj("Selected", size=[TAB_SIDE + 12, TAB_SIDE + 12], active=False, comps=[
                image(UI["slots"]["tabRing"], 23, raycastTarget=False, preserveAspect=False)])])
            for i, c in enumerate(order)]
        # A clear image makes the whole strip draggable, gaps between tabs included. The strip
        # shows six tabs and a part of the seventh, and a drag comes to rest with a tab against
        # its leading edge, so a part of the next one always shows at the other.
        stride = TAB_SIDE + TAB_SPACING
        tabs = pin(obj("Tabs", pos=[0, TABS_Y], size=[1080, TAB_SIDE + 26], comps=[
            image(None, 19, color=[1, 1, 1, 0]),
            comp("ScrollList", content="Canvas/Tabs/Content", horizontal=True, snapStride=stride),
            comp("TabStrip", pages="Canvas/Lists", tabs=[f"Canvas/Tabs/Content/Tab_{c}" for c in order])],
            children=[obj("Content", size=[0, TAB_SIDE + 26], children=buttons,
                          comps=[comp("LayoutGroup", horizontal=True, spacing=TAB_SPACING,
                                      padding=TAB_PADDING)])]),
            BOTTOM, compact=BOTTOM_COMPACT, fit_width=True,
            wide=self.on_lists_side(WIDE_TABS_Y, (WIDE_LISTS_WIDTH - 1080, 0)))
        pages = obj("Lists", comps=[comp("PanelToggle", group=[f"Canvas/Lists/{c}" for c in order],
                                         startIndex=0)],
                    children=[self.list_page(row) for row in pages])
        return tabs, pages

    # -- battle
    def battle_objects(self):
        face_y = -330 + 0.99 * self.body_offset_y  # centre of both dolls in the face-off
        hx, hy = -6.0, self.body_canvas[1]  # the doll's middle at home

        def at(t, dx, dy):
            return [t, round(hx + dx, 1), round(hy + dy, 1), 0]
        judge = obj("RateAnimation", pos=[hx, hy], size=[420, 420],
                    active=False, comps=[
                        image(UI["battle"]["judgeMagnifier"], 58, raycastTarget=False),
                        comp("Animator", states=[
                            {"name": "Judge", "duration": 1.6, "loop": True, "tracks": [
                                {"property": "position", "keys": [
                                    at(0, -140, 200), at(0.4, 140, 60), at(0.8, -120, -120),
                                    at(1.2, 130, -20), at(1.6, -140, 200)]},
                                {"property": "rotation", "keys": [[0, -12], [0.8, 12], [1.6, -12]]}],
                             "events": [{"time": 0.1, "method": "PlayShutterSound",
                                         "target": "Battle"}]},
                            {"name": "JudgeBack", "duration": 0.8, "tracks": [
                                {"property": "position", "keys": [[0, 0, face_y + 300, 0],
                                                                  [0.8, 0, face_y + 420, 0]]},
                                {"property": "scale", "keys": [[0, 1, 1, 1], [0.8, 0.6, 0.6, 1]]}]},
                        ])])
        cz, tz, wz = DRESS_COMPACT_ZOOM, DRESS_TALL_ZOOM, DRESS_WIDE_ZOOM
        vs = pin(obj("VSbg", size=[1080, 1920], active=False, comps=[
            image(UI["battle"]["vsBackground"], 35, preserveAspect=False)], children=[
            # The backdrop covers the screen (about as much as the world zooms on tall screens).
            pin(obj("Badge", pos=[0, face_y], size=[260, 260],
                    comps=[image(UI["battle"]["vsBadge"], 56)]),
                compact={"shift": (0, (cz - 1) * face_y), "scale": cz})]),
            cover=True, backdrop=True, wide={"scale": wz})
        numbers = obj("GeneratedNum", active=False, children=[
            # Wide enough for three figures, narrow enough to stay on screen as the world zooms.
            obj("PlayerScore", pos=[-270, face_y + 380], size=[280, 160],
                comps=[number("0", 120, FONT_LIGHT, 57)]),
            obj("CompetitorScore", pos=[270, face_y + 380], size=[280, 160],
                comps=[number("0", 120, FONT_LIGHT, 57)]),
        ])

        def ribbon(name, x, words):
            y = face_y - 300
            # On tall screens the ribbon follows the doll down but grows less than the world,
            # so its ends stay on the screen beside a doll near the edge.
            return pin(obj(name, pos=[x, y], size=[440, 150], active=False, comps=[
                image(UI["battle"]["winnerRibbon"], 57, raycastTarget=False)], children=[
                # Narrow enough to stay on screen where the world zooms in (tall screens).
                obj("Label", pos=[0, 8], size=[290, 90], comps=[text(words, 52, FONT_LIGHT, 58)])]),
                compact={"shift": ((cz - 1) * x, (cz - 1) * y), "scale": cz},
                tall={"shift": ((RIBBON_TALL_ZOOM - 1) * x, (tz - 1) * y),
                      "scale": RIBBON_TALL_ZOOM},
                wide=zoom_change((x, y), wz))
        win = popup(obj("WinPopUp", size=[860, 900], active=False, comps=[
            image(UI["panels"]["popup"], 62),
            comp("Anchor", **wide_change({"position": [0, 0]}, MIDDLE, MIDDLE, WIDE_POPUP)),
            comp("PanelToggle", target="Canvas/WinPopUp"),
            comp("BackCloses", button="Canvas/WinPopUp/OkButton"),
            comp("Animator", defaultState="Pop", states=[
                {"name": "Pop", "duration": 0.6, "tracks": [
                    {"property": "scale", "keys": [[0, 0.6, 0.6, 1], [0.3, 1.08, 1.08, 1],
                                                   [0.6, 1, 1, 1]]}],
                 }])],
            children=[
                obj("Title", pos=[0, 310], size=[760, 130], comps=[text("battle.youWin", 90, PINK, 63)]),
                obj("Crown", pos=[0, 70], size=[240, 240], comps=[image(UI["battle"]["crownIcon"], 63)]),
                obj("Body", pos=[0, -120], size=[760, 120],
                    comps=[text("battle.loved", 46, FONT_DARK, 63, bold=False)]),
                pill_button("OkButton", [0, -300], "battle.ok",
                            [bind("Battle", "OkBtn"), bind("Canvas/WinPopUp", "Hide",
                                                           component="PanelToggle")], order=64),
            ]), WIN_POPUP_ORDER)
        notice = popup(obj("NoInternetPopUp", pos=[0, 200], size=[760, 420], active=False, comps=[
            image(UI["panels"]["notice"], 66), fade_animator(), comp("Anchor"),
            comp("BackCloses", button="Canvas/NoInternetPopUp/Close")], children=[
            obj("Icon", pos=[-250, 40], size=[140, 140], comps=[image(UI["icons140"]["no_wifi"], 67)]),
            obj("Text", pos=[80, 60], size=[500, 200],
                comps=[text("battle.noInternet", 40, FONT_DARK, 67,
                            bold=False)]),
            pill_button("Close", [0, -120], "battle.ok", [bind("Battle", "CloseNoInternet")], order=68,
                        size=(300, 110), font=46),
        ]))
        # The tally shown in the top bar starts again from 0 with the new try.
        try_again = pin(pill_button("TryAgainBtn", [0, -690], "battle.tryAgain",
                                    [bind("Battle", "TryAgain"), bind("Crowns", "ResetRateAmount")],
                                    sprite=UI["buttons"]["pillSecondary"], order=64, active=False),
                        BOTTOM, wide=WIDE_TRY_AGAIN)
        winner_fx = obj("WinnerFx", pos=[-270, face_y], comps=[comp(
            "ParticleSystem", burstCount=40, rate=30, duration=1, looping=True, lifetime=1.6,
            speed=380, size=46, gravity=300, sprite=UI["particles"]["confetti"],
            colorA="#ffd84d", colorB="#ff6fa8", sortingOrder=59)])
        zoomed(numbers, cz, tz, wz)
        zoomed(winner_fx, cz, tz, wz)
        return [judge, vs, numbers, ribbon("WinnerTextLeft", -270, "battle.winner"),
                ribbon("WinnetTextRight", 270, "battle.winner"), win, notice, try_again, winner_fx]

    def battle_component(self):
        fields = dict(Doll="Canvas/Stage/Doll", RateAnimation="Canvas/RateAnimation",
                      TryAgainBtn="Canvas/TryAgainBtn", WinPopUp="Canvas/WinPopUp",
                      NoInternetPopUp="Canvas/NoInternetPopUp",
                      WinnetTextRight="Canvas/WinnetTextRight",
                      WinnerTextLeft="Canvas/WinnerTextLeft", GeneratedNum="Canvas/GeneratedNum",
                      VSbg="Canvas/VSbg", backBtn="Canvas/TopBar/Back",
                      particleSystemWinner="Canvas/WinnerFx", animationName="Judge",
                      animationNameBack="JudgeBack",
                      numberText1="Canvas/GeneratedNum/PlayerScore",
                      numberText2="Canvas/GeneratedNum/CompetitorScore",
                      submitButton="Canvas/Submit",
                      wardrobeControls=["Canvas/Tools", "Canvas/Tabs", "Canvas/Lists"] +
                      (["Canvas/Planner"] if self.single else []))
        fields["lioraScript" if self.single else "coupleScript"] = self.wardrobe_path
        fields["singleDollScenes"] = [d["name"] for d in DRESS_UPS if d["kind"] == "single"]
        fields["coupleScenes"] = [d["name"] for d in DRESS_UPS if d["kind"] == "couple"]
        return comp("FindCompetitor", **fields)

    # -- screen furniture
    def top_bar(self):
        w = self.wardrobe_path
        # Drawn above the face-off's backdrop: the crowns stay in sight during a battle and the
        # back button can be tapped once it has ended.
        o = TOP_BAR_ORDER
        # The device's back key taps Back whenever a finger could. The counters keep to the
        # left of the safe area with Back, the camera to its right.
        left = [
            obj("Plate", pos=[-135, 860], size=[610, 120], comps=[
                image(UI["panels"]["notice"], o, preserveAspect=False, raycastTarget=False)]),
            transition("Back", "Menu", [-460, 860], UI["icons140"]["back"], order=o + 1),
            obj("CrownIcon", pos=[-330, 860], size=[100, 100],
                comps=[image(UI["battle"]["crownIcon"], o + 1)]),
            obj("CrownText", pos=[-225, 860], size=[130, 90],
                comps=[number("1", 64, PINK, o + 2, align=0)]),
            icon_button("Leaderboard", [-95, 860], UI["icons140"]["leaderboard"],
                        [bind("Crowns", "OpenLeaderbord")], size=120, order=o + 1),
            obj("TallyIcon", pos=[25, 860], size=[80, 80],
                comps=[image(UI["particles"]["star"], o + 1)]),
            obj("TallyText", pos=[115, 860], size=[90, 80],
                comps=[number("0", 54, PINK, o + 2, align=0)]),
        ]
        right = [finger_button("Camera", [464, 860], UI["icons140"]["camera"],
                               [bind("Canvas/Photo", "PhotoBtn")], order=o + 1)]
        return obj("TopBar", comps=[comp("BackKey", button="Canvas/TopBar/Back")],
                   children=[pin(c, TOP, 0) for c in left] + [pin(c, TOP, 2) for c in right])

    def left_column(self):
        x = self.side(-450)
        w = self.wardrobe_path
        rows = []
        # On compact screens the column closes up under the top bar.
        compact_rows = [{"shift": (0, 135 + 30 * i), "scale": 0.92} for i in range(4)]
        e = self.tools_edge()
        wide_rows = [{"h": e, "at": (self.inward(e, WIDE_TOOLS_X), WIDE_ROWS_Y[i])} for i in range(4)]
        if self.single:
            for i, (label, op) in enumerate([("Top", "ChangeTopRandom"),
                                             ("Skirt", "ChangeSkirtRandom"),
                                             ("Vest", "ChangeVestRandom")]):
                rows.append(pin(icon_button(f"Random{label}", [x, 560 - 190 * i],
                                            UI["icons140"]["dice"], [bind(w, op)], size=120,
                                            children=[caption("wardrobe." + label.lower(), -84)]),
                                TOP, side_of(x), compact=compact_rows[i], wide=wide_rows[i]))
        else:
            for i, (label, op) in enumerate([("Hers", "ChangeHersRandom"),
                                             ("His", "ChangeHisRandom")]):
                rows.append(pin(icon_button(f"Random{label}", [x, 560 - 190 * i],
                                            UI["icons140"]["dice"], [bind(w, op)], size=120,
                                            children=[caption("wardrobe." + label.lower(), -84)]),
                                TOP, side_of(x), compact=compact_rows[i], wide=wide_rows[i]))
        rows.append(pin(icon_button("Reset", [x, -10], UI["icons140"]["reset"],
                                    [bind(w, "ResetAllClothes")], size=120,
                                    children=[caption("wardrobe.reset", -84)]),
                        TOP, side_of(x), compact=compact_rows[3], wide=wide_rows[3]))
        return obj("Tools", children=rows)

    def planner(self):
        x = self.side(450)
        # On a landscape screen the planner stands beside the tools.
        e = self.tools_edge()
        px = self.inward(e, WIDE_PLANNER_X)
        # From the top: under the save control, down to the bottom banner's height.
        outfits_top, outfits_bottom = -400, -900
        outfits_wide = wide_change({"position": [x, 170]}, side_of(x), TOP, {
            "h": e, "at": (px, (outfits_top + outfits_bottom) / 2),
            "grow": (0, outfits_top - outfits_bottom - 660)})
        return obj("Planner", children=[
            pin(icon_button("SaveLook", [x, 640], UI["icons140"]["save"],
                            [bind(self.wardrobe_path, "CreateNewOutfit")], size=130,
                            children=[caption("wardrobe.saveLook", -88)]),
                TOP, side_of(x), compact={"shift": (0, 70)},
                wide={"h": e, "at": (px, WIDE_ROWS_Y[0])}),
            # The column of saved looks fills what the screen's height leaves between the save
            # control and the battle button.
            obj("Outfits", pos=[x, 170], size=[170, 660], comps=[
                image(UI["panels"]["notice"], 19, preserveAspect=False),
                comp("ScrollList", content="Canvas/Planner/Outfits/Content", horizontal=False),
                comp("Anchor", horizontal=side_of(x), vertical=TOP, compactShift=[0, 237, 0],
                     compactGrow=[0, -315, 0], tallShift=[0, -200, 0], tallGrow=[0, 400, 0],
                     **outfits_wide)],
                children=[obj("Content", size=[170, 0],
                              comps=[comp("LayoutGroup", horizontal=False, spacing=12, padding=12)])]),
        ])

    def help_button(self):
        """Shows the explanation again; beside the title on the tools' side, clear of both columns.
        The couple's wardrobe has no explanation of its own: its pop-up opens and closes as a
        panel."""
        action = (bind(self.wardrobe_path, "ExplainBtn") if self.single
                  else bind("Canvas/ExplainPopUp", "Toggle", component="PanelToggle"))
        return pin(finger_button("Help", [self.side(-300), HELP_Y], UI["icons140"]["help"],
                                 [action], picture=110), TOP, side_of(self.side(-300)),
                   wide={"h": MIDDLE, "v": MIDDLE, "at": (self.side(-240), 300)})

    def photo(self):
        """The camera's photo of the look (the background and the stage, nothing else), its flash
        over the whole screen and the notes that say where it went."""
        # Under the title, between the "?" and the planner's column, clear of all three.
        def note(name, key):
            return pin(popup(obj(name, pos=[self.side(60), 585], size=[560, 140], active=False, comps=[
                image(UI["panels"]["notice"], 70, raycastTarget=False, preserveAspect=False)],
                children=[obj("Text", size=[520, 112], comps=[text(key, 36, FONT_DARK, 71)])])),
                TOP)
        flash = obj("Flash", size=[8000, 8000], active=False, comps=[
            image(None, 80, color=[1, 1, 1, 1], raycastTarget=False),
            comp("Animator", defaultState="Flash", states=[
                {"name": "Flash", "duration": 0.45,
                 "tracks": [{"property": "alpha", "keys": [[0, 0.9], [0.45, 0]]}]}])])
        return obj("Photo", comps=[comp(
            "LookPhoto", subjects=["Canvas/Background", "Canvas/Stage"], flash="Canvas/Photo/Flash",
            savedNote="Canvas/Photo/SavedNote", savedNoteText="Canvas/Photo/SavedNote/Text",
            failedNote="Canvas/Photo/FailedNote", failedNoteText="Canvas/Photo/FailedNote/Text")],
            children=[note("SavedNote", "photo.saved"), note("FailedNote", "photo.failed"), flash])

    def templates(self):
        # The picture first (the flight takes the first child); the mark of the item just put on
        # shows where its picture stays hidden.
        item = obj("ItemButton", size=[180, 180], comps=[image(UI["slots"]["item"], 30), button()],
                   children=[obj("Picture", size=[150, 150], comps=[image(None, 31, raycastTarget=False)]),
                             obj("Worn", size=[180, 180], active=False,
                                 comps=[image(UI["slots"]["worn"], 32, raycastTarget=False)])])
        children = [item]
        if self.single:
            # The look, lit for a moment when it is saved or found again, and its delete
            # control on the look's top corner (towards the middle of the screen). Both answer a
            # finger's touch: the delete control over the band above the look (its picture in
            # that target's lower corner, on the look's corner), the look below it.
            icon_in = FINGER / 2 - 30  # the 60-wide picture's centre, from the target's centre
            children.append(obj("OutfitButton", size=[150, OUTFIT_HEIGHT], comps=[
                image(None, 29, color=[1, 1, 1, 0]), button()], children=[
                # The look's picture is cropped to its slot.
                obj("Slot", pos=[0, OUTFIT_SLOT_Y], size=[OUTFIT_SLOT, OUTFIT_SLOT],
                    comps=[image(UI["slots"]["outfit"], 30, raycastTarget=False),
                           comp("RectMask")]),
                obj("Highlight", pos=[0, OUTFIT_SLOT_Y],
                    size=[OUTFIT_SLOT + 16, OUTFIT_SLOT + 16], active=False, comps=[
                    image(UI["slots"]["ring"], 33, raycastTarget=False, preserveAspect=False),
                    comp("Animator", defaultState="Glow", states=[
                        {"name": "Glow", "duration": 1.6, "tracks": [
                            {"property": "alpha", "keys": [[0, 0], [0.15, 1], [0.5, 0.55],
                                                           [0.85, 1], [1.3, 1], [1.6, 0]]}]}])]),
                obj("DeleteButton", pos=[0, OUTFIT_HEIGHT / 2 - FINGER / 2],
                    size=[FINGER, FINGER],
                    comps=[image(None, 31, color=[1, 1, 1, 0]), button()], children=[
                    obj("Icon", pos=[self.side(-icon_in), -icon_in], size=[60, 60],
                        comps=[image(UI["icons60"]["delete"], 34, raycastTarget=False)])])]))
        return obj("Templates", active=False, children=children)

    def popups(self):
        out = []
        # The explanation: a tap on it closes it, and reaches nothing under it.
        explain_key = ("wardrobe.explainMirrored" if self.mirror else "wardrobe.explain") \
            if self.single else "wardrobe.explainCouple"
        close = (bind(self.wardrobe_path, "ExplainBtn") if self.single
                 else bind("Canvas/ExplainPopUp", "Hide", component="PanelToggle"))
        explain_comps = [image(UI["panels"]["notice"], 66, preserveAspect=False), button(close),
                         comp("Anchor", vertical=BOTTOM, compactShift=[0, -100, 0]),
                         comp("BackCloses", button="Canvas/ExplainPopUp")]
        if not self.single:
            explain_comps.append(comp("PanelToggle", target="Canvas/ExplainPopUp"))
        out.append(popup(obj("ExplainPopUp", pos=[0, -520], size=[760, 300], active=False,
                             comps=explain_comps, children=[
            obj("Text", size=[660, 240], comps=[text(explain_key, 44, FONT_DARK, 67, bold=False)])])))
        if self.single:
            # Told when a look could not be written to the save file.
            for name, words in (("SaveFailedNote", "wardrobe.saveFailed"),
                                ("DeleteFailedNote", "wardrobe.deleteFailed")):
                out.append(popup(obj(name, pos=[0, -130], size=[700, 150], active=False, comps=[
                    image(UI["panels"]["notice"], 66, raycastTarget=False, preserveAspect=False)],
                    children=[obj("Text", size=[640, 120],
                                  comps=[text(words, 44, FONT_DARK, 67)])])))
            # Offered for a few seconds after a deletion, above the failure notes.
            out.append(popup(obj("UndoNote", pos=[0, 20], size=[700, 130], active=False, comps=[
                image(UI["panels"]["notice"], 66, preserveAspect=False)], children=[
                obj("Text", pos=[-120, 0], size=[400, 100],
                    comps=[text("wardrobe.lookDeleted", 44, FONT_DARK, 67)]),
                pill_button("Undo", [200, 0], "wardrobe.undo",
                            [bind(self.wardrobe_path, "UndoDeleteOutfit")],
                            sprite=UI["buttons"]["pillSecondary"], size=(250, 100), order=68,
                            font=42)])))
        out.append(popup(obj("TipBubble", pos=[0, 420], size=[760, 420], active=False, comps=[
            image(UI["panels"]["notice"], 66), comp("PanelToggle", target="Canvas/TipBubble"),
            button(bind("Canvas/TipBubble", "Hide", component="PanelToggle"),
                   bind("Canvas/TipBubble/Close", "Show", component="PanelToggle")),
            comp("Anchor", vertical=TOP), comp("BackCloses", button="Canvas/TipBubble/Close")],
            children=[
                obj("Text", pos=[0, 40], size=[660, 260], comps=[text(
                    "wardrobe.tip", 40, FONT_DARK, 67, bold=False)]),
                obj("Close", pos=[0, -140], size=[320, 100], comps=[
                    image(UI["buttons"]["pillSecondary"], 68),
                    comp("PanelToggle", target="TipSign"),
                    button(bind("Canvas/TipBubble", "Hide", component="PanelToggle"),
                           bind("Canvas/TipBubble/Close", "Show", component="PanelToggle"))],
                    children=[obj("Label", size=pill_label((320, 100)),
                                  comps=[text("wardrobe.gotIt", 42, FONT_DARK, 69)])]),
            ])))
        return out

    def scene(self):
        ax, ay = self.anchor_canvas()
        tabs, pages = self.tabs()
        ui_children = [
            pin(obj("Background", comps=[comp("SpriteRenderer", sprite=self.sets["bg"][0],
                                              sortingOrder=-100)]), cover=True, backdrop=True,
                wide={"scale": DRESS_WIDE_ZOOM}),
            # On a plate: the scenes' skies run from pale day to deep night.
            pin(obj("Title", pos=[0, TITLE_Y], size=[720, 90], comps=[
                image(UI["panels"]["notice"], 4, preserveAspect=False, raycastTarget=False)],
                children=[obj("Text", size=[500, 72], comps=[text(self.title, 50, PINK, 5)])]),
                TOP, wide=WIDE_TITLE),
            zoomed(obj("Stage", pos=list(STAGE_POS), scale=[STAGE_SCALE, STAGE_SCALE, 1], children=[
                obj("Doll", comps=[self.wardrobe()], children=[self.body()])]),
                DRESS_COMPACT_ZOOM, DRESS_TALL_ZOOM, DRESS_WIDE_ZOOM),
            zoomed(obj("FxAnchor", pos=[round(-ax, 2), round(-ay, 2)], children=[
                obj("ParticleClick", comps=[comp(
                    "ParticleSystem", burstCount=26, duration=0.3, lifetime=0.7, speed=320,
                    size=44, gravity=200, sprite=UI["particles"]["sparkle"], colorA="#fff3a6",
                    colorB="#ff8fc8", sortingOrder=58)])]), DRESS_COMPACT_ZOOM, DRESS_TALL_ZOOM,
                   DRESS_WIDE_ZOOM),
            self.top_bar(),
            self.left_column(),
            *([self.planner()] if self.single else []),
            self.help_button(),
            tabs,
            pages,
            pin(pill_button("Submit", [self.side(530 - SUBMIT_WIDTH / 2), SUBMIT_Y], "wardrobe.battle",
                            [bind("Battle", "SubmitBtn")], sprite=UI["buttons"]["pillBattle"],
                            size=(SUBMIT_WIDTH, 110), order=24, font=52),
                BOTTOM, side_of(self.side(370)), compact=BOTTOM_COMPACT,
                wide=self.on_lists_side(WIDE_SUBMIT_Y)),
            *self.popups(),
            *self.battle_objects(),
            obj("FlightLayer", comps=[comp("Canvas", sortingOrder=60)]),
            self.photo(),
            self.templates(),
        ]
        ui = canvas("Canvas", ui_children)
        battle = obj("Battle", comps=[self.battle_component()])
        crowns = obj("Crowns", comps=[comp("crownCount", crownText="Canvas/TopBar/CrownText",
                                          currentCrowns=1, rateAmountText="Canvas/TopBar/TallyText")])
        services = obj("GameServices", comps=[comp("LeaderboardManager"), comp("AnalyticsSetup")])
        # A world-space sign at the top of the screen: a tap shows the tips and hides the sign.
        # It keeps to the top bar and keeps its size as the world zooms.
        sign = pin(obj("TipSign", pos=[round(TIP_SIGN_X / 30, 2), 28.67, 0], scale=[1 / 30, 1 / 30, 1], comps=[
            comp("SpriteRenderer", sprite=UI["icons140"]["tips"], sortingOrder=20),
            comp("BoxCollider", size=[FINGER + 6, FINGER + 6, 1]),
            comp("ActivateBtn", BtActivate="Canvas/TipBubble", BtDeactivate1="TipSign")]),
            TOP, 2, compact=unzoomed([TIP_SIGN_X, 860], DRESS_COMPACT_ZOOM),
            tall=unzoomed([TIP_SIGN_X, 860], DRESS_TALL_ZOOM),
            wide=unzoomed([TIP_SIGN_X, 860], DRESS_WIDE_ZOOM))
        camera = camera_ortho(background="#fde9f2")
        camera["components"][0].update(compactZoom=DRESS_COMPACT_ZOOM, tallZoom=DRESS_TALL_ZOOM,
                                       wideZoom=DRESS_WIDE_ZOOM)
        objects = [camera, ui, battle, crowns, services, sign,
                   audio_object(), rate_prompt()]
        if self.single:
            # Shows the explanation once per installation, shortly after the scene opens.
            objects.append(obj("Intro", comps=[comp("Animator", defaultState="Open", states=[
                {"name": "Open", "duration": 1, "events": [
                    {"time": 0.4, "method": "ExplainPopLabel", "target": self.wardrobe_path}]}])]))
        return {"objects": objects}


def main():
    scenes = {
        "Splash": splash_scene(),
        "Menu": menu_scene(),
    }
    # What each scene must hold to be switched to: a camera, and what its entry calls (the
    # splash and the menu their own components, a dress-up its battle and its wardrobe).
    needs = {"Splash": ["Camera", "SplashScene"], "Menu": ["Camera", "ClickSlider"]}
    for d in DRESS_UPS:
        scenes[d["name"]] = DressUp(d["name"], d["kind"], d.get("doll"), d.get("mirror", False),
                                    d["title"]).scene()
        needs[d["name"]] = ["Camera", "FindCompetitor",
                            "Couple" if d["kind"] == "couple" else "Liora"]
    os.makedirs(os.path.join(ASSETS, "scenes"), exist_ok=True)
    build = {"scenes": []}
    for name, scene in scenes.items():
        for root in scene["objects"]:
            resolve_self(root)
        path = f"scenes/{name}.json"
        with open(os.path.join(ASSETS, path), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        build["scenes"].append({"name": name, "file": path, "needs": needs[name]})
    with open(os.path.join(ASSETS, "build.json"), "w") as f:
        json.dump(build, f, indent=2)
        f.write("\n")
    print(f"wrote {len(scenes)} scenes")


if __name__ == "__main__":
    sys.exit(main())
