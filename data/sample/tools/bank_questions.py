"""Question content of the sample exam G47-318 (Grivelta+).

Each entry: (difficulty, question text, options, explanation[, check]).
Options marked with a leading "*" are correct. generate_bank.py shuffles the
options with a fixed seed, so the order written here does not matter; keep
options free of position words such as "all of the above".

A check, when present, recomputes the answer of a calculation question from
first principles (ipaddress module) and must return True; the generator
refuses to write bank.sql otherwise.
"""

import ipaddress


def net(text):
    return ipaddress.ip_network(text, strict=False)


def iface(text):
    return ipaddress.ip_interface(text)


CATEGORIES = [
    "Network Fundamentals",
    "IP Addressing and Subnetting",
    "Routing",
    "Switching and VLANs",
    "Network Security and Services",
]

FUNDAMENTALS = [
    ("B",
     "Which OSI layer is responsible for logical addressing and for selecting a path between different networks?",
     ["*Network layer", "Data link layer", "Transport layer", "Session layer"],
     "The network layer (Layer 3) carries logical addresses such as IP addresses and routers use them to choose a path between networks. "
     "The data link layer only delivers frames on the local segment, the transport layer provides end-to-end delivery between applications, "
     "and the session layer manages dialogs between applications."),

    ("B",
     "What is the protocol data unit (PDU) called at the transport layer when TCP is used?",
     ["*Segment", "Frame", "Packet", "Bit"],
     "TCP encapsulates application data into segments. Packets are the network-layer PDU, frames the data-link PDU and bits the physical-layer unit."),

    ("I",
     "Which two features does TCP provide that UDP does not? (Choose two.)",
     ["*A three-way handshake that sets up a connection before data is sent",
      "*Retransmission of lost data using sequence & acknowledgment numbers",
      "A smaller, fixed 8-byte header",
      "Delivery without any connection setup, which suits real-time voice"],
     "TCP is connection-oriented: it opens a session with a three-way handshake and uses sequence and acknowledgment numbers to detect and resend lost data. "
     "The fixed 8-byte header and connectionless delivery are properties of UDP, not TCP."),

    ("B",
     "How many bits long is an Ethernet MAC address?",
     ["*48", "32", "64", "128"],
     "A MAC address is 48 bits (6 bytes), usually written as 12 hexadecimal digits. 32 bits is the length of an IPv4 address, 128 bits that of an IPv6 address, "
     "and 64 bits is the length of an EUI-64 identifier, not of an Ethernet MAC address."),

    ("I",
     "A host needs to send an IPv4 packet to another host on its own subnet, but it does not know that host's MAC address. What does it do?",
     ["*It broadcasts an ARP request asking which device owns the destination IPv4 address",
      "It sends the frame to the MAC address of its default gateway",
      "It sends a DNS query to learn the destination MAC address",
      "It sends an ICMPv6 Neighbor Solicitation to the solicited-node multicast address"],
     "For a destination on the local subnet the host resolves the IPv4 address itself with ARP: it broadcasts a request and the owner answers with its MAC address. "
     "The default gateway is only used for remote destinations, DNS resolves names rather than MAC addresses, and Neighbor Solicitation is the IPv6 equivalent of ARP."),

    ("I",
     "A host sends a packet to a server on a remote subnet. Which destination MAC address does the frame carry when it leaves the host?",
     ["*The MAC address of the host's default gateway",
      "The MAC address of the remote server",
      "The broadcast MAC address FF:FF:FF:FF:FF:FF",
      "The MAC address of the host's DNS server"],
     "MAC addresses only have meaning on the local link, so a frame for a remote destination is addressed to the router that acts as the host's default gateway, "
     "while the IP header keeps the server's address. The server's MAC address is never seen on the sender's segment, and the frame is neither broadcast nor sent to the DNS server."),

    ("B",
     "Which layer of the TCP/IP model corresponds to the session, presentation and application layers of the OSI model?",
     ["*Application", "Transport", "Internet", "Network access"],
     "The TCP/IP application layer combines the functions of OSI layers 5, 6 and 7. The transport layer maps to OSI layer 4, the internet layer to layer 3, "
     "and the network access (link) layer to layers 1 and 2."),

    ("I",
     "In which order are the messages of the TCP three-way handshake sent?",
     ["*SYN, SYN-ACK, ACK", "SYN, ACK, FIN", "ACK, SYN, SYN-ACK", "SYN, FIN-ACK, ACK"],
     "The client sends SYN, the server answers with SYN-ACK (its own SYN plus an acknowledgment of the client's), and the client confirms with ACK. "
     "FIN is used to close a connection, not to open one."),

    ("I",
     "Which field of an Ethernet frame does the receiver use to detect transmission errors?",
     ["*Frame Check Sequence (FCS)", "EtherType", "Preamble", "Destination MAC address"],
     "The FCS holds a CRC computed over the frame; the receiver recomputes it and discards the frame if the values differ. "
     "EtherType identifies the payload protocol, the preamble synchronizes the receiver's clock, and the destination MAC address selects the receiver."),

    ("B",
     "Which two devices create a separate collision domain on each of their ports? (Choose two.)",
     ["*Switch", "*Router", "Hub", "Repeater"],
     "Switches and routers buffer frames and forward them port by port, so every port is its own collision domain. "
     "Hubs and repeaters simply regenerate bits out of every port, so all devices attached to them share one collision domain."),

    ("B",
     "What is the maximum cable length of a 1000BASE-T link over Category 5e or Category 6 twisted pair?",
     ["*100 meters", "185 meters", "500 meters", "2000 meters"],
     "Twisted-pair Ethernet standards, including 1000BASE-T, allow up to 100 meters per segment. "
     "185 meters and 500 meters were the limits of the old thin and thick coaxial Ethernet, and longer distances need fiber."),

    ("I",
     "Which two statements about full-duplex Ethernet are true? (Choose two.)",
     ["*A device can send and receive at the same time",
      "*Collision detection (CSMA/CD) is not needed on the link",
      "It requires the devices to be connected through a hub",
      "It is only supported on fiber-optic links"],
     "Full duplex uses separate paths for sending and receiving on a point-to-point link, so both ends transmit at once and collisions cannot occur, which makes CSMA/CD unnecessary. "
     "Hubs force half duplex, and full duplex works on both copper and fiber."),

    ("E",
     "Which TCP mechanism lets a receiver tell the sender how much data it may send before it must wait for an acknowledgment?",
     ["*The window size (sliding window)", "The sequence number", "The checksum", "The urgent pointer"],
     "The window field advertises how many bytes the receiver can currently accept, which is TCP's flow-control mechanism. "
     "Sequence numbers order the bytes, the checksum detects corruption, and the urgent pointer marks urgent data; none of them limits the amount in flight."),

    ("B",
     "Which well-known port does HTTPS use by default?",
     ["*TCP 443", "TCP 80", "TCP 22", "UDP 53"],
     "HTTPS (HTTP over TLS) listens on TCP port 443 by default. TCP 80 is plain HTTP, TCP 22 is SSH, and UDP 53 is DNS."),

    ("I",
     "Which three application protocols use TCP as their transport protocol? (Choose three.)",
     ["*SSH", "*FTP", "*SMTP", "TFTP", "SNMP"],
     "SSH (port 22), FTP (ports 20 and 21) and SMTP (port 25) all run over TCP because they need reliable delivery. "
     "TFTP (UDP 69) and SNMP (UDP 161/162) use UDP."),

    ("I",
     "What does the Organizationally Unique Identifier (OUI) in a MAC address identify?",
     ["*The manufacturer of the network interface, encoded in the first 24 bits",
      "The individual interface, encoded in the last 24 bits",
      "The VLAN the interface belongs to",
      "The IP subnet the interface is connected to"],
     "The first 24 bits of a MAC address are the OUI assigned by the IEEE to a manufacturer; the last 24 bits are assigned by the manufacturer to the individual interface. "
     "A MAC address carries no VLAN or IP subnet information."),

    ("I",
     "Which two statements about ICMP are true? (Choose two.)",
     ["*The ping utility uses ICMP echo request and echo reply messages",
      "*ICMP messages are carried directly inside IP packets and have no port numbers",
      "ICMP runs over TCP port 7",
      "ICMP guarantees the delivery of IP packets"],
     "ICMP is carried directly in IP (protocol number 1) and reports errors and diagnostics; ping sends echo requests and waits for echo replies. "
     "It does not use TCP or UDP ports, and it only reports problems, it does not make delivery reliable."),

    ("I",
     "Which two statements about single-mode fiber compared with multimode fiber are true? (Choose two.)",
     ["*It has a smaller core diameter",
      "*It supports much longer distances",
      "It is usually driven by inexpensive LED light sources",
      "It is mainly used for short patch cables inside a rack"],
     "Single-mode fiber has a very thin core (about 9 micrometers) that carries a single light path, so there is little dispersion and links can span many kilometers, usually with laser sources. "
     "LED sources and short in-building runs are typical of multimode fiber."),

    ("E",
     "Which EtherType value in an Ethernet II frame indicates that the payload is an IPv4 packet?",
     ["*0x0800", "0x0806", "0x86DD", "0x8100"],
     "0x0800 identifies IPv4. 0x0806 identifies ARP, 0x86DD identifies IPv6, and 0x8100 marks an 802.1Q VLAN tag."),

    ("I",
     "What is the standard maximum transmission unit (MTU), meaning the largest payload, of an Ethernet frame?",
     ["*1500 bytes", "1518 bytes", "9000 bytes", "64 bytes"],
     "Standard Ethernet carries at most 1500 bytes of payload. 1518 bytes is the whole untagged frame including the 14-byte header and 4-byte FCS, "
     "9000 bytes is a common jumbo-frame size that is not standard, and 64 bytes is the minimum frame size."),

    ("I",
     "Which two statements compare the 2.4 GHz Wi-Fi band with the 5 GHz band correctly? (Choose two.)",
     ["*The 2.4 GHz band offers fewer non-overlapping channels",
      "*At the same power, 2.4 GHz signals usually reach farther and pass through walls better",
      "The 2.4 GHz band offers more non-overlapping channels",
      "The 2.4 GHz band is free of interference from microwave ovens and Bluetooth devices"],
     "The 2.4 GHz band has only three or four non-overlapping channels, depending on the region, while 5 GHz offers many more. "
     "Lower frequencies attenuate less, so 2.4 GHz covers a larger area, but the band is shared with microwave ovens, Bluetooth and other devices."),

    ("I",
     "Which set of 2.4 GHz channels is commonly used for non-overlapping Wi-Fi coverage in North America?",
     ["*1, 6 and 11", "1, 5 and 9", "2, 7 and 12", "3, 8 and 13"],
     "Channels in the 2.4 GHz band are 5 MHz apart while a channel is about 20 MHz wide, so channels 1, 6 and 11 are the set of three that do not overlap within channels 1 to 11, which are the ones used there. "
     "The other sets either overlap because their channels are only four apart, or rely on channels 12 and 13, which are not normally used in North America."),

    ("B",
     "Which two functions belong to the data link layer? (Choose two.)",
     ["*Framing data for transmission on the physical medium",
      "*Physical (MAC) addressing for delivery on the local segment",
      "Reliable end-to-end delivery between applications",
      "Choosing a path between different networks"],
     "The data link layer builds frames and uses MAC addresses to deliver them across one link or segment. "
     "Reliable end-to-end delivery is a transport-layer function, and path selection between networks belongs to the network layer."),

    ("E",
     "A receiver gets a TCP segment with sequence number 1000 that carries 500 bytes of data, with no data missing before it. Which acknowledgment number does the receiver send?",
     ["*1500", "1000", "1501", "500"],
     "The acknowledgment number is the sequence number of the next byte the receiver expects. The segment covered bytes 1000 through 1499, so the receiver acknowledges 1500."),

    ("I",
     "Why do wireless LANs use CSMA/CA rather than CSMA/CD?",
     ["*A radio cannot reliably detect a collision while it is transmitting, so stations try to avoid collisions with random backoff and acknowledgments",
      "Wireless frames are short enough that collisions never happen",
      "Access points pass a token between stations so only one may transmit",
      "CSMA/CA lets stations detect collisions faster and send a jam signal"],
     "A transmitting radio drowns out other signals, so it cannot listen for collisions; instead 802.11 stations wait for a clear channel plus a random backoff and rely on acknowledgments. "
     "Collisions do occur on wireless, 802.11 does not pass a token, and detecting collisions with a jam signal is how CSMA/CD works."),

    ("E",
     "Which three fields does the UDP header contain? (Choose three.)",
     ["*Source port", "*Length", "*Checksum", "Sequence number", "Acknowledgment number"],
     "The UDP header has just four fields: source port, destination port, length and checksum. "
     "Sequence and acknowledgment numbers exist only in TCP, because UDP offers no ordering or reliability."),

    ("I",
     "In which order is user data encapsulated as it moves down the stack on a sending host?",
     ["*Data, segment, packet, frame, bits",
      "Data, packet, segment, frame, bits",
      "Data, frame, packet, segment, bits",
      "Bits, frame, packet, segment, data"],
     "The transport layer adds its header to form a segment, the network layer adds the IP header to form a packet, the data link layer adds a header and trailer to form a frame, "
     "and the physical layer sends it as bits. Bits, frame, packet, segment, data is the order of de-encapsulation on the receiver."),

    ("E",
     "What is the purpose of a gratuitous ARP?",
     ["*A host announces its own IP-to-MAC mapping without being asked, so neighbors update their caches and address conflicts can be detected",
      "A host resolves the MAC address of its default gateway",
      "A host requests an IP address from a DHCP server",
      "A router clears the ARP caches of all hosts on the segment"],
     "A gratuitous ARP is an unsolicited ARP message about the sender's own address; it refreshes neighbors' caches, for example after a failover, and reveals a duplicate address if someone answers. "
     "Resolving the gateway is an ordinary ARP request, address assignment is done by DHCP, and ARP has no message that clears other devices' caches."),

    ("B",
     "Which range of port numbers is known as the well-known ports?",
     ["*0 through 1023", "1024 through 49151", "49152 through 65535", "0 through 255"],
     "Ports 0 to 1023 are the well-known ports assigned to common services. 1024 to 49151 are registered ports, and 49152 to 65535 are dynamic (ephemeral) ports used by clients."),
]

