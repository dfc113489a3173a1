#include "system/TextConversion.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace gw {

bool EncodeTextInto(std::wstring_view text, unsigned codePage, std::string& out) {
    if (text.empty()) {
        out.clear();
        return true;
    }
    if (text.size() > INT_MAX) {
        out.clear();
        return false;
    }
    const int units = static_cast<int>(text.size());
    // First into the room the buffer already has, and at least a byte per unit (all a
    // single-byte code page needs); when the system says that is too small, it is
    // asked for the size and the text converted again.
    out.resize(std::max(out.capacity(), text.size()));
    int length = WideCharToMultiByte(codePage, 0, text.data(), units, out.data(),
                                     static_cast<int>(std::min<std::size_t>(out.size(), INT_MAX)), nullptr, nullptr);
    if (length <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        const int needed = WideCharToMultiByte(codePage, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
        if (needed > 0) {
            out.resize(static_cast<std::size_t>(needed));
            length = WideCharToMultiByte(codePage, 0, text.data(), units, out.data(), needed, nullptr, nullptr);
        }
    }
    out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return length > 0;
}

std::string EncodeText(std::wstring_view text, unsigned codePage) {
    std::string out;
    EncodeTextInto(text, codePage, out);
    return out;
}

std::optional<std::string> EncodeTextExactly(std::wstring_view text, unsigned codePage) {
    if (text.empty()) return std::string();
    if (text.size() > INT_MAX) return std::nullopt;
    const int units = static_cast<int>(text.size());
    // UTF-8 takes neither the flag nor the lacking character's report, and fails the
    // call with both: there a broken surrogate is what it cannot convert.
    if (codePage == kAnsiCodePage) codePage = GetACP();
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lacking = FALSE;
    BOOL* lackingReport = utf8 ? nullptr : &lacking;
    const int size = WideCharToMultiByte(codePage, flags, text.data(), units, nullptr, 0, nullptr, lackingReport);
    if (size <= 0 || lacking) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const int written = WideCharToMultiByte(codePage, flags, text.data(), units, bytes.data(), size, nullptr,
                                            lackingReport);
    if (written != size || lacking) return std::nullopt;
    return bytes;
}

std::wstring DecodeText(std::string_view bytes, unsigned codePage) {
    if (bytes.empty() || bytes.size() > INT_MAX) return std::wstring();
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (units <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), units);
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wide;
}

}  // namespace gw
