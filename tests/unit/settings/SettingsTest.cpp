#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "settings/Credential.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"
#include "system/Error.h"
#include "system/FileSystem.h"

namespace gw::settings {

namespace {

namespace fs = std::filesystem;

// The whole file as bytes, so the order of sections and keys and the CRLF line ends are part of
// what is checked. The empty credentials stand as empty values, not as the encryption of an empty
// text.
constexpr char kFirstStartFile[] =
    "[Battlefield]\r\nFullscreen=1\r\nResolution=0\r\nSkipMovies=0\r\nUseOwnPath=0\r\nOwnPath=\r\n"
    "UseCustomCmd=0\r\nCustomCmd=\r\n"
    "[User]\r\nUserName=\r\nUserPW=\r\n"
    "[Launcher]\r\nAutoUpdate=1\r\nSearchInsideUTXT=1\r\n";

// Gives each test a folder of its own, named after the test, so that two tests of this suite
// running at once in separate processes don't touch each other's file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("gw_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown, so its leftovers go first. A folder that
        // isn't there is no error for remove_all.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Only the name is set. No file exists until the test writes one or a Settings object
        // does, which is what the first-start test relies on.
        path_ = (folder_ / "settings.ini").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Binary mode keeps "\r\n" as given; text mode on Windows would turn it into "\r\r\n" and
    // break the byte comparisons. The stream is a temporary, so the file is flushed and closed
    // before the next statement reads it. Earlier contents are replaced.
    void WriteFile(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

    fs::path folder_;
    std::string path_;
};

void ExpectDefaults(const Settings& s) {
    EXPECT_TRUE(s.Values.Fullscreen);
    EXPECT_EQ(s.Values.Resolution, 0);
    EXPECT_FALSE(s.Values.SkipMovies);
    EXPECT_FALSE(s.Values.UseOwnPath);
    EXPECT_EQ(s.Values.OwnPath, "");
    EXPECT_FALSE(s.Values.UseCustomCmd);
    EXPECT_EQ(s.Values.CustomCmd, "");
    EXPECT_EQ(s.Values.UserName, "");
    EXPECT_EQ(s.Values.UserPW, "");
    EXPECT_TRUE(s.Values.AutoUpdate);
    EXPECT_TRUE(s.Values.SearchInsideUTXT);
}

TEST_F(SettingsTest, FirstStartWritesTheDefaultsInOrder) {
    Settings settings(path_);
    ExpectDefaults(settings);
    EXPECT_EQ(gw::ReadFileBytes(path_), kFirstStartFile);
}

TEST_F(SettingsTest, AnEmptyFileCountsAsPresentAndStaysEmpty) {
    // Makes a file of zero bytes. Unlike a missing file it must not be filled with the defaults,
    // though the values read from it are the same.
    WriteFile("");
    Settings settings(path_);
    ExpectDefaults(settings);
    EXPECT_EQ(gw::ReadFileBytes(path_), "");
}

// Not every odd value falls back to its default. A number is taken whole, in decimal or hex: "0x3"
// gives 3, but "4px" gives 0, not 4. Flags are true for any nonzero number, so 2 and -1 both
// switch SkipMovies on, while "yes" leaves it off and leaves Fullscreen on. Resolution has no
// upper limit here: 9 stays 9. Spaces around a value are dropped, those inside it kept.
TEST_F(SettingsTest, BadValuesReadAsTheirDefaults) {
    struct Case {
        const char* line;  // in [Battlefield] or [Launcher]
        const char* section;
        std::function<bool(const Settings&)> holds;
    };
    const Case cases[] = {
        {"Fullscreen=yes", "Battlefield", [](const Settings& s) { return s.Values.Fullscreen; }},
        {"SkipMovies=yes", "Battlefield", [](const Settings& s) { return !s.Values.SkipMovies; }},
        {"SkipMovies=2", "Battlefield", [](const Settings& s) { return s.Values.SkipMovies; }},
        {"SkipMovies=-1", "Battlefield", [](const Settings& s) { return s.Values.SkipMovies; }},
        {"Fullscreen=0", "Battlefield", [](const Settings& s) { return !s.Values.Fullscreen; }},
        {"Fullscreen=", "Battlefield", [](const Settings& s) { return s.Values.Fullscreen; }},
        {"Resolution=abc", "Battlefield", [](const Settings& s) { return s.Values.Resolution == 0; }},
        {"Resolution=0x3", "Battlefield", [](const Settings& s) { return s.Values.Resolution == 3; }},
        {"Resolution=9", "Battlefield", [](const Settings& s) { return s.Values.Resolution == 9; }},
        {"Resolution=4px", "Battlefield", [](const Settings& s) { return s.Values.Resolution == 0; }},
        {"Resolution= 2 ", "Battlefield", [](const Settings& s) { return s.Values.Resolution == 2; }},
        {"UseOwnPath=0x1", "Battlefield", [](const Settings& s) { return s.Values.UseOwnPath; }},
        {"OwnPath=  C:\\Games\\bf2 mod.exe  ", "Battlefield",
         [](const Settings& s) { return s.Values.OwnPath == "C:\\Games\\bf2 mod.exe"; }},
        {"CustomCmd=+fullscreen 0 +szx 800", "Battlefield",
         [](const Settings& s) { return s.Values.CustomCmd == "+fullscreen 0 +szx 800"; }},
        {"AutoUpdate=no", "Launcher", [](const Settings& s) { return s.Values.AutoUpdate; }},
        {"SearchInsideUTXT=0", "Launcher", [](const Settings& s) { return !s.Values.SearchInsideUTXT; }},
    };
    for (const Case& c : cases) {
        // The file holds a single key, so each case also shows that reading doesn't add the
        // missing keys or sections.
        std::string contents = std::string("[") + c.section + "]\r\n" + c.line + "\r\n";
        WriteFile(contents);
        Settings settings(path_);
        EXPECT_TRUE(c.holds(settings)) << c.line;
        // Reading never rewrites the file.
        EXPECT_EQ(gw::ReadFileBytes(path_), contents) << c.line;
    }
}

TEST_F(SettingsTest, StoredCredentialsAreDecryptedAndEmptyOnesStayEmpty) {
    // The outer spaces are there on purpose: the name comes back as "Soldier of Fortune", with
    // only the inner ones left.
    std::string name = EncryptCredential("  Soldier of Fortune ");
    std::string password = EncryptCredential("hunter2");
    WriteFile("[User]\r\nUserName=" + name + "\r\nUserPW=" + password + "\r\n");
    Settings settings(path_);
    EXPECT_EQ(settings.Values.UserName, "Soldier of Fortune");
    EXPECT_EQ(settings.Values.UserPW, "hunter2");

    // An empty name beside a stored password: each of the two is read by itself, so the missing
    // one doesn't cost the other.
    WriteFile("[User]\r\nUserName=\r\nUserPW=" + password + "\r\n");
    Settings noName(path_);
    EXPECT_EQ(noName.Values.UserName, "");
    EXPECT_EQ(noName.Values.UserPW, "hunter2");
}

// Shows where Save puts things. A key already in the file changes in place, so Fullscreen stays
// above Extra. A missing key goes to the end of its section, so Resolution lands below Extra. A
// missing section goes to the end of the file, so [User] follows [Launcher] here, although a first
// start writes it before.
TEST_F(SettingsTest, SaveWritesTheElevenKeysAndLeavesEveryOtherLine) {
    WriteFile(
        "; written by hand\r\n[Mine]\r\nKeep=this\r\n[Battlefield]\r\nFullscreen=1\r\nExtra=stays\r\n"
        "[Launcher]\r\nAutoUpdate=1\r\n");
    Settings settings(path_);
    settings.Values.Fullscreen = false;
    settings.Values.Resolution = 6;
    settings.Values.SkipMovies = true;
    settings.Values.UseOwnPath = true;
    settings.Values.OwnPath = "C:\\Games\\BF2\\bf2_w32ded.exe";
    settings.Values.UseCustomCmd = true;
    settings.Values.CustomCmd = "+modPath mods/pr";
    // Save writes the credentials as they stand in Values, so they must be encrypted by now. The
    // expected bytes below use the same encrypted texts.
    settings.Values.UserName = EncryptCredential("player one");
    settings.Values.UserPW = EncryptCredential("p\"ss 'w0rd'");
    settings.Values.AutoUpdate = false;
    settings.Values.SearchInsideUTXT = false;
    settings.Save();
    EXPECT_EQ(gw::ReadFileBytes(path_),
              "; written by hand\r\n[Mine]\r\nKeep=this\r\n[Battlefield]\r\nFullscreen=0\r\nExtra=stays\r\n"
              "Resolution=6\r\nSkipMovies=1\r\nUseOwnPath=1\r\nOwnPath=C:\\Games\\BF2\\bf2_w32ded.exe\r\n"
              "UseCustomCmd=1\r\nCustomCmd=+modPath mods/pr\r\n"
              "[Launcher]\r\nAutoUpdate=0\r\nSearchInsideUTXT=0\r\n"
              "[User]\r\nUserName=" +
                  settings.Values.UserName + "\r\nUserPW=" + settings.Values.UserPW + "\r\n");

    // Closes the circle: the credentials saved encrypted come back as plain text, quotes and
    // spaces included.
    Settings reread(path_);
    EXPECT_FALSE(reread.Values.Fullscreen);
    EXPECT_EQ(reread.Values.Resolution, 6);
    EXPECT_TRUE(reread.Values.SkipMovies);
    EXPECT_TRUE(reread.Values.UseOwnPath);
    EXPECT_EQ(reread.Values.OwnPath, "C:\\Games\\BF2\\bf2_w32ded.exe");
    EXPECT_TRUE(reread.Values.UseCustomCmd);
    EXPECT_EQ(reread.Values.CustomCmd, "+modPath mods/pr");
    EXPECT_EQ(reread.Values.UserName, "player one");
    EXPECT_EQ(reread.Values.UserPW, "p\"ss 'w0rd'");
    EXPECT_FALSE(reread.Values.AutoUpdate);
    EXPECT_FALSE(reread.Values.SearchInsideUTXT);
}

TEST_F(SettingsTest, GameDirIsALineOfItsOwnThatSaveKeeps) {
    WriteFile("[Battlefield]\r\nFullscreen=1\r\nGameDir=D:\\Games\\Battlefield 2\r\nResolution=0\r\n");
    Settings settings(path_);
    EXPECT_EQ(settings.ReadGameDir(), "D:\\Games\\Battlefield 2");
    // What the settings dialog's OK does: new values, then Save.
    settings.Values.Fullscreen = false;
    settings.Values.Resolution = 3;
    settings.Save();
    const std::string saved = gw::ReadFileBytes(path_);
    // Only this stretch is searched for, because Save also adds the keys and sections the file
    // lacked. GameDir must keep its place between the two changed lines.
    EXPECT_NE(saved.find("[Battlefield]\r\nFullscreen=0\r\nGameDir=D:\\Games\\Battlefield 2\r\nResolution=3\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(Settings(path_).ReadGameDir(), "D:\\Games\\Battlefield 2");

    // Stored at once, beside the eleven, and read back by the next process.
    settings.WriteGameDir("E:\\BF2");
    EXPECT_EQ(Settings(path_).ReadGameDir(), "E:\\BF2");
    // The direct write of GameDir left the saved values alone. Comparing them whole works because
    // the credentials are empty, and so the same in memory and on disk.
    EXPECT_EQ(Settings(path_).Values, settings.Values);
}

TEST_F(SettingsTest, ShowPlayersIsOnUnlessTheFileSaysZero) {
    struct Case {
        const char* file;
        bool expected;
    };
    const Case cases[] = {
        {"", true},
        {"[Servers]\r\nListUrl=http://127.0.0.1:1/\r\n", true},
        {"[Servers]\r\nShowPlayers=0\r\n", false},
        {"[Servers]\r\nShowPlayers=1\r\n", true},
        {"[Servers]\r\nShowPlayers=\r\n", true},
        {"[Servers]\r\nShowPlayers=no\r\n", true},
        {"[Launcher]\r\nShowPlayers=0\r\n", true},
    };
    for (const Case& c : cases) {
        WriteFile(c.file);
        EXPECT_EQ(Settings(path_).ReadShowPlayers(), c.expected) << c.file;
    }
}

TEST_F(SettingsTest, ShowPlayersIsALineOfItsOwnThatSaveKeeps) {
    WriteFile("[Servers]\r\nListUrl=http://127.0.0.1:1/\r\n");
    Settings settings(path_);
    settings.WriteShowPlayers(false);
    settings.Values.Resolution = 2;
    settings.Save();
    const std::string saved = gw::ReadFileBytes(path_);
    EXPECT_NE(saved.find("[Servers]\r\nListUrl=http://127.0.0.1:1/\r\nShowPlayers=0\r\n"), std::string::npos) << saved;
    EXPECT_FALSE(Settings(path_).ReadShowPlayers());
    EXPECT_EQ(Settings(path_).Values, settings.Values);
    settings.WriteShowPlayers(true);
    EXPECT_TRUE(Settings(path_).ReadShowPlayers());
}

TEST_F(SettingsTest, AlertsAreOffUnlessTheFileSaysOneAndKeepALineOfTheirOwn) {
    struct Case {
        const char* file;
        bool expected;
    };
    const Case cases[] = {
        {"", false},
        {"[Servers]\r\nAlerts=1\r\n", true},
        {"[Servers]\r\nAlerts=0\r\n", false},
        {"[Servers]\r\nAlerts=\r\n", false},
        {"[Servers]\r\nAlerts=yes\r\n", false},
        {"[Launcher]\r\nAlerts=1\r\n", false},
    };
    for (const Case& c : cases) {
        WriteFile(c.file);
        EXPECT_EQ(Settings(path_).ReadAlerts(), c.expected) << c.file;
    }
    WriteFile("[Servers]\r\nShowPlayers=0\r\n");
    Settings settings(path_);
    settings.WriteAlerts(true);
    settings.Save();
    EXPECT_TRUE(Settings(path_).ReadAlerts());
    EXPECT_FALSE(Settings(path_).ReadShowPlayers());
    settings.WriteAlerts(false);
    EXPECT_FALSE(Settings(path_).ReadAlerts());
}

TEST_F(SettingsTest, TheTrayNoticeIsRememberedOnItsOwnLineAndOnlyAsOne) {
    struct Case {
        const char* file;
        bool expected;
    };
    const Case cases[] = {
        {"", false},
        {"[Servers]\r\nTrayNoticeShown=1\r\n", true},
        {"[Servers]\r\nTrayNoticeShown=0\r\n", false},
        {"[Servers]\r\nTrayNoticeShown=\r\n", false},
        {"[Launcher]\r\nTrayNoticeShown=1\r\n", false},
    };
    for (const Case& c : cases) {
        WriteFile(c.file);
        EXPECT_EQ(Settings(path_).ReadTrayNoticeShown(), c.expected) << c.file;
    }
    WriteFile("[Servers]\r\nAlerts=1\r\n");
    Settings settings(path_);
    settings.WriteTrayNoticeShown();
    settings.Save();
    const std::string saved = gw::ReadFileBytes(path_);
    EXPECT_NE(saved.find("[Servers]\r\nAlerts=1\r\nTrayNoticeShown=1\r\n"), std::string::npos) << saved;
    EXPECT_TRUE(Settings(path_).ReadTrayNoticeShown());
    EXPECT_TRUE(Settings(path_).ReadAlerts());
}

TEST_F(SettingsTest, AFolderNamedSettingsIniGivesTheWriteError) {
    // A folder in the file's place can't be opened for writing, and the constructor already tries
    // to write there because it finds no settings file.
    fs::create_directories(path_);
    try {
        Settings settings(path_);
        // Reached only if the constructor didn't throw; without it the test would pass with no
        // error at all.
        ADD_FAILURE() << "no error";
    } catch (const gw::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path_);
    }
}

TEST(SettingsFilePath, IsBesideTheExecutableWhateverTheWorkingFolder) {
    // The tests' own folder is writable, so their settings file belongs beside them.
    char exe[MAX_PATH];
    std::string exePath(exe, GetModuleFileNameA(nullptr, exe, MAX_PATH));
    // The + 1 keeps the backslash, so "C:\\a\\t.exe" gives "C:\\a\\settings.ini".
    std::string expected = exePath.substr(0, exePath.find_last_of('\\') + 1) + "settings.ini";
    EXPECT_EQ(SettingsFilePath(), expected);
    fs::path before = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    EXPECT_EQ(SettingsFilePath(), expected);
    // The working folder belongs to the whole process, so later tests would inherit the change.
    // The checks above are EXPECTs, which don't return early, so this line is reached even when
    // they fail.
    fs::current_path(before);
}

// The cases fix an order: a file beside the exe, then one in the profile, then a new one beside
// the exe if its folder takes files, then a new one in the profile. With no profile folder the
// answer is beside the exe, even where nothing can be written. A folder named settings.ini never
// counts as the file.
TEST(SettingsFileFor, TakesTheFileBesideTheExeThenThePlayersOwnThenMakesOneBesideTheExeIfItCan) {
    enum Where { BesideExe, PerUser };
    struct Case {
        const char* what;
        std::function<void(const gw::test::TestFolder&)> prepare;  // the exe's folder is "app"
        // The mark is needed because the test folder's path isn't known until the loop makes it.
        // An empty text means that there is no per-user folder.
        std::string perUserFolder;                                 // "*": the folder "profile" of the test's own
        Where where;
        bool fileBesideExe;  // after deciding: nothing beside the exe is made or removed
        bool perUserMade;    // the per-user folder exists after deciding
    };
    const auto besideExe = [](const gw::test::TestFolder& f) { f.WriteFile("app\\settings.ini", "[Battlefield]\r\n"); };
    const auto perUserFile = [](const gw::test::TestFolder& f) {
        f.WriteFile("profile\\settings.ini", "[User]\r\nUserName=x\r\n");
    };
    // Root may write anywhere here: a folder in the file's place stands for a folder
    // the player may not write.
    const auto unwritable = [](const gw::test::TestFolder& f) { f.MakeFolder("app\\settings.ini"); };
    const Case cases[] = {
        {"a file beside the exe", besideExe, "*", BesideExe, true, false},
        {"a file beside the exe and one in the profile",
         [&](const auto& f) {
             besideExe(f);
             perUserFile(f);
         },
         "*", BesideExe, true, true},
        // Only a failed write on saving tells of a read-only file, as before.
        {"a read-only file beside the exe",
         [](const auto& f) {
             SetFileAttributesA(f.WriteFile("app\\settings.ini", "").c_str(), FILE_ATTRIBUTE_READONLY);
         },
         "*", BesideExe, true, false},
        // Started once where the exe's folder took no file, now writable (a start as
        // administrator, a move): the player's own file is still the one.
        {"a file in the profile, a folder that takes new files",
         [&](const auto& f) {
             f.MakeFolder("app");
             perUserFile(f);
         },
         "*", PerUser, false, true},
        {"a file in the profile, a folder that takes none",
         [&](const auto& f) {
             unwritable(f);
             perUserFile(f);
         },
         "*", PerUser, false, true},
        // The profile's folder is made only for a file that goes there.
        {"no file, in a folder that takes new files", [](const auto& f) { f.MakeFolder("app"); }, "*", BesideExe, false,
         false},
        {"a folder named settings.ini beside the exe", unwritable, "*", PerUser, false, true},
        {"a folder named settings.ini in the profile, a folder that takes new files",
         [](const auto& f) {
             f.MakeFolder("app");
             f.MakeFolder("profile\\settings.ini");
         },
         "*", BesideExe, false, true},
        {"an exe folder that is gone", [](const auto&) {}, "*", PerUser, false, true},
        {"no profile folder either", unwritable, "", BesideExe, false, false},
        {"no profile folder, a folder that takes new files", [](const auto& f) { f.MakeFolder("app"); }, "", BesideExe,
         false, false},
    };
    for (const Case& c : cases) {
        // New for each case, so no file or folder made for one case can decide the next.
        gw::test::TestFolder folder;
        c.prepare(folder);
        // The exe's folder is passed with its closing backslash and the per-user one without,
        // which is why the expected paths below are joined differently.
        const std::string exeFolder = folder.Path() + "\\app\\";
        const std::string perUser = c.perUserFolder == "*" ? folder.Path() + "\\profile" : c.perUserFolder;
        int asked = 0;
        // The per-user folder comes from a callback, so the test can count how often it is asked
        // for.
        std::string path = SettingsFileFor(exeFolder, [&] {
            ++asked;
            return perUser;
        });
        EXPECT_EQ(path, c.where == BesideExe ? exeFolder + "settings.ini" : perUser + "\\settings.ini") << c.what;
        // Asked only when there is no file beside the exe.
        EXPECT_EQ(asked, gw::FileExists(exeFolder + "settings.ini") ? 0 : 1) << c.what;
        // Trying whether the folder takes files must leave nothing behind: for "no file, in a
        // folder that takes new files" the path is beside the exe, yet no file is there
        // afterwards.
        EXPECT_EQ(gw::FileExists(exeFolder + "settings.ini"), c.fileBesideExe) << c.what;
        EXPECT_EQ(gw::DirectoryExists(folder.Path() + "\\profile"), c.perUserMade) << c.what;
    }
}

TEST(PerUserSettingsFolder, LiesInTheApplicationDataOfThePlayer) {
    char appData[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("APPDATA", appData, MAX_PATH), 0u);
    const std::string folder = std::string(appData) + "\\Pellworth\\Gatewright";
    // The folder may already be there on the machine running the tests, so the check is that its
    // state didn't change, not that it is missing.
    const bool existed = gw::DirectoryExists(folder);
    // Only named: SettingsFileFor makes it when a file goes there.
    EXPECT_EQ(PerUserSettingsFolder(), folder);
    EXPECT_EQ(gw::DirectoryExists(folder), existed);
}

// Save with an argument writes those values instead of the object's own. That lets a caller keep
// the plain name in memory and hand over a copy with the encrypted one.
TEST_F(SettingsTest, SavingOtherValuesLeavesTheValuesInMemory) {
    Settings settings(path_);
    settings.Values.UserName = "player one";
    SettingsValues stored = settings.Values;
    stored.UserName = EncryptCredential("player two");
    stored.Resolution = 4;
    settings.Save(stored);
    EXPECT_EQ(settings.Values.UserName, "player one");
    EXPECT_EQ(settings.Values.Resolution, 0);
    EXPECT_EQ(Settings(path_).Values.UserName, "player two");
    EXPECT_EQ(Settings(path_).Values.Resolution, 4);

    // A failed write changes nothing in memory either.
    fs::remove(path_);
    // With a folder at the path the write must fail, so the throw can be checked along with the
    // unchanged values.
    fs::create_directories(path_);
    const SettingsValues before = settings.Values;
    EXPECT_THROW(settings.Save(stored), gw::Error);
    EXPECT_EQ(settings.Values, before);
}
}  // namespace

}  // namespace gw::settings
