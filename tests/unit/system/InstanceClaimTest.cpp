/*
 * Checks that a claim is first only while nobody else holds its name, and that the name made from
 * an executable's path depends on which file is meant, not on how the path is spelled. The first
 * test keeps its claims in optionals so that it can end them one at a time. The second works on a
 * real file, because Windows looks up short paths on disk.
 */
#include "system/InstanceClaim.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "support/TestFolder.h"

namespace gw {

namespace {

// Widens byte by byte without a code page, which gives the right text for ASCII only.
std::wstring Wide(const std::string& ansi) { return std::wstring(ansi.begin(), ansi.end()); }

// A name no other test or launcher claims.
std::string TestName(const char* which) {
    // The process id keeps test runs going on at the same time from claiming each other's names.
    return "Gatewright.Tests." + std::to_string(GetCurrentProcessId()) + "." + which;
}

TEST(InstanceClaim, OnlyTheFirstClaimOfANameIsFirstUntilAllLetGo) {
    const std::string name = TestName("claims");
    std::optional<InstanceClaim> first(std::in_place, name);
    std::optional<InstanceClaim> second(std::in_place, name);
    const InstanceClaim other(TestName("other"));
    EXPECT_TRUE(first->First());
    EXPECT_FALSE(second->First()) << "a second claim while the first holds";
    EXPECT_TRUE(other.First()) << "another name is a claim of its own";
    first->Release();
    // The temporary claim ends with its own statement, so it no longer holds the name when the
    // last check runs.
    EXPECT_FALSE(InstanceClaim(name).First()) << "the second claim still holds the name";
    second.reset();
    EXPECT_TRUE(InstanceClaim(name).First()) << "every claim has let go";
}

TEST(InstanceClaim, TheNameIsTheSameForEveryFormOfOneExesPathAndDiffersForAnother) {
    test::TestFolder folder;
    const std::string longFolder = folder.MakeFolder("Launcher folder with a long name");
    const std::string exe = longFolder + "\\Gatewright.exe";
    HANDLE file = CreateFileA(exe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    char shortPath[MAX_PATH] = {};
    // Returns 0 for a file that does not exist, so the file has to be made first.
    ASSERT_GT(GetShortPathNameA(exe.c_str(), shortPath, sizeof shortPath), 0u);
    std::string upper = exe;
    CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    const std::string name = InstanceNameOf(Wide(exe));
    EXPECT_TRUE(name.starts_with("Pellworth.Gatewright.")) << name;
    EXPECT_EQ(name.find('\\'), std::string::npos) << name;
    struct Case {
        const char* row;
        std::string path;
        bool same;
    };
    const Case cases[] = {
        {"the same path", exe, true},
        {"in capitals", upper, true},
        {"its short form", shortPath, true},
        {"a copy in another folder", folder.Path() + "\\Gatewright.exe", false},
        {"another exe in the folder", longFolder + "\\Gatewright2.exe", false},
    };
    for (const Case& c : cases) EXPECT_EQ(InstanceNameOf(Wide(c.path)) == name, c.same) << c.row << ": " << c.path;
}

}  // namespace

}  // namespace gw
