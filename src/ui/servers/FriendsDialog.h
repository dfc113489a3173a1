#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/Friends.h"

namespace gw::ui {

// The friends dialog: the friends' names in a list, a box to add a name by hand, and
// Remove for the one selected. `friends` are the names as kept (UTF-8 bytes); a
// name typed in the box is kept in UTF-8 too (AddTypedFriend), and the dialog says
// when it was there already or cannot be kept. Gives back the names as the player left them, in their
// order, new ones last. Modal over `owner`, whose window goes on taking its messages.
std::vector<std::string> EditFriends(HWND owner, std::vector<std::string> friends);

// What Add does with the name typed (in the ANSI code page): blanks around it dropped,
// it is added in UTF-8 as settings::AddFriend adds a name (not when it is the same
// friend as one there already, or cannot be kept; a blank name cannot).
settings::FriendAdded AddTypedFriend(std::vector<std::string>& friends, const std::string& typed);

}  // namespace gw::ui
