#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "system/UniqueHandle.h"

namespace gw {

// One existing registry key, opened for reading only in the registry view that
// 32-bit programs see: the game registers itself there, and a player without
// administrator rights may read HKEY_LOCAL_MACHINE but not write it.
class RegistryKey {
public:
    // `path` is taken from `root`; a leading backslash is allowed. A key that does
    // not exist (or may not be read) is not created: IsOpen() then reports false.
    RegistryKey(HKEY root, const std::string& path);

    [[nodiscard]] bool IsOpen() const noexcept { return static_cast<bool>(key_); }

    // A string or expandable string value as stored (nothing expanded), up to its
    // first NUL. A missing value, or a key that is not open, reads as empty. A value
    // of any other type raises "Invalid data type for '%s'" with the value's name.
    [[nodiscard]] std::string ReadString(const std::string& name) const;

private:
    UniqueRegKey key_;
};

// The current user's own keys (file associations and the like) are written in the
// registry view of this program. These raise gw::Error naming the key and the
// system's reason when the system refuses.

// A string value of the key at `path` under `root`; none when the key or the value is
// missing or the value is no string.
std::optional<std::string> ReadRegistryText(HKEY root, const std::string& path, const std::string& name);
// Stores the string `text` as the value `name` ("" for the key's default value),
// creating the key and those above it.
void WriteRegistryText(HKEY root, const std::string& path, const std::string& name, const std::string& text);
// Removes the key at `path` with everything below it; a missing key is no error.
void DeleteRegistryTree(HKEY root, const std::string& path);

}  // namespace gw
