#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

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

// The same keys through the wide-character functions, so that a path or a command
// outside the ANSI code page is stored as it is, never with '?' for what the code
// page lacks. `view` adds KEY_WOW64_32KEY or KEY_WOW64_64KEY where a caller must
// name the view; 0 is this program's own.

// A value as stored: its type and its bytes, whatever the type.
struct RegistryValue {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data{};
    bool operator==(const RegistryValue&) const = default;
};

// A REG_SZ value holding `text` with its closing NUL.
RegistryValue RegistryString(const std::wstring& text);
// The text of a REG_SZ or REG_EXPAND_SZ value (as stored, up to its first NUL); none
// for a value of another type.
std::optional<std::wstring> RegistryValueText(const RegistryValue& value);

// True when the key exists (and may be read).
bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view = 0);
// The value `name` (L"" for the default value); none when the key or the value is missing.
std::optional<RegistryValue> ReadRegistryValue(HKEY root, const std::wstring& path, const std::wstring& name,
                                               REGSAM view = 0);
// Stores the value with exactly its type and bytes, creating the key and those above it.
void WriteRegistryValue(HKEY root, const std::wstring& path, const std::wstring& name, const RegistryValue& value);
// Removes one value; a missing key or value is no error.
void DeleteRegistryValue(HKEY root, const std::wstring& path, const std::wstring& name);
// Removes the key only when it holds no value and no key: a key with anything in it
// stays. A missing key is no error.
void DeleteEmptyRegistryKey(HKEY root, const std::wstring& path);

}  // namespace gw
