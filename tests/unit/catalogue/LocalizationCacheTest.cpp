#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Localization.h"
#include "catalogue/LocalizationCache.h"
#include "catalogue/ModScan.h"
#include "support/TestFolder.h"
#include "support/Utf16.h"
#include "system/Error.h"

namespace gw::catalogue {

namespace {

using Texts = std::vector<std::string>;

// A localization file: the byte-order mark, a header line, then "KEY=text" entries.
std::string Utxt(std::vector<std::wstring> entries) {
    entries.insert(entries.begin(), L"HEADER=First");
    std::wstring text = L"\xfeff";
    for (const std::wstring& entry : entries) {
        std::wstring key = entry.substr(0, entry.find(L'='));
        key.resize(std::max<std::size_t>(key.size(), 31), L' ');
        text += key + L"\x1b\x1b" + entry.substr(entry.find(L'=') + 1) + L"\x1b\x1b\r\n";
    }
    return gw::test::Utf16(text);
}

// The bytes of a file, read as the launcher reads its cache (others may replace it).
std::optional<std::string> ReadShared(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes(1 << 20, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// Moves a file's last-write time on by an hour, as a later copy of it would have.
void TouchLater(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    FILETIME written{};
    GetFileTime(file, nullptr, nullptr, &written);
    ULARGE_INTEGER time{{written.dwLowDateTime, written.dwHighDateTime}};
    time.QuadPart += 36000000000ull;
    written = {time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
}

// What a scan gives: each mod's folder, title and description, and the problems.
struct ScanResult {
    Texts Mods;
    std::vector<ModProblem> Problems;
    bool operator==(const ScanResult&) const = default;
};

void PrintTo(const ScanResult& result, std::ostream* out) {
    *out << testing::PrintToString(result.Mods);
    for (const ModProblem& problem : result.Problems) *out << " [" << problem.Folder << ": " << problem.Reason << "]";
}

// A game's mods folder in the game's language, German, with English beside it:
// "alpha" has its texts in several files of both folders, "beta" only in English,
// "gamma" has none.
class LocalizationCacheTest : public testing::Test {
protected:
    void SetUp() override { Install(); }

    // The installation under `game`, the cache under `local`.
    void Install() {
        WriteMod("alpha");
        WriteMod("beta");
        WriteMod("gamma");
        Loc("alpha\\localization\\german\\1_first.utxt", Utxt({L"MODDESC_ALPHA_TITLE=Alpha eins"}));
        Loc("alpha\\localization\\german\\2_second.utxt",
            Utxt({L"MODDESC_ALPHA_TITLE=Alpha zwei", L"MODDESC_ALPHA_DESC=Beschreibung zwei"}));
        Loc("alpha\\localization\\english\\1_first.utxt",
            Utxt({L"MODDESC_ALPHA_TITLE=Alpha one", L"MODDESC_ALPHA_DESC=Description one"}));
        Loc("beta\\localization\\german\\1_first.utxt", Utxt({L"OTHER=nothing"}));
        Loc("beta\\localization\\english\\1_first.utxt",
            Utxt({L"MODDESC_BETA_TITLE=Beta one", L"MODDESC_BETA_DESC=Beta description"}));
        Loc("gamma\\localization\\german\\1_first.utxt", Utxt({L"OTHER=nothing"}));
    }

    void WriteMod(const std::string& name) {
        const std::string upper = name == "alpha" ? "ALPHA" : name == "beta" ? "BETA" : "GAMMA";
        root.WriteFile(game + "\\mods\\" + name + "\\init.con", "");
        root.WriteFile(game + "\\mods\\" + name + "\\Mod.desc",
                       "<title>MODDESC_" + upper + "_TITLE</title>\r\n<desc>MODDESC_" + upper + "_DESC</desc>\r\n");
    }
    std::string Loc(const std::string& relative, const std::string& bytes) {
        return root.WriteFile(game + "\\mods\\" + relative, bytes);
    }
    [[nodiscard]] std::string Mods() const { return root.Path() + "\\" + game + "\\mods"; }

    ScanResult Scan(LocalizationCache* cache, bool search = true) {
        ModCatalogue catalogue;
        ScanResult result;
        result.Problems = ScanMods(
            catalogue, Mods(), "german", [search] { return search; }, cache);
        for (int i = 0; i < catalogue.Count(); ++i)
            result.Mods.push_back(catalogue[i].Folder + "|" + catalogue[i].Title + "|" + catalogue[i].Description);
        return result;
    }
    // One start with the cache: its scan, then the cache written.
    ScanResult Start(unsigned codePage = LocalizationCache::CurrentCodePage()) {
        LocalizationCache cache(cachePath, codePage);
        ScanResult result = Scan(&cache);
        EXPECT_TRUE(cache.Save());
        return result;
    }

    // Every file under the mods folder, held open without sharing: a scan that opens
    // one of them gets the open error.
    std::list<gw::test::HeldOpen> HoldEveryFile(const std::string& folder = std::string()) {
        std::list<gw::test::HeldOpen> held;
        HoldUnder(folder.empty() ? Mods() : folder, held);
        return held;
    }
    static void HoldUnder(const std::string& folder, std::list<gw::test::HeldOpen>& held) {
        WIN32_FIND_DATAA data{};
        HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            // The mods' own files are read in every scan; their localization files are the cache's.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                HoldUnder(folder + "\\" + name, held);
            else if (folder.find("\\localization\\") != std::string::npos)
                held.emplace_back(folder + "\\" + name);
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }

    gw::test::TestFolder root;
    std::string game = "game";
    std::string cachePath = root.Path() + "\\local\\Pellworth\\Gatewright\\localization.cache";
};

// The cache's results are those of a scan without it, after any change to the
// localization folders; and once a start has seen the change, the next one answers
// with every localization file held (so it opens none of them).
TEST_F(LocalizationCacheTest, ResultsEqualThoseWithoutTheCacheAfterEveryChange) {
    const std::string german = "alpha\\localization\\german\\";
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing changed", [] {}},
        {"a file changed, same size, new time",
         [&] {
             const std::string path = Loc(german + "1_first.utxt", Utxt({L"MODDESC_ALPHA_TITLE=Alpha EINS"}));
             TouchLater(path);
         }},
        {"a file added before the others",
         [&] { Loc(german + "0_new.utxt", Utxt({L"MODDESC_ALPHA_DESC=Neue Beschreibung"})); }},
        {"a file added to a folder that had no key",
         [&] { Loc("gamma\\localization\\german\\2_more.utxt", Utxt({L"MODDESC_GAMMA_TITLE=Gamma zwei"})); }},
        {"a file removed", [&] { DeleteFileA((Mods() + "\\" + german + "1_first.utxt").c_str()); }},
        {"a file renamed",
         [&] {
             MoveFileA((Mods() + "\\" + german + "1_first.utxt").c_str(),
                       (Mods() + "\\" + german + "3_last.utxt").c_str());
         }},
        {"a folder emptied",
         [&] {
             DeleteFileA((Mods() + "\\" + german + "1_first.utxt").c_str());
             DeleteFileA((Mods() + "\\" + german + "2_second.utxt").c_str());
         }},
        {"a folder removed",
         [&] {
             DeleteFileA((Mods() + "\\" + german + "1_first.utxt").c_str());
             DeleteFileA((Mods() + "\\" + german + "2_second.utxt").c_str());
             RemoveDirectoryA((Mods() + "\\" + german).c_str());
         }},
        {"a new key",
         [&] {
             root.WriteFile(game + "\\mods\\beta\\Mod.desc", "<title>MODDESC_BETA</title>\r\n<desc>OTHER</desc>\r\n");
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh installation and no cache for each case.
        game = "game" + std::to_string(++n);
        Install();
        DeleteFileA(cachePath.c_str());
        const ScanResult first = Scan(nullptr);
        EXPECT_EQ(Start(), first) << c.name << ": first start";
        c.change();
        const ScanResult changed = Scan(nullptr);
        if (std::string(c.name) != "nothing changed") {
            EXPECT_NE(changed, first) << c.name << ": the change shows";
        }
        EXPECT_EQ(Start(), changed) << c.name << ": the start after the change";
        const std::list<gw::test::HeldOpen> held = HoldEveryFile();
        EXPECT_EQ(Start(), changed) << c.name << ": the next start, every file held";
    }
}

// A cache file that is not whole, not this launcher's, or of another version or code
// page is ignored (every text is read again) and written again whole. Each of these
// files holds wrong texts, so one taken at its word would show.
TEST_F(LocalizationCacheTest, AFileThatIsNotAWholeCacheIsIgnoredAndWrittenAgain) {
    const ScanResult right = Start();
    const std::string good = ReadShared(cachePath).value();
    std::optional<CachedFolders> folders = ParseLocalizationCache(good, LocalizationCache::CurrentCodePage());
    ASSERT_TRUE(folders.has_value());
    ASSERT_EQ(folders->size(), 4u);  // German for all three (alpha has both texts), beta's English
    CachedFolders wrongFolders = *folders;
    for (auto& [path, folder] : wrongFolders)
        for (auto& [key, text] : folder.Texts) text = "wrong";
    const std::string wrong = FormatLocalizationCache(wrongFolders, LocalizationCache::CurrentCodePage());
    std::string changedText = good;
    changedText[good.find("Alpha eins")] = 'X';
    std::string otherVersion = wrong;
    otherVersion[8] = static_cast<char>(otherVersion[8] + 1);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut in the header", wrong.substr(0, 12)},
        {"cut in the texts", wrong.substr(0, wrong.size() - 3)},
        {"a byte of a text changed", changedText},
        {"longer", wrong + "x"},
        {"another version", otherVersion},
        {"another code page", FormatLocalizationCache(wrongFolders, LocalizationCache::CurrentCodePage() + 1)},
        {"another program's", "[Launcher]\r\nAutoUpdate=0\r\n"},
    };
    for (const Case& c : cases) {
        root.WriteFile("local\\Pellworth\\Gatewright\\localization.cache", c.bytes);
        EXPECT_EQ(Start(), right) << c.name;
        EXPECT_EQ(ReadShared(cachePath), good) << c.name << ": written again whole";
    }
    // A start under another code page takes nothing from the file and writes its own.
    EXPECT_EQ(Start(LocalizationCache::CurrentCodePage() + 1), right);
    EXPECT_EQ(ParseLocalizationCache(ReadShared(cachePath).value(), LocalizationCache::CurrentCodePage() + 1), folders);
}

// The reader takes exactly what the writer gives, and nothing cut short or changed.
TEST(LocalizationCacheFile, ReadsBackWhatWasWrittenAndNothingCutOrChanged) {
    CachedFolders folders;
    folders["C:\\mods\\a\\localization\\english"] = {
        {{"1.utxt", FILE_ATTRIBUTE_ARCHIVE, 1234, 0x01D9'0000'1234'5678ull}, {"sub", FILE_ATTRIBUTE_DIRECTORY, 0, 1}},
        {{"MODDESC_A_TITLE", "Title \xe4\x80"}, {"MODDESC_NONE", ""}, {"MODDESC_NUL", std::string("a\0b", 3)}}};
    folders["C:\\mods\\b\\localization\\german"] = {};
    const std::string bytes = FormatLocalizationCache(folders, 1252);
    EXPECT_EQ(ParseLocalizationCache(bytes, 1252), folders);
    EXPECT_EQ(ParseLocalizationCache(FormatLocalizationCache({}, 932), 932), CachedFolders{});
    EXPECT_EQ(ParseLocalizationCache(bytes, 932), std::nullopt);
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(ParseLocalizationCache(bytes.substr(0, size), 1252), std::nullopt) << "cut at " << size;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            EXPECT_EQ(ParseLocalizationCache(changed, 1252), std::nullopt) << "byte " << at << " ^ " << int{flip};
        }
    }
}

// A folder whose reading hit a file that cannot be opened is not kept: every start
// reads it again and names the mod again, until the file can be read.
TEST_F(LocalizationCacheTest, AFolderWithAFileThatCannotBeOpenedIsNeverKept) {
    // Kept by a start before the file came, and dropped by the first that met it.
    const ScanResult before = Start();
    const std::string held = Loc("alpha\\localization\\german\\0_held.utxt", "");
    std::optional<gw::test::HeldOpen> holder(held);
    const ScanResult locked = Scan(nullptr);
    ASSERT_EQ(locked.Problems.size(), 1u);
    for (int start = 0; start < 2; ++start) EXPECT_EQ(Start(), locked) << "start " << start;
    const std::optional<CachedFolders> kept = ParseLocalizationCache(ReadShared(cachePath).value(),
                                                                     LocalizationCache::CurrentCodePage());
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->contains(Mods() + "\\alpha\\localization\\german"));
    EXPECT_TRUE(kept->contains(Mods() + "\\beta\\localization\\german"));
    holder.reset();
    const ScanResult readable = Scan(nullptr);
    EXPECT_TRUE(readable.Problems.empty());
    EXPECT_EQ(readable, before);
    EXPECT_EQ(Start(), readable);
}

// With the search switched off nothing is looked up and no file is written; a cache
// that cannot be written (a folder in its place, or no place at all) changes nothing
// but the speed of the next start.
TEST_F(LocalizationCacheTest, SearchOffOrACacheThatCannotBeWrittenBehaveAsWithoutIt) {
    {
        LocalizationCache cache(cachePath);
        EXPECT_EQ(Scan(&cache, false), Scan(nullptr, false));
        EXPECT_TRUE(cache.Save());
        EXPECT_EQ(GetFileAttributesA(cachePath.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    const ScanResult right = Scan(nullptr);
    for (const std::string& path : {root.MakeFolder("local\\Pellworth\\Gatewright\\localization.cache"),
                                    root.WriteFile("file", "") + "\\localization.cache", std::string()}) {
        LocalizationCache cache(path);
        EXPECT_EQ(Scan(&cache), right) << path;
        EXPECT_EQ(cache.Save(), path.empty()) << path;
        EXPECT_EQ(Scan(nullptr), right) << path;
    }
}

// The player's file is under LOCALAPPDATA, taken from the environment.
TEST(LocalizationCacheFile, LivesUnderTheLocalApplicationDataFolder) {
    char saved[MAX_PATH] = {};
    const bool had = GetEnvironmentVariableA("LOCALAPPDATA", saved, sizeof saved) > 0;
    SetEnvironmentVariableA("LOCALAPPDATA", "C:\\Users\\p\\AppData\\Local");
    EXPECT_EQ(LocalizationCache::UserFile(), "C:\\Users\\p\\AppData\\Local\\Pellworth\\Gatewright\\localization.cache");
    SetEnvironmentVariableA("LOCALAPPDATA", nullptr);
    EXPECT_EQ(LocalizationCache::UserFile(), "");
    SetEnvironmentVariableA("LOCALAPPDATA", had ? saved : nullptr);
}

// Two launchers that write the cache at once: each renames a whole file of its own
// over it, so the last one stays whole. A reader at any moment finds one of them
// whole; while it holds the file, a writer cannot replace it and keeps the old one.
TEST_F(LocalizationCacheTest, TwoWritersAtOnceLeaveAWholeFile) {
    const std::vector<gw::FolderEntry> listing{{"1.utxt", FILE_ATTRIBUTE_ARCHIVE, 10, 20}};
    auto write = [&](const std::string& folder, std::atomic<int>& saved) {
        LocalizationCache cache(cachePath);
        for (int i = 0; i < 60; ++i) {
            cache.Lookup(folder, listing, {"MODDESC_KEY"});
            // A text of another length each time: a file mixed of two would not parse.
            cache.Store(folder, listing, {"MODDESC_KEY"}, {std::string(static_cast<std::size_t>(i), 'x')});
            if (cache.Save()) ++saved;
        }
    };
    auto lastText = [&]() -> std::string {
        const std::optional<CachedFolders> last = ParseLocalizationCache(ReadShared(cachePath).value_or(""),
                                                                         LocalizationCache::CurrentCodePage());
        if (!last || last->size() != 1) return "not one whole folder";
        return last->begin()->second.Texts.at("MODDESC_KEY");
    };
    for (const bool reading : {false, true}) {
        std::atomic<bool> writing{true};
        std::atomic<int> reads{0};
        std::atomic<int> broken{0};
        std::thread reader([&] {
            while (reading && writing) {
                if (std::optional<std::string> bytes = ReadShared(cachePath)) {
                    ++reads;
                    if (!ParseLocalizationCache(*bytes, LocalizationCache::CurrentCodePage())) ++broken;
                }
            }
        });
        std::atomic<int> savedA{0};
        std::atomic<int> savedB{0};
        std::thread a([&] { write("C:\\a", savedA); });
        std::thread b([&] { write("C:\\b", savedB); });
        a.join();
        b.join();
        writing = false;
        reader.join();
        if (!reading) {
            EXPECT_EQ(savedA + savedB, 120);
            EXPECT_EQ(lastText(), std::string(59, 'x'));
            continue;
        }
        EXPECT_GT(reads, 0);
        EXPECT_EQ(broken, 0);
        EXPECT_GT(savedA + savedB, 0);
        EXPECT_EQ(lastText().find_first_not_of('x'), std::string::npos) << lastText();
    }
}

// One cache may serve look-ups of different folders on two threads at once.
TEST_F(LocalizationCacheTest, LookUpsOfTwoFoldersOnTwoThreadsShareOneCache) {
    const std::string alpha = Mods() + "\\alpha\\localization\\english";
    const std::string beta = Mods() + "\\beta\\localization\\english";
    const Texts alphaTexts = FindLocalizedTexts(alpha, {"MODDESC_ALPHA_TITLE", "MODDESC_ALPHA_DESC"});
    const Texts betaTexts = FindLocalizedTexts(beta, {"MODDESC_BETA_TITLE", "MODDESC_BETA_DESC"});
    {
        LocalizationCache cache(cachePath);
        std::atomic<int> wrong{0};
        auto lookUp = [&](const std::string& folder, const Texts& keys, const Texts& texts) {
            for (int i = 0; i < 200; ++i)
                if (FindLocalizedTexts(folder, keys, &cache) != texts) ++wrong;
        };
        std::thread a([&] { lookUp(alpha, {"MODDESC_ALPHA_TITLE", "MODDESC_ALPHA_DESC"}, alphaTexts); });
        std::thread b([&] { lookUp(beta, {"MODDESC_BETA_TITLE", "MODDESC_BETA_DESC"}, betaTexts); });
        a.join();
        b.join();
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(cache.Save());
    }
    const std::list<gw::test::HeldOpen> held = HoldEveryFile();
    LocalizationCache cache(cachePath);
    EXPECT_EQ(FindLocalizedTexts(alpha, {"MODDESC_ALPHA_TITLE", "MODDESC_ALPHA_DESC"}, &cache), alphaTexts);
    EXPECT_EQ(FindLocalizedTexts(beta, {"MODDESC_BETA_TITLE", "MODDESC_BETA_DESC"}, &cache), betaTexts);
}

}  // namespace

}  // namespace gw::catalogue
