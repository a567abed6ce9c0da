-- Sample testlets of exam G47-318: a scenario with one to four single- (S) or
-- multiple-choice (M) sub-questions each (QIds 151..160).

BEGIN TRANSACTION;

INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES
(151, 'Branch office addressing', 'TL', 'I', 'NA', 'R1 routes the branch LAN, so the hosts use R1''s LAN address as their gateway. The /30 links each hold two usable addresses, one per router end. A default route on R1 towards R2 is the simplest way to reach every network beyond the core.', 2),
(152, 'Campus VLANs', 'TL', 'I', 'NA', 'Each VLAN is its own broadcast domain and needs its own subnet. Traffic between VLANs must be routed, for example by a router on a stick with one subinterface per VLAN on an 802.1Q trunk. Access ports carry one untagged VLAN.', 4),
(153, 'DHCP across a router', 'TL', 'B', 'NA', 'DHCP discovery is a broadcast, and routers do not forward broadcasts. A relay agent (helper address) on the router interface that faces the clients turns the broadcast into a unicast to the server. The server picks the pool from the relay''s giaddr.', 5),
(154, 'Troubleshooting a remote site', 'TL', 'A', 'NA', 'A host that reaches its gateway but nothing beyond it points at routing: either the router lacks a route to the destination or the return route is missing. Trace the path hop by hop and check both directions. The wrong mask on a host makes it treat remote addresses as local.', 3),
(155, 'Securing the management plane', 'TL', 'I', 'NA', 'Telnet sends passwords in the clear; SSH encrypts the session. An access class on the vty lines limits who may connect, and local user accounts with privilege levels give each administrator their own login.', 5);

INSERT INTO Testlet_ScmQus (Qid, ScenarioText, NoofQus, Exp_Path) VALUES
(151, 'A branch office connects to the company core through three routers, as the diagram shows. The branch LAN 192.168.10.0/24 sits behind R1, whose LAN interface is 192.168.10.1. R1 and R2 share the link 10.1.12.0/30, R2 and R3 the link 10.1.23.0/30, and R3 connects to the Internet.', 3, 'testlets\branch-office.png'),
(152, 'A small campus has one switch stack and one router. Staff PCs are in VLAN 10 (10.10.10.0/24), printers in VLAN 20 (10.10.20.0/24) and guest Wi-Fi in VLAN 30 (10.10.30.0/24). The router connects to the stack with one physical link, Gi0/0.', 4, 'NA'),
(153, 'Clients on the 172.20.5.0/24 subnet must get their addresses from the DHCP server 172.20.99.10, which sits on another subnet behind the same router. The router interface facing the clients is Gi0/2 with address 172.20.5.1.', 2, 'NA'),
(154, 'Users at a remote site (10.50.0.0/24) can ping their gateway 10.50.0.1 but cannot reach the file server 10.60.0.20 at head office. Head-office hosts can reach each other and the Internet. The remote router has only a connected route for its LAN and a route to 10.60.0.0/24 via the WAN link.', 2, 'NA'),
(155, 'An audit found that the routers of a small company are managed over Telnet with one shared password, and that the vty lines accept connections from any address. The company wants each administrator to log in with a personal account, over an encrypted session, from the management subnet 10.99.0.0/24 only.', 1, 'NA');

INSERT INTO Testlet_ScsubQus (SubQid, SubQname, subqtype, Qid, score) VALUES
(1, 'Which default gateway should the hosts of the branch LAN use?', 'S', 151, 0),
(2, 'How many usable host addresses does each of the point-to-point links provide?', 'S', 151, 0),
(3, 'Which two routes let R1 reach networks beyond R2? (Choose two.)', 'M', 151, 0),
(1, 'How many broadcast domains does the campus have?', 'S', 152, 0),
(2, 'Which two settings are needed on the switch port facing Gi0/0? (Choose two.)', 'M', 152, 0),
(3, 'What must be configured on the router so that staff PCs can print?', 'S', 152, 0),
(4, 'Which address fits a staff PC?', 'S', 152, 0),
(1, 'Why do the clients get no address today?', 'S', 153, 0),
(2, 'Which two statements about the fix are true? (Choose two.)', 'M', 153, 0),
(1, 'Which two causes fit the symptoms? (Choose two.)', 'M', 154, 0),
(2, 'Which command output would you check first on the head-office router?', 'S', 154, 0),
(1, 'Which three changes meet the audit''s goals? (Choose three.)', 'M', 155, 0);

