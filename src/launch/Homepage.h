#pragma once

#include <optional>
#include <string>

#include "catalogue/Mod.h"

namespace gw::launch {

// The web address to open for a mod's Url, or nothing. The Url comes from the
// mod's own Mod.desc, and the shell would run whatever it names (a program, a
// script, a share), so only web addresses get through: http:// and https://
// (scheme in any letter case), and a bare host beginning with "www.", which is
// opened as http.
std::optional<std::string> HomepageAddress(const std::string& url);

// Opens the web page of `mod` when its address is one (HomepageAddress); else nothing.
void OpenModHomepage(const catalogue::Mod& mod);

}  // namespace gw::launch
