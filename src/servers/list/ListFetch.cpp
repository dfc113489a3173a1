#include "servers/list/ListFetch.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "Version.h"
#include "system/Error.h"
#include "system/Http.h"

namespace gw::servers {

std::string ListUserAgent() { return std::string("Gatewright/") + GATEWRIGHT_VERSION_TEXT; }

namespace {

std::string DeadlineText(int ms) {
    return "no complete list within " +
           (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms");
}

std::string SizeText(std::size_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

// A second "410 Gone": the list moved on again while it was read from the start.
std::string ListStatusText(const ListAddress& address, unsigned status) {
    if (status == 410)
        return "the list on " + address.Server.Host + " changed twice while it was read (HTTP status 410)";
    return gw::HttpStatusText(address.Server.Host, status);
}

// How often a caller waiting for the list looks at its cancel flag.
constexpr int CancelCheckMs = 50;

// The pages, read one after another on the calling thread (FetchServerList's worker)
// as FetchServerList tells, `stop` checked between pages.
FetchedList ReadPages(const ListAddress& address, const std::string& userAgent, const FetchLimits& limits,
                      const std::atomic<bool>& stop, std::uint64_t start) {
    FetchedList list;
    std::vector<ListedServer>& servers = list.Servers;
    std::size_t players = 0;
    ServerAddresses seen;
    std::string path = address.PathAndQuery;
    std::size_t bytes = 0;
    int pages = 0;
    bool restarted = false;
    for (;;) {
        if (stop.load()) throw gw::Error("cancelled");
        if (pages == limits.MaxPages) throw gw::Error("more than " + std::to_string(limits.MaxPages) + " pages");
        int remaining = gw::RemainingMs(start, limits.TotalMs, GetTickCount64());
        if (remaining == 0) throw gw::Error(DeadlineText(limits.TotalMs));

        gw::HttpLimits http;
        http.ReceiveResponse = http.Receive = 5000;
        http.Total = remaining;
        http.MaxBody = limits.MaxBytes - bytes;
        gw::HttpAnswer answer;
        try {
            answer = gw::HttpRequestOnThisThread(address.Server, address.Secure, path, userAgent, "application/json",
                                                 http, GetTickCount64());
        } catch (const gw::Error& e) {
            // The request's own deadline is the rest of ours; the clocks it and we read
            // may differ by a tick.
            if (gw::RemainingMs(start, limits.TotalMs, GetTickCount64()) <= 100)
                throw gw::Error(DeadlineText(limits.TotalMs));
            if (std::string(e.what()).find("longer than") != std::string::npos)
                throw gw::Error("the list is larger than " + SizeText(limits.MaxBytes));
            throw;
        }
        ++pages;
        if (answer.Status == 410 && !restarted) {
            // The snapshot behind the cursor expired: what was read belongs to it too.
            restarted = true;
            servers.clear();
            seen.clear();
            players = 0;
            path = address.PathAndQuery;
            continue;
        }
        if (answer.Status < 200 || answer.Status > 299) throw gw::Error(ListStatusText(address, answer.Status));
        bytes += answer.Body.size();

        const PageBounds bounds{.Servers = limits.MaxServers - std::min(limits.MaxServers, servers.size()),
                                .Players = limits.MaxPlayers - std::min(limits.MaxPlayers, players),
                                .Listed = &seen};
        ListPage page = ParseListPage(answer.Body, bounds);
        // The body is done with: its bytes go before the next page's come.
        answer.Body = std::string();
        list.Cut = page.Cut;
        if (!page.HasMore || page.Cursor.empty() || !page.LastServer || page.Cut)
            page.Cursor.clear();
        else
            path = NextPagePath(address.PathAndQuery, page.Cursor, page.LastServer->first, page.LastServer->second);
        if (servers.empty()) servers.reserve(page.Servers.size());
        players += page.PlayersKept;
        for (ListedServer& server : page.Servers) servers.push_back(std::move(server));
        if (page.Cursor.empty()) break;
    }
    return list;
}

}  // namespace

FetchedList FetchServerList(const ListAddress& address, const std::string& userAgent, const FetchLimits& limits,
                            const std::atomic<bool>* cancel) {
    const std::uint64_t start = GetTickCount64();
    // All pages are read on one thread of their own, which the caller waits for only
    // until the deadline: a blocking call of the system's client may outlast the time
    // it was given. One thread for the whole list, not one per page, since under Wine
    // each costs about a millisecond to start. Given up on, it ends by itself soon
    // after (each of its steps keeps the deadline too); it owns copies of the
    // arguments, and a cancel reaches it through a flag of its own, which the caller
    // passes on while it waits.
    auto stop = std::make_shared<std::atomic<bool>>(cancel != nullptr && cancel->load());
    std::promise<FetchedList> promise;
    std::future<FetchedList> fetched = promise.get_future();
    std::thread worker;
    try {
        worker = std::thread([promise = std::move(promise), address, userAgent, limits, stop, start]() mutable {
            try {
                promise.set_value(ReadPages(address, userAgent, limits, *stop, start));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        });
    } catch (const std::system_error& e) {
        throw gw::Error("the request to " + address.Server.Host + " could not be begun (" + e.what() + ")");
    }
    for (;;) {
        const int remaining = gw::RemainingMs(start, limits.TotalMs, GetTickCount64());
        if (remaining == 0) {
            stop->store(true);
            worker.detach();
            throw gw::Error(DeadlineText(limits.TotalMs));
        }
        const int wait = cancel != nullptr ? std::min(remaining, CancelCheckMs) : remaining;
        if (fetched.wait_for(std::chrono::milliseconds(wait)) == std::future_status::ready) break;
        if (cancel != nullptr && cancel->load()) stop->store(true);
    }
    // The worker has handed its list over and is only leaving: let it.
    worker.join();
    return fetched.get();
}

ListCache::ListCache(Clock clock, std::uint64_t intervalMs) : clock_(std::move(clock)), intervalMs_(intervalMs) {}

std::shared_ptr<const ListResult> ListCache::Get(const std::string& key, const std::function<ListResult()>& read) {
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(entriesMutex_);
        std::shared_ptr<Entry>& found = entries_[key];
        if (!found) found = std::make_shared<Entry>();
        entry = found;
    }
    std::lock_guard lock(entry->Reading);
    std::uint64_t now = clock_();
    const std::shared_ptr<const ListResult>& last = entry->Last;
    if (last && now >= last->ReadAt && now - last->ReadAt < intervalMs_) return last;
    // A stale list is given to no one again: let it go before the next is read, so that
    // a long list is not held twice (whoever still uses it keeps it).
    SetLast(*entry, nullptr);
    auto result = std::make_shared<ListResult>(read());
    result->ReadAt = now;
    SetLast(*entry, result);
    return result;
}

void ListCache::SetLast(Entry& entry, std::shared_ptr<const ListResult> result) {
    std::shared_ptr<const ListResult> old;
    std::lock_guard lock(entriesMutex_);
    old = std::exchange(entry.Last, std::move(result));
}

std::vector<std::shared_ptr<const ListResult>> ListCache::LastResults() const {
    std::vector<std::shared_ptr<const ListResult>> results;
    std::lock_guard lock(entriesMutex_);
    for (const auto& [key, entry] : entries_)
        if (entry->Last) results.push_back(entry->Last);
    return results;
}

std::uint64_t ListCache::SystemClock() { return GetTickCount64(); }

ListResult ReadServerList(const std::string& url, const FetchLimits& limits, const std::atomic<bool>* cancel) {
    ListResult result;
    try {
        FetchedList list = FetchServerList(ParseListUrl(url), ListUserAgent(), limits, cancel);
        result.Servers = std::move(list.Servers);
        result.Cut = list.Cut;
    } catch (const std::exception& e) {
        result.Error = std::string(ListUnreadStart) + e.what();
    }
    return result;
}

}  // namespace gw::servers
