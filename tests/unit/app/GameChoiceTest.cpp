/*
 * Checks what happens when the launcher has no game folder and the player picks one.
 * GameFolderQuestion words the question, AcceptChosenGameFolder tests the answer and stores it,
 * and ChosenFolderProblem explains a refusal. The accepting test works on real files in a
 * temporary folder, while the two message tests need no disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameChoice.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"
#include "system/FileSystem.h"

namespace gw::app {

namespace {

TEST(AcceptChosenGameFolder, StoresAndUsesAFolderWithTheGameAndItsModsAndRefusesOthers) {
    gw::test::TestFolder folder;
    const std::string game = folder.MakeFolder("Battlefield 2");
    folder.WriteFile("Battlefield 2\\bf2.exe", "");
    folder.MakeFolder("Battlefield 2\\mods");
    const std::string empty = folder.MakeFolder("Downloads");
    // bf2.exe alone is not yet the game: its mods folder is what the launcher lists.
    const std::string withoutMods = folder.MakeFolder("Backup");
    folder.WriteFile("Backup\\bf2.exe", "");
    settings::Settings settings(folder.Path() + "\\settings.ini");
    // The settings file as it is before any choice; comparing its bytes after each refusal catches
    // any write at all, not just a changed game folder.
    const std::string firstStart = gw::ReadFileBytes(settings.Ini.Path());

    for (const std::string& refused : {empty, withoutMods}) {
        EXPECT_EQ(AcceptChosenGameFolder(refused, "german", settings, gw::FileExists, gw::DirectoryExists),
                  std::nullopt)
            << refused;
        EXPECT_EQ(gw::ReadFileBytes(settings.Ini.Path()), firstStart) << "nothing stored for " << refused;
    }

    // The trailing backslash is deliberate: GameDir must come back without it, and ModsDir with a
    // single separator before mods.
    const std::optional<catalogue::GameInstall> chosen = AcceptChosenGameFolder(game + "\\", "german", settings,
                                                                                gw::FileExists, gw::DirectoryExists);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->Found);
    EXPECT_EQ(chosen->GameDir, game);
    EXPECT_EQ(chosen->ModsDir, game + "\\mods");
    EXPECT_EQ(chosen->Language, "german");
    EXPECT_EQ(chosen->Source, catalogue::GameSource::Chosen);
    // The next start finds it through the setting.
    EXPECT_EQ(settings::Settings(settings.Ini.Path()).ReadGameDir(), game);
    // A second Settings object reads the file afresh, so equal values show that the choice reached
    // both the disk and the object passed in.
    EXPECT_EQ(settings::Settings(settings.Ini.Path()).Values, settings.Values);
}

// The box after a chosen folder without the game says what it lacks.
TEST(ChosenFolderProblem, SaysWhatTheFolderLacks) {
    struct Case {
        const char* folder;
        bool holdsGame;
        const char* lacks;
    };
    const Case cases[] = {
        {"C:\\Downloads", false, "no bf2.exe"},
        {"D:\\Backup", true, "bf2.exe but no mods folder"},
    };
    for (const Case& c : cases) {
        const std::string exe = std::string(c.folder) + "\\bf2.exe";
        // Stands in for the disk and knows at most one file, bf2.exe directly in the chosen
        // folder. The function is given no probe for folders: it is asked only about a refused
        // folder, so finding bf2.exe there means that the mods folder is what is missing.
        const catalogue::PathProbe fileExists = [&](const std::string& path) { return c.holdsGame && path == exe; };
        EXPECT_EQ(ChosenFolderProblem(c.folder, fileExists),
                  std::string("\"") + c.folder + "\" holds " + c.lacks +
                      ". Choose the folder Battlefield 2 is installed in: the one with bf2.exe and the mods folder")
            << c.folder;
    }
}

TEST(GameFolderQuestion, SaysOnceWhyTheGameWasNotFoundAndAsksForItsFolder) {
    struct Case {
        const char* lostFolder;
        const char* why;
    };
    // An empty LostFolder means that no earlier folder is known, and the message then lists the
    // places that gave nothing. Otherwise it names the lost folder and must not contain "not
    // found", so the player reads a single reason.
    const Case cases[] = {
        {"",
         "Battlefield 2 was not found: the registry names no game folder, and none is set in the settings or lies "
         "beside Gatewright.exe."},
        {"D:\\Games\\Battlefield 2", "Battlefield 2 is no longer in \"D:\\Games\\Battlefield 2\" (no bf2.exe there)."},
        {"C:\\Games\\Moved Away", "Battlefield 2 is no longer in \"C:\\Games\\Moved Away\" (no bf2.exe there)."},
    };
    for (const Case& c : cases) {
        catalogue::GameInstall notFound;
        notFound.LostFolder = c.lostFolder;
        const std::string question = GameFolderQuestion(notFound);
        EXPECT_EQ(question, std::string(c.why) + "\n\nDo you want to choose the folder Battlefield 2 is installed in?")
            << c.lostFolder;
        // One reason: a lost folder is not followed by the rules that found nothing.
        EXPECT_EQ(question.find("not found") == std::string::npos, *c.lostFolder != '\0') << c.lostFolder;
    }
}

}  // namespace

}  // namespace gw::app
