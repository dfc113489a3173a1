#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace gw::ui {

// The friends dialog: the friends' names in a list, a box to add a name by hand, and
// Remove for the one selected. `friends` are the names as kept (UTF-8 bytes); a
// name typed in the box is kept in UTF-8 too, and a name already there (letter case
// ignored) is not added twice. Gives back the names as the player left them, in their
// order, new ones last. Modal over `owner`, whose window goes on taking its messages.
std::vector<std::string> EditFriends(HWND owner, std::vector<std::string> friends);

// The dialog's steps as values, for the dialog and its tests: the names with `typed`
// (in the ANSI code page) added in UTF-8 when it is not blank and not there already,
// letter case ignored; blanks around it are dropped.
std::vector<std::string> WithFriendAdded(std::vector<std::string> friends, const std::string& typed);

}  // namespace gw::ui
