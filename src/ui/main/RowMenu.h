#pragma once

#include <functional>
#include <vector>

#include "catalogue/Mod.h"

namespace ui {

// The commands of a list row's menu, in the menu's order; the values are the menu's
// item identifiers.
enum class RowCommand { Start = 1, OpenHomepage, OpenModFolder, CreateShortcut, FindServers };

struct RowMenuItem {
    RowCommand Command;
    const char* Text;
    bool Enabled;
};

// The menu of a row's mod. "Open homepage" is enabled only when canOpenHomepage
// says that the homepage button would open the mod's address (never when it is
// unset); everything else always is.
std::vector<RowMenuItem> RowMenuItems(const CMod& mod, const std::function<bool(const CMod&)>& canOpenHomepage);

}  // namespace ui
