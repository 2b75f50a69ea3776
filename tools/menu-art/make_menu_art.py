#!/usr/bin/env python3
"""Draws the menu's pictures: the logo, the arrow and coin icons, the paint shop's decals, one
outline thumbnail per track (from the track descriptions in data/tracks) and a badge per
championship team and cup (from data/resources/Championships). Standard library only.

    tools/menu-art/make_menu_art.py            # writes under data/resources/Textures/Menu
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "resources", "Textures", "Menu")
AMBER = (1.0, 0.69, 0.0)
WHITE = (1.0, 1.0, 1.0)
PANEL = (0.063, 0.075, 0.094)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, color, alpha):
        if alpha <= 0.0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        p = self.px[y * self.w + x]
        a = min(1.0, alpha)
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def segments(self, segs, width, color, feather=1.2):
        """Thick anti-aliased strokes: every pixel near a segment takes the colour."""
        half = width / 2.0
        xs = [min(a[0], b[0]) for a, b in segs] + [max(a[0], b[0]) for a, b in segs]
        ys = [min(a[1], b[1]) for a, b in segs] + [max(a[1], b[1]) for a, b in segs]
        x0 = max(0, int(min(xs) - half - 2)); x1 = min(self.w - 1, int(max(xs) + half + 2))
        y0 = max(0, int(min(ys) - half - 2)); y1 = min(self.h - 1, int(max(ys) + half + 2))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px, py = x + 0.5, y + 0.5
                best = 1e9
                for (ax, ay), (bx, by) in segs:
                    dx, dy = bx - ax, by - ay
                    ll = dx * dx + dy * dy
                    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
                    qx, qy = ax + t * dx - px, ay + t * dy - py
                    d = qx * qx + qy * qy
                    if d < best:
                        best = d
                d = math.sqrt(best)
                self.blend(x, y, color, (half + feather / 2 - d) / feather)

    def disc(self, cx, cy, r, color, feather=1.2):
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, color, (r + feather / 2 - d) / feather)

    def polygon(self, points, color, feather=1.2):
        """A filled polygon with a soft edge: inside pixels take the colour, edge pixels blend."""
        segs = polyline(points + [points[0]])
        xs = [p[0] for p in points]; ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys)) - 2), min(self.h, int(max(ys)) + 3)):
            for x in range(max(0, int(min(xs)) - 2), min(self.w, int(max(xs)) + 3)):
                px, py = x + 0.5, y + 0.5
                inside = False
                for (ax, ay), (bx, by) in segs:
                    if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                        inside = not inside
                best = 1e9
                for (ax, ay), (bx, by) in segs:
                    dx, dy = bx - ax, by - ay
                    ll = dx * dx + dy * dy
                    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
                    best = min(best, math.hypot(ax + t * dx - px, ay + t * dy - py))
                d = -best if inside else best
                self.blend(x, y, color, (feather / 2 - d) / feather)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw += bytes(max(0, min(255, int(round(c * 255)))) for c in p)
        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)
        print("wrote", os.path.relpath(path, ROOT))


def polyline(points):
    return list(zip(points[:-1], points[1:]))


def arc(cx, cy, rx, ry, a0, a1, steps=16):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / steps), cy + ry * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


def letter_strokes(ch):
    """Strokes of a letter in a unit box, y up."""
    if ch == "V":
        return polyline([(0.0, 1.0), (0.5, 0.0), (1.0, 1.0)])
    if ch == "O":
        return polyline(arc(0.5, 0.5, 0.5, 0.5, 0.0, 2 * math.pi, 40))
    if ch == "R":
        bowl = arc(0.55, 0.75, 0.4, 0.25, math.pi / 2, -math.pi / 2, 16)
        return (polyline([(0.0, 0.0), (0.0, 1.0), (0.55, 1.0)]) + polyline(bowl) +
                polyline([(0.55, 0.5), (0.0, 0.5)]) + polyline([(0.4, 0.5), (1.0, 0.0)]))
    if ch == "N":
        return polyline([(0.0, 0.0), (0.0, 1.0), (1.0, 0.0), (1.0, 1.0)])
    raise ValueError(ch)


def logo():
    c = Canvas(640, 360)
    size, gap, slant = 110.0, 34.0, 0.28
    word = "VORN"
    total = len(word) * size + (len(word) - 1) * gap
    left, base = (c.w - total) / 2.0 - 10, 220.0
    for i, ch in enumerate(word):
        ox = left + i * (size + gap)
        segs = []
        for (ax, ay), (bx, by) in letter_strokes(ch):
            segs.append(((ox + (ax + slant * ay) * size, base - ay * size * 1.3),
                         (ox + (bx + slant * by) * size, base - by * size * 1.3)))
        c.segments(segs, 22.0, WHITE)
    # The swoosh under the word and three speed lines before it.
    c.segments([((120, 258), (560, 246))], 12.0, AMBER)
    for k, y in enumerate((120, 160, 200)):
        c.segments([((30 + 18 * k, y), (100 + 8 * k, y))], 8.0, AMBER)
    c.save(os.path.join(OUT, "Logo.png"))


def arrows():
    for name, pts in (("ArrowLeft", [(84, 24), (40, 64), (84, 104)]), ("ArrowRight", [(44, 24), (88, 64), (44, 104)])):
        c = Canvas(128, 128)
        c.disc(64, 64, 60, (*PANEL,), 1.5)
        for p in c.px:
            p[3] *= 0.8
        c.segments(polyline(pts), 16.0, WHITE)
        c.save(os.path.join(OUT, name + ".png"))


def coin():
    c = Canvas(64, 64)
    c.disc(32, 32, 29, AMBER)
    c.disc(32, 32, 22, (0.85, 0.55, 0.0))
    c.segments([((32, 18), (32, 46))], 6.0, AMBER)
    c.save(os.path.join(OUT, "Coin.png"))


def decals():
    n = 256
    shapes = {
        0: lambda x, y: 0.0,                                                              # none
        1: lambda x, y: 1.0 if abs(x - 0.42) < 0.05 or abs(x - 0.58) < 0.05 else 0.0,      # twin stripes
        2: lambda x, y: 1.0 if (int(x * 8) + int(y * 8)) % 2 == 0 else 0.0,                # checker
        3: lambda x, y: 1.0 if math.sin((x + 0.15 * math.sin(y * 12.0)) * 30.0) > 0.55 else 0.0,  # waves
    }
    for index, mask in shapes.items():
        c = Canvas(n, n)
        for y in range(n):
            for x in range(n):
                a = mask((x + 0.5) / n, (y + 0.5) / n)
                if a > 0:
                    c.px[y * n + x] = [1.0, 1.0, 1.0, a]
        c.save(os.path.join(OUT, "Decals", "Decal%d.png" % index))
    # The wood decal: grain rings, opaque.
    c = Canvas(n, n)
    for y in range(n):
        for x in range(n):
            u, v = x / n, y / n
            ring = 0.5 + 0.5 * math.sin((u * 9.0 + 1.7 * math.sin(v * 5.0) + 0.3 * math.sin(v * 31.0)) * math.pi * 2)
            k = 0.55 + 0.3 * ring
            c.px[y * n + x] = [0.62 * k, 0.40 * k, 0.22 * k, 1.0]
    c.save(os.path.join(OUT, "Decals", "Decal4.png"))


def track_outline(description):
    points = [(p["p"][0], p["p"][2]) for p in description.get("points", [])]
    if len(points) < 2:
        return None
    w, h, margin = 320, 200, 18
    xs, zs = [p[0] for p in points], [p[1] for p in points]
    span = max(max(xs) - min(xs), max(zs) - min(zs) * 1.0, 1.0)
    scale = min((w - 2 * margin) / max(max(xs) - min(xs), 1.0), (h - 2 * margin) / max(max(zs) - min(zs), 1.0))
    cx, cz = (max(xs) + min(xs)) / 2, (max(zs) + min(zs)) / 2
    screen = [(w / 2 + (x - cx) * scale, h / 2 - (z - cz) * scale) for x, z in points]
    closed = description.get("closed", True)
    segs = polyline(screen + ([screen[0]] if closed else []))
    c = Canvas(w, h)
    c.segments(segs, 9.0, PANEL)
    c.segments(segs, 5.0, WHITE)
    sx, sy = screen[0]
    c.disc(sx, sy, 7.0, AMBER)
    return c


def tracks():
    folder = os.path.join(ROOT, "data", "tracks")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name)) as f:
            description = json.load(f)
        canvas = track_outline(description)
        if canvas:
            canvas.save(os.path.join(OUT, "Tracks", description["scene"] + ".png"))


def shield(w, h):
    top, shoulder, tip = 0.08 * h, 0.55 * h, 0.95 * h
    left, right = 0.14 * w, 0.86 * w
    side = arc(w / 2, shoulder, (right - left) / 2, tip - shoulder, 0.0, math.pi, 20)
    return [(left, top), (right, top)] + side


def team_badges():
    """One shield per team in its drivers' colour, with a white chevron: the team's slot logo."""
    with open(os.path.join(ROOT, "data", "resources", "Championships", "ChampionShipSystem.json")) as f:
        fields = json.load(f)["objects"][0]["components"][0]["fields"]
    drivers = fields["championShipDrivers"]
    for team in fields["championshipTeams"]:
        first = team["teamDrivers"][0] if team["teamDrivers"] else None
        colour = tuple(drivers[first]["AIcarsDrivers"]["carColor"][:3]) if first is not None else AMBER
        w, h = 200, 200
        c = Canvas(w, h)
        outline = shield(w, h)
        c.polygon(outline, PANEL)
        inner = [((x - w / 2) * 0.86 + w / 2, (y - h / 2) * 0.86 + h / 2 + 2) for x, y in outline]
        c.polygon(inner, colour)
        c.segments(polyline([(0.3 * w, 0.42 * h), (0.5 * w, 0.6 * h), (0.7 * w, 0.42 * h)]), 16.0, WHITE)
        c.segments(polyline([(0.3 * w, 0.26 * h), (0.5 * w, 0.44 * h), (0.7 * w, 0.26 * h)]), 8.0, WHITE)
        c.save(os.path.join(OUT, "Teams", team["teamName"] + ".png"))


def cup_badges():
    """A cup for every championship: amber bowl, stem and base on a dark disc with a coloured ring."""
    with open(os.path.join(ROOT, "data", "resources", "Championships", "ChampionShipSystem.json")) as f:
        fields = json.load(f)["objects"][0]["components"][0]["fields"]
    rings = [(0.125, 0.784, 1.0), AMBER, (0.224, 0.827, 0.325), (1.0, 0.294, 0.294)]
    for i, cup in enumerate(fields["championShipData"]):
        w = h = 200
        c = Canvas(w, h)
        c.disc(100, 100, 94, rings[i % len(rings)])
        c.disc(100, 100, 84, PANEL)
        bowl = [(58, 52), (142, 52)] + arc(100, 52, 42, 52, 0.0, math.pi, 20)[1:-1]
        c.polygon(bowl, AMBER)
        c.segments(polyline(arc(58, 72, 16, 16, math.pi / 2, 3 * math.pi / 2, 10)), 7.0, AMBER)
        c.segments(polyline(arc(142, 72, 16, 16, math.pi / 2, -math.pi / 2, 10)), 7.0, AMBER)
        c.polygon([(93, 102), (107, 102), (110, 132), (90, 132)], AMBER)
        c.polygon([(70, 134), (130, 134), (134, 150), (66, 150)], AMBER)
        c.save(os.path.join(OUT, "Cups", cup["ChampionShipName"] + ".png"))


if __name__ == "__main__":
    logo()
    arrows()
    coin()
    decals()
    tracks()
    team_badges()
    cup_badges()
