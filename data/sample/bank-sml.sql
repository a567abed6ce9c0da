-- Sample simlets of exam G47-318: router tasks told in text, with one to four
-- single- (S) or multiple-choice (M) sub-questions each (QIds 161..170).

BEGIN TRANSACTION;

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES
(161, 'OSPF neighbours on a branch router', 'SML', 'I', 'NA', 'show ip ospf neighbor lists the adjacencies and their state; FULL means the databases are synchronised. Neighbours must agree on area, hello and dead timers and subnet, so a mismatched hello interval keeps an adjacency from forming. show ip route marks OSPF routes with O.', 3),
(162, 'Interface status on an access switch', 'SML', 'B', 'NA', 'show interfaces status gives one line per port with its VLAN, duplex and speed. "err-disabled" means a protection feature such as port security shut the port; shutdown then no shutdown brings it back once the cause is fixed.', 4),
(163, 'NAT for a small office', 'SML', 'I', 'NA', 'Inside local addresses are the private ones on the LAN; the inside global address is what the Internet sees. PAT (overload) lets many hosts share one public address by port number. show ip nat translations lists the active entries.', 5),
(164, 'Static routing between two sites', 'SML', 'B', 'NA', 'A static route names the destination network, its mask and the next hop (or exit interface). The next hop must be reachable over a connected network. A route with a higher administrative distance serves as a floating backup.', 3),
(165, 'Access list on the WAN edge', 'SML', 'A', 'NA', 'Extended access lists match source, destination, protocol and ports and are read top down; the first match wins and an implicit deny ends every list. Place extended lists close to the source of the traffic they filter.', 5);

INSERT INTO Simlet_Mqus (Qid, QName, Exp_Conf, Noofqus) VALUES
(161, 'Connect to router BR1 and use show commands to find out why it has only one OSPF neighbour on its WAN links, then answer the questions below.', 'NA', 3),
(162, 'Log in to switch SW2 and look at the state of its ports. Users on port Fa0/7 report that they have no network access since this morning.', 'NA', 2),
(163, 'Router EDGE1 translates the addresses of the office LAN 192.168.50.0/24 to its outside address 203.0.113.10. Inspect its NAT configuration & translations.', 'NA', 4),
(164, 'Routers HQ and SITE2 are joined by the link 10.0.12.0/30 (HQ .1, SITE2 .2). Look at the routing tables of both routers; SITE2 cannot reach the HQ server subnet 10.20.0.0/24.', 'NA', 2),
(165, 'Router GW1 filters traffic from the Internet with an extended access list on Gi0/0. Web users report that they cannot reach the public web server 198.51.100.80.', 'NA', 1);

INSERT INTO Simlet_SubQus (Qid, SubQid, SubQname, SQtype, Score) VALUES
(161, 1, 'Which command lists BR1''s OSPF neighbours and their states?', 'S', 0),
(161, 2, 'Which two mismatches stop an OSPF adjacency from forming? (Choose two.)', 'M', 0),
(161, 3, 'How are OSPF routes marked in the output of show ip route?', 'S', 0),
(162, 1, 'What does the state err-disabled of Fa0/7 mean?', 'S', 0),
(162, 2, 'Which two steps bring the port back for good? (Choose two.)', 'M', 0),
(163, 1, 'Which address is an inside global address here?', 'S', 0),
(163, 2, 'Which keyword lets all LAN hosts share the one outside address?', 'S', 0),
(163, 3, 'Which two commands help to check the translation? (Choose two.)', 'M', 0),
(163, 4, 'On which interface does the command ip nat inside belong?', 'S', 0),
(164, 1, 'Which static route on SITE2 lets it reach the server subnet?', 'S', 0),
(164, 2, 'Which two statements about a floating static route are true? (Choose two.)', 'M', 0),
(165, 1, 'Which two entries, placed before the final deny, let web users in? (Choose two.)', 'M', 0);

INSERT INTO Simlet_Ans (Qid, SubQid, AnsId, Answer, CorrectAns, AnsSel) VALUES
(161, 1, 1, 'show ip ospf neighbor', 1, 0),
(161, 1, 2, 'show ip protocols', 0, 0),
(161, 1, 3, 'show cdp neighbors', 0, 0),
(161, 1, 4, 'show ip interface brief', 0, 0),
(161, 2, 1, 'Different hello intervals', 1, 0),
(161, 2, 2, 'Different area numbers on the link', 1, 0),
(161, 2, 3, 'Different router IDs', 0, 0),
(161, 2, 4, 'Different interface descriptions', 0, 0),
(161, 3, 1, 'O', 1, 0),
(161, 3, 2, 'R', 0, 0),
(161, 3, 3, 'S', 0, 0),
(161, 3, 4, 'D', 0, 0),
(162, 1, 1, 'A protection feature has shut the port', 1, 0),
(162, 1, 2, 'The cable is unplugged', 0, 0),
(162, 1, 3, 'The port is in the wrong VLAN', 0, 0),
(162, 2, 1, 'Remove the cause, such as an unknown device on the port', 1, 0),
(162, 2, 2, 'Enter shutdown and then no shutdown on the port', 1, 0),
(162, 2, 3, 'Reload the switch', 0, 0),
(162, 2, 4, 'Clear the MAC address table of VLAN 1', 0, 0),
(163, 1, 1, '203.0.113.10', 1, 0),
(163, 1, 2, '192.168.50.1', 0, 0),
(163, 1, 3, '192.168.50.0', 0, 0),
(163, 2, 1, 'overload', 1, 0),
(163, 2, 2, 'static', 0, 0),
(163, 2, 3, 'extendable', 0, 0),
(163, 3, 1, 'show ip nat translations', 1, 0),
(163, 3, 2, 'show ip nat statistics', 1, 0),
(163, 3, 3, 'show vlan brief', 0, 0),
(163, 3, 4, 'show spanning-tree', 0, 0),
(163, 4, 1, 'The interface facing the office LAN', 1, 0),
(163, 4, 2, 'The interface facing the Internet', 0, 0),
(163, 4, 3, 'The loopback interface', 0, 0),
(164, 1, 1, 'ip route 10.20.0.0 255.255.255.0 10.0.12.1', 1, 0),
(164, 1, 2, 'ip route 10.20.0.0 255.255.255.0 10.0.12.2', 0, 0),
(164, 1, 3, 'ip route 10.0.12.0 255.255.255.252 10.20.0.1', 0, 0),
(164, 2, 1, 'It has a higher administrative distance than the main route', 1, 0),
(164, 2, 2, 'It enters the routing table only when the main route is gone', 1, 0),
(164, 2, 3, 'It is always preferred over a dynamic route', 0, 0),
(164, 2, 4, 'It needs a routing protocol to be configured', 0, 0),
(165, 1, 1, 'permit tcp any host 198.51.100.80 eq 80', 1, 0),
(165, 1, 2, 'permit tcp any host 198.51.100.80 eq 443', 1, 0),
(165, 1, 3, 'permit udp any host 198.51.100.80 eq 80', 0, 0),
(165, 1, 4, 'deny ip any any log', 0, 0);

COMMIT;
