#pragma once

// What both benchmarks need to generate an installation: folders, files, the
// localization files in the games' format and the mods' names.
#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace bench {

inline void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline void MakeFolder(const std::string& path) {
    Check(CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS, "create " + path);
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(file != INVALID_HANDLE_VALUE, "create " + path);
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    Check(ok && written == bytes.size(), "write " + path);
}

// The big files are shared by every mod through hard links, so an installation
// takes less disk; copies where the file system has no links.
inline void Link(const std::string& from, const std::string& to) {
    if (Exists(to)) return;
    if (!CreateHardLinkA(to.c_str(), from.c_str(), nullptr))
        Check(CopyFileA(from.c_str(), to.c_str(), FALSE), "copy " + to);
}

// One line of a localization file: the key padded to 31 characters, then the value
// between the games' escape marks.
inline void AppendEntry(std::wstring& text, const std::wstring& key, const std::wstring& value) {
    std::wstring line = key;
    if (line.size() < 31) line.append(31 - line.size(), L' ');
    text += line + L"\x1b\x1b" + value + L"\x1b\x1b\r\n";
}

// A localization file of about `bytes` in the games' format (UTF-16 with its mark),
// ending with `tail`.
inline std::string UtxtFile(int seed, std::size_t bytes, const std::wstring& tail) {
    static const wchar_t* const words[] = {L"Panzer",    L"squad",          L"Fahrzeug",  L"capture",
                                           L"Flagge",    L"\u00fcber",      L"artillery", L"Stra\u00dfe",
                                           L"commander", L"Gr\u00f6\u00dfe"};
    std::wstring text = L"\xfeff";
    for (int line = 0; 2 * (text.size() + tail.size()) < bytes; ++line) {
        std::wstring value;
        for (int w = 0; w < 8; ++w) value += std::wstring(words[(seed * 7 + line * 3 + w) % 10]) + L" ";
        AppendEntry(text, L"HUD_TEXT_" + std::to_wstring(seed) + L"_" + std::to_wstring(line), value);
    }
    text += tail;
    std::string out(2 * text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[2 * i] = static_cast<char>(text[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return out;
}

inline std::string ModName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "mod%03d", i);
    return name;
}

}  // namespace bench
