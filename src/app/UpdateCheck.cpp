#include "app/UpdateCheck.h"

#include <string>

#include "app/ExeAddresses.h"
#include "app/UpdateAnswer.h"
#include "system/Http.h"

namespace gw::app {

std::optional<int> CheckForUpdate() {
    // The check is a courtesy: whatever goes wrong (no network, a dead or odd
    // server, a strange answer), the player just gets the launcher.
    try {
        std::string body = gw::HttpGet(UpdateServer(), "/hosted/modmanager/getversion.php?mod=launcher",
                                       "Mozilla/3.0 (compatible; Indy Library)", "text/html, */*");
        std::optional<int> version = ParseVersionAnswer(body);
        if (version && *version > LauncherVersion) return version;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace gw::app
