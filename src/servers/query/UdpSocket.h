#pragma once

#include <winsock2.h>

#include <cstdint>

namespace gw::servers {

// Winsock for the length of one round of queries: loaded when made, released when
// gone. Throws gw::Error ("Cannot ask the servers: ...") when the system refuses it.
class WinsockSession {
public:
    WinsockSession();
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    ~WinsockSession();
};

// A non-blocking UDP socket with room for a few hundred replies that arrive while its
// owner is busy sending; closed when gone. Throws gw::Error as WinsockSession does.
class UdpSocket {
public:
    UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();
    [[nodiscard]] SOCKET get() const noexcept { return socket_; }

private:
    [[noreturn]] void Fail();
    SOCKET socket_;
};

// The system's address of an IPv4 address (as ParseIpv4 gives it) and port, in
// network byte order, made without calling into Winsock.
sockaddr_in UdpAddress(std::uint32_t ipv4, unsigned short port);

// True when `from` is the very address and port of `to`.
bool SameUdpAddress(const sockaddr_in& from, const sockaddr_in& to);

// Waits until `udp` has a datagram to read or `waitUs` microseconds have passed;
// true when one is there.
bool WaitReadable(const UdpSocket& udp, long waitUs);

}  // namespace gw::servers
