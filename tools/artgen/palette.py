"""The one palette every picture draws from (also listed in assets/art/README.md)."""

INK = "#3a2340"        # outlines and dark text-free details
CREAM = "#fff6ee"      # panels, light fills
PINK = "#ff7eb6"
ROSE = "#e8528f"
LILAC = "#b59cff"
VIOLET = "#7b5cd6"
MINT = "#7fe0c3"
TEAL = "#3bb8a4"
SKY = "#8fd3ff"
BLUE = "#4a8fe0"
BUTTER = "#ffe08a"
GOLD = "#f6b73c"
PEACH = "#ffb38a"
CORAL = "#ff7a6b"
NAVY = "#2b2350"       # evening scenes
MIDNIGHT = "#1c1838"
WINE = "#8e2a5c"
EMERALD = "#1f8a70"
CHAMPAGNE = "#f3d9a4"
SILVER = "#d9dcef"
WHITE = "#ffffff"

ALL = {k: v for k, v in globals().items() if k.isupper() and k != "ALL"}
