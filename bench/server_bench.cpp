// The server list's benchmark: a local list of 1,000 servers over 10 pages and 500 of
// them answering the direct query on loopback (the other 500 never answer), spread
// over 50 loopback addresses of 20 servers each, so that the reader, which asks a
// limited number of game ports of one address, asks them all. The game servers are
// this process's own where a socket bound to 127.0.0.2 answers from it (Windows);
// under Wine, which answers from 127.0.0.1 whatever loopback address a socket is bound
// to, they come from bench/game_servers.py, whose ports file is the second argument
// (scripts/bench.sh starts it). Times,
// from the start of a ServerBrowser refresh, the full list (and how long after its
// last page was sent), the last ping and the end of the round, over several rounds,
// and what the reports cost the thread that receives them: how many reports, how
// large, and the longest time one of them took to hand its payload over (a copy under
// a lock, as a window posts it to its own thread).
// Then the same rounds with the servers window: a real window in this process, fed by
// a ServerBrowser as the launcher feeds it (each report posted to the window's
// thread), whose message loop here times every message it dispatches. It takes the
// time from the refresh to the full list shown, to the last ping shown, the longest
// and the median time the window's thread was busy with one message, and, for the
// reason, the longest ShowList, ShowAnswers and paint of a round and what the list
// control takes to be given its count.
#include "../tests/unit/servers/FakeServers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <commctrl.h>

#include "servers/ServerBrowser.h"
#include "ui/servers/ServersWindow.h"
#include "window/Messages.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPages = 10;
constexpr int kPerPage = 100;
constexpr int kAnswering = 500;
// Hosts 127.0.0.1 .. 127.0.0.50, server i on 127.0.0.(1 + i % 50): 10 answering and 10
// silent servers on each, well under the ports the reader asks of one address.
constexpr int kAddresses = 50;
static_assert(static_cast<std::size_t>((kPages * kPerPage + kAddresses - 1) / kAddresses) <=
                  gw::servers::MaxPortsAskedPerAddress,
              "every server of the list is asked");
constexpr int kPlayersPerServer = 32;
// Friends the window looks for among the players: a few found, most not.
constexpr int kFriends = 20;
// Selections of a server, and direct answers shown, timed after the rounds.
constexpr int kSelections = 25;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Round {
    double listMs = 0, listAfterLastPageMs = 0, lastPingMs = 0, doneMs = 0, longestReportMs = 0, longestPingMs = 0;
    int answered = 0, reports = 0, largestReport = 0, rows = 0;
};

struct WindowRound {
    double listShownMs = 0, listShownAfterLastPageMs = 0, lastPingShownMs = 0, doneShownMs = 0, longestBusyMs = 0,
           medianBusyMs = 0, longestPingMs = 0, longestShowListMs = 0, longestShowAnswersMs = 0, longestPaintMs = 0;
    int rows = 0, answered = 0, messages = 0;
};

struct Stat {
    double median, longest;
};
Stat Of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

// Dispatches one message, if one is waiting, and returns how long it took; none
// waiting, it waits up to 50 ms for one and returns nothing.
std::optional<double> DispatchOne() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        return std::nullopt;
    }
    const Clock::time_point begin = Clock::now();
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return Ms(Clock::now() - begin);
}

// The address and query port of each game server of the list.
struct GameServer {
    std::string Ip;
    unsigned short QueryPort = 0;
};

