#!/usr/bin/python3
"""Draws the viewer's own bitmap: the 16 x 16 stale cue, a circular
"refresh" arrow shown in the top-right corner of a page while it is painted
from bitmaps of an earlier load of the document.

Run from anywhere:  /usr/bin/python3 res/tools/draw_viewer_resources.py
Writes res/viewer_stale_cue.bmp. The output is deterministic and committed;
the build never runs this script. The cue is copied onto the page as it is
(no transparency), so it is drawn on the page's white.
"""

import math
import os

from PIL import Image, ImageDraw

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


def main():
    stale_cue().save(os.path.join(RES_DIR, "viewer_stale_cue.bmp"))


if __name__ == "__main__":
    main()
