#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/ModScan.h"
#include "support/CodePage.h"
#include "support/TestFolder.h"
#include "system/Error.h"

namespace gw::catalogue {

namespace {

std::string Utf16File(const std::vector<std::wstring>& entries) {
    std::wstring text = L"\xfeff";
    for (const std::wstring& entry : entries) {
        std::wstring key = entry.substr(0, entry.find(L'='));
        key.resize(std::max<std::size_t>(key.size(), 31), L' ');
        text += key + L"\x1b\x1b" + entry.substr(entry.find(L'=') + 1) + L"\x1b\x1b\r\n";
    }
    std::string bytes;
    for (wchar_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
}

class ReadModDescLocalized : public testing::Test {
protected:
    void SetUp() override {
        folder.WriteFile("bf2\\mods\\fh\\Mod.desc",
                         "<title>MODDESC_FH_TITLE</title>\r\n<desc>MODDESC_FH_DESC</desc>\r\n"
                         "<url>http://fh.invalid/</url>\r\n");
    }
    const Mod& Read(const std::string& language) {
        int before = catalogue.Count();
        ReadModDesc(catalogue, language, "fh", modsDir, searchSwitch);
        EXPECT_EQ(catalogue.Count(), before + 1);
        return catalogue[catalogue.Count() - 1];
    }

    gw::test::TestFolder folder;
    std::string modsDir = folder.MakeFolder("bf2\\mods");
    ModCatalogue catalogue;
    // The SearchInsideUTXT setting, on as at first start; counts how often it is asked.
    bool searchInsideUtxt = true;
    int asked = 0;
    const LocalizedSearchSwitch searchSwitch = [this] {
        ++asked;
        return searchInsideUtxt;
    };
};

class ModDescCodePage : public ReadModDescLocalized {};

// A title is a key only where "MODDESC" starts a character: here its M is the second
// byte of a double-byte character, and the English file holds a line for that text.
TEST_F(ModDescCodePage, ATitleIsAKeyOnlyWhereMODDESCStartsACharacter) {
    const std::string m = gw::test::CharacterEndingInM();
    folder.WriteFile("bf2\\mods\\fh\\Mod.desc", "<title>" + m + "ODDESC_FH</title>\r\n");
    folder.WriteFile("bf2\\mods\\fh\\localization\\english\\fh.utxt",
                     Utf16File({L"HEADER=First line", gw::test::Wide(m) + L"ODDESC_FH=Localized"}));
    EXPECT_EQ(Read("english").Title, gw::test::ExpectedCodePage() == 1252 ? "Localized" : m + "ODDESC_FH");
}

TEST_F(ReadModDescLocalized, TheLanguageFolderComesFirstThenEnglishThenTheKey) {
    // As in the base game, the key sits in the second file of the english folder.
    folder.WriteFile("bf2\\mods\\fh\\localization\\english\\a_menu.utxt", Utf16File({L"MENU_OK=OK"}));
    folder.WriteFile(
        "bf2\\mods\\fh\\localization\\english\\b_mod.utxt",
        Utf16File({L"HEADER=x", L"MODDESC_FH_TITLE=Forgotten Hope\x2122", L"MODDESC_FH_DESC=WW2 for BF2"}));
    folder.WriteFile("bf2\\mods\\fh\\localization\\german\\mod.utxt",
                     Utf16File({L"HEADER=x", L"MODDESC_FH_DESC=Zweiter Weltkrieg f\x00fcr BF2"}));

    const Mod& german = Read("german");
    EXPECT_EQ(german.Title, "Forgotten Hope\x99");                  // only in english
    EXPECT_EQ(german.Description, "Zweiter Weltkrieg f\xfcr BF2");  // the language's own
    EXPECT_EQ(german.Url, "http://fh.invalid/");

    const Mod& french = Read("french");  // no such folder
    EXPECT_EQ(french.Title, "Forgotten Hope\x99");
    EXPECT_EQ(french.Description, "WW2 for BF2");
}

TEST_F(ReadModDescLocalized, AKeyFoundNowhereStaysAndTheSearchCanBeSwitchedOff) {
    folder.WriteFile("bf2\\mods\\fh\\localization\\english\\mod.utxt",
                     Utf16File({L"HEADER=x", L"MODDESC_FH_TITLE=Forgotten Hope"}));
    const Mod& found = Read("english");
    EXPECT_EQ(found.Title, "Forgotten Hope");
    EXPECT_EQ(found.Description, "MODDESC_FH_DESC");

    searchInsideUtxt = false;
    const Mod& off = Read("english");
    EXPECT_EQ(off.Title, "MODDESC_FH_TITLE");
    EXPECT_EQ(off.Description, "MODDESC_FH_DESC");
}

// A sub-folder in a localization folder used to raise the open error and cost the
// mod its record: now it is skipped, and only a file that cannot be read costs the
// mod its localized texts (it keeps its keys, and is named as a problem).
TEST_F(ReadModDescLocalized, OnlyKeysAreLookedUpAndAnUnreadableFileLeavesTheKeys) {
    folder.MakeFolder("bf2\\mods\\fh\\localization\\english\\a_sub");
    folder.WriteFile("bf2\\mods\\plain\\Mod.desc", "<title>Plain title</title>\r\n<desc>No key</desc>\r\n");
    const std::string held = folder.WriteFile("bf2\\mods\\plain\\localization\\english\\mod.utxt", "");
    std::optional<gw::test::HeldOpen> holder(held);
    EXPECT_EQ(ReadModDesc(catalogue, "english", "plain", modsDir, searchSwitch), std::nullopt);
    ASSERT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(catalogue[0].Title, "Plain title");
    // Without a key the switch is not even asked: the launcher's settings are read
    // no earlier than the first mod that needs a localized text.
    EXPECT_EQ(asked, 0);

    // The sub-folder is skipped: the text comes from the English file beside it.
    folder.WriteFile("bf2\\mods\\fh\\localization\\english\\b.utxt",
                     Utf16File({L"HEADER=x", L"MODDESC_FH_TITLE=Found"}));
    EXPECT_EQ(Read("english").Title, "Found");
    EXPECT_GT(asked, 0);

    // A held file in the language folder: every key stays, the other fields are read.
    const std::string german = folder.WriteFile("bf2\\mods\\fh\\localization\\german\\a.utxt", "");
    holder.emplace(german);
    const std::optional<ModProblem> problem = ReadModDesc(catalogue, "german", "fh", modsDir, searchSwitch);
    ASSERT_EQ(catalogue.Count(), 3);
    const Mod& kept = catalogue[2];
    EXPECT_EQ(kept.Title, "MODDESC_FH_TITLE");
    EXPECT_EQ(kept.Description, "MODDESC_FH_DESC");
    EXPECT_EQ(kept.Url, "http://fh.invalid/");
    EXPECT_EQ(problem,
              (ModProblem{"fh", "Cannot open file \"" + german + "\". " + gw::SystemErrorText(ERROR_SHARING_VIOLATION),
                          true}));
}

}  // namespace

}  // namespace gw::catalogue
