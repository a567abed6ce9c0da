-- Fill-in questions of the sample bank: F1 (blanks in the text) and F2 (boxes
-- on a picture). QIds 191..200. Pictures are drawn by tools/draw_pictures.py
-- into media/Images. A line break inside a question is CR LF.

BEGIN TRANSACTION;

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (191,
  'Web traffic normally uses TCP port *************** for HTTP and port *************** for HTTPS.',
  'F1', 'B', 'NA',
  'HTTP servers listen on TCP port 80 by default and HTTPS (HTTP over TLS) on TCP port 443. Other ports can be configured, but then the port has to be named in the URL.',
  5);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (191, 1, '80', 1);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (191, 2, '443', 1);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (192,
  'Complete the prefix lengths of the three private IPv4 address ranges:' || char(13) || char(10) ||
  '10.0.0.0/***************' || char(13) || char(10) ||
  '172.16.0.0/***************' || char(13) || char(10) ||
  '192.168.0.0/***************',
  'F1', 'I', 'NA',
  'The private ranges are 10.0.0.0/8, 172.16.0.0/12 (172.16.0.0 to 172.31.255.255) and 192.168.0.0/16. Addresses from these ranges are not routed on the Internet and are usually translated by NAT at the edge of the network.',
  2);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (192, 1, '8', 1);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (192, 2, '12', 1);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (192, 3, '16', 1);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (193,
  'DNS turns host names into *************** addresses.' || char(13) || char(10) ||
  'DHCP gives a client its address for a limited time, called the ***************.',
  'F1', 'B', 'NA',
  'DNS resolves names such as www.example.com to IP addresses. A DHCP server hands out an address together with a lease time; the client renews the lease before it runs out or gives the address back.',
  5);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (193, 1, 'IP', 1);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (193, 2, 'lease', 1);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (194,
  'Protocols & ports:' || char(13) || char(10) ||
  '*************** gives encrypted remote logins on TCP port 22.' || char(13) || char(10) ||
  'TFTP sends its files over the transport protocol ***************.',
  'F1', 'I', 'NA',
  'SSH replaced Telnet for remote administration because it encrypts the whole session; it listens on TCP port 22. TFTP is a very small file transfer protocol that runs over UDP port 69 and has no authentication.',
  1);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (194, 1, 'SSH', 1);
INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (194, 2, 'UDP', 1);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (195,
  'Write the name of each layer of the TCP/IP model into its box. Use the names Application, Transport, Internet and Link.',
  'F2', 'B', 'NA',
  'From the top, the TCP/IP model has the application layer (HTTP, DNS, SMTP), the transport layer (TCP, UDP), the internet layer (IP, ICMP) and the link layer (Ethernet, Wi-Fi).',
  1);
INSERT INTO Type1ImagePath (QID, ImgPathType1) VALUES (195, 'Images\tcpip-layers.png');
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (195, 'PictureBox', 0, 0, 3750, 6900, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (195, 'TextBox', 780, 3000, 375, 1350, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (195, 'TextBox', 1530, 3000, 375, 1350, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (195, 'TextBox', 2280, 3000, 375, 1350, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (195, 'TextBox', 3030, 3000, 375, 1350, 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (195, 1, 'Application', 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (195, 2, 'Transport', 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (195, 3, 'Internet', 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (195, 4, 'Link', 1);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (196,
  'Three PCs of a small office reach the Internet. Name the two devices under the empty boxes (one word each).',
  'F2', 'B', 'NA',
  'The PCs plug into a switch, which forwards frames inside the office LAN by MAC address. The router joins the LAN to the provider''s network and forwards packets between networks by IP address; it is also the PCs'' default gateway.',
  4);
INSERT INTO Type1ImagePath (QID, ImgPathType1) VALUES (196, 'Images\small-office.png');
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (196, 'PictureBox', 0, 0, 3900, 6900, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (196, 'TextBox', 2280, 975, 375, 1350, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (196, 'TextBox', 2400, 3225, 375, 1350, 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (196, 1, 'Switch', 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (196, 2, 'Router', 1);

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (197,
  'The upper three OSI layers pass plain data. Write the name of the data unit of each lower layer into its box (Segment, Packet, Frame or Bits).',
  'F2', 'I', 'NA',
  'The transport layer cuts the data into segments, the network layer puts each segment into a packet with IP addresses, the data link layer puts the packet into a frame with MAC addresses, and the physical layer sends the frame as bits.',
  1);
INSERT INTO Type1ImagePath (QID, ImgPathType1) VALUES (197, 'Images\encapsulation.png');
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (197, 'PictureBox', 0, 0, 6300, 6900, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (197, 'TextBox', 3135, 4500, 375, 1350, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (197, 'TextBox', 3915, 4500, 375, 1350, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (197, 'TextBox', 4695, 4500, 375, 1350, 1);
INSERT INTO Coordinates1 (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) VALUES (197, 'TextBox', 5475, 4500, 375, 1350, 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (197, 1, 'Segment', 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (197, 2, 'Packet', 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (197, 3, 'Frame', 1);
INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (197, 4, 'Bits', 1);

COMMIT;
