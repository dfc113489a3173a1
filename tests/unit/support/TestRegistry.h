#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace gw::test {

// Writes and removes keys under HKEY_LOCAL_MACHINE of the test prefix, in the
// 32-bit view unless told otherwise.
inline void DeleteRegistryKey(const std::string& path, REGSAM view = KEY_WOW64_32KEY) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
        RegDeleteTreeA(key, nullptr);
        RegCloseKey(key);
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), view, 0);
    }
}

inline bool RegistryKeyExists(const std::string& path, REGSAM view = KEY_WOW64_32KEY) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

inline void CreateRegistryKey(const std::string& path, REGSAM view = KEY_WOW64_32KEY) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create key " + path);
    RegCloseKey(key);
}

// Stores a value of any type with exactly these bytes (creating the key).
inline void SetRegistryValue(const std::string& path, const std::string& name, DWORD type, std::string_view bytes,
                             REGSAM view = KEY_WOW64_32KEY) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create key " + path);
    LSTATUS status = RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set value " + name);
}

// A string value as the game's installer stores it: with its closing NUL.
inline void SetRegistryString(const std::string& path, const std::string& name, const std::string& text,
                              REGSAM view = KEY_WOW64_32KEY) {
    SetRegistryValue(path, name, REG_SZ, std::string_view(text.c_str(), text.size() + 1), view);
}

// The game's own key, which the launcher reads.
inline constexpr const char* kGameKey = "SOFTWARE\\Electronic Arts\\EA Games\\Battlefield 2";

}  // namespace gw::test
