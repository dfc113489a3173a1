#pragma once

#include <functional>
#include <vector>

#include "catalogue/Mod.h"

namespace gw::ui {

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
std::vector<RowMenuItem> RowMenuItems(const catalogue::Mod& mod,
                                      const std::function<bool(const catalogue::Mod&)>& canOpenHomepage);

}  // namespace gw::ui
