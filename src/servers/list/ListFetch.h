#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "servers/list/ListAddress.h"
#include "servers/list/ListPage.h"

namespace gw::servers {

// Bounds of reading the whole list, whatever its server does.
struct FetchLimits {
    int TotalMs = 10000;  // one deadline for all pages
    int MaxPages = 100;
    std::size_t MaxBytes = 16u << 20;  // all pages' bodies together
    std::size_t MaxServers = MaxListedServers;
    std::size_t MaxPlayers = MaxPlayersInList;  // in all the servers' rosters together
};

// The servers of a whole list.
struct FetchedList {
    std::vector<ListedServer> Servers{};
    bool Cut = false;  // more servers were listed than the limit keeps; no more pages were read
};

// "Gatewright/<version>", the user agent the list is asked with.
std::string ListUserAgent();

// Reads every page of the list at `address`: the first, then each next one through
// its cursor, until a page has no more. A "410 Gone" (the cursor's snapshot expired)
// starts again from the first page, once. A server listed on two pages (the list
// moved under the cursor) is kept once. A page that says it has more but gives no
// cursor, or no server to continue after, ends the list there. Once the limit of
// servers is reached and a page has more, the list is cut: the rest is dropped and no
// further page read. Throws gw::Error saying what failed: no answer, another status,
// an answer that is no list, more pages or bytes than the limits allow, the deadline,
// or `cancel` set (checked between pages).
FetchedList FetchServerList(const ListAddress& address, const std::string& userAgent, const FetchLimits& limits = {},
                            const std::atomic<bool>* cancel = nullptr);

// What one read of the list gave.
struct ListResult {
    std::vector<ListedServer> Servers{};
    bool Cut = false;          // the list had more servers than are kept
    std::string Error{};       // empty when the list was read
    std::uint64_t ReadAt = 0;  // the clock's time when the read began
};

// Each list is read at most once per interval: a read asked for sooner gives the last
// read's result (a failed one too, so a dead list is not asked again and again).
// Every list has an entry of its own, named by its key (its address). Reads of one
// entry never overlap: a second caller waits for the first one's result; reads of two
// entries run side by side. The clock gives milliseconds.
class ListCache {
public:
    using Clock = std::function<std::uint64_t()>;
    static constexpr std::uint64_t DefaultIntervalMs = 15000;

    explicit ListCache(Clock clock = SystemClock, std::uint64_t intervalMs = DefaultIntervalMs);

    // The last result when its read began less than the interval ago; otherwise the
    // result of `read` (which should not throw: it reports failures in Error), kept.
    // The result is shared, never copied: a list of thousands is held once.
    std::shared_ptr<const ListResult> Get(const std::string& key, const std::function<ListResult()>& read);
    // The same for a cache that holds one list.
    std::shared_ptr<const ListResult> Get(const std::function<ListResult()>& read) { return Get({}, read); }
    // The last result of every list, whatever its age, without reading one and without
    // waiting for a read under way (a list being read again has let its last one go,
    // and has none until the read ends).
    [[nodiscard]] std::vector<std::shared_ptr<const ListResult>> LastResults() const;

    static std::uint64_t SystemClock();

private:
    struct Entry {
        std::mutex Reading;
        // Changed with both mutexes held: read under either.
        std::shared_ptr<const ListResult> Last;
    };
    // Replaces the entry's last result; the one it held goes once the lock is let go.
    void SetLast(Entry& entry, std::shared_ptr<const ListResult> result);
    Clock clock_;
    std::uint64_t intervalMs_;
    // Guards the map and each entry's Last, never held while a list is read.
    mutable std::mutex entriesMutex_;
    std::map<std::string, std::shared_ptr<Entry>> entries_;
};

// How a list that could not be read is told: this, then why.
inline constexpr const char* ListUnreadStart = "The server list could not be read: ";

// Reads the list at `url` as the cache's read does: never throws, a failure is the
// result's Error (ListUnreadStart, then why).
ListResult ReadServerList(const std::string& url, const FetchLimits& limits = {},
                          const std::atomic<bool>* cancel = nullptr);

}  // namespace gw::servers
