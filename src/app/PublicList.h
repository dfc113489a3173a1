#pragma once

#include <string>

#include "servers/ServerList.h"
#include "system/IniFile.h"

namespace gw::app {

// The server list a launcher reads when settings.ini names none: the public one. Each
// exe is built with its own, so that the tests have a launcher whose first start reads
// a local address, never the public internet.
const char* PublicListUrl();

// The list to read: [Servers] ListUrl, else PublicListUrl.
inline std::string ListUrlSetting(const gw::IniFile& ini) { return servers::ReadListUrl(ini, PublicListUrl()); }

}  // namespace gw::app
