#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/Friends.h"

namespace gw::ui {

// The friends and those of them the player wants no alerts for (as
// settings::ReadFriends and ReadMutedFriends give them).
struct FriendsChoice {
    std::vector<std::string> Names{};
    std::vector<std::string> Muted{};

    bool operator==(const FriendsChoice&) const = default;
};

// The friends dialog: the friends' names in a list (a muted one followed by " (no
// alerts)"), "No alerts for this friend" for the one selected, a box to add a name by
// hand, and Remove for the one selected. The names are as kept (UTF-8 bytes); a name
// typed in the box is kept in UTF-8 too (AddTypedFriend), and the dialog says when it
// was there already or cannot be kept. Gives back the names as the player left them,
// in their order, new ones last, and the muted among them. Modal over `owner`, whose
// window goes on taking its messages.
FriendsChoice EditFriends(HWND owner, FriendsChoice friends);

// The list's line for a friend.
std::string FriendsListLine(const std::string& name, bool muted);

// What Add does with the name typed (in the ANSI code page): blanks around it dropped,
// it is added in UTF-8 as settings::AddFriend adds a name (not when it is the same
// friend as one there already, or cannot be kept; a blank name cannot).
settings::FriendAdded AddTypedFriend(std::vector<std::string>& friends, const std::string& typed);

}  // namespace gw::ui
