// Where the CPU of one read of the alerts' list goes: the pages' HTTP exchanges alone,
// then, on the same bodies held in memory, the JSON text's scan for its depth, the JSON
// library's own pass over the text with a reader that keeps nothing, the page reader
// that keeps the servers' fields, a parsed tree of each page for comparison, and the
// watch's comparison of a read with the last. Against the local list of
// bench/alert_list.py (its address is the first argument); each part is repeated
// `rounds` times (the second argument, 20 by default) and timed by the process's CPU
// time and the wall clock.
#include <windows.h>

#include <winhttp.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "servers/AlertCompare.h"
#include "servers/list/ListAddress.h"
#include "servers/list/ListFetch.h"
#include "servers/list/ListJsonFields.h"
#include "servers/list/ListPage.h"
#include "system/Http.h"

namespace {

using namespace gw::servers;
using Json = nlohmann::json;

double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

double WallMs() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// What each part gives goes here, so that no part is left out as unused.
volatile std::size_t sink = 0;

// Runs `part` `rounds` times and prints its CPU and wall time per round (one read).
void Time(const char* name, int rounds, const std::function<void()>& part) {
    const double cpu = ProcessCpuMs(), wall = WallMs();
    for (int i = 0; i < rounds; ++i) part();
    std::printf("  %-44s CPU %7.2f ms   wall %7.2f ms\n", name, (ProcessCpuMs() - cpu) / rounds,
                (WallMs() - wall) / rounds);
}

// The JSON library's pass over the text, keeping nothing: the floor of any reader built
// on it.
struct NothingKept final : nlohmann::json_sax<Json> {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// The pages of one read, fetched as the list's reader fetches them, on this thread.
std::vector<std::string> FetchPages(const ListAddress& address) {
    std::vector<std::string> bodies;
    std::string path = address.PathAndQuery;
    gw::HttpLimits limits;
    limits.ReceiveResponse = limits.Receive = 5000;
    limits.Total = 10000;
    limits.MaxBody = 16u << 20;
    for (;;) {
        gw::HttpAnswer answer = gw::HttpRequestOnThisThread(address.Server, address.Secure, path, ListUserAgent(),
                                                            "application/json", limits, GetTickCount64());
        ListPage page = ParseListPage(answer.Body);
        bodies.push_back(std::move(answer.Body));
        if (!page.HasMore || page.Cursor.empty() || !page.LastServer) break;
        path = NextPagePath(address.PathAndQuery, page.Cursor, page.LastServer->first, page.LastServer->second);
    }
    return bodies;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: alert_parts <list url> [rounds]\n");
        return 2;
    }
    const std::string url = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const ListAddress address = ParseListUrl(url);

    std::vector<std::string> bodies = FetchPages(address);  // the first starts the HTTP stack
    std::size_t bytes = 0;
    for (const std::string& body : bodies) bytes += body.size();
    std::printf("one read: %zu pages, %.2f MB of JSON; per read, the mean of %d rounds:\n", bodies.size(),
                static_cast<double>(bytes) / (1 << 20), rounds);

    Time("whole read (ReadServerList)", rounds, [&] {
        ListResult result = ReadServerList(url);
        sink = sink + result.Servers.size();
        if (!result.Error.empty()) std::fprintf(stderr, "%s\n", result.Error.c_str());
    });
    Time("pages fetched on this thread, page reader too", rounds, [&] { bodies = FetchPages(address); });
    Time("depth scan (JsonNestingDepth)", rounds, [&] {
        for (const std::string& body : bodies) sink = sink + JsonNestingDepth(body);
    });
    Time("JSON pass, nothing kept (sax_parse)", rounds, [&] {
        for (const std::string& body : bodies) {
            NothingKept nothing;
            sink = sink + Json::sax_parse(body, &nothing);
        }
    });
    Time("page reader (ParseListPage)", rounds, [&] {
        ServerAddresses listed;
        for (const std::string& body : bodies) sink = sink + ParseListPage(body, {.Listed = &listed}).Servers.size();
    });
    Time("parsed tree, for comparison (json::parse)", rounds, [&] {
        for (const std::string& body : bodies) sink = sink + Json::parse(body).size();
    });

    // What a page costs whatever its size: the same requests of a tiny answer, from the
    // address given third (any server that answers 2xx with a few bytes).
    if (argc > 3) {
        const ListAddress tiny = ParseListUrl(argv[3]);
        Time("as many requests of a tiny answer", rounds, [&] {
            for (std::size_t i = 0; i < bodies.size(); ++i)
                sink = sink + gw::HttpRequest(tiny.Server, tiny.Secure, tiny.PathAndQuery, ListUserAgent(),
                                              "application/json", {})
                                  .Body.size();
        });
    }

    // Two pieces of each request: a thread started and joined, and a session of the
    // system's HTTP client opened and closed.
    Time("as many threads started and joined", rounds, [&] {
        for (std::size_t i = 0; i < bodies.size(); ++i) std::thread([] { sink = sink + 1; }).join();
    });
    Time("as many HTTP sessions opened and closed", rounds, [&] {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            HINTERNET session = WinHttpOpen(L"Gatewright", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                            WINHTTP_NO_PROXY_BYPASS, 0);
            HINTERNET connection = WinHttpConnect(session, L"127.0.0.1", 80, 0);
            WinHttpCloseHandle(connection);
            WinHttpCloseHandle(session);
        }
    });

    // The watch's comparison: 20 friends and five watched favourites, as alert_bench's.
    AlertWatchList watch;
    for (int i = 0; i < 20; ++i) watch.Friends.push_back("Player" + std::to_string(i * 50) + "_" + std::to_string(i));
    for (int i = 0; i < 5; ++i) watch.Favourites.push_back({"10.0.0." + std::to_string(i + 1), 16567, 29900, 24});
    watch.ModTitles = {{"fh2", "Forgotten Hope 2"}, {"bf2", "Battlefield 2"}};
    AlertRead read;
    read.Lists.push_back(std::make_shared<const ListResult>(ReadServerList(url)));
    read.ListRead.push_back(read.Lists[0]->Error.empty());
    AlertState state = CompareReads({}, read, watch).State;
    Time("the watch's comparison (CompareReads)", rounds, [&] { state = CompareReads(state, read, watch).State; });
    return 0;
}