// Whether a socket bound to another loopback address than 127.0.0.1 answers from that
// address, as servers of different hosts do.
bool LoopbackAnswersFromItsAddress() {
    using namespace std::string_literals;
    gw::test::FakeGameServers probe({{.Keys = "hostname\0probe"s, .Ip = "127.0.0.2"}});
    unsigned short port = 0;
    SOCKET asking = gw::test::BoundLoopbackSocket(SOCK_DGRAM, port);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(probe.Port(0));
    inet_pton(AF_INET, "127.0.0.2", &to.sin_addr);
    const std::string query("\xFE\xFD\x00IDID\xFF\x00\x00", 10);
    sendto(asking, query.data(), static_cast<int>(query.size()), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(asking, &readable);
    timeval wait{2, 0};
    sockaddr_in from{};
    int size = sizeof from;
    char buffer[256];
    const bool answered = select(0, &readable, nullptr, nullptr, &wait) > 0 &&
                          recvfrom(asking, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size) > 0;
    closesocket(asking);
    return answered && from.sin_addr.s_addr == to.sin_addr.s_addr;
}

// The game servers listed in a ports file of bench/game_servers.py: one "ip port" line
// each, in the list's order.
std::vector<GameServer> ReadGameServers(const char* path) {
    std::vector<GameServer> servers;
    std::ifstream in(path);
    std::string ip;
    unsigned port = 0;
    while (in >> ip >> port && port > 0 && port <= 65535) servers.push_back({ip, static_cast<unsigned short>(port)});
    return servers;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace std::string_literals;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    using Kind = gw::test::FakeGameServers::Kind;
    std::vector<GameServer> gameServers;
    std::optional<gw::test::FakeGameServers> ownGameServers;
    int addresses = kAddresses;
    if (argc > 2) {
        gameServers = ReadGameServers(argv[2]);
        if (gameServers.size() != static_cast<std::size_t>(kPages * kPerPage)) {
            std::fprintf(stderr, "%s lists %zu game servers, not %d\n", argv[2], gameServers.size(), kPages * kPerPage);
            return 1;
        }
    } else if (!LoopbackAnswersFromItsAddress()) {
        // All on 127.0.0.1, and so only the first ports of it asked.
        addresses = 1;
        std::printf(
            "NOTE: a socket bound to 127.0.0.2 answers from another address here (Wine): the game servers are all on "
            "127.0.0.1 and the reader asks %zu of them; scripts/bench.sh servers serves them on 50 addresses\n",
            gw::servers::MaxPortsAskedPerAddress);
    }
    std::vector<gw::test::FakeGameServers::Server> answering;
    for (int i = 0; gameServers.empty() && i < kPages * kPerPage; ++i)
        answering.push_back({.What = i < kAnswering ? Kind::Answer : Kind::Never,
                             .Keys = "hostname\0Server "s + std::to_string(i) +
                                     "\0mapname\0Dalian Plant\0gamevariant\0xpack\0numplayers\0"s +
                                     std::to_string(i % 64) +
                                     "\0maxplayers\0"
                                     "64\0"s,
                             .Ip = "127.0.0." + std::to_string(1 + i % addresses)});
    if (!answering.empty()) {
        ownGameServers.emplace(answering);
        for (std::size_t i = 0; i < answering.size(); ++i)
            gameServers.push_back({ownGameServers->Ip(i), ownGameServers->Port(i)});
    }

    // Every server has 32 players in the list, on two teams, the last four bots.
    auto playersJson = [](int server) {
        std::string json = "[";
        for (int p = 0; p < kPlayersPerServer; ++p) {
            if (p > 0) json += ",";
            json += "{\"name\":\"=TAG" + std::to_string(server % 97) + "= Player" + std::to_string(server) + "_" +
                    std::to_string(p) + "\",\"score\":" + std::to_string((p * 37 + server) % 120 - 10) +
                    ",\"kills\":" + std::to_string(p % 40) + ",\"deaths\":" + std::to_string((p * 7) % 30) +
                    ",\"ping\":" + std::to_string(20 + p) + ",\"team\":" + std::to_string(1 + p % 2) +
                    ",\"teamLabel\":\"" + (p % 2 ? "USMC" : "MEC") +
                    "\",\"aiBot\":" + (p >= kPlayersPerServer - 4 ? "true" : "false") + "}";
        }
        return json + "]";
    };
    // Page p holds servers p*100 .. p*100+99; a later page is asked for after the last
    // server of the one before it.
    auto pageBody = [&](int page) {
        std::string body = "{\"servers\":[";
        for (int i = page * kPerPage; i < (page + 1) * kPerPage; ++i) {
            if (i > page * kPerPage) body += ",";
            body += "{\"ip\":\"" + gameServers[static_cast<std::size_t>(i)].Ip +
                    "\",\"port\":" + std::to_string(20000 + i) +
                    ",\"queryPort\":" + std::to_string(gameServers[static_cast<std::size_t>(i)].QueryPort) +
                    ",\"name\":\"Server " + std::to_string(i) +
                    "\",\"numPlayers\":12,\"maxPlayers\":64,\"mapName\":\"Dalian Plant\",\"password\":false,"
                    "\"gameType\":\"gpm_cq\",\"gameVariant\":\"" +
                    (i % 2 ? "xpack" : "bf2") + "\",\"ranked\":true,\"mapSize\":64,\"players\":" + playersJson(i) +
                    ",\"teams\":[{\"index\":1,\"label\":\"MEC\",\"tickets\":200},"
                    "{\"index\":2,\"label\":\"USMC\",\"tickets\":180}]}";
        }
        body += "],\"cursor\":\"snapshot\",\"hasMore\":" + std::string(page + 1 < kPages ? "true" : "false") + "}";
        return body;
    };
    std::vector<std::string> bodies;
    for (int p = 0; p < kPages; ++p) bodies.push_back(pageBody(p));
    std::mutex timeMutex;
    Clock::time_point lastPageSent;
    gw::test::FakeListServer listServer([&](const std::string& path) {
        int page = 0;
        std::size_t after = path.find("after=");
        if (after != std::string::npos) {
            const std::string value = path.substr(after + 6);
            std::size_t colon = value.rfind(':');
            if (colon == std::string::npos && (colon = value.rfind("%3A")) != std::string::npos) colon += 2;
            if (colon != std::string::npos) page = (std::atoi(value.c_str() + colon + 1) - 20000) / kPerPage + 1;
        }
        page = std::clamp(page, 0, kPages - 1);
        if (page == kPages - 1) {
            std::lock_guard lock(timeMutex);
            lastPageSent = Clock::now();
        }
        return gw::test::FakeListServer::Ok(bodies[static_cast<std::size_t>(page)]);
    });

    std::set<std::string> hosts;
    for (const GameServer& server : gameServers) hosts.insert(server.Ip);
    std::printf("servers listed: %d on %d pages, addresses: %zu, answering: %d (%s), rounds: %d\n", kPages * kPerPage,
                kPages, hosts.size(), kAnswering, ownGameServers ? "in this process" : "bench/game_servers.py", rounds);
    std::vector<Round> results;
    for (int r = 0; r < rounds; ++r) {
        Round round;
        std::mutex mutex;
        std::condition_variable doneSignal;
        bool done = false;
        Clock::time_point start, listAt, lastAnswerAt, doneAt;
        std::vector<gw::servers::ServerRow> rows;  // what the receiving thread keeps
        std::vector<std::pair<std::size_t, gw::servers::ServerStatus>> answers;
        gw::servers::ServerBrowser::Events events;
        auto timed = [&](auto&& work) {
            Clock::time_point begin = Clock::now();
            work();
            round.longestReportMs = std::max(round.longestReportMs, Ms(Clock::now() - begin));
            ++round.reports;
        };
        events.OnList = [&](const gw::servers::ListSummary& result, std::vector<gw::servers::ServerRow> given) {
            timed([&] {
                std::lock_guard lock(mutex);
                listAt = Clock::now();
                if (!result.Error.empty()) std::printf("list error: %s\n", result.Error.c_str());
                rows = std::move(given);
            });
        };
        events.OnAnswers = [&](std::vector<std::pair<std::size_t, gw::servers::ServerStatus>> given) {
            timed([&] {
                std::lock_guard lock(mutex);
                lastAnswerAt = Clock::now();
                round.largestReport = std::max(round.largestReport, static_cast<int>(given.size()));
                answers.insert(answers.end(), given.begin(), given.end());
            });
        };
        events.OnDone = [&] {
            std::lock_guard lock(mutex);
            doneAt = Clock::now();
            done = true;
            doneSignal.notify_all();
        };
        // A cache of its own per round: each round reads the list.
        gw::servers::ServerBrowser browser(std::make_shared<gw::servers::ListCache>(), events);
        gw::servers::ServerBrowser::Options options;
        options.ListUrl = listServer.Url();
        options.InstalledFolders = {"bf2", "xpack"};
        start = Clock::now();
        browser.Refresh(options);
        {
            std::unique_lock lock(mutex);
            doneSignal.wait_for(lock, std::chrono::seconds(30), [&] { return done; });
        }
        browser.Cancel();
        std::lock_guard lock(mutex);
        round.rows = static_cast<int>(rows.size());
        round.answered = static_cast<int>(answers.size());
        for (const auto& [index, status] : answers)
            round.longestPingMs = std::max(round.longestPingMs, static_cast<double>(status.PingMs));
        round.listMs = Ms(listAt - start);
        {
            std::lock_guard timeLock(timeMutex);
            round.listAfterLastPageMs = Ms(listAt - lastPageSent);
        }
        round.lastPingMs = Ms(lastAnswerAt - start);
        round.doneMs = Ms(doneAt - start);
        std::printf(
            "round %d: rows %d, answered %d; list %.1f ms (%.1f ms after its last page), last ping %.1f ms, "
            "round over %.1f ms; longest ping %.0f ms; %d reports, largest %d answers, longest %.3f ms\n",
            r + 1, round.rows, round.answered, round.listMs, round.listAfterLastPageMs, round.lastPingMs, round.doneMs,
            round.longestPingMs, round.reports, round.largestReport, round.longestReportMs);
        results.push_back(round);
    }
    const auto stat = [&](double Round::*field) {
        std::vector<double> values;
        for (const Round& round : results) values.push_back(round.*field);
        return Of(values);
    };
    const Stat list = stat(&Round::listMs), afterPage = stat(&Round::listAfterLastPageMs),
               ping = stat(&Round::lastPingMs), over = stat(&Round::doneMs), report = stat(&Round::longestReportMs);
    std::printf("\n                                   median     longest\n");
    std::printf("full list, from the refresh      %7.1f ms %7.1f ms\n", list.median, list.longest);
    std::printf("full list, after its last page   %7.1f ms %7.1f ms   (goal: within 1000 ms)\n", afterPage.median,
                afterPage.longest);
    std::printf("last ping, from the refresh      %7.1f ms %7.1f ms\n", ping.median, ping.longest);
    std::vector<double> pingAfterList;
    for (const Round& round : results) pingAfterList.push_back(round.lastPingMs - round.listMs);
    const Stat gap = Of(pingAfterList);
    std::printf("last ping, after the full list   %7.1f ms %7.1f ms   (goal: within the 1500 ms deadline)\n",
                gap.median, gap.longest);
    std::printf("round over, from the refresh     %7.1f ms %7.1f ms\n", over.median, over.longest);
    const Stat longestPing = stat(&Round::longestPingMs);
    std::printf("longest ping of a round          %7.1f ms %7.1f ms\n", longestPing.median, longestPing.longest);
    std::vector<double> answeredShare;
    for (const Round& round : results) answeredShare.push_back(round.answered);
    const Stat answered = Of(answeredShare);
    std::printf("answers received (of %d)          %7.0f    %7.0f (fewest: %.0f)\n", kAnswering, answered.median,
                answered.longest, *std::min_element(answeredShare.begin(), answeredShare.end()));
    std::printf("longest report on its thread     %7.3f ms %7.3f ms\n", report.median, report.longest);

    // The same with the servers window, which stays open over the rounds as it does
    // in the launcher; each round has a reader of its own and so reads the list anew.
    std::printf("\nwith the servers window, rounds: %d\n", rounds);
    const std::vector<std::string> folders = {"bf2", "xpack"};
    gw::ui::ServersWindow window(nullptr);
    window.SetMod("", "");
    // Friends to look for: half of them on servers of the list, half nowhere.
    std::vector<std::string> friends;
    for (int f = 0; f < kFriends; ++f)
        friends.push_back(f % 2 ? "Nobody" + std::to_string(f) : "Player" + std::to_string(f * 41) + "_3");
    window.SetFriends(friends);
    window.CenterOnScreen();
    window.Show();
    while (DispatchOne()) {
    }
    std::vector<WindowRound> windowResults;
    for (int r = 0; r < rounds; ++r) {
        WindowRound round;
        // All of these are touched on this thread only: the window runs the posted work here.
        bool done = false;
        // Set by a report that changed the rows: the time it is drawn goes there.
        Clock::time_point* unpainted = nullptr;
        Clock::time_point start, listShownAt, lastAnswerShownAt, doneAt;
        gw::servers::ServerBrowser::Events events;
        gw::ui::ServersWindow* shown = &window;
        events.OnList = [&, shown](const gw::servers::ListSummary& list, std::vector<gw::servers::ServerRow> rows) {
            shown->Post([&, shown, list, error = list.Error, rows = std::move(rows)]() mutable {
                const Clock::time_point begin = Clock::now();
                shown->ShowList(list, std::move(rows));
                round.longestShowListMs = std::max(round.longestShowListMs, Ms(Clock::now() - begin));
                unpainted = &listShownAt;
                if (!error.empty()) std::printf("list error: %s\n", error.c_str());
            });
        };
        events.OnAnswers = [&, shown](std::vector<std::pair<std::size_t, gw::servers::ServerStatus>> answers) {
            shown->Post([&, shown, answers = std::move(answers)] {
                const Clock::time_point begin = Clock::now();
                shown->ShowAnswers(answers, folders);
                round.longestShowAnswersMs = std::max(round.longestShowAnswersMs, Ms(Clock::now() - begin));
                unpainted = &lastAnswerShownAt;
            });
        };
        events.OnDone = [&, shown] {
            shown->Post([&, shown] {
                shown->ShowDone();
                doneAt = Clock::now();
                done = true;
            });
        };
        std::vector<double> busy;
        {
            gw::servers::ServerBrowser browser(std::make_shared<gw::servers::ListCache>(), events);
            gw::servers::ServerBrowser::Options options;
            options.ListUrl = listServer.Url();
            options.InstalledFolders = folders;
            start = Clock::now();
            window.ShowLoading();
            browser.Refresh(options);
            while (!done && Clock::now() - start < std::chrono::seconds(30)) {
                if (const std::optional<double> took = DispatchOne()) busy.push_back(*took);
                // Shown means drawn: the paint that would come once the queue is empty
                // comes now, timed as a message of its own.
                if (unpainted != nullptr) {
                    const Clock::time_point begin = Clock::now();
                    UpdateWindow(window.Handle());
                    *unpainted = Clock::now();
                    busy.push_back(Ms(*unpainted - begin));
                    unpainted = nullptr;
                    round.longestPaintMs = std::max(round.longestPaintMs, busy.back());
                }
            }
            browser.Cancel();
        }
        // The reader is gone: what it posted last is taken before the next round.
        while (DispatchOne()) {
        }
        round.rows = static_cast<int>(window.Rows().size());
        for (const gw::servers::ServerRow& row : window.Rows()) {
            if (!row.Status) continue;
            ++round.answered;
            round.longestPingMs = std::max(round.longestPingMs, static_cast<double>(row.Status->PingMs));
        }
        round.messages = static_cast<int>(busy.size());
        if (!busy.empty()) {
            const Stat stretch = Of(busy);
            round.longestBusyMs = stretch.longest;
            round.medianBusyMs = stretch.median;
        }
        round.listShownMs = Ms(listShownAt - start);
        {
            std::lock_guard timeLock(timeMutex);
            round.listShownAfterLastPageMs = Ms(listShownAt - lastPageSent);
        }
        round.lastPingShownMs = Ms(lastAnswerShownAt - start);
        round.doneShownMs = Ms(doneAt - start);
        std::printf(
            "round %d: rows %d, answered %d; list shown %.1f ms (%.1f ms after its last page), last ping shown %.1f "
            "ms, round over %.1f ms; longest ping %.0f ms; %d messages, longest %.2f ms, median %.3f ms; longest "
            "ShowList %.2f ms, ShowAnswers %.2f ms, paint %.2f ms\n",
            r + 1, round.rows, round.answered, round.listShownMs, round.listShownAfterLastPageMs, round.lastPingShownMs,
            round.doneShownMs, round.longestPingMs, round.messages, round.longestBusyMs, round.medianBusyMs,
            round.longestShowListMs, round.longestShowAnswersMs, round.longestPaintMs);
        windowResults.push_back(round);
    }
    const auto windowStat = [&](double WindowRound::*field) {
        std::vector<double> values;
        for (const WindowRound& round : windowResults) values.push_back(round.*field);
        return Of(values);
    };
    const Stat listShown = windowStat(&WindowRound::listShownMs),
               listShownAfter = windowStat(&WindowRound::listShownAfterLastPageMs),
               pingShown = windowStat(&WindowRound::lastPingShownMs), overShown = windowStat(&WindowRound::doneShownMs),
               longestBusy = windowStat(&WindowRound::longestBusyMs),
               medianBusy = windowStat(&WindowRound::medianBusyMs),
               windowPing = windowStat(&WindowRound::longestPingMs);
    std::vector<double> pingShownAfterList, answeredShown;
    for (const WindowRound& round : windowResults) {
        pingShownAfterList.push_back(round.lastPingShownMs - round.listShownMs);
        answeredShown.push_back(round.answered);
    }
    const Stat shownGap = Of(pingShownAfterList), shownAnswers = Of(answeredShown);
    std::printf("\n                                   median     longest\n");
    std::printf("list shown, from the refresh     %7.1f ms %7.1f ms\n", listShown.median, listShown.longest);
    std::printf("list shown, after its last page  %7.1f ms %7.1f ms   (goal: within 1000 ms)\n", listShownAfter.median,
                listShownAfter.longest);
    std::printf("last ping shown, from refresh    %7.1f ms %7.1f ms\n", pingShown.median, pingShown.longest);
    std::printf("last ping shown, after the list  %7.1f ms %7.1f ms   (goal: within the 1500 ms deadline)\n",
                shownGap.median, shownGap.longest);
    std::printf("round over, from the refresh     %7.1f ms %7.1f ms\n", overShown.median, overShown.longest);
    std::printf("longest ping of a round          %7.1f ms %7.1f ms\n", windowPing.median, windowPing.longest);
    std::printf("answers shown (of %d)             %7.0f    %7.0f (fewest: %.0f)\n", kAnswering, shownAnswers.median,
                shownAnswers.longest, *std::min_element(answeredShown.begin(), answeredShown.end()));
    std::printf("window's thread, longest message %7.2f ms %7.2f ms   (goal: never above 50 ms)\n", longestBusy.median,
                longestBusy.longest);
    std::printf("window's thread, median message  %7.3f ms %7.3f ms\n", medianBusy.median, medianBusy.longest);
    const Stat showList = windowStat(&WindowRound::longestShowListMs),
               showAnswers = windowStat(&WindowRound::longestShowAnswersMs),
               paint = windowStat(&WindowRound::longestPaintMs);
    std::printf("longest ShowList of a round      %7.2f ms %7.2f ms\n", showList.median, showList.longest);
    std::printf("longest ShowAnswers of a round   %7.2f ms %7.2f ms\n", showAnswers.median, showAnswers.longest);
    std::printf("longest paint of a round         %7.2f ms %7.2f ms\n", paint.median, paint.longest);

    // A server selected, its players shown: from the list's players data at once, and
    // from a direct answer once it arrives (built on another thread, as the launcher's
    // query thread reads it, and posted to the window's thread). Each is timed from the
    // selection, or the answer's arrival, to the pane drawn.
    auto drawn = [&] { RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); };
    auto rosterOf = [&](const gw::servers::ServerRow& row) {
        const int server = row.Listed.Port - 20000;
        gw::servers::Roster roster;
        roster.Teams = {{1, "MEC"}, {2, "USMC"}};
        for (int p = 0; p < kPlayersPerServer; ++p)
            roster.Players.push_back({.Name = "=TAG" + std::to_string(server % 97) + "= Player" +
                                              std::to_string(server) + "_" + std::to_string(p),
                                      .Score = (p * 37 + server) % 120 - 10,
                                      .Kills = p % 40,
                                      .Deaths = (p * 7) % 30,
                                      .Ping = 20 + p,
                                      .Team = 1 + p % 2,
                                      .Bot = p >= kPlayersPerServer - 4});
        return roster;
    };
    auto selectShown = [&](int k) {
        HWND list = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr);
        const std::size_t item = static_cast<std::size_t>(k * 37) % window.Shown().size();
        LVITEMA state{};
        state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
        // The window takes the selection in a message it posts itself.
        MSG message;
        while (PeekMessageA(&message, window.Handle(), gw::AppMessage::SelectionChanged,
                            gw::AppMessage::SelectionChanged, PM_REMOVE))
            DispatchMessageA(&message);
    };
    std::vector<double> fromList, fromAnswer, answerMessages, selectionMs;
    std::size_t lastPlayers = 0;
    // As the launcher does when the list has the server's players.
    window.OnPlayersWanted = [&](std::size_t row) {
        window.ShowPlayers(gw::servers::AddressOf(window.Rows()[row]), window.Rows()[row].Listed.Roster);
    };
    for (int k = 0; k < kSelections && !window.Shown().empty(); ++k) {
        while (DispatchOne()) {
        }
        const Clock::time_point begin = Clock::now();
        selectShown(k);
        const Clock::time_point selected = Clock::now();
        drawn();
        fromList.push_back(Ms(Clock::now() - begin));
        selectionMs.push_back(Ms(selected - begin));
        lastPlayers = window.PaneLines().size();
    }
    std::vector<std::jthread> answerThreads;
    Clock::time_point arrived;
    bool shownAnswer = false;
    window.OnPlayersWanted = [&](std::size_t row) {
        // As the launcher does: the pane says the server is asked, and a thread asks it.
        window.ShowAskingPlayers(gw::servers::AddressOf(window.Rows()[row]));
        answerThreads.emplace_back(
            [&, address = gw::servers::AddressOf(window.Rows()[row]), roster = rosterOf(window.Rows()[row])]() mutable {
                arrived = Clock::now();
                window.Post([&, address, roster = std::move(roster)]() mutable {
                    window.ShowPlayers(address, std::move(roster), 64);
                    shownAnswer = true;
                });
            });
    };
    for (int k = 0; k < kSelections && !window.Shown().empty(); ++k) {
        shownAnswer = false;
        selectShown(k + 1);
        answerThreads.back().join();
        const Clock::time_point waitFrom = Clock::now();
        while (!shownAnswer && Clock::now() - waitFrom < std::chrono::seconds(5))
            if (const std::optional<double> took = DispatchOne()) answerMessages.push_back(*took);
        drawn();
        fromAnswer.push_back(Ms(Clock::now() - arrived));
    }
    answerThreads.clear();
    const Stat listPane = Of(fromList), answerPane = Of(fromAnswer);
    std::printf("\nplayers pane, %d selections each, %zu lines of %d players shown\n", kSelections, lastPlayers,
                kPlayersPerServer);
    std::printf("from the list, selection to drawn %7.2f ms %7.2f ms   (goal: within 50 ms)\n", listPane.median,
                listPane.longest);
    if (fromList.size() > 1) {
        // The first selection gives the players list its scroll bar; the others find it.
        const Stat later = Of(std::vector<double>(fromList.begin() + 1, fromList.end()));
        std::printf("  the first selection %.2f ms; the others %.2f ms, longest %.2f ms\n", fromList.front(),
                    later.median, later.longest);
    }
    std::printf("direct answer, arrival to drawn   %7.2f ms %7.2f ms   (goal: within 50 ms)\n", answerPane.median,
                answerPane.longest);
    const Stat selection = Of(selectionMs);
    std::printf("of which the selection's message  %7.2f ms %7.2f ms   (the rest: drawing)\n", selection.median,
                selection.longest);
    if (!answerMessages.empty()) {
        const Stat messages = Of(answerMessages);
        std::printf("messages while an answer came    %7.2f ms %7.2f ms\n", messages.median, messages.longest);
    }

    // What a refill asks of the list control, each alone on the rows of the last
    // round: the new count, and clearing the selection of every row.
    if (HWND list = FindWindowExA(window.Handle(), nullptr, WC_LISTVIEWA, nullptr)) {
        const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        Clock::time_point begin = Clock::now();
        SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
        const double countMs = Ms(Clock::now() - begin);
        LVITEMA clear{};
        clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        begin = Clock::now();
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
        const double clearMs = Ms(Clock::now() - begin);
        std::printf("on %d rows: setting the count %.2f ms, clearing every row's selection %.2f ms\n", count, countMs,
                    clearMs);
    }
    return 0;
}
