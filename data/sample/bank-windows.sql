-- Questions with an exhibit picture, an HTML flash card and a Flash simulation
-- (QIds 901..904). Their media files lie in data/media, made by
-- data/sample/tools/make_media.py.
INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (901, 'Refer to the exhibit. Every switch connects to one router and four hosts share each pair of switches. How many broadcast domains does the campus have if each router interface is its own subnet and no VLANs are used?', 'S', 'I', 'exhibits\campus-network.png', 'Routers do not forward broadcasts, so every router interface bounds a broadcast domain. Each of the four switches hangs off its own router interface and forms one broadcast domain with its hosts; the three router-to-router links are further broadcast domains, giving 4 + 3 = 7.', 3);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (901, 1, '7', 1);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (901, 2, '4', 0);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (901, 3, '1', 0);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (901, 4, '16', 0);
INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (902, 'Refer to the exhibit. The two routers are joined by a point-to-point serial link. Which prefix length wastes no host addresses on that link?', 'S', 'B', 'exhibits\serial-link.png', 'A point-to-point link needs exactly two host addresses. A /30 gives four addresses of which two are usable; a /31 (RFC 3021) gives exactly two addresses with no network or broadcast address, so it wastes none.', 2);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (902, 1, '/31', 1);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (902, 2, '/30', 0);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (902, 3, '/29', 0);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (902, 4, '/24', 0);
INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (903, 'In which Spanning Tree port state does a port learn MAC addresses but not yet forward frames?', 'S', 'B', 'NA', 'NA', 4);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (903, 1, 'Learning', 1);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (903, 2, 'Listening', 0);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (903, 3, 'Blocking', 0);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (903, 4, 'Forwarding', 0);
INSERT INTO tblhtmlfilepath (Qid, htmlfilepath) VALUES (903, 'flashcards\stp-states.htm');
INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES (904, 'Watch the simulation of a switch being set up with two VLANs. Which command assigns an access port to VLAN 20?', 'S', 'I', 'simulations\vlan-setup.swf', 'In interface configuration mode, "switchport access vlan 20" puts an access port into VLAN 20. "vlan 20" only creates the VLAN, "switchport mode trunk" makes the port a trunk, and "encapsulation dot1q 20" belongs to a router subinterface.', 4);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (904, 1, 'switchport access vlan 20', 1);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (904, 2, 'vlan 20', 0);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (904, 3, 'switchport mode trunk', 0);
INSERT INTO Answers (QId, "Index", Answer, CorrectAns) VALUES (904, 4, 'encapsulation dot1q 20', 0);
