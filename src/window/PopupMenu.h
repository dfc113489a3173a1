#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// One item of a menu the program builds from a plain value: what it says, whether it
// can be chosen, its tick, and either the items of its submenu or what choosing it
// does. An item with neither text nor submenu is a separator line.
struct MenuItem {
    std::string Text;
    bool Enabled = true;
    bool Checked = false;
    bool Default = false;  // drawn in bold: what a double click would do
    std::vector<MenuItem> Submenu{};
    std::function<void()> Choose{};

    [[nodiscard]] bool IsSeparator() const noexcept { return Text.empty() && Submenu.empty(); }
    static MenuItem Separator() { return {}; }
};

// A text as a menu shows it literally: "&" doubled (a single one would underline the
// next character), a tab (which starts the shortcut's column) and other control
// characters made blanks. A friend's or a server's name can hold any of them.
std::string MenuText(std::string_view text);

// The items that choosing can reach, in the order of their identifiers: identifier n
// (from 1) is the n-th entry. Separators, items with a submenu and disabled items are
// not among them; the items of a submenu come at its place.
std::vector<const MenuItem*> ChoosableItems(const std::vector<MenuItem>& items);

// Opens `items` as a popup menu at `at` (screen coordinates) for `owner` and, once it
// has closed, runs the Choose of the item chosen; nothing when the player chose none.
// `owner` is made the foreground window first, or a menu opened for a window in the
// notification area would not close when the player clicks elsewhere. Raises a
// gw::Error when the menu cannot be made.
void OpenPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at);

}  // namespace gw
