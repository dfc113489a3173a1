/*
 * Checks which list addresses come out of the settings file and what takes their place when a
 * setting is missing or empty. A given setting wins over the default passed in. For Forgotten Hope
 * 2 that default is first derived from the game's list address by Fh2ListUrlBeside. Reading must
 * not create the settings file.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "servers/list/ListAddress.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"
#include "system/IniFile.h"

namespace gw::servers {

namespace {

TEST(ReadListUrl, GivesTheSettingOrThePublicListAndWritesNothing) {
    gw::test::TestFolder folder;
    const std::string path = folder.Path() + "\\settings.ini";
    gw::IniFile ini(path);
    EXPECT_EQ(settings::ReadListUrl(ini, servers::DefaultListUrl), "https://api.bflist.io/v2/bf2/servers");
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "reading made the file";
    ini.WriteString("Servers", "ListUrl", "");
    EXPECT_EQ(settings::ReadListUrl(ini, servers::DefaultListUrl), "https://api.bflist.io/v2/bf2/servers");
    // An exe built with a list of its own reads that one instead of the public list.
    EXPECT_EQ(settings::ReadListUrl(ini, "http://127.0.0.1:8/own"), "http://127.0.0.1:8/own");
    ini.WriteString("Servers", "ListUrl", "http://127.0.0.1:9/list");
    EXPECT_EQ(settings::ReadListUrl(ini, servers::DefaultListUrl), "http://127.0.0.1:9/list");
    EXPECT_EQ(settings::ReadListUrl(ini, "http://127.0.0.1:8/own"), "http://127.0.0.1:9/list");
}

TEST(ReadFh2ListUrl, GivesTheSettingOrTheListBesideTheGamesAndWritesNothing) {
    gw::test::TestFolder folder;
    const std::string path = folder.Path() + "\\settings.ini";
    gw::IniFile ini(path);
    struct Case {
        const char* what;
        const char* setting;  // [Servers] Fh2ListUrl; null: the key is missing
        const char* listUrl;
        const char* expected;
    };
    // The order matters, because all cases share one ini file: the rows with a null setting come
    // first, while the key and the file do not exist yet. In a mirror's address /bf2/ becomes
    // /fh2/; an address without that segment gives the fallback passed as second argument.
    const Case cases[] = {
        {"missing, beside the public list", nullptr, servers::DefaultListUrl, servers::DefaultFh2ListUrl},
        {"missing, beside a mirror", nullptr, "http://127.0.0.1:9/v2/bf2/servers", "http://127.0.0.1:9/v2/fh2/servers"},
        {"missing, a list without the segment", nullptr, "http://127.0.0.1:9/list", "https://own.example/fh2"},
        {"empty counts as missing", "", "http://127.0.0.1:9/v2/bf2/servers", "http://127.0.0.1:9/v2/fh2/servers"},
        {"given, it wins", "http://127.0.0.1:7/fh2list", "http://127.0.0.1:9/v2/bf2/servers",
         "http://127.0.0.1:7/fh2list"},
    };
    for (const Case& c : cases) {
        if (c.setting) ini.WriteString("Servers", "Fh2ListUrl", c.setting);
        EXPECT_EQ(settings::ReadFh2ListUrl(ini, servers::Fh2ListUrlBeside(c.listUrl, "https://own.example/fh2")),
                  c.expected)
            << c.what;
        // Checked just for the missing key, since WriteString makes the file in the other cases.
        if (!c.setting) {
            EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << c.what << ": reading made the file";
        }
    }
}

}  // namespace

}  // namespace gw::servers