ADDRESSING = [
    ("B",
     "How many usable host addresses does a /24 IPv4 subnet provide?",
     ["*254", "256", "255", "252"],
     "A /24 leaves 8 host bits, giving 2^8 = 256 addresses. The all-zeros address is the network address and the all-ones address is the broadcast address, leaving 254 usable host addresses.",
     lambda: net("192.0.2.0/24").num_addresses - 2 == 254),

    ("I",
     "A host is configured with 192.168.10.77/26. What is the network address of its subnet?",
     ["*192.168.10.64", "192.168.10.0", "192.168.10.76", "192.168.10.128"],
     "A /26 mask (255.255.255.192) creates blocks of 64 in the last octet: 0, 64, 128 and 192. The address .77 falls in the block that starts at .64, so the network address is 192.168.10.64.",
     lambda: str(net("192.168.10.77/26").network_address) == "192.168.10.64"),

    ("I",
     "What is the broadcast address of the subnet that contains 172.16.45.130/25?",
     ["*172.16.45.255", "172.16.45.127", "172.16.45.128", "172.16.255.255"],
     "A /25 splits the last octet into two blocks of 128: 0-127 and 128-255. The address .130 is in the upper block, whose last address, 172.16.45.255, is the broadcast address. "
     "172.16.45.128 is that subnet's network address.",
     lambda: str(net("172.16.45.130/25").broadcast_address) == "172.16.45.255"),

    ("I",
     "A subnet must hold 50 hosts. Which subnet mask provides enough addresses while wasting the fewest?",
     ["*255.255.255.192", "255.255.255.224", "255.255.255.128", "255.255.255.240"],
     "255.255.255.192 (/26) leaves 6 host bits, giving 62 usable addresses, the smallest block that fits 50 hosts. "
     "/27 (255.255.255.224) gives only 30 and /28 (255.255.255.240) only 14 hosts, while /25 (255.255.255.128) gives 126 and wastes more.",
     lambda: (net("10.0.0.0/26").num_addresses - 2 >= 50
              and net("10.0.0.0/27").num_addresses - 2 < 50
              and str(net("10.0.0.0/26").netmask) == "255.255.255.192")),

    ("E",
     "The network 10.0.0.0/8 must be divided into at least 1000 equal subnets, each as large as possible. Which prefix length should be used?",
     ["*/18", "/17", "/19", "/20"],
     "Borrowing n bits gives 2^n subnets; 2^9 = 512 is too few and 2^10 = 1024 is enough, so 10 bits are borrowed and /8 becomes /18. "
     "/17 gives only 512 subnets, and /19 or /20 give enough subnets but make each one smaller than necessary.",
     lambda: 2 ** (18 - 8) >= 1000 and 2 ** (17 - 8) < 1000),

    ("I",
     "Which of these IPv4 addresses is a private address as defined in RFC 1918?",
     ["*172.20.5.1", "172.32.1.1", "192.169.1.1", "11.0.0.1"],
     "The RFC 1918 private block 172.16.0.0/12 covers 172.16.0.0 through 172.31.255.255, so 172.20.5.1 is private. "
     "172.32.1.1 lies just outside that block, 192.169.1.1 is outside 192.168.0.0/16, and 11.0.0.1 is outside 10.0.0.0/8.",
     lambda: (iface("172.20.5.1/32").ip in net("172.16.0.0/12")
              and not any(ipaddress.ip_address(a) in n
                          for a in ("172.32.1.1", "192.169.1.1", "11.0.0.1")
                          for n in (net("10.0.0.0/8"), net("172.16.0.0/12"), net("192.168.0.0/16"))))),

    ("B",
     "Which three address blocks are the private IPv4 ranges defined in RFC 1918? (Choose three.)",
     ["*10.0.0.0/8", "*172.16.0.0/12", "*192.168.0.0/16", "169.254.0.0/16", "100.64.0.0/10"],
     "RFC 1918 reserves 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16 for private use. "
     "169.254.0.0/16 is the link-local (automatic) range, and 100.64.0.0/10 is shared address space for carrier-grade NAT, defined separately in RFC 6598."),

    ("B",
     "A workstation shows the IPv4 address 169.254.38.12. What is the most likely reason?",
     ["*It could not reach a DHCP server and assigned itself a link-local address",
      "An administrator configured it with a static public address",
      "It is using its loopback address",
      "It has joined a multicast group"],
     "Addresses in 169.254.0.0/16 are link-local addresses that a host picks for itself when DHCP fails. "
     "They are not public addresses, the loopback range is 127.0.0.0/8, and IPv4 multicast uses 224.0.0.0/4."),

    ("I",
     "Which address can be assigned to a host in the subnet 192.168.1.32/27?",
     ["*192.168.1.62", "192.168.1.32", "192.168.1.63", "192.168.1.64"],
     "A /27 is a block of 32 addresses, so 192.168.1.32/27 spans .32 to .63. The network address .32 and the broadcast address .63 cannot be assigned, "
     "which leaves .33 to .62; .64 belongs to the next subnet.",
     lambda: (ipaddress.ip_address("192.168.1.62") in list(net("192.168.1.32/27").hosts())
              and not any(ipaddress.ip_address(a) in list(net("192.168.1.32/27").hosts())
                          for a in ("192.168.1.32", "192.168.1.63", "192.168.1.64")))),

    ("E",
     "Host A is 10.1.1.14/28 and host B is 10.1.1.18/28. Which statement is true?",
     ["*They are on different subnets, so traffic between them must pass through a router",
      "They are on the same subnet and can reach each other directly",
      "The broadcast address of host A's subnet is 10.1.1.31",
      "The network address of host B's subnet is 10.1.1.0"],
     "A /28 creates blocks of 16: host A is in 10.1.1.0/28 (.0 to .15) and host B is in 10.1.1.16/28 (.16 to .31), so they need a router to communicate. "
     "Host A's broadcast address is 10.1.1.15, and host B's network address is 10.1.1.16.",
     lambda: (net("10.1.1.14/28") != net("10.1.1.18/28")
              and str(net("10.1.1.14/28").broadcast_address) == "10.1.1.15"
              and str(net("10.1.1.18/28").network_address) == "10.1.1.16")),

    ("I",
     "Which single route summarizes 192.168.8.0/24, 192.168.9.0/24, 192.168.10.0/24 and 192.168.11.0/24 most precisely?",
     ["*192.168.8.0/22", "192.168.8.0/21", "192.168.0.0/20", "192.168.8.0/23"],
     "The third octets 8 to 11 are 000010xx in binary, so the first 22 bits are common and 192.168.8.0/22 covers exactly these four networks. "
     "/21 and /20 also include networks that are not in the list, and /23 covers only 192.168.8.0 and 192.168.9.0.",
     lambda: list(ipaddress.collapse_addresses(net("192.168.%d.0/24" % i) for i in range(8, 12))) == [net("192.168.8.0/22")]),

    ("E",
     "Which route summarizes the networks 172.16.32.0/24 through 172.16.47.0/24 with no extra address space?",
     ["*172.16.32.0/20", "172.16.32.0/19", "172.16.32.0/21", "172.16.0.0/18"],
     "The sixteen networks from 32 to 47 share the binary prefix 0010 in the third octet, which is 16 + 4 = 20 bits in total, giving 172.16.32.0/20. "
     "/21 covers only 32 to 39, while /19 (32 to 63) and 172.16.0.0/18 (0 to 63) include networks that are not in the range.",
     lambda: list(ipaddress.collapse_addresses(net("172.16.%d.0/24" % i) for i in range(32, 48))) == [net("172.16.32.0/20")]),

    ("I",
     "What is the shortest valid way to write the IPv6 address 2001:0db8:0000:0000:0000:0000:0a00:0001?",
     ["*2001:db8::a00:1", "2001:db8::a:1", "2001:db8:0:0::a00:1", "2001:db8::a00::1"],
     "Leading zeros in each group are dropped (0db8 becomes db8, 0a00 becomes a00, 0001 becomes 1) and the run of four zero groups becomes ::. "
     "2001:db8::a:1 wrongly removes trailing zeros, 2001:db8:0:0::a00:1 is valid but longer, and an address may contain :: only once.",
     lambda: ipaddress.ip_address("2001:0db8:0000:0000:0000:0000:0a00:0001").compressed == "2001:db8::a00:1"),

    ("I",
     "Which two rules for shortening IPv6 addresses are correct? (Choose two.)",
     ["*Leading zeros in any 16-bit group may be omitted",
      "*One contiguous run of all-zero groups may be replaced by a double colon",
      "Trailing zeros in any 16-bit group may be omitted",
      "A double colon may be used several times in one address"],
     "Only leading zeros can be dropped within a group, and :: may replace one contiguous run of zero groups. "
     "Dropping trailing zeros would change the value, and using :: twice would make it impossible to know how many zero groups each one stands for."),

    ("B",
     "Which IPv6 prefix identifies link-local unicast addresses?",
     ["*fe80::/10", "fc00::/7", "ff00::/8", "2000::/3"],
     "Link-local addresses come from fe80::/10 and are valid only on a single link. fc00::/7 holds unique local addresses, ff00::/8 is multicast, and 2000::/3 is global unicast.",
     lambda: ipaddress.ip_address("fe80::1").is_link_local and not ipaddress.ip_address("fc00::1").is_link_local),

    ("B",
     "What is the IPv6 loopback address?",
     ["*::1", "::", "fe80::1", "127.0.0.1"],
     "::1 (127 zero bits followed by a one) is the IPv6 loopback address. :: is the unspecified address, fe80::1 is an ordinary link-local address, and 127.0.0.1 is the IPv4 loopback.",
     lambda: ipaddress.ip_address("::1").is_loopback and ipaddress.ip_address("::").is_unspecified),

    ("E",
     "Using the modified EUI-64 method, which interface identifier does a host derive from the MAC address 00:1A:2B:3C:4D:5E?",
     ["*021a:2bff:fe3c:4d5e", "001a:2bff:fe3c:4d5e", "021a:2bfe:ff3c:4d5e", "001a:2b3c:4d5e:fffe"],
     "EUI-64 splits the MAC in half, inserts FFFE in the middle (001a:2bff:fe3c:4d5e) and then inverts the seventh bit of the first byte, turning 00 into 02. "
     "The other options skip the bit inversion, insert the bytes in the wrong order, or append FFFE at the end.",
     lambda: _eui64("00:1A:2B:3C:4D:5E") == "021a:2bff:fe3c:4d5e"),

    ("I",
     "Which two statements about IPv6 are true? (Choose two.)",
     ["*IPv6 has no broadcast addresses; multicast is used instead",
      "*One interface commonly has several IPv6 addresses, such as a link-local and a global unicast address",
      "The IPv6 header contains a header checksum that routers recalculate",
      "IPv6 hosts use ARP to find the MAC address of a neighbor"],
     "IPv6 replaces broadcasts with multicast groups, and every IPv6 interface has a link-local address in addition to any global or unique local addresses. "
     "The IPv6 header has no checksum, and neighbor MAC addresses are resolved with Neighbor Discovery, not ARP."),

    ("I",
     "Which mechanism does IPv6 use instead of ARP to find the link-layer address of a neighbor?",
     ["*Neighbor Discovery, using ICMPv6 Neighbor Solicitation and Neighbor Advertisement messages",
      "DHCPv6 address requests",
      "Reverse ARP (RARP)",
      "IGMP membership reports"],
     "IPv6 Neighbor Discovery sends a Neighbor Solicitation to the target's solicited-node multicast address, and the target replies with a Neighbor Advertisement carrying its MAC address. "
     "DHCPv6 assigns addresses, RARP was an old IPv4 protocol for learning one's own IP address, and IGMP manages IPv4 multicast groups."),

    ("B",
     "Which two subnet masks provide at least 30 usable host addresses per subnet? (Choose two.)",
     ["*255.255.255.224", "*255.255.255.192", "255.255.255.240", "255.255.255.248"],
     "255.255.255.224 (/27) gives 2^5 - 2 = 30 hosts and 255.255.255.192 (/26) gives 2^6 - 2 = 62 hosts. "
     "255.255.255.240 (/28) gives only 14 hosts and 255.255.255.248 (/29) only 6.",
     lambda: [net("0.0.0.0/" + m).num_addresses - 2 >= 30
              for m in ("255.255.255.224", "255.255.255.192", "255.255.255.240", "255.255.255.248")] == [True, True, False, False]),

    ("B",
     "How many usable host addresses does a /30 subnet have, and where is it typically used?",
     ["*2, on point-to-point links between two routers",
      "4, on point-to-point links between two routers",
      "6, on small office LANs",
      "0, because it is reserved for loopback interfaces"],
     "A /30 contains four addresses: the network address, two usable host addresses and the broadcast address. Two usable addresses are exactly what a link between two routers needs.",
     lambda: len(list(net("198.51.100.0/30").hosts())) == 2),

    ("E",
     "The network 172.16.0.0/16 is divided into /23 subnets. How many subnets result, and how many usable hosts does each one have?",
     ["*128 subnets with 510 usable hosts each",
      "128 subnets with 512 usable hosts each",
      "64 subnets with 1022 usable hosts each",
      "256 subnets with 254 usable hosts each"],
     "Going from /16 to /23 borrows 7 bits, giving 2^7 = 128 subnets. Each /23 keeps 9 host bits, so it has 2^9 = 512 addresses of which 510 are usable after removing the network and broadcast addresses.",
     lambda: (len(list(net("172.16.0.0/16").subnets(new_prefix=23))) == 128
              and net("172.16.0.0/23").num_addresses - 2 == 510)),

    ("E",
     "Which subnet contains the host 10.44.199.3/19?",
     ["*10.44.192.0/19", "10.44.160.0/19", "10.44.199.0/19", "10.44.128.0/19"],
     "A /19 mask is 255.255.224.0, so subnets advance in steps of 32 in the third octet: 0, 32, 64, 96, 128, 160, 192, 224. "
     "199 lies between 192 and 223, so the host belongs to 10.44.192.0/19; 10.44.199.0 is not a /19 boundary.",
     lambda: net("10.44.199.3/19") == net("10.44.192.0/19")),

    ("I",
     "Which wildcard mask matches the same addresses as a /27 prefix?",
     ["*0.0.0.31", "0.0.0.32", "0.0.0.63", "255.255.255.224"],
     "A wildcard mask is the inverse of the subnet mask: 255.255.255.255 minus 255.255.255.224 gives 0.0.0.31. "
     "0.0.0.63 corresponds to a /26, 0.0.0.32 is not a contiguous mask, and 255.255.255.224 is the subnet mask itself.",
     lambda: str(net("10.0.0.0/27").hostmask) == "0.0.0.31"),

    ("E",
     "Which three addresses are usable host addresses in the subnet 10.10.8.0/22? (Choose three.)",
     ["*10.10.9.0", "*10.10.10.255", "*10.10.11.254", "10.10.11.255", "10.10.12.1"],
     "10.10.8.0/22 spans 10.10.8.0 to 10.10.11.255, so the usable hosts are 10.10.8.1 to 10.10.11.254. Addresses such as 10.10.9.0 and 10.10.10.255 are ordinary hosts inside a /22. "
     "10.10.11.255 is the broadcast address, and 10.10.12.1 is outside the subnet.",
     lambda: [ipaddress.ip_address(a) in set(net("10.10.8.0/22").hosts())
              for a in ("10.10.9.0", "10.10.10.255", "10.10.11.254", "10.10.11.255", "10.10.12.1")] == [True, True, True, False, False]),

    ("I",
     "Which two addresses are multicast addresses? (Choose two.)",
     ["*224.0.0.9", "*ff02::1", "192.168.255.255", "169.254.1.1"],
     "IPv4 multicast uses 224.0.0.0/4 and IPv6 multicast uses ff00::/8, so 224.0.0.9 and ff02::1 (all nodes on the link) are multicast. "
     "192.168.255.255 is a unicast or broadcast address depending on the mask, and 169.254.1.1 is an IPv4 link-local unicast address.",
     lambda: [ipaddress.ip_address(a).is_multicast
              for a in ("224.0.0.9", "ff02::1", "192.168.255.255", "169.254.1.1")] == [True, True, False, False]),

    ("I",
     "With stateless address autoconfiguration (SLAAC), where does an IPv6 host learn the prefix of its global address?",
     ["*From Router Advertisement messages sent by a router on the link",
      "From a DHCPv4 server",
      "From a DNS AAAA record",
      "From an ARP reply sent by the default gateway"],
     "Routers announce the on-link prefix in ICMPv6 Router Advertisements, and the host combines it with its own interface identifier. "
     "DHCPv4 only serves IPv4, DNS AAAA records map names to addresses, and ARP is not used by IPv6."),

    ("E",
     "A host is configured with the address 192.168.5.0/23. Which three statements are true? (Choose three.)",
     ["*The network address of its subnet is 192.168.4.0",
      "*192.168.5.0 is a valid host address in that subnet",
      "*The broadcast address of its subnet is 192.168.5.255",
      "The subnet provides 254 usable host addresses",
      "The address cannot be assigned to a host because it ends in .0"],
     "A /23 groups two /24 blocks starting on an even third octet, so the subnet is 192.168.4.0 to 192.168.5.255 with 510 usable addresses. "
     "192.168.5.0 is in the middle of that range, so it is an ordinary host address even though its last octet is 0.",
     lambda: (net("192.168.5.0/23") == net("192.168.4.0/23")
              and str(net("192.168.5.0/23").broadcast_address) == "192.168.5.255"
              and ipaddress.ip_address("192.168.5.0") in set(net("192.168.4.0/23").hosts())
              and net("192.168.4.0/23").num_addresses - 2 == 510)),

    ("I",
     "Which two IPv6 addresses are valid link-local unicast addresses? (Choose two.)",
     ["*fe80::1", "*fe80::21a:2bff:fe3c:4d5e", "ff02::1", "fd00::1"],
     "Link-local unicast addresses belong to fe80::/10, which both fe80 addresses do. ff02::1 is the all-nodes multicast address, and fd00::1 is a unique local address from fc00::/7.",
     lambda: [ipaddress.ip_address(a).is_link_local
              for a in ("fe80::1", "fe80::21a:2bff:fe3c:4d5e", "ff02::1", "fd00::1")] == [True, True, False, False]),

    ("I",
     "A /24 network is subnetted with the mask 255.255.255.240. Which two statements are true? (Choose two.)",
     ["*Each subnet has 14 usable host addresses",
      "*The mask is written as /28 in prefix notation",
      "Each subnet has 16 usable host addresses",
      "The mask is written as /27 in prefix notation"],
     "255.255.255.240 has 28 one bits, leaving 4 host bits: 16 addresses per subnet, of which 14 are usable. "
     "16 counts the network and broadcast addresses as usable, and /27 would be 255.255.255.224.",
     lambda: net("0.0.0.0/255.255.255.240").prefixlen == 28 and len(list(net("10.0.0.0/28").hosts())) == 14),
]

