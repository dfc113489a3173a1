#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "catalogue/ModScan.h"
#include "support/TestFolder.h"
#include "support/Utf16.h"
#include "system/Error.h"
#include "system/FileSystem.h"

namespace gw::catalogue {

namespace {

// All a scan gives: every field of every mod, the problems, and the error's message.
struct ScanOutcome {
    std::vector<std::vector<std::string>> Mods;
    std::vector<ModProblem> Problems;
    std::string Error;

    bool operator==(const ScanOutcome&) const = default;
};

void PrintTo(const ScanOutcome& outcome, std::ostream* out) {
    *out << outcome.Mods.size() << " mods, " << outcome.Problems.size() << " problems, error \"" << outcome.Error
         << "\"";
}

ScanOutcome Outcome(const std::function<std::vector<ModProblem>(ModCatalogue&)>& scan) {
    ScanOutcome outcome;
    ModCatalogue catalogue;
    try {
        outcome.Problems = scan(catalogue);
    } catch (const gw::Error& error) {
        outcome.Error = error.what();
    }
    for (const Mod& mod : catalogue)
        outcome.Mods.push_back({mod.Title, mod.Folder, mod.Description, mod.Url, mod.Version});
    return outcome;
}

// Installations that the scans read in turn; each keeps the files it holds open.
class ModScanThreadsTest : public testing::Test {
protected:
    gw::test::TestFolder folder;
    std::vector<std::unique_ptr<gw::test::HeldOpen>> held;

    // A mod whose title and description are keys, found in german, in english or
    // nowhere, depending on the mod's number.
    std::string AddLocalizedMod(const std::string& game, int number) {
        const std::string mod = game + "\\mods\\mod" + std::to_string(100 + number);
        folder.WriteFile(mod + "\\init.con", "");
        folder.WriteFile(mod + "\\Mod.desc",
                         "<title>MODDESC_TITLE</title>\r\n<desc>MODDESC_DESC</desc>\r\n<url>x.org/" +
                             std::to_string(number) + "</url>\r\n<version>BF2 1." + std::to_string(number) +
                             "</version>\r\n");
        const std::wstring n = std::to_wstring(number);
        if (number % 3 != 2)
            folder.WriteFile(mod + "\\localization\\english\\a.utxt",
                             gw::test::Utf16(L"MODDESC_TITLE Title " + n + L"\r\nMODDESC_DESC About " + n + L"\r\n"));
        if (number % 3 == 0)
            folder.WriteFile(mod + "\\localization\\german\\b.utxt", gw::test::Utf16(L"MODDESC_TITLE Titel " + n));
        return mod;
    }

    // The installations: the mods folder of each, the language and the search switch.
    struct Installation {
        const char* name;
        std::string modsDir;
        bool search;
    };

    // Holds every localization file of the first `count` mods of `game` that no one
    // holds yet, so that a scan that opens one is told.
    void HoldLocalizationFiles(const std::string& game, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string localization = folder.Path() + "\\" + game + "\\mods\\mod" + std::to_string(100 + i) +
                                             "\\localization\\";
            for (const char* file : {"english\\a.utxt", "german\\b.utxt"}) {
                if (!gw::FileExists(localization + file)) continue;
                try {
                    held.push_back(std::make_unique<gw::test::HeldOpen>(localization + file));
                } catch (const std::runtime_error&) {
                    // Held already, by the installation itself.
                }
            }
        }
    }

