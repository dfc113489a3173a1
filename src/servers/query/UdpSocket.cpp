#include "servers/query/UdpSocket.h"

#include "system/Error.h"

namespace gw::servers {

WinsockSession::WinsockSession() {
    WSADATA data{};
    int code = WSAStartup(MAKEWORD(2, 2), &data);
    if (code != 0) throw gw::Error("Cannot ask the servers: " + gw::SystemErrorText(static_cast<DWORD>(code)));
}

WinsockSession::~WinsockSession() { WSACleanup(); }

UdpSocket::UdpSocket() : socket_(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)) {
    if (socket_ == INVALID_SOCKET) Fail();
    u_long nonBlocking = 1;
    if (ioctlsocket(socket_, FIONBIO, &nonBlocking) != 0) Fail();
    // Room for a few hundred replies that arrive while we are busy sending.
    int buffer = 1 << 20;
    setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer);
}

UdpSocket::~UdpSocket() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

void UdpSocket::Fail() {
    int code = WSAGetLastError();
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    throw gw::Error("Cannot ask the servers: " + gw::SystemErrorText(static_cast<DWORD>(code)));
}

sockaddr_in UdpAddress(std::uint32_t ipv4, unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = static_cast<u_short>((port >> 8) | ((port & 0xFF) << 8));
    address.sin_addr.s_addr = ((ipv4 >> 24) & 0xFF) | ((ipv4 >> 8) & 0xFF00) | ((ipv4 << 8) & 0xFF0000) | (ipv4 << 24);
    return address;
}

bool SameUdpAddress(const sockaddr_in& from, const sockaddr_in& to) {
    return from.sin_addr.s_addr == to.sin_addr.s_addr && from.sin_port == to.sin_port;
}

bool WaitReadable(const UdpSocket& udp, long waitUs) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(udp.get(), &readable);
    timeval timeout{waitUs / 1000000, waitUs % 1000000};
    return select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

}  // namespace gw::servers
