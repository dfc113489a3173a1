#include "servers/Pinger.h"

#include <winsock2.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>

#include "servers/Address.h"
#include "servers/ServerList.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using Clock = std::chrono::steady_clock;

// Winsock for the length of one round of queries.
class WinsockSession {
public:
    WinsockSession() {
        WSADATA data{};
        int code = WSAStartup(MAKEWORD(2, 2), &data);
        // WSAStartup returns its error code directly. Throwing here means the destructor does not
        // run, so there is no WSACleanup without a successful start.
        if (code != 0) throw gw::Error("Cannot ask the servers: " + gw::SystemErrorText(static_cast<DWORD>(code)));
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    ~WinsockSession() { WSACleanup(); }
};

class UdpSocket {
public:
    UdpSocket() : socket_(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)) {
        if (socket_ == INVALID_SOCKET) Fail();
        // The loop in QueryServers relies on this: it reads until WSAEWOULDBLOCK, and a full send
        // buffer must come back as an error instead of a stall.
        u_long nonBlocking = 1;
        if (ioctlsocket(socket_, FIONBIO, &nonBlocking) != 0) Fail();
        // Room for a few hundred replies that arrive while we are busy sending.
        int buffer = 1 << 20;
        // The result is ignored because the queries work with the default buffer too, only with
        // less room.
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer);
    }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
    }
    [[nodiscard]] SOCKET get() const noexcept { return socket_; }

private:
    // Reads the error code before closesocket can change it, and closes the socket itself, since
    // the destructor does not run when the constructor throws.
    [[noreturn]] void Fail() {
        int code = WSAGetLastError();
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        throw gw::Error("Cannot ask the servers: " + gw::SystemErrorText(static_cast<DWORD>(code)));
    }
    SOCKET socket_;
};

// Network byte order, without calling into Winsock for it.
u_short PortInNetworkOrder(unsigned short port) { return static_cast<u_short>((port >> 8) | ((port & 0xFF) << 8)); }
u_long AddressInNetworkOrder(std::uint32_t address) {
    return ((address >> 24) & 0xFF) | ((address >> 8) & 0xFF00) | ((address << 8) & 0xFF0000) | (address << 24);
}

// The state of one target, at the same index as in the targets. SentAt is empty until its packet
// has gone out, and Valid turns false when sending fails.
struct Request {
    sockaddr_in Address{};
    bool Valid = false;
    std::optional<Clock::time_point> SentAt;
    bool Answered = false;
};

// Whole milliseconds, cut off: 1.9 ms gives 1.
int MsBetween(Clock::time_point from, Clock::time_point to) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

}  // namespace

void QueryServers(const std::vector<QueryTarget>& targets, const PingOptions& options,
                  const std::function<void(std::size_t, const ServerStatus&)>& onReply, const std::atomic<bool>* cancel,
                  const std::function<void()>& onTick) {
    if (targets.empty()) return;
    WinsockSession winsock;
    UdpSocket udp;

    std::vector<Request> requests(targets.size());
    std::size_t waiting = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::optional<std::uint32_t> ip = ParseIpv4(targets[i].Ip);
        if (!ip || targets[i].QueryPort == 0 || !CanBeGameServer(targets[i].Ip)) continue;
        requests[i].Address.sin_family = AF_INET;
        requests[i].Address.sin_port = PortInNetworkOrder(targets[i].QueryPort);
        requests[i].Address.sin_addr.s_addr = AddressInNetworkOrder(*ip);
        requests[i].Valid = true;
        ++waiting;
    }
    // Ids run on from a random start, so a late reply to an earlier round is no answer.
    const std::uint32_t firstId = std::random_device{}();

    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(options.DeadlineMs);
    const std::size_t batch = static_cast<std::size_t>(std::max(1, options.BatchSize));
    Clock::time_point nextBatch = start;
    std::size_t nextToSend = 0;
    char buffer[2048];

    while (waiting > 0 && (!cancel || !cancel->load())) {
        if (onTick) onTick();
        Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        if (nextToSend < requests.size() && now >= nextBatch) {
            for (std::size_t sent = 0; nextToSend < requests.size() && sent < batch; ++nextToSend) {
                Request& request = requests[nextToSend];
                if (!request.Valid) continue;
                std::string packet = QueryPacket(firstId + static_cast<std::uint32_t>(nextToSend));
                request.SentAt = Clock::now();
                if (sendto(udp.get(), packet.data(), static_cast<int>(packet.size()), 0,
                           reinterpret_cast<const sockaddr*>(&request.Address),
                           sizeof request.Address) == SOCKET_ERROR) {
                    if (WSAGetLastError() == WSAEWOULDBLOCK) {
                        request.SentAt.reset();
                        break;  // the send buffer is full: this one goes with the next batch
                    }
                    request.Valid = false;  // no route to it: it will not answer
                    --waiting;
                    continue;
                }
                ++sent;
            }
            nextBatch = Clock::now() + std::chrono::milliseconds(options.BatchGapMs);
        }

        // Wait for replies until the next batch is due, the deadline, or a short tick
        // after which `cancel` is looked at again.
        Clock::time_point wake = std::min(deadline, Clock::now() + std::chrono::milliseconds(50));
        if (nextToSend < requests.size()) wake = std::min(wake, nextBatch);
        long waitUs = static_cast<long>(
            std::max<long long>(0, std::chrono::duration_cast<std::chrono::microseconds>(wake - Clock::now()).count()));
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(udp.get(), &readable);
        timeval timeout{waitUs / 1000000, waitUs % 1000000};
        if (select(0, &readable, nullptr, nullptr, &timeout) <= 0) continue;

        // Everything that has arrived, at most a round's worth at a time.
        for (std::size_t drained = 0; drained < requests.size() + 16; ++drained) {
            sockaddr_in from{};
            int fromSize = sizeof from;
            int got = recvfrom(udp.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
            Clock::time_point arrived = Clock::now();
            if (got == SOCKET_ERROR) {
                // A port without a server makes the system report it on the next read
                // (WSAECONNRESET); an oversized datagram is WSAEMSGSIZE: skip both.
                if (WSAGetLastError() == WSAEWOULDBLOCK) break;
                continue;
            }
            std::string_view datagram(buffer, static_cast<std::size_t>(got));
            if (got < 5) continue;
            std::uint32_t id = 0;
            for (int i = 1; i <= 4; ++i) id = (id << 8) | static_cast<unsigned char>(datagram[i]);
            std::size_t index = id - firstId;
            if (index >= requests.size()) continue;
            Request& request = requests[index];
            if (!request.Valid || request.Answered || !request.SentAt ||
                from.sin_addr.s_addr != request.Address.sin_addr.s_addr || from.sin_port != request.Address.sin_port)
                continue;
            auto keys = ParseQueryReply(datagram, id);
            if (!keys) continue;
            request.Answered = true;
            --waiting;
            onReply(index, StatusFromReply(*keys, MsBetween(*request.SentAt, arrived)));
        }
    }
}

}  // namespace gw::servers
