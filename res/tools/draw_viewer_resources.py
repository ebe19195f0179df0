#!/usr/bin/python3
"""Draws the viewer's own bitmaps: the 16 x 16 stale cue, a circular
"refresh" arrow shown in the top-right corner of a page while it is painted
from bitmaps of an earlier load of the document; and the strip of the
viewer toolbar's 16-pixel buttons, drawn with the main toolbar's motifs.

Run from anywhere:  /usr/bin/python3 res/tools/draw_viewer_resources.py
Writes res/viewer_stale_cue.bmp and res/viewer_toolbar.bmp. The output is
deterministic and committed;
the build never runs this script. The cue is copied onto the page as it is
(no transparency), so it is drawn on the page's white.
"""

import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_resources as main_art  # noqa: E402

RES_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

SIZE = 16
SUPERSAMPLE = 8
PAGE_WHITE = (255, 255, 255)
ARROW = (30, 110, 200)


def stale_cue():
    big = SIZE * SUPERSAMPLE
    image = Image.new("RGB", (big, big), PAGE_WHITE)
    draw = ImageDraw.Draw(image)
    centre = big / 2
    radius = big * 0.34
    width = int(big * 0.13)
    box = [centre - radius, centre - radius, centre + radius, centre + radius]
    # Three quarters of a circle, open at the top right.
    draw.arc(box, start=-30, end=250, fill=ARROW, width=width)
    # The arrow head at the open end (angle -30 degrees), pointing along the
    # circle clockwise.
    angle = math.radians(-30)
    tip_x = centre + radius * math.cos(angle)
    tip_y = centre + radius * math.sin(angle)
    head = big * 0.22
    tangent = angle + math.pi / 2
    points = [
        (tip_x + head * math.cos(tangent), tip_y + head * math.sin(tangent)),
        (tip_x + head * 0.9 * math.cos(angle), tip_y + head * 0.9 * math.sin(angle)),
        (tip_x - head * 0.9 * math.cos(angle), tip_y - head * 0.9 * math.sin(angle)),
    ]
    draw.polygon(points, fill=ARROW)
    return image.resize((SIZE, SIZE), Image.LANCZOS)


def find_step(c, upwards):
    """The magnifier with an arrow head at its lower right: find previous
    (pointing up) or find next (pointing down)."""
    main_art.magnifier(c)
    main_art.badge_halo(c, (24, 24), 7)
    if upwards:
        points = [(24, 17), (31, 28), (17, 28)]
    else:
        points = [(17, 20), (31, 20), (24, 31)]
    c.polygon(points, fill=main_art.ACCENT, outline=main_art.ACCENT_DARK, width=1.5)


def icon_find_previous(c):
    find_step(c, True)


def icon_find_next(c):
    find_step(c, False)


# In the order of the toolbar's bitmap indexes.
VIEWER_TOOLBAR = [main_art.icon_print, main_art.icon_previous, main_art.icon_next, main_art.icon_fit_width,
                  main_art.icon_fit_page, main_art.icon_actual_size, main_art.icon_zoom_out, main_art.icon_zoom_in,
                  icon_find_previous, icon_find_next]
VIEWER_BUTTON = 16


def main():
    stale_cue().save(os.path.join(RES_DIR, "viewer_stale_cue.bmp"))
    strip = main_art.toolbar_strip(VIEWER_TOOLBAR, VIEWER_BUTTON)
    main_art.write("viewer_toolbar.bmp", main_art.bmp_24(strip))


if __name__ == "__main__":
    main()
