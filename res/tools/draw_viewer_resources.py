#!/usr/bin/python3
"""Draws the viewer's own bitmap: the strip of the viewer toolbar's 16-pixel
buttons, drawn with the main toolbar's motifs.

Run from anywhere:  /usr/bin/python3 res/tools/draw_viewer_resources.py
Writes res/viewer_toolbar.bmp. The output is deterministic and committed;
the build never runs this script.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_resources as main_art  # noqa: E402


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
    strip = main_art.toolbar_strip(VIEWER_TOOLBAR, VIEWER_BUTTON)
    main_art.write("viewer_toolbar.bmp", main_art.bmp_24(strip))


if __name__ == "__main__":
    main()