ROUTING = [
    ("B",
     "Which information does a router use to decide where to forward an IP packet?",
     ["*The destination IP address, matched against its routing table",
      "The source MAC address of the frame",
      "The destination MAC address of the frame",
      "The source IP address, matched against its ARP cache"],
     "A router looks up the packet's destination IP address in its routing table and picks the most specific matching route. "
     "MAC addresses only matter on the local link and are rewritten at each hop, and the source IP address does not determine the path in ordinary routing."),

    ("I",
     "A router has these routes: 10.0.0.0/8 via 192.0.2.1, 10.1.0.0/16 via 192.0.2.2, 10.1.1.0/24 via 192.0.2.3 and 0.0.0.0/0 via 192.0.2.4. Which next hop does it use for a packet to 10.1.2.5?",
     ["*192.0.2.2", "192.0.2.1", "192.0.2.3", "192.0.2.4"],
     "The router uses the longest matching prefix. 10.1.2.5 matches 10.0.0.0/8, 10.1.0.0/16 and the default route, but not 10.1.1.0/24; of the matches, /16 is the longest, so next hop 192.0.2.2 is used.",
     lambda: _longest_match("10.1.2.5", {"10.0.0.0/8": "192.0.2.1", "10.1.0.0/16": "192.0.2.2", "10.1.1.0/24": "192.0.2.3", "0.0.0.0/0": "192.0.2.4"}) == "192.0.2.2"),

    ("I",
     "Which two statements about a default route are true? (Choose two.)",
     ["*It is used for any destination that has no more specific route in the table",
      "*It is written as 0.0.0.0/0 in IPv4 and ::/0 in IPv6",
      "It is always preferred over more specific routes",
      "Every router must have one or it cannot forward any packets"],
     "A default route has a prefix length of zero, so it matches every destination but loses to any longer match; it is written 0.0.0.0/0 or ::/0. "
     "Routers with complete routing tables, such as those in the Internet core, often have no default route at all."),

    ("I",
     "What is the purpose of the administrative distance (route preference) of a routing source?",
     ["*To choose between routes to the same prefix learned from different sources; the lower value is preferred",
      "To count the number of routers between the source and the destination",
      "To choose between routes with different prefix lengths",
      "To measure the bandwidth of the outgoing interface"],
     "When a static route and one or more routing protocols all offer the same prefix, the router installs the route from the most trusted source, the one with the lowest administrative distance. "
     "Hop count and bandwidth are metrics within a protocol, and routes with different prefix lengths are both installed and chosen by longest match."),

    ("B",
     "Which metric does RIP use, and what is its maximum usable value?",
     ["*Hop count, with 15 as the maximum and 16 meaning unreachable",
      "Cost based on bandwidth, with no maximum",
      "Delay, with 255 as the maximum",
      "Hop count, with 255 as the maximum"],
     "RIP counts routers (hops) to the destination and treats 16 as infinity, limiting networks to 15 hops. "
     "Bandwidth-based cost is used by OSPF, and neither delay nor a 255-hop limit applies to RIP."),

    ("I",
     "On what is the OSPF metric based by default?",
     ["*Cost, calculated from the interface bandwidth", "Hop count", "The number of autonomous systems in the path", "Round-trip delay measured with ping"],
     "OSPF assigns each interface a cost, by default a reference bandwidth divided by the interface bandwidth, and sums the costs along a path. "
     "Hop count is RIP's metric, the AS path is a BGP attribute, and OSPF does not measure delay."),

    ("B",
     "Which two statements describe link-state routing protocols? (Choose two.)",
     ["*Each router builds a database describing the whole topology of its area",
      "*Routes are computed with the shortest path first (Dijkstra) algorithm",
      "Routers periodically send their complete routing table only to directly connected neighbors",
      "Hop count is the only metric they can use"],
     "Link-state protocols such as OSPF flood link-state advertisements so every router in an area has the same topology database, then each router runs SPF to compute its routes. "
     "Periodic full-table updates to neighbors describe distance-vector protocols, and link-state protocols use a cost metric."),

    ("I",
     "How is BGP classified?",
     ["*As a path-vector exterior gateway protocol used between autonomous systems",
      "As a link-state interior gateway protocol",
      "As a distance-vector interior gateway protocol limited to 15 hops",
      "As a first hop redundancy protocol"],
     "BGP exchanges reachability between autonomous systems and records the list of ASes each route crossed, which makes it a path-vector EGP. "
     "OSPF is a link-state IGP, RIP is the distance-vector IGP with a 15-hop limit, and first hop redundancy protocols provide a backup default gateway."),

    ("B",
     "Which two are advantages of static routing compared with dynamic routing? (Choose two.)",
     ["*It uses no CPU or bandwidth for routing protocol updates",
      "*The path is predictable because the administrator defines it",
      "It automatically adapts to topology changes",
      "It scales easily to large networks with many changes"],
     "Static routes exchange no updates and always follow the path the administrator chose. "
     "They do not react to failures unless backups are configured, and maintaining them by hand becomes impractical in large networks, which is where dynamic routing is stronger."),

    ("I",
     "What is a floating static route?",
     ["*A static route with a higher administrative distance than the primary route, so it is used only when the primary route is lost",
      "A static route whose next hop is learned through DHCP",
      "A static route that points to a null interface to discard traffic",
      "A static route that is redistributed into BGP"],
     "Giving a static route a worse administrative distance than the dynamic or static primary route keeps it out of the routing table until the primary disappears, which makes it a backup path. "
     "The other options describe unrelated techniques."),

    ("I",
     "In a multi-area OSPF design, to which area must every other area connect?",
     ["*Area 0, the backbone area", "The area with the highest area number", "The area that contains the most routers", "Any area, as long as the router IDs are unique"],
     "OSPF requires a two-level hierarchy: all inter-area traffic passes through the backbone, area 0, so every area must attach to it (directly or through a virtual link). "
     "Neither area numbering, size nor router IDs change this rule."),

    ("I",
     "Two routers on the same link must form an OSPF adjacency. Which two settings must match between them? (Choose two.)",
     ["*The area ID of the link",
      "*The hello and dead intervals",
      "The router ID",
      "The interface cost"],
     "OSPF hello packets carry the area ID and timers, and routers ignore hellos whose area or hello/dead intervals differ from their own. "
     "Router IDs must be different, not equal, and interface costs may differ because each router uses its own cost for outgoing traffic."),

    ("I",
     "On which kind of network does OSPF elect a designated router (DR)?",
     ["*Broadcast multi-access networks such as an Ethernet segment",
      "Point-to-point links",
      "Loopback interfaces",
      "Only links that belong to area 0"],
     "On a multi-access segment a DR reduces the number of adjacencies and the flooding of updates, because every router only forms a full adjacency with the DR and backup DR. "
     "Point-to-point links have only one neighbor, loopbacks have none, and DR election is not tied to the backbone area."),

    ("I",
     "What does the split horizon rule do in a distance-vector routing protocol?",
     ["*It stops a router from advertising a route back out of the interface through which it learned that route",
      "It splits traffic equally across all paths to a destination",
      "It divides the network into separate areas",
      "It advertises an unreachable route with an infinite metric"],
     "Split horizon prevents two neighbors from passing a failed route back and forth, which would otherwise cause counting to infinity. "
     "Load sharing is equal-cost multipath, areas are an OSPF concept, and advertising an infinite metric is route poisoning."),

    ("E",
     "Which three mechanisms do distance-vector routing protocols use to prevent routing loops? (Choose three.)",
     ["*Split horizon", "*Route poisoning", "*Hold-down timers", "Designated router election", "Spanning Tree Protocol"],
     "Split horizon, route poisoning (advertising a failed route with an infinite metric) and hold-down timers (ignoring worse information about a recently failed route) all stop distance-vector loops. "
     "Designated routers are an OSPF feature for multi-access links, and STP prevents Layer 2 loops between switches."),

    ("B",
     "When does a directly connected route appear in a router's routing table?",
     ["*When an interface has an IP address configured and is up",
      "When a static route to that network is configured",
      "When OSPF is enabled on the router",
      "When the router receives an ARP reply from a host on the network"],
     "A router automatically installs a connected route for the subnet of every interface that has an address and is operational. "
     "Static and dynamic routes describe remote networks, and ARP only maps addresses to MAC addresses."),

    ("E",
     "A router has these routes: 192.168.1.0/24 via 203.0.113.1, 192.168.1.128/25 via 203.0.113.2, 192.168.1.128/26 via 203.0.113.3 and 0.0.0.0/0 via 203.0.113.4. Which next hop does it use for a packet to 192.168.1.130?",
     ["*203.0.113.3", "203.0.113.2", "203.0.113.1", "203.0.113.4"],
     "192.168.1.128/26 covers .128 to .191, so 192.168.1.130 matches it as well as the /25, the /24 and the default route. "
     "The router always prefers the longest matching prefix, which is /26, so next hop 203.0.113.3 is used.",
     lambda: _longest_match("192.168.1.130", {"192.168.1.0/24": "203.0.113.1", "192.168.1.128/25": "203.0.113.2", "192.168.1.128/26": "203.0.113.3", "0.0.0.0/0": "203.0.113.4"}) == "203.0.113.3"),

    ("E",
     "Which two actions does a router take when it forwards an IPv4 packet from one Ethernet segment to another? (Choose two.)",
     ["*It decrements the TTL field by one and recalculates the header checksum",
      "*It builds a new frame with its own MAC address as the source and the next hop's MAC address as the destination",
      "It replaces the destination IP address with the address of the next hop",
      "It replaces the source IP address with the address of its outgoing interface"],
     "Routing keeps the source and destination IP addresses and only updates TTL and the header checksum, while the Layer 2 header is rebuilt for every link. "
     "Changing the IP addresses is what NAT does, not ordinary routing."),

    ("I",
     "How does traceroute discover the routers along a path?",
     ["*It sends probes with increasing TTL values, and each router that drops a probe because TTL reached zero returns an ICMP Time Exceeded message",
      "It asks each router for its ARP table",
      "It reads the path from DNS records",
      "It queries each router with SNMP"],
     "The first probe has TTL 1, so the first router discards it and reports back with ICMP Time Exceeded; TTL 2 reveals the second router, and so on until the destination answers. "
     "ARP, DNS and SNMP are not involved in discovering the path."),

    ("E",
     "Which BGP attribute lists the autonomous systems a route has passed through and is used to prevent loops?",
     ["*AS_PATH", "NEXT_HOP", "LOCAL_PREF", "MED"],
     "AS_PATH records every AS a route has traversed, and a router rejects a route that already contains its own AS number. "
     "NEXT_HOP gives the address to forward to, LOCAL_PREF ranks exits within an AS, and MED suggests a preferred entry point to a neighboring AS."),

    ("I",
     "How does BGP transport its messages between neighbors?",
     ["*Over TCP port 179", "Over UDP port 520", "Directly over IP as protocol 89", "Over UDP port 179"],
     "BGP relies on TCP port 179 for reliable delivery of its updates. UDP port 520 is used by RIP, and IP protocol 89 is OSPF."),

    ("I",
     "How are OSPF packets carried?",
     ["*Directly inside IP packets, using IP protocol number 89",
      "Inside TCP segments on port 179",
      "Inside UDP datagrams on port 520",
      "Inside UDP datagrams on port 89"],
     "OSPF does not use TCP or UDP; it runs directly on IP with protocol number 89 and handles acknowledgments itself. TCP port 179 is BGP and UDP port 520 is RIP."),

    ("I",
     "What is an important difference between RIPv2 and RIPv1?",
     ["*RIPv2 includes the subnet mask in its updates and sends them to the multicast address 224.0.0.9",
      "RIPv2 uses a bandwidth-based cost metric",
      "RIPv2 allows paths of up to 255 hops",
      "RIPv2 is classful, while RIPv1 is classless"],
     "RIPv2 is classless: its updates carry subnet masks, so it supports variable-length subnet masks, and it sends updates to 224.0.0.9 instead of broadcasting. "
     "Both versions use hop count with a 15-hop limit, and it is RIPv1 that is classful."),

    ("I",
     "Which two multicast addresses does OSPF for IPv4 use? (Choose two.)",
     ["*224.0.0.5", "*224.0.0.6", "224.0.0.9", "224.0.0.1"],
     "224.0.0.5 reaches all OSPF routers and 224.0.0.6 reaches the designated and backup designated routers. "
     "224.0.0.9 is used by RIPv2, and 224.0.0.1 is the all-hosts group."),

    ("B",
     "Which two protocols are interior gateway protocols? (Choose two.)",
     ["*OSPF", "*RIPv2", "BGP", "STP"],
     "OSPF and RIPv2 exchange routes inside a single autonomous system, which makes them IGPs. "
     "BGP is the exterior gateway protocol used between autonomous systems, and STP is a Layer 2 loop-prevention protocol, not a routing protocol."),

    ("B",
     "What does it mean when a routed network has converged?",
     ["*All routers have consistent, up-to-date routing information after a change",
      "All routers use the same routing protocol",
      "All traffic follows a single path through the network",
      "All routers have the same router ID"],
     "Convergence is reached when every router has learned about a topology change and agrees on the resulting routes; until then, traffic can be dropped or loop. "
     "It does not require a single protocol or path, and router IDs must be unique."),

    ("I",
     "What is a benefit of route summarization?",
     ["*Smaller routing tables and fewer updates, because one route represents many subnets",
      "More precise routing, because each subnet is advertised separately",
      "Faster detection of every individual link failure throughout the network",
      "It removes the need for a default route on the network edge"],
     "A summary replaces many specific prefixes with one, reducing memory use and update traffic, and it hides changes in individual subnets from the rest of the network. "
     "This hiding means remote routers learn less detail, not more, and summarization does not replace default routes."),

    ("E",
     "Which three items does a routing table entry contain? (Choose three.)",
     ["*The destination prefix and its length", "*The next-hop address or exit interface", "*A metric for the route", "The source MAC address of the packet", "The TCP port of the application"],
     "Each route names a destination network, how to reach it (next hop or outgoing interface) and a metric, usually together with its source and administrative distance. "
     "MAC addresses and TCP ports play no role in IP routing decisions."),

    ("I",
     "What problem does a first hop redundancy protocol such as VRRP solve?",
     ["*It gives hosts a virtual default gateway address shared by several routers, so the gateway keeps working if one router fails",
      "It balances traffic between several ISPs using BGP",
      "It prevents loops between switches at Layer 2",
      "It assigns default gateway addresses to hosts automatically"],
     "Hosts usually have a single default gateway configured; VRRP lets a group of routers share a virtual IP and MAC address so another router takes over if the active one fails. "
     "It does not run BGP, STP prevents Layer 2 loops, and DHCP assigns gateway addresses."),

    ("E",
     "OSPF finds two paths to the same prefix with identical cost. What does a router typically do?",
     ["*It installs both paths and shares traffic between them (equal-cost multipath)",
      "It installs only the path through the neighbor with the lower router ID",
      "It installs neither path until the costs differ",
      "It installs the path that was learned first and ignores the other"],
     "Routers normally install several equal-cost routes for one prefix and distribute flows across them, which uses the extra capacity. "
     "OSPF does not break cost ties by router ID, and discarding both routes would make the prefix unreachable."),
]

