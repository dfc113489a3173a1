#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "servers/FriendFinder.h"

namespace gw::servers {

namespace {

TEST(FriendFinder, FindsAFriendByTheWholeNameOrAfterAClanTag) {
    const FriendFinder finder({"Bob", "bob", "Bob Smith", "=ABC=", "J\xC3\xB6rg", "Zed"});
    struct Case {
        const char* player;
        const char* friendName;  // nullptr: no friend
    };
    const Case cases[] = {
        {"Bob", "Bob"},
        {"BOB", "Bob"},                    // ASCII case ignored; "bob" was the same friend
        {"=ABC= Bob", "Bob"},              // a clan tag and a blank before the name
        {"[TAG] =X= bob", "Bob"},          // more than one word before it
        {"=ABC= Bob Smith", "Bob Smith"},  // a friend's name with a blank in it, found whole
        {"Bob Smith", "Bob Smith"},
        {"=ABC=", "=ABC="},
        {"=ABC=Bob", nullptr},  // no blank between tag and name
        {"Bobby", nullptr},
        {"Bob ", nullptr},           // the name ends in a blank, not in "Bob"
        {"Bob the Great", nullptr},  // the friend's name is not at the end
        {"xBob", nullptr},
        {"=ABC= J\xC3\xB6rg", "J\xC3\xB6rg"},
        {"J\xC3\x96rg", nullptr},  // Ö is not ö: beyond ASCII the bytes decide
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::string* found = finder.FriendOf(c.player);
        if (c.friendName) {
            ASSERT_NE(found, nullptr) << c.player;
            EXPECT_EQ(*found, c.friendName) << c.player;
        } else {
            EXPECT_EQ(found, nullptr) << c.player << " found " << *found;
        }
    }
    EXPECT_EQ(FriendFinder().FriendOf("Bob"), nullptr);
    EXPECT_TRUE(FriendFinder().Empty());
    EXPECT_TRUE(FriendFinder({""}).Empty());
}

TEST(FriendFinder, CountsThePeopleOnAServerWhoAreFriends) {
    const FriendFinder finder({"Bob", "Alice"});
    Roster roster;
    for (const char* name : {"=ABC= Bob", "Carol", "alice", "Bob", "Dave"}) roster.Players.push_back({name});
    EXPECT_EQ(finder.FriendsOn(roster), 3u) << "a friend's name on two players counts both players";
    roster.Players.push_back({"Alice"});
    roster.Players.back().Bot = true;
    EXPECT_FALSE(finder.IsFriend(roster.Players.back())) << "a bot is never a friend";
    EXPECT_EQ(finder.FriendsOn(roster), 3u);
    EXPECT_EQ(FriendFinder().FriendsOn(roster), 0u);
    EXPECT_EQ(finder.FriendsOn(Roster{}), 0u);
}

}  // namespace

}  // namespace gw::servers
