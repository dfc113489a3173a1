#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/Friends.h"
#include "support/CodePage.h"
#include "support/TestFolder.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/IniFile.h"

namespace gw::settings {

namespace {

using Names = std::vector<std::string>;

TEST(SameFriendName, IgnoresTheCaseOfAsciiLettersOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Bob", "bob", true},
        {"=ABC= Bob", "=abc= BOB", true},
        {"Bob", "Bob ", false},
        {"Bob", "Bo", false},
        {"", "", true},
        {"[]^_", "{}~\x7F", false},  // the bytes above and below the letters stay apart
        {"J\xC3\xB6rg", "j\xC3\xB6rg", true},
        {"J\xC3\xB6rg", "J\xC3\x96rg", false},  // ö and Ö: UTF-8 beyond ASCII is compared as bytes
        {"J\xC3\xB6rg", "J\xF6rg", false},      // the same letter in UTF-8 and in code page 1252
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameFriendName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameFriendName(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

class FriendsFile : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) const { return folder_.WriteFile("settings.ini", bytes); }
    std::string Copy(const std::string& path) const {
        return folder_.WriteFile("copy" + std::to_string(copies_++) + ".ini", gw::ReadFileBytes(path));
    }
    gw::test::TestFolder folder_;
    mutable int copies_ = 0;
};

TEST_F(FriendsFile, AHandWrittenSectionLosesNoNameAndCountsEachOnce) {
    std::string thousand = "[Friends]\r\n";
    Names thousandNames;
    for (int i = 1; i <= 1000; ++i) {
        thousand += std::to_string(i) + "=Friend " + std::to_string(i) + "\r\n";
        thousandNames.push_back("Friend " + std::to_string(i));
    }
    struct Case {
        const char* name;
        std::string file;
        Names friends;
    };
    const Case cases[] = {
        {"the launcher's own lines", "[Friends]\r\n1=Bob\r\n2==ABC= Alice\r\n", {"Bob", "=ABC= Alice"}},
        {"blank names are skipped", "[Friends]\r\n1=\r\n2=   \r\n3=Bob\r\n4=\t\r\n", {"Bob"}},
        {"the same name twice in another case counts once, as first written",
         "[Friends]\r\n1=bob\r\n2=Carol\r\n3=BOB\r\n4=Bob\r\n",
         {"bob", "Carol"}},
        {"characters that mean something in a line stay in the name",
         "[Friends]\r\n1=a=b\r\n2=;semi\r\n3=[tag] x\r\n4=\"quoted\"\r\n5='q'\r\n6=x ; y\r\n",
         {"a=b", ";semi", "[tag] x", "\"quoted\"", "'q'", "x ; y"}},
        {"keys that are no numbers, in the file's order",
         "[Friends]\r\n7=Seven\r\nabc=Letters\r\n=NoKey\r\n1=One\r\n",
         {"Seven", "Letters", "NoKey", "One"}},
        {"a line without a value is a name; a comment is not",
         "[Friends]\r\nPlain Name\r\n; a comment\r\n2=Bob\r\n",
         {"Plain Name", "Bob"}},
        {"blanks at the ends go, inner ones stay", "[Friends]\r\n1=  two  blanks  \r\n", {"two  blanks"}},
        {"UTF-8 bytes as written", "[Friends]\r\n1=J\xC3\xB6rg\r\n", {"J\xC3\xB6rg"}},
        {"other sections play no part", "[Before]\r\n1=No\r\n[Friends]\r\n1=Yes\r\n[After]\r\n2=No\r\n", {"Yes"}},
        {"no section", "[Battlefield]\r\nFullscreen=1\r\n", {}},
        {"a thousand entries", thousand, thousandNames},
    };
    for (const Case& c : cases) {
        gw::IniFile ini(Write(c.file));
        EXPECT_EQ(ReadFriends(ini), c.friends) << c.name;
    }
}

TEST_F(FriendsFile, TheSectionIsWrittenWholeAndReadsBack) {
    const std::string path = Write(
        "[Battlefield]\r\nFullscreen=1\r\n[Friends]\r\n1=Old\r\n2=Older\r\n[Servers]\r\n"
        "ListUrl=http://x\r\n");
    gw::IniFile ini(path);
    const Names names = {"=ABC= Bob", "a=b", ";semi", "[tag]", "\"quoted\"", "x  y", "J\xC3\xB6rg"};
    WriteFriends(ini, names);
    EXPECT_EQ(gw::ReadFileBytes(path),
              "[Battlefield]\r\nFullscreen=1\r\n[Friends]\r\n1==ABC= Bob\r\n2=a=b\r\n3=;semi\r\n4=[tag]\r\n"
              "5=\"quoted\"\r\n6=x  y\r\n7=J\xC3\xB6rg\r\n[Servers]\r\nListUrl=http://x\r\n");
    EXPECT_EQ(ReadFriends(gw::IniFile(Copy(path))), names);

    Names many;
    for (int i = 0; i < 1000; ++i) many.push_back("Player " + std::to_string(i));
    WriteFriends(ini, many);
    EXPECT_EQ(ReadFriends(gw::IniFile(Copy(path))), many);
    WriteFriends(ini, {});
    EXPECT_EQ(ReadFriends(gw::IniFile(Copy(path))), Names{});
    EXPECT_EQ(ini.ReadString("Servers", "ListUrl", ""), "http://x");

    gw::IniFile refused(folder_.MakeFolder("a folder.ini"));
    EXPECT_THROW(WriteFriends(refused, names), gw::Error);
}

TEST_F(FriendsFile, MutedFriendsAreStillFriendsInTheirPlace) {
    struct Case {
        const char* name;
        const char* file;
        Names friends;
        Names muted;
    };
    const Case cases[] = {
        {"the launcher's own lines",
         "[Friends]\r\n1=Bob\r\n2,muted=Carol\r\n3=Dave\r\n",
         {"Bob", "Carol", "Dave"},
         {"Carol"}},
        {"written by hand, any case and blanks",
         "[Friends]\r\n x ,MUTED =Bob\r\nmuted=Carol\r\n",
         {"Bob", "Carol"},
         {"Bob"}},
        {"the first line of a friend counts",
         "[Friends]\r\n1=bob\r\n2,muted=Bob\r\n3,muted=Eve\r\n4=EVE\r\n",
         {"bob", "Eve"},
         {"Eve"}},
        {"a key that only holds the word", "[Friends]\r\n1,mutedly=Bob\r\n2,muted x=Carol\r\n", {"Bob", "Carol"}, {}},
        {"the word in the name mutes nothing", "[Friends]\r\n1=Bob,muted\r\n", {"Bob,muted"}, {}},
        {"a blank name", "[Friends]\r\n1,muted=\r\n2=Bob\r\n", {"Bob"}, {}},
        {"no section", "", {}, {}},
    };
    for (const Case& c : cases) {
        gw::IniFile ini(Write(c.file));
        EXPECT_EQ(ReadFriends(ini), c.friends) << c.name;
        EXPECT_EQ(ReadMutedFriends(ini), c.muted) << c.name;
    }
}

TEST_F(FriendsFile, MutesAreWrittenWithTheirFriendsAndKeptByAPlainWrite) {
    const std::string path = Write("[Friends]\r\n1=Old\r\n");
    gw::IniFile ini(path);
    WriteFriends(ini, {"Bob", "Carol", "=ABC= Dave"}, {"carol", "Nobody"});
    EXPECT_EQ(gw::ReadFileBytes(path), "[Friends]\r\n1=Bob\r\n2,muted=Carol\r\n3==ABC= Dave\r\n");
    EXPECT_EQ(ReadMutedFriends(gw::IniFile(Copy(path))), (Names{"Carol"}));

    // A list changed where mutes are not known (adding a player from the players' menu).
    WriteFriends(ini, {"=ABC= Dave", "Carol", "Erin"});
    EXPECT_EQ(ReadFriends(gw::IniFile(Copy(path))), (Names{"=ABC= Dave", "Carol", "Erin"}));
    EXPECT_EQ(ReadMutedFriends(gw::IniFile(Copy(path))), (Names{"Carol"}));
    WriteFriends(ini, {"Erin"});
    WriteFriends(ini, {"Erin", "Carol"});  // back again, no longer muted
    EXPECT_EQ(ReadMutedFriends(gw::IniFile(Copy(path))), Names{});
}

TEST(AddFriend, AddsANameOnceAndRemovesItInAnyCase) {
    Names names;
    EXPECT_EQ(AddFriend(names, "Bob"), FriendAdded::Added);
    EXPECT_EQ(AddFriend(names, "=ABC= Alice"), FriendAdded::Added);
    EXPECT_EQ(AddFriend(names, "BOB"), FriendAdded::AlreadyThere);
    EXPECT_EQ(AddFriend(names, ""), FriendAdded::CannotBeKept);
    EXPECT_EQ(AddFriend(names, " Carol"), FriendAdded::CannotBeKept);
    EXPECT_EQ(AddFriend(names, "Carol\r\n2=Mallory"), FriendAdded::CannotBeKept);
    EXPECT_EQ(names, (Names{"Bob", "=ABC= Alice"}));
    EXPECT_TRUE(IsFriend(names, "bob"));
    EXPECT_FALSE(IsFriend(names, "Alice"));
    EXPECT_TRUE(RemoveFriend(names, "bOB"));
    EXPECT_FALSE(RemoveFriend(names, "Bob"));
    EXPECT_EQ(names, (Names{"=ABC= Alice"}));
}

// Under every ANSI code page: each name FriendNameReadsBack accepts comes back from the
// file byte for byte, and in code page 1252 every UTF-8 name without a blank at its
// ends is accepted.
TEST(FriendsCodePage, EveryNameTakenReadsBackFromTheFile) {
    const Names candidates = {
        "Bob",
        "=ABC= Bob",
        "J\xC3\xB6rg",
        "\xC3\x9F\xC3\xA9",
        "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
        "\xE4\xB8\xAD\xE6\x96\x87",
        "\xF0\x9F\x98\x80 smile",
        "\"q\"",
        "a\xC2\xA0",
        "x\x01y",
        " lead",
        "trail ",
    };
    gw::test::TestFolder folder;
    const std::string path = folder.WriteFile("settings.ini", "");
    gw::IniFile ini(path);
    Names taken;
    for (const std::string& name : candidates) AddFriend(taken, name);
    WriteFriends(ini, taken);
    EXPECT_EQ(ReadFriends(gw::IniFile(folder.WriteFile("copy.ini", gw::ReadFileBytes(path)))), taken);
    EXPECT_GE(taken.size(), 4u);
    if (gw::test::ExpectedCodePage() == 1252) {
        EXPECT_EQ(taken, (Names(candidates.begin(), candidates.begin() + 8))) << "1252 carries every byte";
    }
}

}  // namespace

}  // namespace gw::settings
