#include "servers/ServerText.h"

#include <windows.h>

namespace gw::servers {

std::string CleanServerText(std::string_view bytes) {
    if (bytes.size() > MaxServerText) return {};
    std::string text(bytes);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return text;
}

std::string ServerTextFromUtf8(std::string_view utf8) {
    // Four bytes of UTF-8 never give more than two of ANSI: a text over four times the
    // limit is too long whatever it converts to.
    if (utf8.empty() || utf8.size() > 4 * MaxServerText) return {};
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
