#pragma once

#include <windows.h>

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

}  // namespace gw
