#!/usr/bin/env python3
"""Draws the pictures of the sample bank's picture questions (fill-in on a
picture, hot spot) into data/media/Images, with nothing but the standard
library: a few shapes and a 5 x 7 pixel font, written out as PNG files.

Run from the repository root: python3 data/sample/tools/draw_pictures.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "media", "Images")

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "/": ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (160, 160, 160)
NAVY = (30, 60, 120)
BLUE = (70, 120, 200)
LIGHT = (225, 235, 250)
GREEN = (60, 150, 80)
ORANGE = (230, 140, 40)
PALE = (250, 245, 225)


class Canvas:
    def __init__(self, w, h, bg=WHITE):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.dot(xx, yy, c)

    def frame(self, x, y, w, h, c, t=1):
        self.fill(x, y, w, t, c)
        self.fill(x, y + h - t, w, t, c)
        self.fill(x, y, t, h, c)
        self.fill(x + w - t, y, t, h, c)

    def dashed(self, x, y, w, h, c):
        for xx in range(x, x + w):
            if (xx // 4) % 2 == 0:
                self.dot(xx, y, c)
                self.dot(xx, y + h - 1, c)
        for yy in range(y, y + h):
            if (yy // 4) % 2 == 0:
                self.dot(x, yy, c)
                self.dot(x + w - 1, yy, c)

    def line(self, x0, y0, x1, y1, c, t=2):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i // n
            y = y0 + (y1 - y0) * i // n
            self.fill(x - t // 2, y - t // 2, t, t, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, c)

    def text(self, x, y, s, c, scale=2):
        for ch in s.upper():
            glyph = FONT[ch]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.fill(x + col * scale, y + row * scale, scale, scale, c)
            x += 6 * scale

    def save(self, name):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)


def blank(c, x, y, w=90, h=25):
    """An empty label area where an answer box lies."""
    c.fill(x, y, w, h, PALE)
    c.dashed(x, y, w, h, GREY)


def pc(c, x, y):
    c.fill(x, y, 40, 28, LIGHT)
    c.frame(x, y, 40, 28, NAVY, 2)
    c.fill(x + 14, y + 28, 12, 6, NAVY)
    c.fill(x + 6, y + 34, 28, 3, NAVY)


def switch(c, x, y):
    c.fill(x, y, 70, 24, BLUE)
    c.frame(x, y, 70, 24, NAVY, 2)
    for i in range(4):
        c.line(x + 10 + i * 15, y + 8, x + 16 + i * 15, y + 8, WHITE, 2)
        c.line(x + 10 + i * 15, y + 16, x + 16 + i * 15, y + 16, WHITE, 2)


def router(c, cx, cy):
    c.disc(cx, cy, 20, BLUE)
    c.line(cx - 12, cy, cx + 12, cy, WHITE, 3)
    c.line(cx, cy - 12, cx, cy + 12, WHITE, 3)


def cloud(c, cx, cy):
    for dx, dy, r in ((-30, 4, 18), (-10, -10, 22), (14, -6, 20), (32, 6, 16), (0, 10, 20)):
        c.disc(cx + dx, cy + dy, r, (200, 210, 225))
    c.text(cx - 40, cy - 4, "INTERNET", NAVY, 1)


def tcpip_layers():
    """Four stacked layers of the TCP/IP model with their names left empty."""
    c = Canvas(460, 250)
    c.text(20, 12, "TCP/IP MODEL", NAVY)
    for i in range(4):
        y = 44 + i * 50
        c.fill(20, y, 300, 40, LIGHT)
        c.frame(20, y, 300, 40, NAVY, 2)
        c.text(32, y + 13, "LAYER %d" % (4 - i), NAVY)
        blank(c, 200, y + 8)
    c.text(340, 60, "TOP", GREY)
    c.text(340, 200, "BOTTOM", GREY)
    c.save("tcpip-layers.png")


def small_office():
    """PCs on a switch, the switch on a router, the router on the Internet."""
    c = Canvas(460, 260)
    for i, x in enumerate((20, 90, 160)):
        pc(c, x, 20)
        c.line(x + 20, 57, 110, 120, GREY)
        c.text(x + 8, 4, "PC%d" % (i + 1), NAVY, 1)
    switch(c, 75, 120)
    blank(c, 65, 152)
    c.line(145, 132, 240, 132, GREY)
    router(c, 260, 132)
    blank(c, 215, 160)
    c.line(280, 132, 340, 132, GREY)
    cloud(c, 390, 132)
    c.save("small-office.png")


def encapsulation():
    """The seven OSI layers, taller than the question panel: the data unit of
    the lower four is asked for."""
    c = Canvas(460, 420)
    c.text(20, 12, "OSI LAYERS AND DATA UNITS", NAVY)
    names = ["7 APPLICATION", "6 PRESENTATION", "5 SESSION", "4 TRANSPORT", "3 NETWORK", "2 DATA LINK",
             "1 PHYSICAL"]
    for i, name in enumerate(names):
        y = 44 + i * 52
        c.fill(20, y, 420, 42, LIGHT if i < 3 else PALE)
        c.frame(20, y, 420, 42, NAVY, 2)
        c.text(32, y + 14, name, NAVY)
        if i < 3:
            c.text(300, y + 14, "DATA", GREEN)
        else:
            blank(c, 300, y + 9)
    c.save("encapsulation.png")


def server(c, x, y):
    c.fill(x, y, 36, 50, (90, 90, 110))
    c.frame(x, y, 36, 50, BLACK, 2)
    for i in range(3):
        c.fill(x + 6, y + 8 + i * 14, 24, 4, (170, 220, 170))


def firewall(c, x, y):
    c.fill(x, y, 50, 40, (190, 70, 50))
    for row in range(4):
        c.line(x, y + row * 10, x + 49, y + row * 10, WHITE, 1)
        off = 0 if row % 2 == 0 else 12
        for col in range(off, 50, 24):
            c.line(x + col, y + row * 10, x + col, y + row * 10 + 9, WHITE, 1)
    c.frame(x, y, 50, 40, BLACK, 1)


def hs_office():
    """The small office without answer fields: the router is to be clicked."""
    c = Canvas(460, 220)
    for i, x in enumerate((20, 90, 160)):
        pc(c, x, 20)
        c.line(x + 20, 57, 110, 120, GREY)
        c.text(x + 8, 4, "PC%d" % (i + 1), NAVY, 1)
    switch(c, 75, 120)
    c.line(145, 132, 240, 132, GREY)
    router(c, 260, 132)
    c.line(280, 132, 340, 132, GREY)
    cloud(c, 390, 132)
    c.save("hs-office.png")


def hs_osi():
    """The seven OSI layers by name, taller than the question panel."""
    c = Canvas(460, 420)
    c.text(20, 12, "OSI MODEL", NAVY)
    names = ["7 APPLICATION", "6 PRESENTATION", "5 SESSION", "4 TRANSPORT", "3 NETWORK", "2 DATA LINK",
             "1 PHYSICAL"]
    for i, name in enumerate(names):
        y = 44 + i * 52
        c.fill(20, y, 420, 42, LIGHT)
        c.frame(20, y, 420, 42, NAVY, 2)
        c.text(32, y + 14, name, NAVY)
    c.save("hs-osi.png")


def hs_dmz():
    """An edge firewall with an inside LAN and a DMZ holding a web server; a
    second server stands on the inside LAN."""
    c = Canvas(460, 260)
    cloud(c, 60, 60)
    c.line(100, 60, 190, 100, GREY)
    firewall(c, 190, 90)
    c.text(190, 74, "FIREWALL", NAVY, 1)
    # DMZ to the right
    c.dashed(320, 30, 120, 110, GREY)
    c.text(330, 36, "DMZ", GREY, 1)
    c.line(240, 110, 350, 85, GREY)
    server(c, 350, 60)
    c.text(345, 118, "WEB", NAVY, 1)
    # inside LAN below
    c.dashed(120, 160, 320, 90, GREY)
    c.text(130, 166, "INSIDE", GREY, 1)
    c.line(215, 130, 215, 190, GREY)
    switch(c, 180, 190)
    c.line(250, 202, 300, 202, GREY)
    server(c, 300, 180)
    c.text(294, 236, "FILES", NAVY, 1)
    c.line(180, 202, 150, 202, GREY)
    pc(c, 130, 184)
    c.save("hs-dmz.png")


# Picture drag-and-drop (DT1) questions: every slot is a pale box the size of
# the slot label that takes the drop, which sizes itself to the caption of the
# option placed on it: each box is drawn for the option that belongs there, so
# the right answer fills it exactly. Each picture records its boxes, in slot
# order, in DT1_SLOTS; tools/make_bank_dt1.py places the slot labels on them
# (15 twips a pixel).
#
# The label sizes in pixels, measured on the trainer's picture drag-and-drop
# window (font "Book Antiqua" 11.25 points as the program's font substitution
# resolves it, with the label's border): measure them again when the font or
# an option text changes.
SLOT_H = 31
LABEL_W = {
    "Switch": 55, "Router": 55,
    "HTTP": 50, "TCP": 39, "IP": 25, "Ethernet": 67,
    "192.168.1.1": 82, "192.168.2.1": 82,
    "Straight-through": 120, "Crossover": 77, "Rollover": 66,
    "SYN": 42, "SYN-ACK": 77, "ACK": 42,
    "443": 33, "22": 25, "53": 25,
    "Trunk port": 83, "Access port": 86,
    "DHCPDISCOVER": 130, "DHCPOFFER": 103, "DHCPREQUEST": 123, "DHCPACK": 84,
    "10.1.1.0": 59, "10.1.1.1": 59, "10.1.1.63": 67,
    "Firewall": 65, "Web server": 84, "Database server": 115,
}
# The boxes' places below were laid out for boxes of this width: a box of
# another width keeps the same centre.
LAYOUT_W = 110
DT1_SLOTS = {}


def slot(c, name, x, y, option):
    w = LABEL_W[option]
    x += (LAYOUT_W - w) // 2
    blank(c, x, y, w, SLOT_H)
    DT1_SLOTS.setdefault(name, []).append((x, y, w, SLOT_H))


def arrow(c, x0, x1, y, colour=NAVY):
    c.line(x0, y, x1, y, colour, 2)
    d = -1 if x1 < x0 else 1
    for i in range(6):
        c.line(x1 - d * i, y - i, x1 - d * i, y + i, colour, 1)


def dt_office():
    """Three PCs on an unnamed device, that device on another, then the Internet."""
    name = "dt-office.png"
    c = Canvas(560, 172)
    for i, x in enumerate((20, 90, 160)):
        pc(c, x, 14)
        c.line(x + 20, 51, 130, 95, GREY)
        c.text(x + 8, 2, "PC%d" % (i + 1), NAVY, 1)
    switch(c, 95, 95)
    slot(c, name, 75, 128, "Switch")
    c.line(165, 107, 290, 107, GREY)
    router(c, 310, 107)
    slot(c, name, 255, 134, "Router")
    c.line(330, 107, 420, 107, GREY)
    cloud(c, 480, 107)
    c.save(name)


def dt_layers():
    """Four OSI layers, each with a box for a protocol: taller than the panel."""
    name = "dt-layers.png"
    c = Canvas(560, 280)
    c.text(20, 12, "OSI LAYERS", NAVY)
    for i, (layer, option) in enumerate((("7 APPLICATION", "HTTP"), ("4 TRANSPORT", "TCP"), ("3 NETWORK", "IP"),
                                         ("2 DATA LINK", "Ethernet"))):
        y = 44 + i * 56
        c.fill(20, y, 500, 44, LIGHT)
        c.frame(20, y, 500, 44, NAVY, 2)
        c.text(32, y + 15, layer, NAVY)
        slot(c, name, 360, y + 7, option)
    c.save(name)


def dt_gateways():
    """A router between two LANs; each host's default gateway is asked for."""
    name = "dt-gateways.png"
    c = Canvas(600, 170)
    c.text(20, 6, "LAN A 192.168.1.0/24", NAVY, 1)
    c.text(400, 6, "LAN B 192.168.2.0/24", NAVY, 1)
    pc(c, 40, 26)
    c.text(40, 68, "HOST A", NAVY, 1)
    pc(c, 500, 26)
    c.text(500, 68, "HOST B", NAVY, 1)
    c.line(60, 63, 280, 125, GREY)
    c.line(520, 63, 320, 125, GREY)
    router(c, 300, 125)
    c.text(20, 92, "GATEWAY", GREY, 1)
    slot(c, name, 20, 106, "192.168.1.1")
    c.text(460, 92, "GATEWAY", GREY, 1)
    slot(c, name, 460, 106, "192.168.2.1")
    c.save(name)


