-- Hot-spot (HS) and tree-view (TW) questions of the sample bank, QIds 201..210.
-- Pictures are drawn by tools/draw_pictures.py into media/Images. An "Image"
-- row of ImgCoord is the correct area: CtlLeft and CtlTop its left and top
-- edges, CtlWidth and CtlHeight its right and bottom edges (twips).

BEGIN TRANSACTION;

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (201,
  'Three PCs of a small office share one connection to the Internet. Click the device that forwards packets between the office network and the Internet.',
  'HS', 'B', 'NA',
  'The router (the round symbol) joins two networks and forwards packets between them by IP address; it is the PCs'' default gateway. The switch only forwards frames inside the office LAN.',
  3);
INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (201, 'PictureBox', 'Images\hs-office.png', 0, 0, 6900, 3300);
INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (201, 'Image', 'NA', 3600, 1680, 4200, 2280);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (202,
  'Click the OSI layer at which routers choose the path of a packet.',
  'HS', 'B', 'NA',
  'Routing happens at layer 3, the network layer: routers read the destination IP address and look it up in their routing table. Switches work at layer 2 and hubs at layer 1.',
  1);
INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (202, 'PictureBox', 'Images\hs-osi.png', 0, 0, 6900, 6300);
INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (202, 'Image', 'NA', 300, 3780, 6600, 4410);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (203,
  'The company''s public web site and its internal file server both sit behind the firewall. Click the server that is placed correctly for a service reached from the Internet.',
  'HS', 'I', 'NA',
  'A server that the Internet must reach belongs in the DMZ, a separate segment behind the firewall. If it is broken into, the attacker still has to pass the firewall to reach the inside LAN, where the file server stays.',
  5);
INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (203, 'PictureBox', 'Images\hs-dmz.png', 0, 0, 6900, 3900);
INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (203, 'Image', 'NA', 5100, 825, 5925, 1920);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (204,
  'Put each device under the OSI layer (1 Physical, 2 Data link, 3 Network) at which it forwards traffic: select the device in the list, click the layer in the tree and press <<.',
  'TW', 'B', 'NA',
  'Hubs and repeaters only repeat electrical signals (layer 1). Switches and bridges forward frames by MAC address (layer 2). Routers forward packets by IP address (layer 3).',
  4);
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (204, 1, 0, 'Lower layers');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (204, 11, 1, 'Layer 1');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (204, 12, 1, 'Layer 2');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (204, 2, 0, 'Upper layers');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (204, 13, 2, 'Layer 3');
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (204, 1, 'Hub', 11);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (204, 2, 'Repeater', 11);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (204, 3, 'Switch', 12);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (204, 4, 'Bridge', 12);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (204, 5, 'Router', 13);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (205,
  'Put each application protocol under the transport protocol it normally runs over.',
  'TW', 'I', 'NA',
  'HTTP, SSH and SMTP need reliable, ordered delivery and run over TCP. DHCP, TFTP and SNMP send short requests and answers and run over UDP.',
  5);
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (205, 1, 0, 'Reliable');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (205, 11, 1, 'TCP');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (205, 2, 0, 'Datagram');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (205, 12, 2, 'UDP');
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (205, 1, 'HTTP', 11);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (205, 2, 'SSH', 11);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (205, 3, 'SMTP', 11);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (205, 4, 'DHCP', 12);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (205, 5, 'TFTP', 12);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (205, 6, 'SNMP', 12);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (206,
  'Sort the addresses by their kind.',
  'TW', 'I', 'NA',
  '10.20.30.40 and 192.168.1.10 are private IPv4 addresses, 8.8.8.8 is a public one, 127.0.0.1 is the IPv4 loopback address, and fe80::1 is an IPv6 link-local address, valid only on its own link.',
  2);
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (206, 1, 0, 'IPv4');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (206, 11, 1, 'Private');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (206, 12, 1, 'Public');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (206, 13, 1, 'Loopback');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (206, 2, 0, 'IPv6');
INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (206, 21, 2, 'Link-local');
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (206, 1, '192.168.1.10', 11);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (206, 2, '10.20.30.40', 11);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (206, 3, '8.8.8.8', 12);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (206, 4, '127.0.0.1', 13);
INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (206, 5, 'fe80::1', 21);

COMMIT;
