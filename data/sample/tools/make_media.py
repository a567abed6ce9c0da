#!/usr/bin/env python3
"""Writes the sample exam's media files: exhibit pictures (PNG), an HTML flash
card and a Flash simulation movie (SWF, a short animation). The files are committed under
data/media; run this again only to change them.

    make_media.py <data/media folder>
"""
import os
import struct
import sys
import zlib


# --- PNG ---------------------------------------------------------------------

def png(width, height, pixel):
    """A 24-bit PNG whose pixel (x, y) has the colour pixel(x, y) = (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def diagram(width, height, boxes, links, background=(250, 250, 245)):
    """A network drawing: filled boxes (x, y, w, h, colour) joined by straight links."""
    def on_link(x, y):
        for (x1, y1, x2, y2) in links:
            if y1 == y2 and min(x1, x2) <= x <= max(x1, x2) and abs(y - y1) <= 2:
                return True
            if x1 == x2 and min(y1, y2) <= y <= max(y1, y2) and abs(x - x1) <= 2:
                return True
        return False

    def pixel(x, y):
        for (bx, by, bw, bh, colour) in boxes:
            if bx <= x < bx + bw and by <= y < by + bh:
                edge = x in (bx, bx + bw - 1) or y in (by, by + bh - 1)
                return (30, 30, 30) if edge else colour
        if on_link(x, y):
            return (60, 60, 60)
        if x in (0, width - 1) or y in (0, height - 1):
            return (120, 120, 120)
        return background

    return png(width, height, pixel)


# --- SWF ---------------------------------------------------------------------

class Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, nbits):
        for i in range(nbits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc = 0
                self.n = 0

    def signed(self, value, nbits):
        self.put(value & ((1 << nbits) - 1), nbits)

    def align(self):
        if self.n:
            self.put(0, 8 - self.n)
        return bytes(self.out)


def signed_bits(*values):
    need = 1
    for v in values:
        while not (-(1 << (need - 1)) <= v < (1 << (need - 1))):
            need += 1
    return need


def rect(xmin, xmax, ymin, ymax):
    b = Bits()
    n = signed_bits(xmin, xmax, ymin, ymax)
    b.put(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.signed(v, n)
    return b.align()


def tag(code, body):
    if len(body) < 63:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def define_rect(shape_id, width, height, colour):
    """A DefineShape of a filled rectangle from (0, 0) to (width, height), in SWF twips."""
    shape = Bits()
    shape.put(1, 4)  # fill bits
    shape.put(0, 4)  # line bits
    # Style change: move to the corner, fill style 1.
    shape.put(0, 1)
    shape.put(0b00101, 5)  # new styles 0, line 0, fill1 1, fill0 0, move 1
    shape.put(1, 5)
    shape.signed(0, 1)
    shape.signed(0, 1)
    shape.put(1, 1)
    for dx, dy in ((width, 0), (0, height), (-width, 0), (0, -height)):
        nb = max(signed_bits(dx, dy), 2)
        shape.put(1, 1)  # edge
        shape.put(1, 1)  # straight
        shape.put(nb - 2, 4)
        shape.put(0, 1)  # not a general line
        if dx:
            shape.put(0, 1)  # horizontal
            shape.signed(dx, nb)
        else:
            shape.put(1, 1)  # vertical
            shape.signed(dy, nb)
    shape.put(0, 6)  # end of shape
    body = (struct.pack("<H", shape_id) + rect(0, width, 0, height)
            + bytes([1, 0x00]) + bytes(colour) + bytes([0]) + shape.align())
    return tag(2, body)


def matrix(x, y):
    b = Bits()
    b.put(0, 1)  # no scale
    b.put(0, 1)  # no rotation
    n = signed_bits(x, y)
    b.put(n, 5)
    b.signed(x, n)
    b.signed(y, n)
    return b.align()


def place(depth, x, y, shape_id=None):
    """PlaceObject2: a new shape at `depth`, or the one there moved to (x, y)."""
    if shape_id is None:
        return tag(26, bytes([0x05]) + struct.pack("<H", depth) + matrix(x, y))  # move, matrix
    return tag(26, bytes([0x06]) + struct.pack("<HH", depth, shape_id) + matrix(x, y))  # character, matrix


def remove(depth):
    return tag(28, struct.pack("<H", depth))


def swf(width_px, height_px, background, shapes, frames, rate=12):
    """A movie of `frames`: each a list of display-list tags (place / remove)
    followed by ShowFrame. `shapes` are (id, w, h, colour) rectangles in
    pixels. The player plays the frames in turn and starts again."""
    tw = 20  # twips per pixel in SWF
    tags = tag(9, bytes(background))
    for shape_id, w, h, colour in shapes:
        tags += define_rect(shape_id, w * tw, h * tw, colour)
    for frame in frames:
        for t in frame:
            tags += t
        tags += tag(1, b"")
    tags += tag(0, b"")
    body = rect(0, width_px * tw, 0, height_px * tw) + struct.pack("<HH", rate << 8, len(frames)) + tags
    return b"FWS" + bytes([6]) + struct.pack("<I", 8 + len(body)) + body


def vlan_setup():
    """A switch is set up with two VLANs, in three seconds: the switch
    appears, VLAN 10 (blue) and VLAN 20 (green) are made as coloured bars
    that grow over it, a PC of each VLAN slides in from its side, and its
    port on the switch takes its VLAN's colour."""
    tw = 20
    grey, blue, green, dark = (150, 150, 160), (40, 90, 210), (40, 170, 70), (60, 60, 70)
    shapes = [
        (1, 200, 60, grey),    # the switch
        (2, 30, 20, dark),     # a port, not yet in a VLAN
        (3, 30, 20, blue),     # a port of VLAN 10
        (4, 30, 20, green),    # a port of VLAN 20
        (5, 10, 12, blue),     # one step of the VLAN 10 bar
        (6, 10, 12, green),    # one step of the VLAN 20 bar
        (7, 50, 40, blue),     # the PC of VLAN 10
        (8, 50, 40, green),    # the PC of VLAN 20
    ]
    switch_x, switch_y = 50, 110
    frames = [[place(1, switch_x * tw, switch_y * tw, 1),
               place(2, 70 * tw, 150 * tw, 2), place(3, 200 * tw, 150 * tw, 2)]]
    # The two VLANs are made: their bars grow step by step across the switch.
    for i in range(10):
        frames.append([place(10 + i, (switch_x + 10 * i) * tw, 92 * tw, 5),
                       place(30 + i, (switch_x + 190 - 10 * i) * tw, 176 * tw, 6)])
    # The PCs slide in, VLAN 10 from the left, VLAN 20 from the right.
    for i in range(12):
        step = []
        if i == 0:
            step += [place(50, 0, 30 * tw, 7), place(51, 250 * tw, 30 * tw, 8)]
        else:
            step += [place(50, 5 * i * tw, 30 * tw), place(51, (250 - 5 * i) * tw, 30 * tw)]
        frames.append(step)
    # Each port joins its VLAN.
    frames.append([remove(2), place(4, 70 * tw, 150 * tw, 3)])
    frames.append([remove(3), place(5, 200 * tw, 150 * tw, 4)])
    # A short pause on the finished set-up before it starts again.
    frames += [[] for _ in range(12)]
    return swf(300, 200, (255, 250, 235), shapes, frames)


