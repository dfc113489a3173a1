#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/IniFile.h"

namespace gw::settings {

// The player's friends, kept in settings.ini's "Friends" section one per line as
// "<n>=<name>", numbered from 1 (so that any character a name may hold, "=" ";" "["
// and quotes among them, stays in the value). The section is read and written whole
// with the whole-section functions, which neither strip quotes nor look inside the
// value.
//
// A name is kept as the list gives it, in UTF-8 bytes, and converted only for
// showing, so two names that look alike in the ANSI code page stay apart. Two names
// are the same friend when their bytes are equal with the ASCII letters' case ignored
// (SameFriendName): the game's nicknames are ASCII in practice, and folding only ASCII
// never makes two different UTF-8 characters alike, whatever the code page.

inline constexpr char FriendsSection[] = "Friends";

// True when `a` and `b` are the same friend: the same bytes, A-Z and a-z alike.
bool SameFriendName(std::string_view a, std::string_view b) noexcept;

// The name with A-Z as a-z and every other byte as it is: two names are the same
// friend exactly when these are equal (a key for finding friends by name).
std::string FoldFriendName(std::string_view name);

// True when the section can keep `name` and give it back byte for byte, and a player
// can have it: not empty, no control character (NUL and line ends among them), no
// blank at either end (the system trims them), and bytes that the system's ANSI code page carries there and back (the
// profile functions pass the file through it: in a double-byte code page some UTF-8
// byte pairs are no character and would come back changed).
bool FriendNameReadsBack(std::string_view name);

// The friends in the section's order, each once: a line's value after its first "="
// (a line without one, unless it starts with ";" as a comment does, is a name as a
// whole), blanks at both ends dropped, blank ones skipped, and a name that is the same
// friend as one before it (SameFriendName) counted once, as first written. Whatever
// the keys are: a section written by hand loses no name. None when the section is
// missing.
std::vector<std::string> ReadFriends(const gw::IniFile& ini);

// The friends the player wants no alerts for: those of ReadFriends whose first line's
// key ends in ",muted" ("3,muted=Bob"), in the same order. A launcher that knows no
// alerts reads such a line as the friend it names, as any other.
std::vector<std::string> ReadMutedFriends(const gw::IniFile& ini);

// Writes `names` as the whole section, "1=<first>" on, each of `muted` among them as
// "<n>,muted=<name>", in one write (nothing half written: the section before stays
// when the system refuses). Raises "Unable to write to %s" as the other writes do.
void WriteFriends(gw::IniFile& ini, const std::vector<std::string>& names, const std::vector<std::string>& muted);
// The same, each friend muted who is muted in the section now.
void WriteFriends(gw::IniFile& ini, const std::vector<std::string>& names);

// What AddFriend did.
enum class FriendAdded {
    Added,         // it is the last of `names` now
    AlreadyThere,  // the same friend was there (under this or another case)
    CannotBeKept,  // FriendNameReadsBack refuses it: nothing changed
};

// Adds `name` to the list in memory (write it with WriteFriends).
FriendAdded AddFriend(std::vector<std::string>& names, std::string_view name);

// Removes every entry that is the same friend as `name`; false when none was there.
bool RemoveFriend(std::vector<std::string>& names, std::string_view name);

// True when `names` holds the same friend as `name`.
bool IsFriend(const std::vector<std::string>& names, std::string_view name) noexcept;

}  // namespace gw::settings
