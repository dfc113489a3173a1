#include "launch/Homepage.h"

#include <cctype>

#include "system/Shell.h"

namespace gw::launch {

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The casts matter for bytes above 127: std::tolower is undefined for negative values
        // other than EOF.
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> HomepageAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string prefix = scheme;
        // A scheme alone names no page.
        if (StartsWithIgnoringCase(url, prefix) && url.size() > prefix.size()) return url;
    }
    if (StartsWithIgnoringCase(url, "www.") && url.size() > 4) return "http://" + url;
    return std::nullopt;
}

void OpenModHomepage(const catalogue::Mod& mod) {
    // Mod.desc comes with the download; only a web address may reach the shell.
    if (std::optional<std::string> address = HomepageAddress(mod.Url)) gw::ShellOpen(*address);
}

}  // namespace gw::launch
