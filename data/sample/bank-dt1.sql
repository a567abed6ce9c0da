-- Picture drag-and-drop questions (type DT1) of the sample exam, QIds 221..230,
-- written by tools/make_bank_dt1.py. Pictures are drawn by tools/draw_pictures.py
-- into media/Images; each slot row of coordinates lies on a box of its picture.
-- Row k of DragDropType1 stands for slot k; its Dispcoranssrno names the option
-- that belongs there (question 227: slots 2 and 3 take option 1), 0 for a row without a slot.

BEGIN TRANSACTION;

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (221, 'Three PCs of a small office reach the Internet through two devices. Drag the name of each device onto the box under it.', 'DT1', 'I', 'NA', 'The PCs connect to a switch, which forwards frames inside the office LAN by MAC address. The switch connects to a router, which joins the LAN to the Internet and forwards packets by IP address. A hub repeats every bit to every port and a modem only converts signals; neither is drawn here.', 1);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (221, 'Images\dt-office.png', 'Three PCs of a small office reach the Internet through two devices. Drag the name of each device onto the box under it.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (221, 'Label', 1920, 1530, 465, 825, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (221, 'Label', 2010, 4230, 465, 825, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (221, 1, 'Switch', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (221, 2, 'Router', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (221, 3, 'Hub', 1, 0, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (221, 4, 'Modem', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (222, 'Drag each protocol onto the OSI layer it belongs to.', 'DT1', 'I', 'NA', 'HTTP is an application-layer protocol (layer 7), TCP provides reliable transport (layer 4), IP addresses and routes packets (layer 3) and Ethernet frames travel at the data link layer (layer 2). RJ-45 is a connector of the physical layer, which is not shown.', 1);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (222, 'Images\dt-layers.png', 'Drag each protocol onto the OSI layer it belongs to.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (222, 'Label', 765, 5850, 465, 750, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (222, 'Label', 1605, 5925, 465, 585, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (222, 'Label', 2445, 6030, 465, 375, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (222, 'Label', 3285, 5715, 465, 1005, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (222, 1, 'HTTP', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (222, 2, 'TCP', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (222, 3, 'IP', 1, 3, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (222, 4, 'Ethernet', 1, 4, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (222, 5, 'RJ-45', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (223, 'The router uses the first usable address of each LAN on its interfaces. Drag the default gateway of each host onto its box.', 'DT1', 'I', 'NA', 'A host''s default gateway is the address of the router interface on its own subnet. With the first usable address on each interface, host A uses 192.168.1.1 and host B uses 192.168.2.1. 192.168.1.255 is the broadcast address of LAN A and 192.168.2.0 the network address of LAN B; neither can be assigned to an interface.', 2);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (223, 'Images\dt-gateways.png', 'The router uses the first usable address of each LAN on its interfaces. Drag the default gateway of each host onto its box.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (223, 'Label', 1590, 510, 465, 1230, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (223, 'Label', 1590, 7110, 465, 1230, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (223, 1, '192.168.1.1', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (223, 2, '192.168.2.1', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (223, 3, '192.168.1.255', 1, 0, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (223, 4, '192.168.2.0', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (224, 'The switches do not detect crossed pairs automatically. Drag the cable type needed for each connection onto its box.', 'DT1', 'I', 'NA', 'Unlike devices (a PC and a switch) use a straight-through cable; like devices (two switches) need a crossover cable when the ports cannot swap pairs themselves; a laptop reaches a router''s console port with a rollover cable. Coaxial cable is not used for any of these links.', 1);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (224, 'Images\dt-cables.png', 'The switches do not detect crossed pairs automatically. Drag the cable type needed for each connection onto its box.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (224, 'Label', 1260, 675, 465, 1800, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (224, 'Label', 1260, 4215, 465, 1155, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (224, 'Label', 2700, 4530, 465, 990, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (224, 1, 'Straight-through', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (224, 2, 'Crossover', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (224, 3, 'Rollover', 1, 3, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (224, 4, 'Coaxial', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (225, 'Drag the segments of the TCP three-way handshake onto the arrows, in the order they are sent.', 'DT1', 'I', 'NA', 'The client opens with SYN, the server answers with SYN-ACK and the client confirms with ACK; the connection is then established. FIN closes a connection and RST aborts one.', 1);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (225, 'Images\dt-handshake.png', 'Drag the segments of the TCP three-way handshake onto the arrows, in the order they are sent.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (225, 'Label', 405, 3885, 465, 630, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (225, 'Label', 1005, 3615, 465, 1155, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (225, 'Label', 1605, 3885, 465, 630, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (225, 1, 'SYN', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (225, 2, 'SYN-ACK', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (225, 3, 'ACK', 1, 3, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (225, 4, 'FIN', 1, 0, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (225, 5, 'RST', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (226, 'Drag the well-known port of each service onto its box.', 'DT1', 'I', 'NA', 'HTTPS listens on TCP 443, SSH on TCP 22 and DNS on port 53 (UDP for ordinary queries). Port 23 is Telnet and port 80 is plain HTTP.', 5);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (226, 'Images\dt-ports.png', 'Drag the well-known port of each service onto its box.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (226, 'Label', 240, 4770, 465, 495, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (226, 'Label', 990, 4830, 465, 375, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (226, 'Label', 1740, 4830, 465, 375, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (226, 1, '443', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (226, 2, '22', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (226, 3, '53', 1, 3, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (226, 4, '23', 1, 0, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (226, 5, '80', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (227, 'Each PC belongs to one VLAN and the link between the switches carries both VLANs. Drag the kind of switch port onto each box.', 'DT1', 'I', 'NA', 'A port that connects an end device to a single VLAN is an access port, so both PC ports are access ports. The link between the switches carries frames of VLAN 10 and VLAN 20, tagged with 802.1Q, so it is a trunk port on each side. A routed port has no VLAN at all and a console port is only for management.', 4);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (227, 'Images\dt-vlans.png', 'Each PC belongs to one VLAN and the link between the switches carries both VLANs. Drag the kind of switch port onto each box.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (227, 'Label', 810, 3795, 465, 1245, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (227, 'Label', 2025, 1305, 465, 1290, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (227, 'Label', 2025, 6405, 465, 1290, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (227, 1, 'Access port', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (227, 2, 'Trunk port', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (227, 3, 'Routed port', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (227, 4, 'Console port', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (228, 'A client without an address leases one from a DHCP server. Drag the four messages onto the arrows in the order they are exchanged.', 'DT1', 'I', 'NA', 'The lease takes four messages (DORA): the client broadcasts DHCPDISCOVER, the server answers with DHCPOFFER, the client asks for the offered address with DHCPREQUEST and the server confirms with DHCPACK. DHCPRELEASE gives an address back and plays no role in obtaining one.', 5);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (228, 'Images\dt-dhcp.png', 'A client without an address leases one from a DHCP server. Drag the four messages onto the arrows in the order they are exchanged.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (228, 'Label', 705, 3225, 465, 1950, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (228, 'Label', 1425, 3420, 465, 1545, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (228, 'Label', 2145, 3270, 465, 1845, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (228, 'Label', 2865, 3570, 465, 1260, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (228, 1, 'DHCPDISCOVER', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (228, 2, 'DHCPOFFER', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (228, 3, 'DHCPREQUEST', 1, 3, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (228, 4, 'DHCPACK', 1, 4, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (228, 5, 'DHCPRELEASE', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (229, 'Drag the network address, the first usable host address and the broadcast address of the subnet 10.1.1.0/26 onto their boxes.', 'DT1', 'I', 'NA', 'A /26 holds 64 addresses: 10.1.1.0 to 10.1.1.63. The first is the network address, the first usable host is 10.1.1.1 and the last, 10.1.1.63, is the broadcast address. 10.1.1.64 starts the next subnet and 10.1.1.255 is the broadcast address of the whole /24.', 2);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (229, 'Images\dt-subnet.png', 'Drag the network address, the first usable host address and the broadcast address of the subnet 10.1.1.0/26 onto their boxes.', 'NA');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (229, 'Label', 1620, 675, 465, 885, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (229, 'Label', 1620, 3375, 465, 885, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (229, 'Label', 1620, 6315, 465, 1005, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (229, 1, '10.1.1.0', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (229, 2, '10.1.1.1', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (229, 3, '10.1.1.63', 1, 3, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (229, 4, '10.1.1.64', 1, 0, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (229, 5, '10.1.1.255', 1, 0, 0, 0);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (230, 'Refer to the exhibit as well. Drag the name of each device of the perimeter network onto its box.', 'DT1', 'I', 'NA', 'The firewall stands between the Internet, the DMZ and the inside network. Servers that the Internet must reach, such as the public web server, go into the DMZ; the database server that only the web server uses stays on the inside network. A wireless controller manages access points and does not belong in either place.', 5);
INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (230, 'Images\dt-perimeter.png', 'Refer to the exhibit as well. Drag the name of each device of the perimeter network onto its box.', 'exhibits\campus-network.png');
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (230, 'Label', 2040, 2880, 465, 975, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (230, 'Label', 900, 6645, 465, 1260, 1);
INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (230, 'Label', 2625, 6405, 465, 1725, 1);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (230, 1, 'Firewall', 1, 1, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (230, 2, 'Web server', 1, 2, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (230, 3, 'Database server', 1, 3, 0, 0);
INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) VALUES (230, 4, 'Wireless controller', 1, 0, 0, 0);

COMMIT;