SWITCHING = [
    ("B",
     "How does a switch learn which MAC addresses are reachable through each of its ports?",
     ["*It records the source MAC address of each frame it receives and the port it arrived on",
      "It records the destination MAC address of each frame it forwards",
      "It sends ARP requests to every host",
      "It receives the list from the DHCP server"],
     "A switch learns passively: the source address of every incoming frame tells it that this MAC is reachable through the receiving port. "
     "Destination addresses are what it looks up, not what it learns; ARP and DHCP are IP-level protocols that a Layer 2 switch does not use for this."),

    ("B",
     "A switch receives a unicast frame whose destination MAC address is not in its MAC address table. What does it do?",
     ["*It floods the frame out of all ports in the same VLAN except the port it arrived on",
      "It drops the frame",
      "It sends the frame back out of the port it arrived on",
      "It forwards the frame only to the default gateway's port"],
     "An unknown unicast is flooded within the VLAN so that it reaches the destination wherever it is; when the destination replies, the switch learns its port. "
     "The switch does not drop the frame, never sends it back out the receiving port, and has no notion of a default gateway."),

    ("B",
     "What is a VLAN?",
     ["*A logical group of switch ports that forms its own broadcast domain, independent of physical location",
      "A group of routers that share a routing table",
      "A wireless network that uses encryption",
      "A secure tunnel across the Internet"],
     "A VLAN splits a switched network into separate Layer 2 broadcast domains defined in configuration rather than by cabling. "
     "Routers, encrypted wireless networks and VPN tunnels are different concepts."),

    ("B",
     "Which IEEE standard defines VLAN tagging on trunk links?",
     ["*802.1Q", "802.3ad", "802.1D", "802.11"],
     "802.1Q inserts a tag carrying the VLAN ID into Ethernet frames on trunks. 802.3ad defines link aggregation (LACP), 802.1D defines bridging and the original spanning tree, and 802.11 defines wireless LANs."),

    ("I",
     "How many bits long is the VLAN ID field in an 802.1Q tag?",
     ["*12", "10", "16", "8"],
     "The 802.1Q tag is 4 bytes: a 16-bit TPID (0x8100), 3 priority bits, 1 DEI bit and a 12-bit VLAN ID, which allows values from 0 to 4095. "
     "16 bits is the size of the whole TPID field, not the VLAN ID."),

    ("E",
     "Which 802.1Q VLAN IDs are reserved and cannot be assigned to a VLAN?",
     ["*0 and 4095", "1 and 1024", "1 and 4094", "0 and 1"],
     "A VLAN ID of 0 means the frame carries only priority information, and 4095 is reserved, so usable VLAN IDs run from 1 to 4094. "
     "VLAN 1 is a normal VLAN (often the default), and 1024 and 4094 are ordinary usable IDs."),

    ("I",
     "Which two are benefits of dividing a switched network into VLANs? (Choose two.)",
     ["*Smaller broadcast domains",
      "*Groups of users can be separated for security and management regardless of physical location",
      "Hosts in different VLANs can communicate without any Layer 3 device",
      "Spanning Tree Protocol is no longer needed"],
     "Each VLAN is its own broadcast domain, so broadcasts reach fewer hosts, and users can be grouped by role rather than by where they sit. "
     "Traffic between VLANs still needs routing, and redundant links still need STP to prevent loops."),

    ("B",
     "What is required for hosts in different VLANs to communicate with each other?",
     ["*A Layer 3 device, such as a router or multilayer switch, that routes between the VLANs",
      "A trunk link between the switches, with no other device",
      "Spanning Tree Protocol enabled on every port",
      "The same native VLAN on every access port"],
     "Each VLAN is a separate IP subnet and broadcast domain, so traffic between them must be routed. "
     "A trunk only carries several VLANs over one link while keeping them separate, and STP and native VLAN settings do not route traffic."),

    ("I",
     "Which two designs provide routing between VLANs? (Choose two.)",
     ["*A router with one subinterface per VLAN on an 802.1Q trunk to the switch (router-on-a-stick)",
      "*A multilayer switch with a routed virtual interface for each VLAN",
      "Assigning all VLANs the same native VLAN",
      "Enabling Spanning Tree Protocol on all access ports"],
     "Inter-VLAN routing needs a Layer 3 interface in every VLAN: either router subinterfaces tagged for each VLAN over a trunk, or VLAN interfaces on a multilayer switch. "
     "Native VLAN settings and STP do not provide any routing."),

    ("B",
     "What is the main purpose of the Spanning Tree Protocol (STP)?",
     ["*To prevent Layer 2 loops by placing redundant links in a blocking state",
      "To balance traffic across all redundant links",
      "To assign switch ports to VLANs",
      "To route traffic between VLANs"],
     "STP builds a loop-free tree over a switched network with redundant links and blocks the extra paths until they are needed. "
     "It does not load-balance, assign VLANs, or route."),

    ("I",
     "How is the STP root bridge elected?",
     ["*The switch with the lowest bridge ID (priority first, then MAC address) becomes the root",
      "The switch with the highest bridge ID becomes the root",
      "The switch with the most active ports becomes the root",
      "The switch with the fastest uplink becomes the root"],
     "Switches compare bridge IDs in BPDUs, and the lowest one wins; because priority comes first, an administrator can choose the root by lowering its priority, otherwise the lowest MAC address breaks the tie. "
     "Port count and link speed do not affect the election."),

    ("I",
     "What is the default bridge priority in IEEE STP?",
     ["*32768", "0", "4096", "65535"],
     "The bridge priority defaults to 32768, the middle of its 0-65535 range, so without configuration the lowest MAC address decides the root. "
     "0 is the most preferred value, set deliberately to make a switch the root; 4096 is only the step in which newer versions of the standard let the priority be changed."),

    ("I",
     "How does a non-root switch choose its root port?",
     ["*It selects the port with the lowest total path cost to the root bridge",
      "It selects the port with the highest path cost to the root bridge",
      "It selects the port with the highest port number",
      "It selects the port connected to the switch with the most ports"],
     "The root port is the port that offers the cheapest path to the root bridge; ties are broken by the lowest sender bridge ID and then the lowest port ID. "
     "Higher costs are never preferred, and the size of the neighboring switch is irrelevant."),

    ("E",
     "Which three are port states of the original IEEE 802.1D Spanning Tree Protocol? (Choose three.)",
     ["*Blocking", "*Listening", "*Learning", "Discarding", "Trunking"],
     "802.1D defines the blocking, listening, learning, forwarding and disabled states. "
     "Discarding is the state used by Rapid STP (802.1w), which merges blocking, listening and disabled, and trunking is a port mode, not an STP state."),

    ("I",
     "Which IEEE standard defines Rapid Spanning Tree Protocol (RSTP)?",
     ["*802.1w", "802.1s", "802.1X", "802.1p"],
     "RSTP was defined in 802.1w (later merged into 802.1D-2004). 802.1s defines Multiple Spanning Tree, 802.1X is port-based network access control, and 802.1p describes frame priority."),

    ("I",
     "Why can a Layer 2 loop without STP cause a broadcast storm that never ends on its own?",
     ["*Ethernet frames have no TTL field, so looping broadcasts are copied and forwarded endlessly",
      "Switches send every frame to the root bridge first",
      "Routers forward broadcast frames between all subnets",
      "The MAC address table becomes larger than the switch's memory"],
     "Unlike an IP packet, an Ethernet frame carries nothing that is decremented per hop, so switches keep flooding the same broadcasts around the loop and multiplying them. "
     "Without STP there is no root bridge, and routers do not forward broadcasts; MAC table instability is a side effect, not the cause."),

    ("I",
     "Which protocol is the IEEE standard for negotiating link aggregation between switches?",
     ["*LACP (IEEE 802.3ad, now 802.1AX)", "IEEE 802.1Q", "IEEE 802.1w", "IEEE 802.1X"],
     "LACP lets two devices negotiate which physical links form a bundle and detect misconfigured members. "
     "802.1Q is VLAN tagging, 802.1w is Rapid Spanning Tree, and 802.1X is port-based authentication."),

    ("E",
     "Which two settings must be the same on all member ports of a link aggregation group? (Choose two.)",
     ["*Speed & duplex",
      "*VLAN mode and allowed VLANs (access VLAN, or trunk with the same native VLAN)",
      "The port descriptions",
      "The MAC addresses of the ports"],
     "The bundle acts as one logical link, so every member must run at the same speed and duplex and carry the same VLANs in the same way; mismatches keep ports out of the bundle. "
     "Descriptions are just labels, and every port has its own MAC address."),

    ("B",
     "On a switch, what does each port represent by default?",
     ["*A separate collision domain", "A separate broadcast domain", "A separate VLAN", "A separate IP subnet"],
     "Each switch port is its own collision domain, but all ports in the default VLAN share one broadcast domain and one IP subnet. "
     "Separate broadcast domains and subnets require VLANs or routers."),

    ("I",
     "Which two statements describe a switch access port? (Choose two.)",
     ["*It belongs to a single data VLAN",
      "*It sends frames to the end device untagged",
      "It carries traffic for many VLANs using 802.1Q tags",
      "It is normally used to connect two switches"],
     "An access port carries one data VLAN and the attached host sends and receives ordinary untagged frames. "
     "Carrying several tagged VLANs, typically between switches or to a router, is the role of a trunk port."),

    ("E",
     "What is the effect of configuring a switch port as an RSTP edge port?",
     ["*The port goes to forwarding as soon as it comes up, because it is expected to connect to an end device",
      "The port never sends or receives BPDUs and can never be blocked",
      "The port becomes the root port of the switch",
      "The port carries traffic for all VLANs"],
     "Edge ports connect to hosts that cannot create loops, so RSTP skips the usual transition delay and forwards immediately. "
     "If an edge port receives a BPDU it loses its edge status and runs normal STP again, so it can still be blocked; it does not affect root port choice or VLAN membership."),

    ("I",
     "What happens to an entry in a switch's MAC address table when no frames from that address arrive for longer than the aging time?",
     ["*The entry is removed, and frames to that address are flooded until it is learned again",
      "The entry becomes permanent",
      "The port that the entry points to is shut down",
      "The entry is sent to the other switches in a BPDU"],
     "Dynamic entries age out (commonly after 300 seconds) so the table follows hosts that move or disappear; the next frame to that MAC is flooded as an unknown unicast. "
     "Aging never makes entries permanent, disables ports, or shares the table with other switches."),

    ("I",
     "Which two statements about switch forwarding methods are true? (Choose two.)",
     ["*Store-and-forward receives the whole frame and checks the FCS before forwarding it",
      "*Cut-through starts forwarding once it has read the destination MAC address, lowering latency",
      "Cut-through discards frames with a bad FCS before they are forwarded",
      "Store-and-forward has lower latency than cut-through"],
     "Store-and-forward buffers the entire frame, so it can drop corrupted frames but adds delay; cut-through begins sending as soon as it knows the outgoing port. "
     "Because cut-through has already started forwarding, it cannot discard a frame whose FCS turns out to be bad."),

    ("I",
     "A switch port allows only one learned MAC address and shuts down on a violation. A user connects a small hub with two PCs to that port. What happens when both PCs send traffic?",
     ["*The switch detects a second source MAC address and disables the port",
      "The switch learns both addresses and forwards traffic normally",
      "The switch routes the second PC's traffic through the default gateway",
      "The switch moves the second PC into another VLAN"],
     "Port security counts the source MAC addresses seen on the port; a second address exceeds the limit, and the configured shutdown action disables the port until an administrator re-enables it. "
     "The switch does not route traffic or change VLANs in response."),

    ("E",
     "Which two statements about the native VLAN of an 802.1Q trunk are correct? (Choose two.)",
     ["*Untagged frames received on the trunk are placed in the native VLAN",
      "*It should be the same on both ends of the trunk, or traffic may leak between VLANs",
      "Frames in the native VLAN are always sent with a tag",
      "The native VLAN must be VLAN 1"],
     "The native VLAN is the one whose frames cross the trunk untagged, so any untagged frame arriving on the trunk belongs to it; if the two ends disagree, frames silently change VLAN. "
     "Native VLAN frames are untagged, and any VLAN can be chosen as native."),

    ("B",
     "What do switches exchange to build and maintain the spanning tree?",
     ["*Bridge Protocol Data Units (BPDUs)", "Link-state advertisements (LSAs)", "Router Advertisements", "ARP requests"],
     "Switches send BPDUs carrying bridge IDs, path costs and port IDs to elect the root and choose port roles. "
     "LSAs belong to OSPF, Router Advertisements to IPv6, and ARP maps IPv4 addresses to MAC addresses."),

    ("E",
     "With the original IEEE 802.1D short path costs, what is the STP cost of a 1 Gbps link?",
     ["*4", "19", "2", "100"],
     "The 802.1D-1998 cost table assigns 100 to 10 Mbps, 19 to 100 Mbps, 4 to 1 Gbps and 2 to 10 Gbps links. "
     "The other values belong to other link speeds."),

    ("I",
     "Which three actions can a Layer 2 switch take with a received frame? (Choose three.)",
     ["*Forward it out of a single port",
      "*Flood it out of all ports in the VLAN except the receiving port",
      "*Filter (drop) it when the destination is on the port it arrived on",
      "Rewrite its destination IP address",
      "Decrement the IP TTL"],
     "A Layer 2 switch forwards known unicasts to one port, floods broadcasts and unknown unicasts, and filters frames whose destination lies on the receiving port. "
     "Decrementing TTL is done by routers and rewriting IP addresses by NAT devices; a Layer 2 switch does neither."),

    ("I",
     "An attacker sends a switch thousands of frames with random source MAC addresses. What is the attacker trying to achieve?",
     ["*Filling the MAC address table so the switch floods frames for unknown destinations, which the attacker can then capture",
      "Making the attacker's switch the STP root bridge",
      "Obtaining an IP address from every DHCP server on the LAN",
      "Moving the attacker's port into a different VLAN"],
     "This is MAC flooding: once the table is full the switch can no longer learn legitimate addresses and floods their traffic out of every port in the VLAN, including the attacker's. "
     "Limiting the number of MAC addresses per port (port security) counters it. Becoming root bridge requires BPDUs, and DHCP and VLAN membership are not affected by source MAC floods."),

    ("E",
     "Switch B connects to the root bridge, switch A, over two parallel links with equal path cost. Which of switch B's ports becomes its root port?",
     ["*The port that receives BPDUs from the lower port ID on switch A",
      "The port with the higher port ID on switch B",
      "Both ports, which forward and share the load",
      "The port whose link came up first"],
     "With equal root path cost and the same sending bridge, STP breaks the tie with the lowest port ID of the sender (port priority, then port number on switch A); "
     "only if that were also equal would B's own port IDs decide. STP never forwards on both parallel links, because that would form a loop, and the order in which links came up does not matter."),

    ("E",
     "Which two statements describe Rapid Spanning Tree Protocol (RSTP) compared with the original 802.1D STP? (Choose two.)",
     ["*It converges much faster, using a proposal and agreement handshake between switches",
      "*It defines alternate and backup port roles for quick failover",
      "It adds a listening state to the port states",
      "It requires a separate spanning tree instance for every VLAN"],
     "RSTP replaces timer-based convergence with an explicit handshake on point-to-point links and keeps alternate and backup ports ready to take over. "
     "It removes the listening state (using discarding, learning and forwarding), and a single RSTP instance serves all VLANs; multiple instances come from MSTP."),
]

