#include "servers/query/StatusQuery.h"

#include <winsock2.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>

#include "servers/Address.h"
#include "servers/query/UdpSocket.h"

namespace gw::servers {

namespace {

using Clock = std::chrono::steady_clock;

struct Request {
    sockaddr_in Address{};
    bool Valid = false;
    std::optional<Clock::time_point> SentAt;
    bool Answered = false;
};

int MsBetween(Clock::time_point from, Clock::time_point to) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

}  // namespace

void AskServersForStatus(const std::vector<QueryTarget>& targets, const StatusQueryOptions& options,
                         const std::function<void(std::size_t, const ServerStatus&)>& onReply,
                         const std::atomic<bool>* cancel, const std::function<void()>& onTick) {
    if (targets.empty()) return;
    WinsockSession winsock;
    UdpSocket udp;

    std::vector<Request> requests(targets.size());
    std::size_t waiting = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::optional<std::uint32_t> ip = ParseIpv4(targets[i].Ip);
        if (!ip || targets[i].QueryPort == 0 || !CanBeGameServer(targets[i].Ip)) continue;
        requests[i].Address = UdpAddress(*ip, targets[i].QueryPort);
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
        if (!WaitReadable(udp, waitUs)) continue;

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
            if (!request.Valid || request.Answered || !request.SentAt || !SameUdpAddress(from, request.Address))
                continue;
            auto keys = ParseQueryReply(datagram, id);
            if (!keys) continue;
            request.Answered = true;
            --waiting;
            onReply(index, StatusFromReply(*keys, MsBetween(*request.SentAt, arrived)));
        }
    }
}

std::optional<ServerStatus> AskServerForStatus(const std::string& ip, unsigned short queryPort, int deadlineMs) {
    std::optional<ServerStatus> answer;
    StatusQueryOptions options;
    options.DeadlineMs = deadlineMs;
    AskServersForStatus({{ip, queryPort}}, options, [&](std::size_t, const ServerStatus& status) { answer = status; });
    return answer;
}

}  // namespace gw::servers
