#include "servers/ServerText.h"

#include <windows.h>

#include <algorithm>

namespace gw::servers {

std::string CleanServerText(std::string_view bytes) {
    if (bytes.size() > MaxServerText) return {};
    std::string text(bytes);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return text;
}

std::string CleanPlayerName(std::string_view utf8, std::size_t maxBytes) {
    std::string name;
    name.reserve(std::min(utf8.size(), maxBytes + 1));
    for (std::size_t i = 0; i < utf8.size() && name.size() <= maxBytes; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 32 || c == 127 || c == ' ') {
            if (!name.empty()) name += ' ';
        } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            if (!name.empty()) name += ' ';  // U+0080-U+009F, the C1 controls
            ++i;
        } else {
            name += static_cast<char>(c);
        }
    }
    if (name.size() > maxBytes) {
        // Back to the start of the character that would not fit whole.
        std::size_t end = maxBytes;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
        name.resize(end);
    }
    return name;
}

std::string ServerTextFromUtf8(std::string_view utf8) {
    // Four bytes of UTF-8 never give more than two of ANSI: a text over four times the
    // limit is too long whatever it converts to.
    if (utf8.empty() || utf8.size() > 4 * MaxServerText) return {};
    // ASCII is the same bytes in UTF-8 and in every ANSI code page: no conversion.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return CleanServerText(utf8);
    const int size = static_cast<int>(utf8.size());
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), units, ansi.data(), bytes, nullptr, nullptr);
    return CleanServerText(ansi);
}

}  // namespace gw::servers
