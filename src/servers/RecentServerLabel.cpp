#include "servers/RecentServerLabel.h"

#include <string_view>

#include "servers/Address.h"
#include "servers/ServerText.h"

namespace gw::servers {

namespace {

// The name as the window shows a server's (CleanServerText), without blanks at either
// end; empty when nothing else is left.
std::string ShownName(std::string_view name) {
    const std::string shown = CleanServerText(name);
    const std::size_t first = shown.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return shown.substr(first, shown.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string RecentServerLabel(const RecentServer& server, const std::vector<std::shared_ptr<const ListResult>>& lists) {
    for (const std::shared_ptr<const ListResult>& list : lists) {
        if (!list) continue;
        for (const ListedServer& listed : list->Servers) {
            if (listed.Port != server.Port || listed.Ip != server.Ip) continue;
            if (std::string name = ShownName(listed.Name); !name.empty()) return name;
        }
    }
    return AddressText(server.Ip, server.Port);
}

}  // namespace gw::servers