def dt_cables():
    """A PC on a switch, two switches joined, a laptop on a router's console port."""
    name = "dt-cables.png"
    c = Canvas(600, 220)
    pc(c, 20, 30)
    switch(c, 170, 40)
    switch(c, 400, 40)
    c.line(60, 50, 170, 52, GREY)
    slot(c, name, 50, 84, "Straight-through")
    c.line(240, 52, 400, 52, GREY)
    slot(c, name, 265, 84, "Crossover")
    router(c, 200, 160)
    pc(c, 420, 140)
    c.text(410, 126, "LAPTOP", NAVY, 1)
    c.line(220, 160, 420, 154, GREY)
    c.text(240, 168, "CONSOLE", GREY, 1)
    slot(c, name, 280, 180, "Rollover")
    c.save(name)


def dt_handshake():
    """Client and server with the three segments that open a TCP connection."""
    name = "dt-handshake.png"
    c = Canvas(560, 170)
    c.fill(20, 15, 90, 140, LIGHT)
    c.frame(20, 15, 90, 140, NAVY, 2)
    c.text(34, 22, "CLIENT", NAVY, 1)
    c.fill(450, 15, 90, 140, LIGHT)
    c.frame(450, 15, 90, 140, NAVY, 2)
    c.text(464, 22, "SERVER", NAVY, 1)
    for i, (x0, x1, option) in enumerate(((110, 450, "SYN"), (450, 110, "SYN-ACK"), (110, 450, "ACK"))):
        y = 60 + i * 40
        arrow(c, x0, x1, y)
        slot(c, name, 225, y - 33, option)
    c.save(name)


