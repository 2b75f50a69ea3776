#!/usr/bin/env python3
"""Draws the race's touch-control and driving-aid icons as PNG files.

    tools/content/make_icons.py [OUT_DIR]      (default: data/resources/Textures)

Writes the soft particle puffs (SmokePuff, FlamePuff), the pedal and paddle icons (AccelPedal, BrakePedal, ShiftPaddleUp, ShiftPaddleDwn), the
nitro button (NitroButton) and the driving-aid indicator (ABS, TCL, ESP, SteerHelp, each normal,
"Off" and "Trig"). Every shape is a signed-distance function, so the edges are smooth at any size;
the icons are 256 x 256 pixels and are drawn on screen at 60 to 100 pixels.
Only the Python standard library is used, so the icons can be rebuilt anywhere.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 256

# Palette of the game's UI: near-black panels, white text, amber accent, green, red, grey.
PANEL = (16, 19, 24)
WHITE = (255, 255, 255)
AMBER = (255, 176, 0)
GREEN = (57, 211, 83)
RED = (255, 75, 75)
GREY = (138, 147, 160)
DARK_GREY = (70, 76, 86)


# ---- signed distances (pixels; negative inside) ----

def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_round_box(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def sd_segment(x, y, ax, ay, bx, by, r):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    h = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * dx + py * dy) / length2))
    return math.hypot(px - dx * h, py - dy * h) - r


def sd_ring(x, y, cx, cy, r, thickness):
    return abs(math.hypot(x - cx, y - cy) - r) - thickness / 2


def sd_triangle(x, y, pts):
    # Exact distance to a triangle (Inigo Quilez's polygon formula, three vertices).
    d = float("inf")
    s = 1.0
    n = len(pts)
    j = n - 1
    for i in range(n):
        ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
        wx, wy = x - pts[i][0], y - pts[i][1]
        e2 = ex * ex + ey * ey
        h = max(0.0, min(1.0, (wx * ex + wy * ey) / e2))
        bx, by = wx - ex * h, wy - ey * h
        d = min(d, bx * bx + by * by)
        c1 = y >= pts[i][1]
        c2 = y < pts[j][1]
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            s = -s
        j = i
    return s * math.sqrt(d)


# ---- a stroke font for the few letters the icons need (cell 0..4 wide, 0..6 high) ----

GLYPHS = {
    "A": [(0, 6, 2, 0), (2, 0, 4, 6), (0.7, 4, 3.3, 4)],
    "B": [(0, 0, 0, 6), (0, 0, 3, 0), (3, 0, 4, 1), (4, 1, 4, 2), (4, 2, 3, 3), (0, 3, 3, 3), (3, 3, 4, 4),
          (4, 4, 4, 5), (4, 5, 3, 6), (3, 6, 0, 6)],
    "S": [(4, 0.5, 3.5, 0), (3.5, 0, 0.5, 0), (0.5, 0, 0, 0.5), (0, 0.5, 0, 2.5), (0, 2.5, 0.5, 3), (0.5, 3, 3.5, 3),
          (3.5, 3, 4, 3.5), (4, 3.5, 4, 5.5), (4, 5.5, 3.5, 6), (3.5, 6, 0.5, 6), (0.5, 6, 0, 5.5)],
    "T": [(0, 0, 4, 0), (2, 0, 2, 6)],
    "C": [(4, 0, 0.8, 0), (0.8, 0, 0, 0.8), (0, 0.8, 0, 5.2), (0, 5.2, 0.8, 6), (0.8, 6, 4, 6)],
    "L": [(0, 0, 0, 6), (0, 6, 4, 6)],
    "E": [(4, 0, 0, 0), (0, 0, 0, 6), (0, 6, 4, 6), (0, 3, 3, 3)],
    "P": [(0, 6, 0, 0), (0, 0, 3, 0), (3, 0, 4, 1), (4, 1, 4, 2), (4, 2, 3, 3), (3, 3, 0, 3)],
    "N": [(0, 6, 0, 0), (0, 0, 4, 6), (4, 6, 4, 0)],
    "O": [(0.8, 0, 3.2, 0), (3.2, 0, 4, 0.8), (4, 0.8, 4, 5.2), (4, 5.2, 3.2, 6), (3.2, 6, 0.8, 6), (0.8, 6, 0, 5.2),
          (0, 5.2, 0, 0.8), (0, 0.8, 0.8, 0)],
    "2": [(0, 1, 1, 0), (1, 0, 3, 0), (3, 0, 4, 1), (4, 1, 4, 2), (4, 2, 0, 6), (0, 6, 4, 6)],
    "+": [(0, 3, 4, 3), (2, 1, 2, 5)],
    "-": [(0, 3, 4, 3)],
}


def text_strokes(text, cx, cy, height, spacing=1.6):
    """Segments (ax, ay, bx, by) placing `text` centred on (cx, cy), letters `height` pixels tall."""
    unit = height / 6.0
    width = (len(text) * 4 + (len(text) - 1) * spacing) * unit
    left = cx - width / 2
    top = cy - height / 2
    out = []
    for index, ch in enumerate(text):
        ox = left + index * (4 + spacing) * unit
        for ax, ay, bx, by in GLYPHS[ch]:
            out.append((ox + ax * unit, top + ay * unit, ox + bx * unit, top + by * unit))
    return out


def sd_text(x, y, strokes, thickness):
    return min(sd_segment(x, y, ax, ay, bx, by, thickness / 2) for ax, ay, bx, by in strokes)


# ---- picture: layers of (distance function, colour, opacity) painted back to front ----

def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def render(layers):
    rows = []
    for py in range(SIZE):
        row = bytearray()
        y = py + 0.5
        for px in range(SIZE):
            x = px + 0.5
            r = g = b = a = 0.0  # premultiplied
            for shape, colour, opacity in layers:
                c = coverage(shape(x, y)) * opacity
                if c <= 0.0:
                    continue
                r = colour[0] / 255.0 * c + r * (1 - c)
                g = colour[1] / 255.0 * c + g * (1 - c)
                b = colour[2] / 255.0 * c + b * (1 - c)
                a = c + a * (1 - c)
            if a > 0:
                row += bytes((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


C = SIZE / 2  # centre


def badge(ring_colour, fill=PANEL, fill_opacity=0.8):
    """Round dark plate with a coloured rim: the base of every icon."""
    return [
        (lambda x, y: sd_circle(x, y, C, C, 120), fill, fill_opacity),
        (lambda x, y: sd_ring(x, y, C, C, 114, 10), ring_colour, 1.0),
    ]


# ---- the icons ----

def accel_pedal():
    # A tall, narrow pedal plate with ribs, on a green rim: the accelerator.
    layers = badge(GREEN)
    layers.append((lambda x, y: sd_round_box(x, y, C, C, 44, 80, 18), WHITE, 1.0))
    for i in range(5):
        yy = C - 56 + i * 28
        layers.append((lambda x, y, yy=yy: sd_segment(x, y, C - 26, yy, C + 26, yy, 5), DARK_GREY, 1.0))
    return layers


def brake_pedal():
    # A wide, square pedal plate with a red rim: the brake.
    layers = badge(RED)
    layers.append((lambda x, y: sd_round_box(x, y, C, C + 6, 70, 56, 18), WHITE, 1.0))
    for i in range(4):
        yy = C - 24 + i * 20
        layers.append((lambda x, y, yy=yy: sd_segment(x, y, C - 48, yy, C + 48, yy, 4.5), DARK_GREY, 1.0))
    return layers


def paddle(up):
    # A steering-wheel paddle with a chevron and a + or -: shift up or down.
    layers = badge(AMBER)
    layers.append((lambda x, y: sd_round_box(x, y, C, C, 62, 84, 40), WHITE, 1.0))
    tip, base = (C - 46, C - 6) if up else (C + 46, C + 6)
    chevron = [(C - 36, base, C, tip), (C, tip, C + 36, base)]
    layers.append((lambda x, y: sd_text(x, y, chevron, 18), PANEL, 1.0))
    sign = text_strokes("+" if up else "-", C, C + 40 if up else C - 40, 36)
    layers.append((lambda x, y: sd_text(x, y, sign, 14), PANEL, 1.0))
    return layers


def nitro_button():
    # A flame over "N2O" on an amber rim.
    layers = badge(AMBER)
    flame = [(C - 34, C - 30), (C + 34, C - 30), (C + 4, C - 100)]
    inner = [(C - 16, C - 24), (C + 16, C - 24), (C + 2, C - 70)]
    layers.append((lambda x, y: sd_circle(x, y, C, C - 30, 34), RED, 1.0))
    layers.append((lambda x, y: sd_triangle(x, y, flame) - 2, RED, 1.0))
    layers.append((lambda x, y: sd_circle(x, y, C, C - 22, 18), AMBER, 1.0))
    layers.append((lambda x, y: sd_triangle(x, y, inner) - 2, AMBER, 1.0))
    text = text_strokes("N2O", C, C + 44, 50, spacing=1.2)
    layers.append((lambda x, y: sd_text(x, y, text, 12), WHITE, 1.0))
    return layers


def steering_wheel_strokes():
    return [(C - 50, C + 2, C - 14, C + 8), (C + 50, C + 2, C + 14, C + 8), (C, C + 24, C, C + 52)]


def aid(label, state):
    """An aid indicator: normal (white on a green rim), off (grey, struck through), triggered (amber, lit)."""
    if state == "on":
        rim, ink, fill, fill_opacity = GREEN, WHITE, PANEL, 0.8
    elif state == "off":
        rim, ink, fill, fill_opacity = DARK_GREY, GREY, PANEL, 0.7
    else:
        rim, ink, fill, fill_opacity = AMBER, PANEL, AMBER, 1.0
    layers = badge(rim, fill, fill_opacity)
    if label == "SteerHelp":
        layers.append((lambda x, y: sd_ring(x, y, C, C, 60, 16), ink, 1.0))
        spokes = steering_wheel_strokes()
        layers.append((lambda x, y: sd_text(x, y, spokes, 16), ink, 1.0))
        layers.append((lambda x, y: sd_circle(x, y, C, C + 6, 14), ink, 1.0))
    else:
        strokes = text_strokes(label, C, C, 62, spacing=1.2)
        layers.append((lambda x, y: sd_text(x, y, strokes, 15), ink, 1.0))
    if state == "off":
        layers.append((lambda x, y: sd_segment(x, y, C - 78, C + 78, C + 78, C - 78, 9), RED, 1.0))
    return layers


def puff(softness):
    """A round, soft particle: white, opaque in the middle and fading to clear at the rim."""
    def alpha(x, y):
        r = math.hypot(x - C, y - C) / (C - 2)
        return max(0.0, 1.0 - r) ** softness
    return [(lambda x, y: 0.5 - alpha(x, y), WHITE, 1.0)]


def icons():
    yield "SmokePuff", puff(1.6)
    yield "FlamePuff", puff(0.8)
    yield "AccelPedal", accel_pedal()
    yield "BrakePedal", brake_pedal()
    yield "ShiftPaddleUp", paddle(True)
    yield "ShiftPaddleDwn", paddle(False)
    yield "NitroButton", nitro_button()
    for label in ("ABS", "TCL", "ESP", "SteerHelp"):
        yield label, aid(label, "on")
        yield label + "Off", aid(label, "off")
        yield label + "Trig", aid(label, "trig")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data",
                                                              "resources", "Textures")
    os.makedirs(out, exist_ok=True)
    for name, layers in icons():
        path = os.path.join(out, name + ".png")
        write_png(path, render(layers))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
