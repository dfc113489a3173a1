#pragma once

#include <string>

#include "app/ExeAddresses.h"
#include "servers/list/ListAddress.h"
#include "settings/Settings.h"
#include "system/IniFile.h"

namespace gw::app {

// The list to read: [Servers] ListUrl, else PublicListUrl.
inline std::string ListUrlSetting(const gw::IniFile& ini) { return settings::ReadListUrl(ini, PublicListUrl()); }

// Forgotten Hope 2's list when settings.ini names none beside a list of its own: the
// one beside PublicListUrl (the public service's, or a test exe's local one).
inline std::string PublicFh2ListUrl() { return servers::Fh2ListUrlBeside(PublicListUrl()); }

// Forgotten Hope 2's list to read: [Servers] Fh2ListUrl, else the one beside the list
// ListUrlSetting gives, else PublicFh2ListUrl.
inline std::string Fh2ListUrlSetting(const gw::IniFile& ini) {
    return settings::ReadFh2ListUrl(ini, servers::Fh2ListUrlBeside(ListUrlSetting(ini), PublicFh2ListUrl()));
}

}  // namespace gw::app