def dt_ports():
    """Three services of a server, each with a box for its well-known port."""
    name = "dt-ports.png"
    c = Canvas(560, 165)
    server(c, 30, 55)
    for i, (service, option) in enumerate((("HTTPS", "443"), ("SSH", "22"), ("DNS", "53"))):
        y = 12 + i * 50
        c.fill(110, y, 300, 38, PALE)
        c.frame(110, y, 300, 38, NAVY, 2)
        c.text(124, y + 12, service, NAVY)
        c.line(66, 80, 110, y + 19, GREY)
        slot(c, name, 280, y + 4, option)
    c.save(name)


def dt_vlans():
    """Two switches joined by one link that carries two VLANs; a PC on each."""
    name = "dt-vlans.png"
    c = Canvas(600, 175)
    switch(c, 120, 30)
    switch(c, 400, 30)
    c.line(190, 42, 400, 42, GREY)
    c.text(240, 24, "VLAN 10 AND 20", GREY, 1)
    slot(c, name, 240, 54, "Trunk port")
    pc(c, 20, 100)
    c.text(20, 88, "VLAN 10", NAVY, 1)
    c.line(40, 100, 140, 54, GREY)
    slot(c, name, 75, 135, "Access port")
    pc(c, 540, 100)
    c.text(520, 88, "VLAN 20", NAVY, 1)
    c.line(560, 100, 450, 54, GREY)
    slot(c, name, 415, 135, "Access port")
    c.save(name)


