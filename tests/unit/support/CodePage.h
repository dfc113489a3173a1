#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

// The tests of suites whose names end in "CodePage" hold under every ANSI code page.
// CTest runs them once more under each double-byte code page that Wine gives a
// process for the locale in LC_ALL (tests/CMakeLists.txt), with GW_EXPECTED_ACP
// naming the code page that run is for.
namespace gw::test {

// The code page this run is meant to have: GW_EXPECTED_ACP, else 1252 (the test
// script's LANG=C).
inline unsigned ExpectedCodePage() {
    const char* expected = std::getenv("GW_EXPECTED_ACP");
    return expected && *expected ? static_cast<unsigned>(std::strtoul(expected, nullptr, 10)) : 1252;
}

// A text in the ANSI code page, characters it lacks replaced the system's way.
inline std::string Ansi(const std::wstring& text) {
    if (text.empty()) return std::string();
    std::string out(4 * text.size(), '\0');
    int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                     static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return out;
}

// ANSI bytes as UTF-16 text, the system's way.
inline std::wstring Wide(const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    std::wstring out(bytes.size(), L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                     static_cast<int>(out.size()));
    out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return out;
}

// A double-byte character whose second byte is the letter M, in the code page this
// run is for; under a single-byte code page those two bytes are two characters.
inline std::string CharacterEndingInM() {
    // Shift-JIS keeps its lead bytes at 0x81-0x9F and 0xE0-0xFC, Big5 at 0xA1-0xF9;
    // 0x83 0x4D is the katakana GI in one, 0xA4 0x4D a Han character in the other, and
    // 0x81 0x4D a Han character in GBK and a Hangul syllable in the Korean code page.
    switch (ExpectedCodePage()) {
        case 932:
            return "\x83M";
        case 950:
            return "\xa4M";
        default:
            return "\x81M";
    }
}

}  // namespace gw::test