INSERT INTO Testlet_ScAns (Qid, SubQid, AnsId, Answer, CorrectAns, AnsSel) VALUES
(151, 1, 1, '192.168.10.1', 1, 0),
(151, 1, 2, '10.1.12.1', 0, 0),
(151, 1, 3, '10.1.12.2', 0, 0),
(151, 1, 4, '192.168.10.255', 0, 0),
(151, 2, 1, '1', 0, 0),
(151, 2, 2, '2', 1, 0),
(151, 2, 3, '4', 0, 0),
(151, 2, 4, '6', 0, 0),
(151, 3, 1, 'A default route on R1 with next hop 10.1.12.2', 1, 0),
(151, 3, 2, 'A static route on R1 for 10.1.23.0/30 via R2', 1, 0),
(151, 3, 3, 'A route on R1 for 192.168.10.0/24 via R2', 0, 0),
(151, 3, 4, 'A default route on R1 through its LAN interface', 0, 0),
(152, 1, 1, 'One', 0, 0),
(152, 1, 2, 'Two', 0, 0),
(152, 1, 3, 'Three', 1, 0),
(152, 1, 4, 'Four', 0, 0),
(152, 2, 1, 'Trunk mode with 802.1Q tagging', 1, 0),
(152, 2, 2, 'VLANs 10, 20 and 30 allowed on the trunk', 1, 0),
(152, 2, 3, 'Access mode in VLAN 10', 0, 0),
(152, 2, 4, 'Port security with one MAC address', 0, 0),
(152, 3, 1, 'A subinterface per VLAN with an address in each subnet', 1, 0),
(152, 3, 2, 'A second physical link for the printers', 0, 0),
(152, 3, 3, 'A static MAC entry for each printer', 0, 0),
(152, 4, 1, '10.10.10.25/24', 1, 0),
(152, 4, 2, '10.10.20.25/24', 0, 0),
(152, 4, 3, '10.10.30.25/24', 0, 0),
(152, 4, 4, '10.10.10.255/24', 0, 0),
(153, 1, 1, 'The router drops the DHCP discover broadcasts', 1, 0),
(153, 1, 2, 'The server has no pool for 172.20.99.0/24', 0, 0),
(153, 1, 3, 'The clients use static addresses', 0, 0),
(153, 2, 1, 'A helper address 172.20.99.10 goes on Gi0/2', 1, 0),
(153, 2, 2, 'The server needs a pool for 172.20.5.0/24', 1, 0),
(153, 2, 3, 'The helper address goes on the interface facing the server', 0, 0),
(153, 2, 4, 'The clients must be given the server''s address by hand', 0, 0),
(154, 1, 1, 'Head office has no route back to 10.50.0.0/24', 1, 0),
(154, 1, 2, 'The file server''s gateway does not lead to the WAN router', 1, 0),
(154, 1, 3, 'The remote hosts have the wrong gateway', 0, 0),
(154, 1, 4, 'The remote LAN switch is down', 0, 0),
(154, 2, 1, 'The routing table', 1, 0),
(154, 2, 2, 'The ARP cache of a remote host', 0, 0),
(154, 2, 3, 'The spanning-tree state of the LAN switch', 0, 0),
(155, 1, 1, 'Allow only SSH on the vty lines', 1, 0),
(155, 1, 2, 'Apply an access class that permits 10.99.0.0/24', 1, 0),
(155, 1, 3, 'Create a local user account per administrator', 1, 0),
(155, 1, 4, 'Change the shared Telnet password every month', 0, 0),
(155, 1, 5, 'Disable the console port', 0, 0);

COMMIT;
