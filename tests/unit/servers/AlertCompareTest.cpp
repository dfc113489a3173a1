/*
 * Checks the alerts that come from comparing successive reads of the server list: friends who
 * start playing, and watched favourites that reach their player count. Small rows describe the
 * servers of a read, Read builds it, and AlertsOfReads passes the reads in order to CompareReads.
 * The state in each outcome must go into the next call, since it is all the tests carry from one
 * read to the next. Tests that change the watch list between reads, or look into targets and the
 * snapshot, call CompareReads directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "servers/AlertCompare.h"

namespace gw::servers {

namespace {

using Names = std::vector<std::string>;

// A server of a read: its last address byte, who is on it, its count and mod.
struct Shown {
    // Two rows with the same Host are the same server, within one read or across reads, because
    // Server gives every one the same port.
    int Host = 1;
    Names Players{};
    std::optional<int> Count{};  // none: as many as Players name
    // "fh2" is the one folder Watching supplies a title for. Any other, such as "pr", appears in
    // the alert text as the folder itself.
    std::string Folder = "fh2";
    std::string Name = "Kestrel Ridge";
};

ListedServer Server(const Shown& shown) {
    ListedServer server;
    server.Ip = "10.0.0." + std::to_string(shown.Host);
    server.Port = 16567;
    server.QueryPort = 29900;
    server.Name = shown.Name;
    server.GameVariant = shown.Folder;
    server.MapName = "Giarabub";
    // A given count wins over the roster: one named player with a Count of 5 reads as 5/64. The
    // count is always set here, so a test that needs it unknown must reset it afterwards.
    server.Players = shown.Count ? shown.Count : std::optional<int>(static_cast<int>(shown.Players.size()));
    server.MaxPlayers = 64;
    for (const std::string& name : shown.Players) server.Roster.Players.push_back({name});
    return server;
}

// An empty list gives a read that succeeded and found no servers, so whoever was playing has left.
// That differs from a failed read, which carries an Error.
AlertRead Read(const std::vector<Shown>& shown) {
    AlertRead read;
    for (const Shown& s : shown) read.Servers.push_back(Server(s));
    return read;
}

// Muted friends still belong in the friends list as well; the second list only marks them.
AlertWatchList Watching(Names friends, Names muted = {}, std::vector<Favourite> favourites = {}) {
    return {std::move(friends), std::move(muted), std::move(favourites), {{"fh2", "Forgotten Hope 2"}}};
}

// Runs the reads one after the other and gives each one's alerts as "<title> / <text>".
std::vector<Names> AlertsOfReads(const std::vector<AlertRead>& reads, const AlertWatchList& watch) {
    std::vector<Names> all;
    // Each run begins with an empty state, so the first read of a row counts as the first ever.
    AlertState state;
    for (const AlertRead& read : reads) {
        AlertOutcome outcome = CompareReads(state, read, watch);
        Names texts;
        for (const Alert& alert : outcome.Alerts) texts.push_back(alert.Title + " / " + alert.Text);
        all.push_back(texts);
        // Hand the state on even when the read brought no alert or failed. Otherwise the next read
        // would be compared with an outdated one.
        state = outcome.State;
    }
    return all;
}

TEST(CompareReads, TellWhenFriendsStartPlaying) {
    // Ends at the open bracket so that each row can add its own count, such as "31/64)".
    const std::string onKestrel = " / Forgotten Hope 2 on Kestrel Ridge (";
    // Alerts needs one entry for each read, empty where nothing is expected, because the outer
    // vectors are compared too.
    struct Case {
        const char* Name;
        AlertWatchList Watch;
        std::vector<AlertRead> Reads;
        std::vector<Names> Alerts;
    };
    // What counts is whether a friend plays at all, not where, so Bob moving from host 1 to host 2
    // stays silent. With several new at once, the first in the friends list gives the name and the
    // server: Carol is listed before Bob and Dave, so the title is "Carol and 2 more friends" and
    // the text is her server's, Tobruk with 12/64. Names in titles are spelled as in the friends
    // list, not as on the server.
    const Case cases[] = {
        {"the first read only learns who plays",
         Watching({"Bob"}),
         {Read({{1, {"Bob", "x"}}}), Read({{1, {"Bob", "x"}}})},
         {{}, {}}},
        {"a friend appearing between two reads",
         Watching({"Bob"}),
         {Read({{1, {"x"}, 30}}), Read({{1, {"x", "Bob"}, 31}})},
         {{}, {"Bob is playing" + onKestrel + "31/64)"}}},
        {"not again while on a server, moving to another one too",
         Watching({"Bob"}),
         {Read({}), Read({{1, {"Bob"}}}), Read({{1, {"Bob"}}}), Read({{2, {"Bob"}, 1, "fh2", "Other"}})},
         {{}, {"Bob is playing" + onKestrel + "1/64)"}, {}, {}}},
        {"again after leaving and coming back",
         Watching({"Bob"}),
         {Read({}), Read({{1, {"Bob"}}}), Read({{1, {}}}), Read({{1, {"Bob"}}})},
         {{}, {"Bob is playing" + onKestrel + "1/64)"}, {}, {"Bob is playing" + onKestrel + "1/64)"}}},
        {"several in one read, in the friends list's order, on the first one's server",
         Watching({"Carol", "Bob", "Dave"}),
         {Read({}), Read({{1, {"Bob"}}, {2, {"Dave", "Carol"}, 12, "fh2", "Tobruk"}})},
         {{}, {"Carol and 2 more friends are playing / Forgotten Hope 2 on Tobruk (12/64)"}}},
        {"two in one read",
         Watching({"Bob", "Carol"}),
         {Read({{1, {"Carol"}}}), Read({{1, {"Carol"}}, {2, {"Dave", "Bob", "Eve"}}})},
         {{}, {"Bob is playing" + onKestrel + "3/64)"}}},
        {"one more",
         Watching({"Bob", "Carol"}),
         {Read({}), Read({{1, {"Carol", "bob"}}})},
         {{}, {"Bob and 1 more friend are playing" + onKestrel + "2/64)"}}},
        {"a muted friend never, the others still",
         Watching({"Bob", "Carol"}, {"bob"}),
         {Read({}), Read({{1, {"Bob"}}}), Read({{1, {"Bob", "Carol"}}})},
         {{}, {}, {"Carol is playing" + onKestrel + "2/64)"}}},
        {"a clan tag and another letter case are the friend",
         Watching({"bob"}),
         {Read({}), Read({{1, {"=ABC= Bob"}}})},
         {{}, {"bob is playing" + onKestrel + "1/64)"}}},
        {"another mod's server, named by its folder",
         Watching({"Bob"}),
         {Read({}), Read({{1, {"Bob"}, 5, "pr", "Fallujah"}})},
         {{}, {"Bob is playing / pr on Fallujah (5/64)"}}},
        {"a server without a name, by its address",
         Watching({"Bob"}),
         {Read({}), Read({{7, {"Bob"}, 1, "fh2", ""}})},
         {{}, {"Bob is playing / Forgotten Hope 2 on 10.0.0.7:16567 (1/64)"}}},
        {"no friends, no alerts", Watching({}), {Read({}), Read({{1, {"Bob"}}})}, {{}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(AlertsOfReads(c.Reads, c.Watch), c.Alerts) << c.Name;
}

TEST(CompareReads, ABotIsNoFriend) {
    AlertRead bots = Read({{1, {"Bob"}}});
    // Shown cannot express a bot, so the flag is set on the finished read.
    bots.Servers[0].Roster.Players[0].Bot = true;
    EXPECT_EQ(AlertsOfReads({Read({}), bots}, Watching({"Bob"})), (std::vector<Names>{{}, {}}));
}

// Absence means leaving only if the list that would show the friend was read.
TEST(CompareReads, AFriendOnAListNotReadStaysAsTheyWere) {
    // The second source names fh2, so a friend last seen on an fh2 server depends on that list.
    // One on a "pr" server depends on the first.
    const std::vector<ListSource> sources = {{"BF2", "http://list", ""}, {"FH2", "http://fh2", "fh2"}};
    auto withLists = [&](AlertRead read, bool gameList, bool fh2List) {
        read.Sources = sources;
        // The flags stand in the same order as the sources, one for each.
        read.ListRead = {gameList, fh2List};
        return read;
    };
    // It holds no servers, just as an empty read does; the Error alone keeps it from meaning that
    // everybody left.
    AlertRead failed;
    failed.Error = "The server list could not be read: no answer";
    struct Case {
        const char* Name;
        std::vector<AlertRead> Reads;
        std::vector<Names> Alerts;
    };
    // In the first row Bob vanishes while the fh2 list is unread, so he still counts as playing
    // and his return is silent. In the second only the other list is unread, so he has left and is
    // announced again. In the last row the failed read does not use up the first read: the next
    // one learns that Bob plays without telling.
    const Case cases[] = {
        {"their list unread, then read again",
         {Read({}), withLists(Read({{1, {"Bob"}}}), true, true), withLists(Read({}), true, false),
          withLists(Read({{1, {"Bob"}}}), true, true)},
         {{}, {"Bob is playing / Forgotten Hope 2 on Kestrel Ridge (1/64)"}, {}, {}}},
        {"another list unread: they left",
         {Read({}), withLists(Read({{1, {"Bob"}}}), true, true), withLists(Read({}), false, true),
          withLists(Read({{1, {"Bob"}}}), true, true)},
         {{},
          {"Bob is playing / Forgotten Hope 2 on Kestrel Ridge (1/64)"},
          {},
          {"Bob is playing / Forgotten Hope 2 on Kestrel Ridge (1/64)"}}},
        {"a mod of the game's list when that one is unread",
         {Read({}), withLists(Read({{1, {"Bob"}, 3, "pr"}}), true, true), withLists(Read({}), false, true),
          withLists(Read({{1, {"Bob"}, 3, "pr"}}), true, true)},
         {{}, {"Bob is playing / pr on Kestrel Ridge (3/64)"}, {}, {}}},
        {"a failed read changes nothing",
         {Read({}), failed, Read({{1, {"Bob"}}}), failed, Read({})},
         {{}, {}, {"Bob is playing / Forgotten Hope 2 on Kestrel Ridge (1/64)"}, {}, {}}},
        {"a failed first read learns nothing", {failed, Read({{1, {"Bob"}}}), Read({{1, {"Bob"}}})}, {{}, {}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(AlertsOfReads(c.Reads, Watching({"Bob"})), c.Alerts) << c.Name;
}

TEST(CompareReads, AFriendNewlyAddedWhilePlayingIsNotAppearing) {
    // Bob already plays here but is not yet a friend, so the state must allow for his being added
    // later.
    AlertState state = CompareReads({}, Read({{1, {"Bob"}}}), Watching({})).State;
    AlertOutcome outcome = CompareReads(state, Read({{1, {"Bob"}}}), Watching({"Bob"}));
    EXPECT_TRUE(outcome.Alerts.empty());
    // The same read once more: the silence must last, not just put the alert off by one read.
    outcome = CompareReads(outcome.State, Read({{1, {"Bob"}}}), Watching({"Bob"}));
    EXPECT_TRUE(outcome.Alerts.empty());
    // The inner call sees Bob gone, the outer one sees him return, and only now is he news.
    outcome = CompareReads(CompareReads(outcome.State, Read({}), Watching({"Bob"})).State, Read({{1, {"Bob"}}}),
                           Watching({"Bob"}));
    ASSERT_EQ(outcome.Alerts.size(), 1u);
    EXPECT_EQ(outcome.Alerts[0].Title, "Bob is playing");
}

TEST(CompareReads, TellWhenAWatchedFavouriteFills) {
    // The last value is the player count to watch for.
    const Favourite kestrel{"10.0.0.1", 16567, 29900, 24};
    struct Case {
        const char* Name;
        std::vector<Favourite> Favourites;
        std::vector<AlertRead> Reads;
        std::vector<Names> Alerts;
    };
    // An alert needs a step from below the count to the count or above, and the title gives the
    // players present, not the count: watching for 24 and finding 26 says 26. Then 24 is still
    // full, 23 arms it again and 40 alerts. A server missing from a read does not count as below,
    // so 30, absent, 30 tells once. Yet one first seen on a later read, already at its count, does
    // alert. A count of 0 means not watched. The last row shows the favourites' own order, not the
    // servers'.
    const Case cases[] = {
        {"reaching its count",
         {kestrel},
         {Read({{1, {}, 20}}), Read({{1, {}, 23}}), Read({{1, {}, 24}})},
         {{}, {}, {"Kestrel Ridge has 24 players / Forgotten Hope 2, Giarabub"}}},
        {"full at the first read", {kestrel}, {Read({{1, {}, 30}}), Read({{1, {}, 31}})}, {{}, {}}},
        {"again only after falling below",
         {kestrel},
         {Read({{1, {}, 0}}), Read({{1, {}, 26}}), Read({{1, {}, 24}}), Read({{1, {}, 23}}), Read({{1, {}, 40}})},
         {{},
          {"Kestrel Ridge has 26 players / Forgotten Hope 2, Giarabub"},
          {},
          {},
          {"Kestrel Ridge has 40 players / Forgotten Hope 2, Giarabub"}}},
        {"not seen, then seen full again: it stays full",
         {kestrel},
         {Read({{1, {}, 0}}), Read({{1, {}, 30}}), Read({}), Read({{1, {}, 30}})},
         {{}, {"Kestrel Ridge has 30 players / Forgotten Hope 2, Giarabub"}, {}, {}}},
        {"its count given by its roster alone",
         {{"10.0.0.1", 16567, 29900, 2}},
         {Read({{1, {}, 0}}),
          [] {
              AlertRead read = Read({{1, {"a", "b"}}});
              // Without a count, the two names on the roster must be enough to reach the watched
              // 2.
              read.Servers[0].Players.reset();
              return read;
          }()},
         {{}, {"Kestrel Ridge has 2 players / Forgotten Hope 2, Giarabub"}}},
        {"one player",
         {{"10.0.0.1", 16567, 29900, 1}},
         {Read({}), Read({{1, {}, 1}})},
         {{}, {"Kestrel Ridge has 1 player / Forgotten Hope 2, Giarabub"}}},
        {"a favourite not watched",
         {{"10.0.0.1", 16567, 29900, 0}},
         {Read({{1, {}, 0}}), Read({{1, {}, 64}})},
         {{}, {}}},
        {"another port of the host is another server",
         {{"10.0.0.1", 16568, 29900, 5}},
         {Read({{1, {}, 0}}), Read({{1, {}, 64}})},
         {{}, {}}},
        {"each favourite its own, after the friends'",
         {{"10.0.0.2", 16567, 29900, 10}, kestrel},
         {Read({{1, {}, 0}, {2, {}, 0, "fh2", "Tobruk"}}), Read({{1, {"Bob"}, 24}, {2, {}, 10, "pr", "Tobruk"}})},
         {{},
          {"Bob is playing / Forgotten Hope 2 on Kestrel Ridge (24/64)", "Tobruk has 10 players / pr, Giarabub",
           "Kestrel Ridge has 24 players / Forgotten Hope 2, Giarabub"}}},
    };
    // Bob is a friend in every row but plays only in the last, which checks that his alert comes
    // first.
    for (const Case& c : cases)
        EXPECT_EQ(AlertsOfReads(c.Reads, Watching({"Bob"}, {}, c.Favourites)), c.Alerts) << c.Name;
}

TEST(CompareReads, ANewCountStartsAsAtTheFirstRead) {
    // Leaves the server known as below its watched count, with 10 players of 20.
    const AlertState state =
        CompareReads({}, Read({{1, {}, 10}}), Watching({}, {}, {{"10.0.0.1", 16567, 29900, 20}})).State;
    // Watched for fewer while it already has them: nothing until it falls below.
    const AlertOutcome lowered = CompareReads(state, Read({{1, {}, 12}}),
                                              Watching({}, {}, {{"10.0.0.1", 16567, 29900, 8}}));
    // From 10 to 12 players passes the new count of 8 only because the count was lowered, so it is
    // no event of the server's.
    EXPECT_TRUE(lowered.Alerts.empty());
    // A second read under the new count shows that the server was stored as full, not merely
    // skipped once.
    const AlertOutcome stillFull = CompareReads(lowered.State, Read({{1, {}, 13}}),
                                                Watching({}, {}, {{"10.0.0.1", 16567, 29900, 8}}));
    EXPECT_TRUE(stillFull.Alerts.empty());
}

TEST(CompareReads, CarryWhatAJoinNeedsAndWhatTheMenuShows) {
    AlertRead before = Read({{1, {}, 0}});
    AlertRead after = Read({{1, {"Bob", "Carol"}, 24}});
    after.Servers[0].Password = true;
    after.Servers[0].QueryPort = 0;  // not given by the list: the favourite's own
    // The query port differs from the 29900 that Server fills in, so the checks below can tell
    // where a port came from.
    const Favourite kestrel{"10.0.0.1", 16567, 29911, 24};
    // No read contains this one; it shows what the menu gets for a favourite that is not listed.
    const Favourite absent{"10.0.0.9", 16567, 29900, 3};
    // Carol is muted and Dave plays nowhere, so Bob alone may cause an alert.
    const AlertWatchList watch = Watching({"Carol", "Bob", "Dave"}, {"Carol"}, {kestrel, absent});
    const AlertOutcome outcome = CompareReads(CompareReads({}, before, watch).State, after, watch);

    ASSERT_EQ(outcome.Alerts.size(), 2u);
    // The friends' target keeps the 0 that the list gave as query port.
    const AlertTarget fromList{"10.0.0.1", 16567, 0, "fh2", "Kestrel Ridge", true};
    EXPECT_EQ(outcome.Alerts[0].Kind, AlertKind::FriendsPlaying);
    EXPECT_EQ(outcome.Alerts[0].Target, fromList);
    // Muted Carol is left out although she appeared in the same read and stands first in the list.
    EXPECT_EQ(outcome.Alerts[0].Friends, Names{"Bob"});
    EXPECT_EQ(outcome.Alerts[1].Kind, AlertKind::FavouriteFilled);
    // The favourite's target differs in its query port only, taken from the favourite because the
    // read had none.
    AlertTarget withQueryPort = fromList;
    withQueryPort.QueryPort = 29911;
    EXPECT_EQ(outcome.Alerts[1].Target, withQueryPort);

    const std::string text = "Forgotten Hope 2 on Kestrel Ridge (24/64)";
    // The snapshot does include a muted friend, with the flag set, and follows the friends list.
    // Dave is left out because he is on no server.
    EXPECT_EQ(outcome.Snapshot.Friends, (std::vector<AlertSnapshot::FriendOnServer>{{"Carol", true, fromList, text},
                                                                                    {"Bob", false, fromList, text}}));
    // Both favourites are kept, found or not, and in their given order; the indexes below rely on
    // that.
    ASSERT_EQ(outcome.Snapshot.Watched.size(), 2u);
    EXPECT_EQ(outcome.Snapshot.Watched[0].Target, withQueryPort);
    EXPECT_EQ(outcome.Snapshot.Watched[0].Players, std::optional<int>(24));
    EXPECT_EQ(outcome.Snapshot.Watched[0].MaxPlayers, std::optional<int>(64));
    EXPECT_EQ(outcome.Snapshot.Watched[1].Server, absent);
    // With no server found to give a name, address and port stand in for it.
    EXPECT_EQ(outcome.Snapshot.Watched[1].Target.ServerName, "10.0.0.9:16567");
    // An unlisted server has an unknown count, which must not be turned into 0 players.
    EXPECT_EQ(outcome.Snapshot.Watched[1].Players, std::nullopt);
}

}  // namespace

}  // namespace gw::servers
