#pragma once

#include <functional>
#include <string>

namespace gw::desktop {

// Asked before the bf2:// join links are taken over from another program; the question
// is the text to show. True takes them over.
using ConfirmTakeOver = std::function<bool(const std::string& question)>;

// What a change of the join links did, on either side (ApplyLinkRegistration,
// ApplyLinuxLinkRegistration).
enum class LinkChange {
    Unchanged,     // the links were already as wanted
    Registered,    // the launcher now opens them
    Declined,      // the player kept another program's
    Unregistered,  // the launcher's registration went, and what it replaced is back
};

}  // namespace gw::desktop