    std::vector<Installation> Installations() {
        std::vector<Installation> all;
        for (int i = 0; i < 40; ++i) AddLocalizedMod("many", i);
        folder.WriteFile("many\\mods\\notamod\\Mod.desc", "<title>x</title>");
        all.push_back({"40 localized mods", folder.Path() + "\\many\\mods", true});
        all.push_back({"40 mods, search off", folder.Path() + "\\many\\mods", false});

        // A Mod.desc and a localization file held open by another program.
        for (int i = 0; i < 6; ++i) AddLocalizedMod("broken", i);
        held.push_back(std::make_unique<gw::test::HeldOpen>(folder.Path() + "\\broken\\mods\\mod101\\Mod.desc"));
        held.push_back(std::make_unique<gw::test::HeldOpen>(folder.Path() +
                                                            "\\broken\\mods\\mod103\\localization\\english\\a.utxt"));
        all.push_back({"broken mods", folder.Path() + "\\broken\\mods", true});

        all.push_back({"empty mods folder", folder.MakeFolder("empty\\mods"), true});
        all.push_back({"no mods folder", folder.Path() + "\\nogame\\mods", true});
        return all;
    }
};

// The threaded scan reads the same mods as the plain one, and joins them in the same
// order, with the same problems and errors, however many threads share the folders.
TEST_F(ModScanThreadsTest, GivesWhatThePlainScanGives) {
    const ScanThreads shares[] = {{1, 1}, {2, 1}, {3, 1}, {2, 16}};
    for (const Installation& installation : Installations()) {
        SCOPED_TRACE(installation.name);
        const bool search = installation.search;
        const ScanOutcome plain = Outcome([&](ModCatalogue& catalogue) {
            return ScanMods(catalogue, installation.modsDir, "german", [search] { return search; });
        });
        for (const ScanThreads& threads : shares) {
            SCOPED_TRACE(testing::Message() << threads.MaxThreads << " threads, " << threads.FoldersPerThread);
            EXPECT_EQ(Outcome([&](ModCatalogue& catalogue) {
                          return ScanModsOnThreads(catalogue, installation.modsDir,
                                                   ListModFolders(installation.modsDir), "german", search, threads);
                      }),
                      plain);
            EXPECT_EQ(Outcome([&](ModCatalogue& catalogue) {
                          ModScanThread scan(installation.modsDir, ListModFolders(installation.modsDir), "german",
                                             search, threads);
                          return scan.Wait(catalogue);
                      }),
                      plain);
        }
    }
}

// What the installations give (the threaded scan's, which is the plain one's), so that
// both scans cannot be wrong alike.
TEST_F(ModScanThreadsTest, TheInstallationsGiveTheirTextsProblemsAndErrors) {
    const std::vector<Installation> installations = Installations();
    auto scan = [](const Installation& installation) {
        return Outcome([&](ModCatalogue& catalogue) {
            return ScanModsOnThreads(catalogue, installation.modsDir, ListModFolders(installation.modsDir), "german",
                                     installation.search, {2, 1});
        });
    };
    const ScanOutcome many = scan(installations[0]);
    ASSERT_EQ(many.Mods.size(), 40u);
    EXPECT_EQ(many.Mods[0], (std::vector<std::string>{"Titel 0", "mod100", "About 0", "x.org/0", "1.0"}));
    EXPECT_EQ(many.Mods[1][0], "Title 1");
    EXPECT_EQ(many.Mods[2][0], "MODDESC_TITLE");
    EXPECT_EQ(many.Mods[39][1], "mod139");
    EXPECT_EQ(scan(installations[1]).Mods[0][0], "MODDESC_TITLE");

    const ScanOutcome broken = scan(installations[2]);
    ASSERT_EQ(broken.Mods.size(), 5u);
    EXPECT_EQ(broken.Mods[1][1], "mod102");
    const std::string sharing = gw::SystemErrorText(ERROR_SHARING_VIOLATION);
    const std::string mods = installations[2].modsDir;
    EXPECT_EQ(
        broken.Problems,
        (std::vector<ModProblem>{
            {"mod101", "Cannot open file \"" + mods + "\\mod101\\Mod.desc\". " + sharing, false},
            {"mod103", "Cannot open file \"" + mods + "\\mod103\\localization\\english\\a.utxt\". " + sharing, true},
        }));

    EXPECT_EQ(scan(installations[3]), ScanOutcome{});
    EXPECT_EQ(scan(installations[4]).Error,
              "The Battlefield 2 mods folder \"" + installations[4].modsDir + "\" was not found");
}

// The worker keeps the localization cache: the first scan writes what it found, and
// the next one answers from it with every localization file held by another program,
// while the folder whose file could not be read is never kept, so its warning stays.
TEST_F(ModScanThreadsTest, TheWorkerWritesTheCacheThatTheNextScanAnswersFrom) {
    const std::vector<Installation> installations = Installations();
    const std::pair<const Installation*, int> cases[] = {{&installations[0], 40}, {&installations[2], 6}};
    for (const auto& [installation, mods] : cases) {
        SCOPED_TRACE(installation->name);
        const std::string cacheFile = folder.Path() + "\\" + installation->name + ".cache";
        const ScanOutcome plain = Outcome([&](ModCatalogue& catalogue) {
            return ScanMods(catalogue, installation->modsDir, "german", [] { return true; });
        });
        auto scanWithCache = [&] {
            return Outcome([&](ModCatalogue& catalogue) {
                ModScanThread scan(installation->modsDir, ListModFolders(installation->modsDir), "german", true, {2, 1},
                                   cacheFile);
                return scan.Wait(catalogue);
            });
        };
        EXPECT_EQ(scanWithCache(), plain) << "the first scan";
        EXPECT_TRUE(gw::FileExists(cacheFile));
        HoldLocalizationFiles(installation->modsDir == installations[0].modsDir ? "many" : "broken", mods);
        EXPECT_EQ(scanWithCache(), plain) << "the scan from the cache";
    }
}

// A scan asked to stop (its window was never made) reads no mod and appends nothing.
TEST_F(ModScanThreadsTest, AStoppedScanAppendsNothing) {
    for (int i = 0; i < 4; ++i) AddLocalizedMod("game", i);
    std::stop_source stop;
    stop.request_stop();
    ModCatalogue catalogue;
    const std::string modsDir = folder.Path() + "\\game\\mods";
    EXPECT_EQ(ScanModsOnThreads(catalogue, modsDir, ListModFolders(modsDir), "german", true, {2, 1}, stop.get_token()),
              std::vector<ModProblem>{});
    EXPECT_EQ(catalogue.Count(), 0);
}

}  // namespace

}  // namespace gw::catalogue