def dt_dhcp():
    """A client leasing an address: four messages between client and server."""
    name = "dt-dhcp.png"
    c = Canvas(560, 270)
    c.fill(20, 20, 90, 230, LIGHT)
    c.frame(20, 20, 90, 230, NAVY, 2)
    c.text(34, 28, "CLIENT", NAVY, 1)
    c.fill(450, 20, 90, 230, LIGHT)
    c.frame(450, 20, 90, 230, NAVY, 2)
    c.text(458, 28, "DHCP SRV", NAVY, 1)
    for i, (x0, x1, option) in enumerate(((110, 450, "DHCPDISCOVER"), (450, 110, "DHCPOFFER"),
                                          (110, 450, "DHCPREQUEST"), (450, 110, "DHCPACK"))):
        y = 80 + i * 48
        arrow(c, x0, x1, y)
        slot(c, name, 225, y - 33, option)
    c.save(name)


def dt_subnet():
    """The addresses of the subnet 10.1.1.0/26 on a ruler."""
    name = "dt-subnet.png"
    c = Canvas(560, 165)
    c.text(20, 12, "SUBNET 10.1.1.0/26", NAVY)
    c.fill(20, 50, 520, 30, LIGHT)
    c.frame(20, 50, 520, 30, NAVY, 2)
    for x, point, option in ((20, "NETWORK", "10.1.1.0"), (200, "FIRST HOST", "10.1.1.1"),
                             (400, "BROADCAST", "10.1.1.63")):
        c.line(x + 4, 80, x + 4, 100, NAVY, 2)
        c.text(x + 10, 88, point, GREY, 1)
        slot(c, name, x, 108, option)
    c.save(name)


def dt_perimeter():
    """The Internet, an edge device, a DMZ and the inside LAN."""
    name = "dt-perimeter.png"
    c = Canvas(600, 230)
    cloud(c, 60, 60)
    c.line(100, 60, 200, 100, GREY)
    firewall(c, 200, 90)
    slot(c, name, 170, 136, "Firewall")
    c.dashed(330, 20, 250, 100, GREY)
    c.text(340, 26, "DMZ", GREY, 1)
    c.line(250, 110, 380, 70, GREY)
    server(c, 380, 45)
    slot(c, name, 430, 60, "Web server")
    c.dashed(300, 140, 280, 80, GREY)
    c.text(310, 146, "INSIDE", GREY, 1)
    c.line(225, 130, 340, 180, GREY)
    server(c, 340, 160)
    slot(c, name, 430, 175, "Database server")
    c.save(name)


DT1_PICTURES = (dt_office, dt_layers, dt_gateways, dt_cables, dt_handshake, dt_ports, dt_vlans, dt_dhcp,
                dt_subnet, dt_perimeter)

def main():
    os.makedirs(OUT, exist_ok=True)
    tcpip_layers()
    small_office()
    encapsulation()
    hs_office()
    hs_osi()
    hs_dmz()
    for draw in DT1_PICTURES:
        draw()


if __name__ == "__main__":
    main()