# --- The sample's files --------------------------------------------------------

CARD = """<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Spanning Tree port states</title>
<style>
body { background: #fff3d6; font-family: serif; margin: 24px; }
h1 { font-size: 20px; color: #7a3b00; }
td, th { border: 1px solid #b08850; padding: 4px 10px; }
table { border-collapse: collapse; }
</style>
</head>
<body>
<h1>Spanning Tree port states</h1>
<p>A switch port running the classic Spanning Tree Protocol passes through these states
before it forwards frames:</p>
<table>
<tr><th>State</th><th>Learns MAC addresses</th><th>Forwards frames</th></tr>
<tr><td>Blocking</td><td>No</td><td>No</td></tr>
<tr><td>Listening</td><td>No</td><td>No</td></tr>
<tr><td>Learning</td><td>Yes</td><td>No</td></tr>
<tr><td>Forwarding</td><td>Yes</td><td>Yes</td></tr>
</table>
<p>With the default timers a port needs 30 seconds (two forward delays of 15 seconds)
to move from listening to forwarding.</p>
</body>
</html>
"""


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, "exhibits"), exist_ok=True)
    os.makedirs(os.path.join(out, "flashcards"), exist_ok=True)
    os.makedirs(os.path.join(out, "simulations"), exist_ok=True)

    # Larger than the viewer's frame in both directions: 1100 x 760 pixels.
    routers = [(80 + 240 * i, 120, 150, 90, (120, 170, 230)) for i in range(4)]
    switches = [(80 + 240 * i, 420, 150, 70, (140, 210, 140)) for i in range(4)]
    hosts = [(40 + 130 * i, 640, 90, 60, (235, 200, 120)) for i in range(8)]
    links = ([(230 + 240 * i, 165, 320 + 240 * i, 165) for i in range(3)]
             + [(155 + 240 * i, 210, 155 + 240 * i, 420) for i in range(4)]
             + [(85 + 130 * i, 490, 85 + 130 * i, 640) for i in range(8)])
    with open(os.path.join(out, "exhibits", "campus-network.png"), "wb") as f:
        f.write(diagram(1100, 760, routers + switches + hosts, links))

    # Smaller than the frame: two routers and a serial link.
    with open(os.path.join(out, "exhibits", "serial-link.png"), "wb") as f:
        f.write(diagram(420, 220, [(40, 70, 120, 80, (120, 170, 230)), (260, 70, 120, 80, (120, 170, 230))],
                        [(160, 110, 260, 110)]))

    with open(os.path.join(out, "flashcards", "stp-states.htm"), "w", encoding="utf-8") as f:
        f.write(CARD)

    # A short animation: a switch set up with two VLANs.
    with open(os.path.join(out, "simulations", "vlan-setup.swf"), "wb") as f:
        f.write(vlan_setup())


if __name__ == "__main__":
    main()
