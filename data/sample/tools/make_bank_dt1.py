#!/usr/bin/env python3
"""Writes data/sample/bank-dt1.sql: the picture drag-and-drop (DT1) questions
of the sample exam, QIds 221..230. The slot rows of coordinates are taken from
the boxes that draw_pictures.py draws on each picture (15 twips a pixel), so
the pictures and the bank agree; run draw_pictures.py first when a picture
changes.

Run from the repository root: python3 data/sample/tools/make_bank_dt1.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import draw_pictures as pictures  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "bank-dt1.sql")
TWIPS = 15

# (QId, picture, text, explanation, category, exhibit, [(Answer, Dispcoranssrno)]): row k stands for
# slot k; its Dispcoranssrno names the option that belongs there, 0 for an option without a slot.
QUESTIONS = [
    (221, "dt-office.png",
     "Three PCs of a small office reach the Internet through two devices. Drag the name of each device onto "
     "the box under it.",
     "The PCs connect to a switch, which forwards frames inside the office LAN by MAC address. The switch "
     "connects to a router, which joins the LAN to the Internet and forwards packets by IP address. A hub "
     "repeats every bit to every port and a modem only converts signals; neither is drawn here.",
     1, "NA", [("Switch", 1), ("Router", 2), ("Hub", 0), ("Modem", 0)]),
    (222, "dt-layers.png", "Drag each protocol onto the OSI layer it belongs to.",
     "HTTP is an application-layer protocol (layer 7), TCP provides reliable transport (layer 4), IP addresses "
     "and routes packets (layer 3) and Ethernet frames travel at the data link layer (layer 2). RJ-45 is a "
     "connector of the physical layer, which is not shown.",
     1, "NA", [("HTTP", 1), ("TCP", 2), ("IP", 3), ("Ethernet", 4), ("RJ-45", 0)]),
    (223, "dt-gateways.png",
     "The router uses the first usable address of each LAN on its interfaces. Drag the default gateway of "
     "each host onto its box.",
     "A host's default gateway is the address of the router interface on its own subnet. With the first "
     "usable address on each interface, host A uses 192.168.1.1 and host B uses 192.168.2.1. 192.168.1.255 "
     "is the broadcast address of LAN A and 192.168.2.0 the network address of LAN B; neither can be assigned "
     "to an interface.",
     2, "NA", [("192.168.1.1", 1), ("192.168.2.1", 2), ("192.168.1.255", 0), ("192.168.2.0", 0)]),
    (224, "dt-cables.png",
     "The switches do not detect crossed pairs automatically. Drag the cable type needed for each connection "
     "onto its box.",
     "Unlike devices (a PC and a switch) use a straight-through cable; like devices (two switches) need a "
     "crossover cable when the ports cannot swap pairs themselves; a laptop reaches a router's console port "
     "with a rollover cable. Coaxial cable is not used for any of these links.",
     1, "NA", [("Straight-through", 1), ("Crossover", 2), ("Rollover", 3), ("Coaxial", 0)]),
    (225, "dt-handshake.png",
     "Drag the segments of the TCP three-way handshake onto the arrows, in the order they are sent.",
     "The client opens with SYN, the server answers with SYN-ACK and the client confirms with ACK; the "
     "connection is then established. FIN closes a connection and RST aborts one.",
     1, "NA", [("SYN", 1), ("SYN-ACK", 2), ("ACK", 3), ("FIN", 0), ("RST", 0)]),
    (226, "dt-ports.png", "Drag the well-known port of each service onto its box.",
     "HTTPS listens on TCP 443, SSH on TCP 22 and DNS on port 53 (UDP for ordinary queries). Port 23 is "
     "Telnet and port 80 is plain HTTP.",
     5, "NA", [("443", 1), ("22", 2), ("53", 3), ("23", 0), ("80", 0)]),
    (227, "dt-vlans.png",
     "Each PC belongs to one VLAN and the link between the switches carries both VLANs. Drag the kind of "
     "switch port onto each box.",
     "A port that connects an end device to a single VLAN is an access port, so both PC ports are access "
     "ports. The link between the switches carries frames of VLAN 10 and VLAN 20, tagged with 802.1Q, so it "
     "is a trunk port on each side. A routed port has no VLAN at all and a console port is only for "
     "management.",
     # The picture draws the link's slot first: slot 1 takes option 2, both PC
     # slots take option 1; row 3's own text is a wrong option.
     4, "NA", [("Access port", 2), ("Trunk port", 1), ("Routed port", 1), ("Console port", 0)]),
    (228, "dt-dhcp.png",
     "A client without an address leases one from a DHCP server. Drag the four messages onto the arrows in "
     "the order they are exchanged.",
     "The lease takes four messages (DORA): the client broadcasts DHCPDISCOVER, the server answers with "
     "DHCPOFFER, the client asks for the offered address with DHCPREQUEST and the server confirms with "
     "DHCPACK. DHCPRELEASE gives an address back and plays no role in obtaining one.",
     5, "NA", [("DHCPDISCOVER", 1), ("DHCPOFFER", 2), ("DHCPREQUEST", 3), ("DHCPACK", 4), ("DHCPRELEASE", 0)]),
    (229, "dt-subnet.png",
     "Drag the network address, the first usable host address and the broadcast address of the subnet "
     "10.1.1.0/26 onto their boxes.",
     "A /26 holds 64 addresses: 10.1.1.0 to 10.1.1.63. The first is the network address, the first usable "
     "host is 10.1.1.1 and the last, 10.1.1.63, is the broadcast address. 10.1.1.64 starts the next subnet "
     "and 10.1.1.255 is the broadcast address of the whole /24.",
     2, "NA", [("10.1.1.0", 1), ("10.1.1.1", 2), ("10.1.1.63", 3), ("10.1.1.64", 0), ("10.1.1.255", 0)]),
    (230, "dt-perimeter.png",
     "Refer to the exhibit as well. Drag the name of each device of the perimeter network onto its box.",
     "The firewall stands between the Internet, the DMZ and the inside network. Servers that the Internet "
     "must reach, such as the public web server, go into the DMZ; the database server that only the web "
     "server uses stays on the inside network. A wireless controller manages access points and does not "
     "belong in either place.",
     5, "exhibits\\campus-network.png",
     [("Firewall", 1), ("Web server", 2), ("Database server", 3), ("Wireless controller", 0)]),
]

HEADER = """-- Picture drag-and-drop questions (type DT1) of the sample exam, QIds 221..230,
-- written by tools/make_bank_dt1.py. Pictures are drawn by tools/draw_pictures.py
-- into media/Images; each slot row of coordinates lies on a box of its picture.
-- Row k of DragDropType1 stands for slot k; its Dispcoranssrno names the option
-- that belongs there (question 227: slots 2 and 3 take option 1), 0 for a row without a slot.
"""


def quote(s):
    return "'" + s.replace("'", "''") + "'"


def main():
    # Drawing the pictures again records where their boxes are.
    for draw in pictures.DT1_PICTURES:
        draw()
    lines = [HEADER, "BEGIN TRANSACTION;"]
    for qid, picture, text, expln, category, exhibit, rows in QUESTIONS:
        boxes = pictures.DT1_SLOTS[picture]
        assert len(boxes) == sum(1 for _, d in rows if d), picture
        lines.append("")
        lines.append("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) "
                     "VALUES (%d, %s, 'DT1', 'I', 'NA', %s, %d);" % (qid, quote(text), quote(expln), category))
        lines.append("INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (%d, %s, %s, %s);"
                     % (qid, quote("Images\\" + picture), quote(text), quote(exhibit)))
        for x, y, w, h in boxes:
            lines.append("INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) "
                         "VALUES (%d, 'Label', %d, %d, %d, %d, 1);"
                         % (qid, y * TWIPS, x * TWIPS, h * TWIPS, w * TWIPS))
        for k, (answer, belongs) in enumerate(rows, 1):
            lines.append("INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, "
                         "AnsRnd) VALUES (%d, %d, %s, 1, %d, 0, 0);" % (qid, k, quote(answer), belongs))
    lines += ["", "COMMIT;"]
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
