/*
 * Checks which text stands for a recently played server: the name that the last read lists give
 * it, or its address and port when they give none that can be shown. Each case builds the list
 * results in the cache's order and compares the label made from them with the expected text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "servers/RecentServerLabel.h"
#include "servers/ServerText.h"

namespace gw::servers {

namespace {

using Listed = std::vector<ListedServer>;

// Sets no query port, so an entry can be matched by its address and game port alone.
ListedServer At(const std::string& ip, unsigned short port, const std::string& name) {
    ListedServer server;
    server.Ip = ip;
    server.Port = port;
    server.Name = name;
    return server;
}

TEST(RecentServerLabel, NamesTheServerAsTheListsLastAnswersDoElseByItsAddress) {
    const RecentServer recent{"10.0.0.7", 16567, 29900, "fh2", 1700000000};
    struct Case {
        const char* Name;
        std::vector<Listed> Lists;  // the cache's last answers, in its order
        bool NoList;                // a list without a result comes first
        std::string Label;
    };
    // Each control character becomes one blank, so "\r\n" leaves two, and the blank from "\x7F" at
    // the end is trimmed away. A name that is empty, all blanks or one character over
    // MaxServerText does not count as a name, and after the empty one the search goes on to the
    // next list.
    const Case cases[] = {
        {"no list read yet", {}, false, "10.0.0.7:16567"},
        {"a list without a result", {}, true, "10.0.0.7:16567"},
        {"listed", {{At("10.0.0.8", 16567, "Other"), At("10.0.0.7", 16567, "Kestrel Ridge")}}, false, "Kestrel Ridge"},
        {"not listed", {{At("10.0.0.8", 16567, "Other")}}, false, "10.0.0.7:16567"},
        {"another game port of the host", {{At("10.0.0.7", 16568, "Next door")}}, false, "10.0.0.7:16567"},
        {"the port on another host", {{At("10.0.0.70", 16567, "Far away")}}, false, "10.0.0.7:16567"},
        {"on the second list",
         {{At("10.0.0.8", 16567, "Other")}, {At("10.0.0.7", 16567, "Giarabub 24/7")}},
         false,
         "Giarabub 24/7"},
        {"blanks at both ends", {{At("10.0.0.7", 16567, "  Kestrel Ridge ")}}, false, "Kestrel Ridge"},
        {"control characters", {{At("10.0.0.7", 16567, "Line\tone\r\ntwo\x7F")}}, false, "Line one  two"},
        {"a name of blanks alone", {{At("10.0.0.7", 16567, " \t ")}}, false, "10.0.0.7:16567"},
        {"an empty name, then a list that names it",
         {{At("10.0.0.7", 16567, "")}, {At("10.0.0.7", 16567, "Kestrel Ridge")}},
         false,
         "Kestrel Ridge"},
        {"a name longer than a server's text is shown",
         {{At("10.0.0.7", 16567, std::string(MaxServerText + 1, 'x'))}},
         false,
         "10.0.0.7:16567"},
        {"an ampersand, left to the menu", {{At("10.0.0.7", 16567, "Tom & Jerry")}}, false, "Tom & Jerry"},
        {"a name of the code page's upper half", {{At("10.0.0.7", 16567, "Caf\xE9 \xA7 1")}}, false, "Caf\xE9 \xA7 1"},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<const ListResult>> lists;
        // The label has to be found without touching the servers of this entry, as there is no
        // result behind the pointer.
        if (c.NoList) lists.push_back(nullptr);
        for (const Listed& servers : c.Lists) {
            auto result = std::make_shared<ListResult>();
            result->Servers = servers;
            lists.push_back(std::move(result));
        }
        EXPECT_EQ(RecentServerLabel(recent, lists), c.Label) << c.Name;
    }
}

}  // namespace

}  // namespace gw::servers
