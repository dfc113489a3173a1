#pragma once

#include <windows.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace gw::test {

// Everything a registry key holds, read through the wide-character functions: each
// key below it by its path from it (L"" for the key itself), with every value's type
// and bytes. Empty when the key is missing.
struct RegistryValueBytes {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;
    bool operator==(const RegistryValueBytes&) const = default;
};
// A failing comparison shows the type and the bytes.
inline void PrintTo(const RegistryValueBytes& value, std::ostream* out) {
    *out << "type " << value.Type << ":";
    for (BYTE b : value.Data) *out << ' ' << static_cast<int>(b);
}

using RegistryTree = std::map<std::wstring, std::map<std::wstring, RegistryValueBytes>>;

inline void ReadRegistryTreeInto(HKEY root, const std::wstring& path, const std::wstring& below, REGSAM view,
                                 RegistryTree& tree) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
    auto& values = tree[below];
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384;
        DWORD type = REG_NONE;
        BYTE data[65536];
        DWORD size = sizeof data;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        values[std::wstring(name, nameLength)] = {type, std::vector<BYTE>(data, data + size)};
    }
    std::vector<std::wstring> subKeys;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subKeys.emplace_back(name, nameLength);
    }
    RegCloseKey(key);
    for (const std::wstring& subKey : subKeys)
        ReadRegistryTreeInto(root, path + L"\\" + subKey, below + L"\\" + subKey, view, tree);
}

inline RegistryTree ReadRegistryTree(HKEY root, const std::wstring& path, REGSAM view = 0) {
    RegistryTree tree;
    ReadRegistryTreeInto(root, path, L"", view, tree);
    return tree;
}

}  // namespace gw::test
