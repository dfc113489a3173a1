#pragma once

#include <string>

namespace gw::test {

// The bytes of UTF-16LE text, as a file holds them.
inline std::string Utf16(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

}  // namespace gw::test
