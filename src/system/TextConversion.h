#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gw {

// The system's ANSI code page (CP_ACP); the functions below take another one only
// where a caller, a test above all, names it.
constexpr unsigned kAnsiCodePage = 0;

// Text in a code page from UTF-16, characters the code page lacks replaced the
// system's way. The buffer is sized from the system's own answer, never from a
// guess of bytes per unit: UTF-8 (code page 65001, which Windows can make the ANSI
// one) needs three bytes for a unit of CJK text. Empty when the code page refuses the
// text.
std::string EncodeText(std::wstring_view text, unsigned codePage = kAnsiCodePage);

// The same into `out`, whose room is reused from call to call (its old text goes);
// false, and `out` empty, when the code page refuses the text.
bool EncodeTextInto(std::wstring_view text, unsigned codePage, std::string& out);

// Text in a code page from UTF-16 exactly: none when the code page lacks one of its
// characters (nothing is replaced, nor given a look-alike), or refuses the text. In
// UTF-8 (65001, which Windows can make the ANSI code page, and which lacks no
// character) every text but a broken surrogate converts.
std::optional<std::string> EncodeTextExactly(std::wstring_view text, unsigned codePage = kAnsiCodePage);

// UTF-16 from text in a code page, sized from the system's own answer; empty when the
// code page refuses the bytes.
std::wstring DecodeText(std::string_view bytes, unsigned codePage = kAnsiCodePage);

}  // namespace gw