SECURITY_SERVICES = [
    ("B",
     "In which order are the four messages of a normal DHCP lease exchanged?",
     ["*Discover, Offer, Request, Acknowledge",
      "Request, Offer, Discover, Acknowledge",
      "Discover, Request, Offer, Acknowledge",
      "Offer, Discover, Acknowledge, Request"],
     "The client broadcasts a Discover, servers reply with Offers, the client Requests one of the offered addresses, and the chosen server confirms with an Acknowledge (often remembered as DORA)."),

    ("I",
     "Clients on a subnet have no local DHCP server. How can they obtain addresses from a DHCP server on another subnet?",
     ["*Configure the router interface facing the clients as a DHCP relay agent that forwards their requests to the server",
      "Enable a trunk between the subnets so the broadcasts reach the server",
      "Add a static route to the DHCP server on each client",
      "Configure the server's address as the clients' DNS server"],
     "Routers do not forward broadcasts, so a relay agent receives the clients' DHCP broadcasts and forwards them as unicast to the server, adding its own address so the server picks the right pool. "
     "Trunks do not cross a router, clients without an address cannot use static routes, and DNS settings do not affect DHCP."),

    ("B",
     "Which ports does DHCP for IPv4 use?",
     ["*UDP 67 on the server and UDP 68 on the client",
      "TCP 67 on the server and TCP 68 on the client",
      "UDP 53 on both sides",
      "UDP 546 on the client and UDP 547 on the server"],
     "DHCPv4 servers listen on UDP 67 and clients on UDP 68. DHCP does not use TCP, UDP 53 is DNS, and UDP 546/547 are the DHCPv6 ports."),

    ("B",
     "What is the main function of DNS?",
     ["*Resolving host names to IP addresses",
      "Resolving IP addresses to MAC addresses",
      "Assigning IP addresses to hosts",
      "Synchronizing the clocks of network devices"],
     "DNS translates names such as www.example.com into IP addresses (and back, for reverse lookups). "
     "ARP maps IP addresses to MAC addresses, DHCP assigns addresses, and NTP synchronizes clocks."),

    ("I",
     "Which DNS record type maps a host name to an IPv6 address?",
     ["*AAAA", "A", "MX", "PTR"],
     "AAAA (quad-A) records hold IPv6 addresses. A records hold IPv4 addresses, MX records name mail servers, and PTR records map addresses back to names."),

    ("I",
     "Which two statements about DNS record types are correct? (Choose two.)",
     ["*An MX record identifies a mail server for the domain",
      "*A PTR record is used for reverse lookups, mapping an address to a name",
      "A CNAME record maps a name directly to an IPv4 address",
      "An NS record stores the priority of the domain's mail servers"],
     "MX records point to the mail exchangers of a domain and PTR records provide reverse lookups. "
     "A CNAME points to another name (an alias), not to an address, and NS records name the domain's authoritative name servers; mail server priority is stored in the MX record."),

    ("I",
     "How does Port Address Translation (PAT, also called NAT overload) let many inside hosts share one public IPv4 address?",
     ["*It translates each inside connection to the shared public address with a unique source port number",
      "It assigns each inside host its own public address from a pool",
      "It maps one inside host permanently to the public address",
      "It tunnels all inside traffic to the ISP, which performs the translation"],
     "PAT tracks connections by address and port, so thousands of sessions can share one public address and still be told apart when replies return. "
     "A pool of addresses is dynamic NAT, a permanent one-to-one mapping is static NAT, and no tunnel is involved."),

    ("I",
     "An internal web server must be reachable from the Internet at a fixed public address. Which type of NAT is appropriate?",
     ["*Static NAT, a permanent one-to-one mapping between the private and the public address",
      "Dynamic NAT with a pool of public addresses",
      "PAT using the router's outside interface address for all inside hosts",
      "No NAT, because private addresses are routed on the Internet"],
     "Outside clients need a public address that always leads to the same server, which a static mapping provides. "
     "Dynamic NAT and PAT only create translations for connections started from inside, and private RFC 1918 addresses are not routed on the Internet."),

    ("B",
     "Which two are benefits of NAT? (Choose two.)",
     ["*It conserves public IPv4 addresses",
      "*It hides the internal addressing scheme from outside networks",
      "It makes end-to-end tracing of connections easier",
      "It lets devices forward packets with less processing"],
     "NAT lets many hosts with private addresses share a few public addresses, and outside networks only see the translated addresses. "
     "It actually makes end-to-end tracing harder, breaks some protocols, and adds processing to every translated packet."),

    ("I",
     "Where should an access control list that matches only on source addresses usually be applied?",
     ["*As close to the destination as possible",
      "As close to the source as possible",
      "On every interface of every router in the path",
      "Only on the Internet-facing interface"],
     "An ACL that looks only at the source cannot tell destinations apart, so placing it near the source would block that traffic from reaching every destination. "
     "Applying it close to the destination restricts access only where intended; ACLs that also match destination and port can be placed near the source."),

    ("B",
     "On a router, what happens to a packet that matches none of the entries of an access control list applied to the interface?",
     ["*It is denied by the implicit deny at the end of the list",
      "It is permitted by an implicit permit at the end of the list",
      "It is sent to the router's CPU for a decision by the administrator",
      "It is forwarded but logged"],
     "Router ACLs end with an invisible deny-all entry, so anything not explicitly permitted is dropped. This is why an ACL made only of deny entries blocks all traffic."),

    ("E",
     "An ACL contains two entries in this order: first, deny the host 10.1.1.5; second, permit the network 10.1.1.0/24. What happens to a packet from 10.1.1.5?",
     ["*It is denied, because entries are checked from the top and the first match decides",
      "It is permitted, because the network entry covers more addresses",
      "It is permitted, because permit entries take precedence over deny entries",
      "It is denied only if a second packet from the same host arrives"],
     "ACLs are evaluated top down and processing stops at the first matching entry, so the host entry denies the packet before the network entry is considered. "
     "Neither the size of the match nor the action type changes the order of evaluation."),

    ("E",
     "Which wildcard mask, used with the address 172.16.32.0, matches every address from 172.16.32.0 through 172.16.39.255?",
     ["*0.0.7.255", "0.0.8.255", "0.0.3.255", "255.255.248.0"],
     "The range covers eight consecutive third-octet values (32 to 39), which is a /21 block with the subnet mask 255.255.248.0. "
     "Its inverse, 0.0.7.255, is the wildcard mask; 0.0.3.255 would match only 32 to 35, and 255.255.248.0 is the subnet mask rather than a wildcard.",
     lambda: (net("172.16.32.0/21")[0] == ipaddress.ip_address("172.16.32.0")
              and net("172.16.32.0/21")[-1] == ipaddress.ip_address("172.16.39.255")
              and str(net("172.16.32.0/21").hostmask) == "0.0.7.255")),

    ("B",
     "Which protocol and port should be used for encrypted remote command-line management of a router?",
     ["*SSH on TCP port 22", "Telnet on TCP port 23", "FTP on TCP port 21", "SMTP on TCP port 25"],
     "SSH encrypts the whole session, including the login credentials, and listens on TCP 22. "
     "Telnet sends everything in clear text, and FTP and SMTP are file transfer and mail protocols."),

    ("B",
     "Which three protocols send data, including login credentials, in clear text? (Choose three.)",
     ["*Telnet", "*FTP", "*HTTP", "SSH", "HTTPS"],
     "Telnet, FTP and plain HTTP carry user names and passwords unencrypted, so anyone capturing the traffic can read them. SSH and HTTPS encrypt the session."),

    ("I",
     "Which ports do SNMP requests & traps use?",
     ["*UDP 161 for requests to agents and UDP 162 for traps sent to the manager",
      "TCP 161 for requests and TCP 162 for traps",
      "UDP 514 for both requests and traps",
      "UDP 123 for requests and UDP 124 for traps"],
     "SNMP managers poll agents on UDP 161, and agents send unsolicited traps and notifications to the manager on UDP 162. "
     "SNMP does not normally use TCP, UDP 514 is syslog, and UDP 123 is NTP."),

    ("I",
     "Which two protocols use UDP as their transport protocol? (Choose two.)",
     ["*SNMP", "*NTP", "SSH", "SMTP"],
     "SNMP (UDP 161/162) and NTP (UDP 123) exchange small messages where UDP's low overhead suits them. SSH (TCP 22) and SMTP (TCP 25) need TCP's reliable streams."),

    ("I",
     "Which syslog severity level is the most severe?",
     ["*Level 0 (Emergency)", "Level 7 (Debug)", "Level 1 (Alert)", "Level 4 (Warning)"],
     "Syslog severities run from 0 (Emergency: system unusable) to 7 (Debug), so lower numbers are more severe. "
     "Level 1 (Alert) is serious but one step below Emergency, and Warning and Debug are far less severe."),

    ("I",
     "Which two security methods are appropriate for protecting a new wireless LAN? (Choose two.)",
     ["*WPA2 with AES-CCMP", "*WPA3 with SAE", "WEP", "WPA with TKIP", "An open network with MAC address filtering"],
     "WPA2 with AES-CCMP and WPA3 with SAE provide strong encryption and authentication. "
     "WEP and TKIP have well-known weaknesses and are deprecated, and MAC filtering is easily bypassed because MAC addresses can be observed and spoofed."),

    ("B",
     "What is phishing?",
     ["*Sending deceptive messages that trick users into revealing credentials or running malicious content",
      "Flooding a server with traffic until it cannot respond",
      "Capturing traffic on a shared network segment",
      "Guessing passwords by trying every possible combination"],
     "Phishing is social engineering: a message impersonating a trusted party lures the victim into giving away information or opening malware. "
     "The other options describe denial of service, sniffing and brute-force attacks."),

    ("B",
     "What distinguishes a distributed denial-of-service (DDoS) attack from a simple DoS attack?",
     ["*The attack traffic comes from many compromised systems at the same time",
      "It targets several services on one server",
      "It uses encrypted traffic only",
      "It steals data instead of disrupting service"],
     "A DDoS attack uses many sources, often a botnet, which makes it far larger and harder to block by source address than an attack from a single system. "
     "Both kinds aim to disrupt service rather than steal data, and neither depends on encryption."),

    ("E",
     "Which switch feature stops rogue DHCP servers by allowing DHCP server messages only on ports configured as trusted?",
     ["*DHCP snooping", "Dynamic ARP inspection", "Port security", "RSTP edge ports"],
     "DHCP snooping drops DHCP offers and acknowledgments arriving on untrusted ports and records legitimate leases in a binding table. "
     "Dynamic ARP inspection validates ARP packets (using that table), port security limits MAC addresses, and edge ports only change STP behaviour."),

    ("E",
     "An attacker on the LAN sends forged ARP replies claiming to own the default gateway's IP address. What is this attack and which switch feature mitigates it?",
     ["*ARP spoofing, a man-in-the-middle attack mitigated by dynamic ARP inspection",
      "MAC flooding, mitigated by DHCP snooping",
      "VLAN hopping, mitigated by changing the native VLAN",
      "DNS poisoning, mitigated by port security"],
     "Forged ARP replies poison the hosts' ARP caches so traffic for the gateway goes to the attacker. Dynamic ARP inspection checks ARP messages against trusted IP-to-MAC bindings and drops forged ones. "
     "MAC flooding, VLAN hopping and DNS poisoning are different attacks."),

    ("B",
     "In network security, what does the acronym AAA stand for?",
     ["*Authentication, Authorization & Accounting",
      "Access, Authentication & Auditing",
      "Authorization, Availability & Access",
      "Authentication, Access & Administration"],
     "AAA is authentication (who you are), authorization (what you may do) and accounting (recording what you did). The other expansions mix in terms that do not belong to the framework."),

    ("I",
     "Which two protocols are commonly used between network devices and a central AAA server? (Choose two.)",
     ["*RADIUS", "*TACACS+", "SNMP", "TFTP"],
     "RADIUS and TACACS+ carry authentication, authorization and accounting requests from routers, switches and access points to an AAA server. "
     "SNMP is for monitoring and configuration, and TFTP is a simple file transfer protocol."),

    ("I",
     "In an 802.1X deployment for wired users, which role does the switch play?",
     ["*Authenticator", "Supplicant", "Authentication server", "Certificate authority"],
     "The switch is the authenticator: it relays EAP messages between the client (the supplicant) and the authentication server, usually a RADIUS server, and opens the port only after success. "
     "A certificate authority may issue certificates used by some EAP methods but is not an 802.1X role."),

    ("E",
     "What does a stateful firewall do that a simple stateless packet filter does not?",
     ["*It tracks connections and automatically permits return traffic for sessions started from the trusted side",
      "It filters traffic based on source and destination IP addresses",
      "It filters traffic based on TCP and UDP port numbers",
      "It forwards packets without inspecting their headers"],
     "A stateful firewall keeps a table of active sessions, so replies to inside-initiated connections are allowed while unsolicited inbound traffic is blocked. "
     "Stateless filters can also match addresses and ports, but must have static rules for return traffic; forwarding without inspection is not filtering at all."),

    ("I",
     "A company requires multi-factor authentication. Which two combinations qualify? (Choose two.)",
     ["*A password plus a one-time code from a hardware token",
      "*A smart card plus a PIN",
      "A password plus the answer to a security question",
      "A user name plus a password"],
     "Multi-factor authentication combines different categories: something you know, something you have and something you are. "
     "A password with a token, or a smart card with a PIN, mixes knowledge and possession; a password with a security question, or a user name with a password, uses only knowledge."),

    ("I",
     "Which two DHCP messages does a client send while obtaining its first lease? (Choose two.)",
     ["*DHCPDISCOVER", "*DHCPREQUEST", "DHCPOFFER", "DHCPACK"],
     "The client broadcasts DHCPDISCOVER to find servers and DHCPREQUEST to accept one offer. DHCPOFFER and DHCPACK are sent by the server."),

    ("I",
     "Which three settings does a DHCP server commonly provide to a client? (Choose three.)",
     ["*An IP address with its subnet mask", "*A default gateway address", "*DNS server addresses", "The client's own MAC address", "The VLAN ID of the switch port"],
     "A DHCP lease normally includes the address and mask plus options such as the default router and DNS servers. "
     "The client already knows its own MAC address, and the VLAN of a switch port is set on the switch, not handed out by DHCP."),
]

BANK = [FUNDAMENTALS, ADDRESSING, ROUTING, SWITCHING, SECURITY_SERVICES]


def _eui64(mac):
    octets = [int(octet, 16) for octet in mac.split(":")]
    octets[0] ^= 0x02
    raw = octets[:3] + [0xFF, 0xFE] + octets[3:]
    groups = ["%02x%02x" % (raw[i], raw[i + 1]) for i in range(0, 8, 2)]
    return ":".join(groups)


def _longest_match(destination, routes):
    address = ipaddress.ip_address(destination)
    matches = [net(prefix) for prefix in routes if address in net(prefix)]
    best = max(matches, key=lambda n: n.prefixlen)
    return routes[str(best)]
