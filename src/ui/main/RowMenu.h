#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Mod.h"

namespace gw::ui {

// The commands of a list row's menu, in the menu's order; the values are the menu's
// item identifiers. The recent servers' "Rejoin" items follow, numbered from
// FirstRejoin on.
enum class RowCommand { Start = 1, OpenHomepage, OpenModFolder, CreateShortcut, FindServers, FirstRejoin = 100 };

// The most recent servers the menu offers to rejoin.
inline constexpr std::size_t MaxRejoinItems = 5;

struct RowMenuItem {
    RowCommand Command;
    std::string Text;
    bool Enabled;
};

// The menu of a row's mod. "Open homepage" is enabled only when canOpenHomepage
// says that the homepage button would open the mod's address (never when it is
// unset); everything else always is. Then "Rejoin <server>" for each of `rejoin` (the
// mod's recent servers, newest first, as the menu names them), at most MaxRejoinItems.
std::vector<RowMenuItem> RowMenuItems(const catalogue::Mod& mod,
                                      const std::function<bool(const catalogue::Mod&)>& canOpenHomepage,
                                      const std::vector<std::string>& rejoin = {});

// The index among the rejoin choices that a command stands for; none for another command.
std::optional<std::size_t> RejoinIndex(RowCommand command);

}  // namespace gw::ui
