#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "servers/query/QueryProtocol.h"

namespace gw::servers {

struct StatusQueryOptions {
    int DeadlineMs = 1500;  // for all targets together, from the first request
    // Requests go out in batches this far apart, so the replies of hundreds of servers
    // do not all arrive at once and overflow the socket's buffer.
    int BatchSize = 50;
    int BatchGapMs = 15;
};

// Asks every target on one non-blocking UDP socket and calls `onReply` (on the calling
// thread) with the target's index and its status for each valid reply that arrives
// before the deadline, at most once per target; the ping is the time from its request
// to its reply. Returns at the deadline, when every target has answered, or soon after
// `cancel` is set. A reply must come from the target's address and port and carry its
// request's id; anything else is ignored. Throws gw::Error when the socket cannot be
// made. Winsock is loaded on the first call. `onTick`, when given, is called at least
// every 50 ms while replies are awaited, so a caller that gathers replies can hand
// over the last of them without waiting for another reply or the deadline.
void AskServersForStatus(const std::vector<QueryTarget>& targets, const StatusQueryOptions& options,
                         const std::function<void(std::size_t, const ServerStatus&)>& onReply,
                         const std::atomic<bool>* cancel = nullptr, const std::function<void()>& onTick = {});

// Asks the server at dotted IPv4 address `ip` on `queryPort` directly; none when it
// does not answer within the deadline (or `ip` is no such address). Throws gw::Error
// when no socket can be made.
std::optional<ServerStatus> AskServerForStatus(const std::string& ip, unsigned short queryPort, int deadlineMs = 1500);

}  // namespace gw::servers
