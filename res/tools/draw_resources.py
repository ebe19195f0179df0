#!/usr/bin/python3
"""Draws the reader's binary resources: toolbar strips, the application icon
and the two hand cursors.

Run from anywhere:  /usr/bin/python3 res/tools/draw_resources.py
Writes into the res/ folder next to this tools/ folder. The output is
deterministic, and the generated files are committed, so the build never
runs this script.

Toolbar pixels that are magenta (255, 0, 255) are transparent: the toolbar
takes the top-left pixel of each strip as its mask colour. Icons are drawn
8x oversized, reduced with premultiplied alpha, then laid over a light grey
toolbar face so anti-aliased edges never fringe towards magenta.
"""

import io
import math
import os
import struct

from PIL import Image, ImageDraw

RES_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

SUPERSAMPLE = 8
BUTTON = 32
MASK_COLOUR = (255, 0, 255)
TOOLBAR_FACE = (240, 240, 240)

# One palette for every toolbar button and the application icon.
INK = (50, 60, 76)
PAPER = (255, 255, 255)
PAPER_EDGE = (92, 104, 122)
PAPER_FOLD = (218, 224, 232)
TEXT_LINE = (150, 164, 184)
ACCENT = (101, 147, 207)
ACCENT_DARK = (40, 88, 156)
ACCENT_LIGHT = (206, 224, 246)
FOLDER = (248, 204, 92)
FOLDER_BACK = (226, 168, 52)
FOLDER_EDGE = (170, 118, 22)
METAL = (170, 178, 192)
METAL_LIGHT = (214, 220, 230)
METAL_DARK = (78, 88, 104)
SIGNAL = (62, 172, 92)
ALARM = (214, 56, 48)
ALARM_DARK = (150, 28, 24)
CLEAR = (0, 0, 0, 0)


# ---------------------------------------------------------------------------
# Drawing in target-pixel coordinates on an oversized canvas
# ---------------------------------------------------------------------------

class Canvas:
    """An RGBA canvas addressed in target pixels: (0, 0)-(32, 32) covers a
    32-pixel icon, and integer coordinates fall on pixel boundaries, so
    rectangles on whole numbers come out crisp after reduction."""

    def __init__(self, size, scale=SUPERSAMPLE):
        self.size = size
        self.scale = scale
        self.image = Image.new("RGBA", (size * scale, size * scale), CLEAR)
        self.draw = ImageDraw.Draw(self.image)

    def _box(self, box):
        x0, y0, x1, y1 = box
        s = self.scale
        return (round(x0 * s), round(y0 * s), round(x1 * s) - 1, round(y1 * s) - 1)

    def _point(self, p):
        # Pillow addresses pixel centres; shift so edges land on boundaries.
        return (p[0] * self.scale - 0.5, p[1] * self.scale - 0.5)

    def _width(self, width):
        return max(1, round(width * self.scale))

    def rect(self, box, fill=None, outline=None, width=1.0, radius=0.0):
        if radius:
            self.draw.rounded_rectangle(self._box(box), round(radius * self.scale), fill=fill,
                                        outline=outline, width=self._width(width))
        else:
            self.draw.rectangle(self._box(box), fill=fill, outline=outline, width=self._width(width))

    def ellipse(self, box, fill=None, outline=None, width=1.0):
        self.draw.ellipse(self._box(box), fill=fill, outline=outline, width=self._width(width))

    def circle(self, centre, radius, fill=None, outline=None, width=1.0):
        cx, cy = centre
        self.ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill, outline, width)

    def _fill_polygon(self, points, inset, colour):
        # Pillow also paints the pixels its edges pass through, half a pixel
        # outside the true edge; the extra inset cancels that.
        inner = inset_polygon(points, inset + 0.5 / self.scale)
        self.draw.polygon([self._point(p) for p in inner], fill=colour)

    def polygon(self, points, fill=None, outline=None, width=1.0):
        """Fills a simple polygon; the outline lies wholly inside its edge,
        like Pillow's rectangle outlines."""
        if outline is not None:
            self._fill_polygon(points, 0, outline)
            if fill is not None:
                self._fill_polygon(points, width, fill)
        elif fill is not None:
            self._fill_polygon(points, 0, fill)

    def line(self, points, fill, width=1.0, round_caps=True):
        pts = [self._point(p) for p in points]
        w = self._width(width)
        self.draw.line(pts, fill=fill, width=w, joint="curve")
        if round_caps:
            r = w / 2
            for x, y in (pts[0], pts[-1]):
                self.draw.ellipse((x - r + 0.5, y - r + 0.5, x + r - 0.5, y + r - 0.5), fill=fill)

    def reduced(self):
        """The canvas at its target size (Pillow reduces RGBA premultiplied)."""
        return self.image.resize((self.size, self.size), Image.BOX)


