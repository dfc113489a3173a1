#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "servers/FakeServers.h"
#include "servers/query/StatusQuery.h"

namespace gw::servers {

namespace {

using gw::test::FakeGameServers;
using Kind = FakeGameServers::Kind;

std::string Keys(const std::string& name, const std::string& mod) {
    using namespace std::string_literals;
    return "hostname\0"s + name + "\0mapname\0Karkand\0gamevariant\0"s + mod + "\0numplayers\0"s + "7\0maxplayers\0"s +
           "64\0password\0"s + "0\0"s;
}

struct Outcome {
    std::map<std::size_t, servers::ServerStatus> Replies;
    int Calls = 0;
    long long Ms = 0;
};

Outcome Ask(const std::vector<servers::QueryTarget>& targets, const servers::StatusQueryOptions& options = {},
            const std::atomic<bool>* cancel = nullptr) {
    Outcome run;
    auto start = std::chrono::steady_clock::now();
    servers::AskServersForStatus(
        targets, options,
        [&](std::size_t index, const servers::ServerStatus& status) {
            ++run.Calls;
            run.Replies[index] = status;
        },
        cancel);
    run.Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return run;
}

TEST(AskServersForStatus, TakesTheAnswersThatComeInTimeAndIgnoresTheRest) {
    FakeGameServers game({{Kind::Answer, 0, Keys("quick", "bf2")},
                          {Kind::Answer, 300, Keys("late but in time", "xpack")},
                          {Kind::Answer, 2500, Keys("too late", "bf2")},
                          {Kind::Never, 0, ""},
                          {Kind::Garbage, 0, ""},
                          {Kind::WrongId, 0, Keys("wrong id", "bf2")}});
    std::vector<servers::QueryTarget> targets;
    for (std::size_t i = 0; i < 6; ++i) targets.push_back({"127.0.0.1", game.Port(i)});
    Outcome run = Ask(targets);

    ASSERT_EQ(run.Replies.size(), 2u);
    EXPECT_EQ(run.Calls, 2);
    EXPECT_EQ(run.Replies[0].Name, "quick");
    EXPECT_EQ(run.Replies[0].Map, "Karkand");
    EXPECT_EQ(run.Replies[0].Mod, "bf2");
    EXPECT_EQ(run.Replies[0].Players, 7);
    EXPECT_EQ(run.Replies[0].MaxPlayers, 64);
    EXPECT_LT(run.Replies[0].PingMs, run.Replies[1].PingMs);
    EXPECT_EQ(run.Replies[1].Name, "late but in time");
    EXPECT_GE(run.Replies[1].PingMs, 290);
    // One deadline for all: not a moment of waiting for those that never answer beyond it.
    EXPECT_GE(run.Ms, 1450);
    EXPECT_LT(run.Ms, 3000);
}

TEST(AskServersForStatus, ReturnsAsSoonAsEveryServerHasAnswered) {
    FakeGameServers game({{Kind::Answer, 0, Keys("a", "bf2")}, {Kind::Answer, 50, Keys("b", "bf2")}});
    Outcome run = Ask({{"127.0.0.1", game.Port(0)}, {"127.0.0.1", game.Port(1)}});
    EXPECT_EQ(run.Replies.size(), 2u);
    EXPECT_LT(run.Ms, 1000);
}

TEST(AskServersForStatus, AnAnswerFromAnotherPortIsNoAnswer) {
    // The first server answers from the second's port, with the right id.
    FakeGameServers game({{Kind::FromOtherPort, 0, Keys("a", "bf2")}, {Kind::Never, 0, ""}});
    Outcome run = Ask({{"127.0.0.1", game.Port(0)}}, {.DeadlineMs = 1500});
    EXPECT_TRUE(run.Replies.empty());
    EXPECT_EQ(game.Requests(), 1);
}

TEST(AskServersForStatus, SkipsTargetsWithoutAnAddressOrQueryPort) {
    FakeGameServers game({{Kind::Answer, 0, Keys("a", "bf2")}});
    // Nor is an address asked that no game server has: "this" network, multicast,
    // reserved and broadcast.
    Outcome run = Ask({{"bf2.example.invalid", game.Port(0)},
                       {"127.0.0.1", 0},
                       {"0.0.0.0", game.Port(0)},
                       {"224.0.0.1", game.Port(0)},
                       {"240.0.0.1", game.Port(0)},
                       {"255.255.255.255", game.Port(0)},
                       {"127.0.0.1", game.Port(0)}},
                      {.DeadlineMs = 5000});
    ASSERT_EQ(run.Replies.size(), 1u);
    EXPECT_EQ(run.Replies.count(6), 1u);
    EXPECT_EQ(game.Requests(), 1);
    EXPECT_LT(run.Ms, 4000) << "only the valid target is waited for";
}

TEST(AskServersForStatus, AsksHundredsInPacedBatchesAndHearsThemAll) {
    std::vector<FakeGameServers::Server> many(300, {Kind::Answer, 0, Keys("many", "bf2")});
    FakeGameServers game(many);
    std::vector<servers::QueryTarget> targets;
    for (std::size_t i = 0; i < many.size(); ++i) targets.push_back({"127.0.0.1", game.Port(i)});
    // A deadline this machine's load cannot reach: what counts here is that no reply is lost.
    Outcome run = Ask(targets, {.DeadlineMs = 10000});
    EXPECT_EQ(run.Replies.size(), many.size());
    EXPECT_EQ(run.Calls, static_cast<int>(many.size()));
}

TEST(AskServersForStatus, StopsSoonAfterBeingCancelled) {
    FakeGameServers game({{Kind::Never, 0, ""}});
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    Outcome run = Ask({{"127.0.0.1", game.Port(0)}}, {.DeadlineMs = 10000}, &cancel);
    canceller.join();
    EXPECT_LT(run.Ms, 3000);
    EXPECT_TRUE(run.Replies.empty());
}

TEST(AskServerForStatus, GivesTheAnswerOrNoneInTime) {
    using namespace std::string_literals;
    using Kind = gw::test::FakeGameServers::Kind;
    gw::test::FakeGameServers game({{Kind::Answer, 0, "hostname\0One\0gamevariant\0xpack\0"s}, {Kind::Never, 0, ""}});
    std::optional<servers::ServerStatus> answer = servers::AskServerForStatus("127.0.0.1", game.Port(0));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Mod, "xpack");
    EXPECT_FALSE(servers::AskServerForStatus("127.0.0.1", game.Port(1), 300));
    EXPECT_FALSE(servers::AskServerForStatus("bf2.example.invalid", game.Port(0), 300));
}

}  // namespace

}  // namespace gw::servers