def inset_polygon(points, distance):
    """Moves every edge of a simple polygon inwards by distance (mitred)."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1]
               for i in range(n))
    # Inward normal of edge a->b: left-hand side for clockwise-on-screen order.
    sign = 1.0 if area > 0 else -1.0
    lines = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * sign, dx / length * sign
        lines.append(((ax + nx * distance, ay + ny * distance), (dx, dy)))
    inner = []
    for i in range(n):
        (p, d), (q, e) = lines[i - 1], lines[i]
        denominator = d[0] * e[1] - d[1] * e[0]
        if abs(denominator) < 1e-9:
            inner.append(q)
            continue
        t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / denominator
        inner.append((p[0] + d[0] * t, p[1] + d[1] * t))
    return inner


# ---------------------------------------------------------------------------
# Shared motifs
# ---------------------------------------------------------------------------

def page(c, box, fold=6, lines=0, line_gap=3, line_inset=3, edge=PAPER_EDGE):
    """A sheet with a folded top-right corner and optional text lines."""
    x0, y0, x1, y1 = box
    c.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)],
              fill=PAPER, outline=edge)
    c.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], fill=edge)
    c.polygon([(x1 - fold + 1, y0 + 2.4), (x1 - fold + 1, y0 + fold - 1), (x1 - 2.4, y0 + fold - 1)],
              fill=PAPER_FOLD)
    y = y0 + fold + 2
    for i in range(lines):
        right = x1 - line_inset - (4 if i == lines - 1 and lines > 1 else 0)
        c.rect((x0 + line_inset, y, right, y + 1), fill=TEXT_LINE)
        y += line_gap


def magnifier(c, sign=None):
    c.line([(20.5, 20.5), (27.5, 27.5)], fill=INK, width=5)
    c.circle((12.5, 12.5), 9.5, fill=INK)
    c.circle((12.5, 12.5), 7, fill=ACCENT_LIGHT)
    # A soft glint keeps the lens reading as glass.
    c.draw.arc(c._box((8, 8, 17, 17)), 190, 260, fill=PAPER, width=c._width(1.5))
    if sign in ("minus", "plus"):
        c.rect((8, 11.5, 17, 13.5), fill=ACCENT_DARK)
    if sign == "plus":
        c.rect((11.5, 8, 13.5, 17), fill=ACCENT_DARK)


def printer(c, dx=0.0, dy=0.0):
    def box(x0, y0, x1, y1):
        return (x0 + dx, y0 + dy, x1 + dx, y1 + dy)

    c.rect(box(9, 3, 23, 12), fill=PAPER, outline=PAPER_EDGE)
    c.rect(box(3, 11, 29, 24), fill=METAL, outline=METAL_DARK, radius=2.5)
    c.rect(box(4, 12, 28, 15), fill=METAL_LIGHT, radius=1.5)
    c.rect(box(23, 16, 26, 18), fill=SIGNAL)
    c.rect(box(7, 19, 25, 22), fill=INK)
    c.rect(box(9, 20, 23, 29), fill=PAPER, outline=PAPER_EDGE)
    c.rect(box(11, 23, 21, 24), fill=ACCENT)
    c.rect(box(11, 26, 18, 27), fill=ACCENT)


def badge_halo(c, centre, radius):
    """Clears a ring around an overlay badge so it stands off the icon."""
    c.circle(centre, radius + 1.2, fill=CLEAR)


def gear(c, centre, radius):
    """Six square-ish teeth read better at 32 pixels than finer ones."""
    cx, cy = centre
    teeth = 6
    root = radius * 0.7
    points = []
    for i in range(teeth):
        mid = math.pi * 2 * i / teeth
        half_tip, half_base = 0.30, 0.42
        for angle, r in ((mid - half_base, root), (mid - half_tip, radius),
                         (mid + half_tip, radius), (mid + half_base, root)):
            points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    c.polygon(points, fill=METAL_DARK)
    c.circle(centre, root + 0.3, fill=METAL_DARK)
    c.circle(centre, radius * 0.3, fill=PAPER)


def arrow_left(c):
    c.polygon([(3, 16), (14, 5), (14, 11), (29, 11), (29, 21), (14, 21), (14, 27)],
              fill=ACCENT, outline=ACCENT_DARK, width=1.5)


def arrow_right(c):
    c.polygon([(29, 16), (18, 27), (18, 21), (3, 21), (3, 11), (18, 11), (18, 5)],
              fill=ACCENT, outline=ACCENT_DARK, width=1.5)


def digit_one(c, x, y, colour):
    c.rect((x + 2, y, x + 5, y + 11), fill=colour)
    c.polygon([(x + 2, y), (x + 2, y + 3), (x, y + 4), (x, y + 2)], fill=colour)


# ---------------------------------------------------------------------------
# Toolbar buttons
# ---------------------------------------------------------------------------

def icon_open(c):
    c.polygon([(2, 6), (11, 6), (13, 9), (27, 9), (27, 27), (2, 27)], fill=FOLDER_BACK, outline=FOLDER_EDGE)
    c.rect((6, 11, 24, 22), fill=PAPER, outline=PAPER_EDGE)
    c.polygon([(7.5, 15), (31, 15), (26, 27), (2, 27)], fill=FOLDER, outline=FOLDER_EDGE, width=1.2)


def icon_print(c):
    printer(c)


def icon_properties(c):
    page(c, (4, 2, 23, 29), fold=6, lines=0)
    for y in (11, 15, 19, 23):
        c.rect((7, y, 9, y + 2), fill=ACCENT)
        c.rect((11, y + 0.5, 19 if y < 19 else 15, y + 1.5), fill=TEXT_LINE)
    centre = (23.5, 23.5)
    badge_halo(c, centre, 7.5)
    c.circle(centre, 7.5, fill=ACCENT_DARK)
    c.circle(centre, 6.3, fill=ACCENT)
    c.rect((22.5, 18.5, 24.5, 20.5), fill=PAPER)
    c.rect((22.5, 21.5, 24.5, 28), fill=PAPER)


def icon_find(c):
    magnifier(c)


def icon_fit_width(c):
    page(c, (10, 3, 22, 29), fold=4, lines=5, line_gap=3.5, line_inset=2.5)
    c.polygon([(1, 16), (6.5, 10.5), (6.5, 21.5)], fill=ACCENT_DARK)
    c.rect((5, 14.5, 9, 17.5), fill=ACCENT_DARK)
    c.polygon([(31, 16), (25.5, 10.5), (25.5, 21.5)], fill=ACCENT_DARK)
    c.rect((23, 14.5, 27, 17.5), fill=ACCENT_DARK)


def icon_fit_page(c):
    page(c, (10, 7, 22, 25), fold=4, lines=3, line_gap=3.5, line_inset=2.5)
    for x, y, sx, sy in ((2, 2, 1, 1), (30, 2, -1, 1), (2, 30, 1, -1), (30, 30, -1, -1)):
        c.polygon([(x, y), (x + 8 * sx, y), (x + 8 * sx, y + 2.5 * sy), (x + 2.5 * sx, y + 2.5 * sy),
                   (x + 2.5 * sx, y + 8 * sy), (x, y + 8 * sy)], fill=ACCENT_DARK)


def icon_actual_size(c):
    page(c, (4, 2, 28, 30), fold=6)
    digit_one(c, 7, 12, ACCENT_DARK)
    c.rect((15, 14, 17, 16), fill=ACCENT_DARK)
    c.rect((15, 20, 17, 22), fill=ACCENT_DARK)
    digit_one(c, 19, 12, ACCENT_DARK)


def icon_zoom_out(c):
    magnifier(c, "minus")


def icon_zoom_in(c):
    magnifier(c, "plus")


def icon_full_screen(c):
    c.rect((9, 9, 23, 23), fill=ACCENT_LIGHT, outline=ACCENT, width=1.5, radius=1.5)
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        def at(x, y):
            return (16 + sx * (x - 16), 16 + sy * (y - 16))
        c.polygon([at(2, 2), at(12, 2), at(8.6, 5.4), at(13.5, 10.3), at(10.3, 13.5), at(5.4, 8.6), at(2, 12)],
                  fill=ACCENT_DARK)


def icon_previous(c):
    arrow_left(c)


def icon_next(c):
    arrow_right(c)


def icon_print_setup(c):
    printer(c, dx=-2, dy=-2)
    centre = (24.5, 24.5)
    badge_halo(c, centre, 7)
    gear(c, centre, 7)


def icon_close_preview(c):
    page(c, (3, 2, 22, 28), fold=6, lines=5, line_gap=3, line_inset=3)
    centre = (23.5, 23.5)
    badge_halo(c, centre, 7.5)
    c.circle(centre, 7.5, fill=ALARM_DARK)
    c.circle(centre, 6.3, fill=ALARM)
    c.line([(20.5, 20.5), (26.5, 26.5)], fill=PAPER, width=2.2)
    c.line([(26.5, 20.5), (20.5, 26.5)], fill=PAPER, width=2.2)


MAIN_TOOLBAR = [icon_open, icon_print, icon_properties, icon_find, icon_fit_width, icon_fit_page,
                icon_actual_size, icon_zoom_out, icon_zoom_in, icon_full_screen, icon_previous, icon_next]
PREVIEW_TOOLBAR = [icon_print, icon_print_setup, icon_previous, icon_next, icon_fit_width, icon_fit_page,
                   icon_actual_size, icon_zoom_out, icon_zoom_in, icon_close_preview]


def render_button(draw_icon):
    c = Canvas(BUTTON)
    draw_icon(c)
    return c.reduced()


def toolbar_strip(icons, size=BUTTON):
    """Lays the buttons side by side over the toolbar face, then turns the
    untouched background into the mask colour. Smaller sizes are reduced
    from the 32-pixel drawing."""
    strip = Image.new("RGB", (size * len(icons), size), MASK_COLOUR)
    for index, draw_icon in enumerate(icons):
        icon = render_button(draw_icon)
        if size != BUTTON:
            icon = icon.resize((size, size), Image.BOX)
        face = Image.new("RGBA", icon.size, TOOLBAR_FACE + (255,))
        flat = Image.alpha_composite(face, icon).convert("RGB")
        alpha = icon.getchannel("A")
        for y in range(size):
            for x in range(size):
                # A trace of coverage would only leave a grey speck on other faces.
                if alpha.getpixel((x, y)) < 8:
                    continue
                pixel = flat.getpixel((x, y))
                if pixel == MASK_COLOUR:
                    pixel = (254, 0, 254)
                strip.putpixel((index * size + x, y), pixel)
    return strip


def bmp_24(image):
    """A bottom-up, uncompressed 24 bpp BMP with a BITMAPINFOHEADER."""
    width, height = image.size
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = image.getpixel((x, y))
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


# ---------------------------------------------------------------------------
# Application icon
# ---------------------------------------------------------------------------

def app_icon(size):
    """A folded page with an open book. The design sits on a 32-unit grid
    whose whole and even numbers land on pixel boundaries at 32, 48 and 256
    pixels; 16 pixels has its own, sparser layout."""
    if size == 16:
        return app_icon_16()
    c = Canvas(size)
    u = size / 32.0
    edge = {32: 1, 48: 2}.get(size, round(size / 40))

    def p(x, y):
        return (math.floor(x * u + 0.5), math.floor(y * u + 0.5))

    def box(x0, y0, x1, y1):
        return p(x0, y0) + p(x1, y1)

    c.polygon([p(4, 1), p(20, 1), p(28, 9), p(28, 31), p(4, 31)], fill=PAPER, outline=ACCENT_DARK, width=edge)
    c.polygon([p(20, 1), p(20, 9), p(28, 9)], fill=ACCENT_DARK)
    c.polygon([(p(20, 0)[0] + edge, p(0, 1)[1] + edge * 2.4), (p(20, 0)[0] + edge, p(0, 9)[1] - edge),
               (p(28, 0)[0] - edge * 2.4, p(0, 9)[1] - edge)], fill=ACCENT_LIGHT)
    c.rect(box(8, 6, 17, 8), fill=TEXT_LINE)
    c.rect(box(8, 10, 22, 12), fill=TEXT_LINE)

    c.polygon([p(6, 18), p(16, 20), p(26, 18), p(26, 28), p(16, 30), p(6, 28)], fill=ACCENT_DARK)
    c.polygon([p(8, 16), p(15, 18), p(15, 28), p(8, 26)], fill=ACCENT)
    c.polygon([p(17, 18), p(24, 16), p(24, 26), p(17, 28)], fill=ACCENT)
    if size >= 48:
        for i in range(3):
            y = 19.5 + i * 2.5
            width = max(1.0, u * 0.8)
            c.line([(x * u, y * u) for x, y in ((10, y), (13, y + 0.8))], fill=ACCENT_LIGHT, width=width)
            c.line([(x * u, y * u) for x, y in ((19, y + 0.8), (22, y))], fill=ACCENT_LIGHT, width=width)
    return c.reduced()


def app_icon_16():
    c = Canvas(16)
    c.polygon([(2, 0), (10, 0), (14, 4), (14, 16), (2, 16)], fill=PAPER, outline=ACCENT_DARK)
    c.polygon([(10, 0), (10, 4), (14, 4)], fill=ACCENT_DARK)
    c.rect((4, 3, 8, 4), fill=TEXT_LINE)
    c.rect((4, 5, 11, 6), fill=TEXT_LINE)
    c.polygon([(3, 9), (8, 10), (13, 9), (13, 14), (8, 15), (3, 14)], fill=ACCENT_DARK)
    c.polygon([(4, 8), (7.5, 9), (7.5, 13.5), (4, 12.5)], fill=ACCENT)
    c.polygon([(8.5, 9), (12, 8), (12, 12.5), (8.5, 13.5)], fill=ACCENT)
    return c.reduced()


def ico_bitmap_entry(image):
    """A 32 bpp DIB with straight alpha followed by the 1 bpp AND mask
    (set where the icon is fully transparent)."""
    width, height = image.size
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b, a = image.getpixel((x, y))
            pixels += bytes((b, g, r, a) if a else (0, 0, 0, 0))
    mask = and_mask(image, lambda px: px[3] == 0)
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return info + bytes(pixels) + mask


def and_mask(image, is_transparent):
    width, height = image.size
    stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(width):
            if is_transparent(image.getpixel((x, y))):
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return bytes(mask)


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def icon_file(entries, resource_type, hotspots=None):
    """ICO (type 1) or CUR (type 2). entries: (width, height, colours,
    bit_count, data); cursors carry their hotspot where icons keep planes
    and bit count."""
    directory = struct.pack("<HHH", 0, resource_type, len(entries))
    offset = 6 + 16 * len(entries)
    body = b""
    for index, (width, height, colours, bit_count, data) in enumerate(entries):
        if resource_type == 2:
            a, b = hotspots[index]
        else:
            a, b = 1, bit_count
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, colours, 0, a, b, len(data), offset)
        offset += len(data)
        body += data
    return directory + body


def build_app_icon():
    entries = []
    for size in (16, 32, 48):
        entries.append((size, size, 0, 32, ico_bitmap_entry(app_icon(size))))
    entries.append((256, 256, 0, 32, png_bytes(app_icon(256))))
    return icon_file(entries, 1)


# ---------------------------------------------------------------------------
# Hand cursors: 32 x 32 monochrome, 'X' black, 'o' white, '.' transparent
# ---------------------------------------------------------------------------

# The reader's hand cursors have their hot spot at the top-left corner.
HAND_HOTSPOT = (0, 0)

HAND_OPEN = [
    "",
    "............XXX",
    "...........XoooXXXX",
    "........XXXXoooXoooX",
    ".......XoooXoooXoooX",
    ".......XoooXoooXoooXXXX",
    ".......XoooXoooXoooXoooX",
    ".......XoooXoooXoooXoooX",
    ".......XoooXoooXoooXoooX",
    "..XX...XoooXoooXoooXoooX",
    ".XooX..XoooXoooXoooXoooX",
    ".XoooX.XoooXoooXoooXoooX",
    "..XoooXXoooXoooXoooXoooX",
    "...XoooXoooXoooXoooXoooX",
    "....XooooooooooooooooooX",
    ".....XoooooooooooooooooX",
    "......XooooooooooooooooX",
    "......XooooooooooooooooX",
    "......XoooooooooooooooX",
    ".......XooooooooooooooX",
    ".......XooooooooooooooX",
    "........XooooooooooooX",
    "........XooooooooooooX",
    "........XooooooooooooX",
    "........XXXXXXXXXXXXXX",
]

HAND_CLOSED = [
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "........XXX.XXX.XXX",
    ".......XoooXoooXoooXXXX",
    ".......XoooXoooXoooXoooX",
    ".......XoooXoooXoooXoooX",
    "....XXXXoooooooooooooooX",
    "...XooooXooooooooooooooX",
    "...XoooooXoooooooooooooX",
    "....XooooooooooooooooooX",
    ".....XoooooooooooooooooX",
    "......XooooooooooooooooX",
    "......XoooooooooooooooX",
    ".......XooooooooooooooX",
    ".......XooooooooooooooX",
    "........XooooooooooooX",
    "........XooooooooooooX",
    "........XooooooooooooX",
    "........XXXXXXXXXXXXXX",
]


def cursor_pixels(art):
    rows = [row.ljust(BUTTON, ".") for row in art] + ["." * BUTTON] * (BUTTON - len(art))
    assert len(rows) == BUTTON and all(len(row) == BUTTON for row in rows), "cursor art must be 32 x 32"
    image = Image.new("RGBA", (BUTTON, BUTTON), CLEAR)
    colours = {"X": (0, 0, 0, 255), "o": (255, 255, 255, 255), ".": CLEAR}
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            image.putpixel((x, y), colours[ch])
    return image


def monochrome_cursor_entry(image):
    """XOR bitmap (white where the hand is white) then the AND mask."""
    width, height = image.size
    xor = and_mask(image, lambda px: px[3] and px[0] > 127)
    mask = and_mask(image, lambda px: px[3] == 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    return info + palette + xor + mask


def build_cursor(art):
    entry = monochrome_cursor_entry(cursor_pixels(art))
    return icon_file([(BUTTON, BUTTON, 2, 1, entry)], 2, [HAND_HOTSPOT])


# ---------------------------------------------------------------------------

def write(name, data):
    path = os.path.join(RES_DIR, name)
    with open(path, "wb") as f:
        f.write(data)
    print("%-18s %7d bytes" % (name, len(data)))


def main():
    write("toolbar128.bmp", bmp_24(toolbar_strip(MAIN_TOOLBAR)))
    write("toolbar201.bmp", bmp_24(toolbar_strip(PREVIEW_TOOLBAR)))
    write("app.ico", build_app_icon())
    write("hand_open.cur", build_cursor(HAND_OPEN))
    write("hand_closed.cur", build_cursor(HAND_CLOSED))


if __name__ == "__main__":
    main()
