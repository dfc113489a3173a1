#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gw::text {

// Text operations shared by the mod catalogue (description reader, localized lookup)
// and the settings: finding, removing and trimming, lines, and UTF-16 lines in ANSI.
// Texts are strings in the system's ANSI code page. In a double-byte code page a
// match starts only where a character starts, never on the second byte of a
// double-byte character.

// The offset of the first exact occurrence of `pattern` in `text` at or after `from`
// (which must be where a character starts), or npos. An empty pattern is found at
// `from`.
std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from = 0);

// `text` with its letters upper-cased by the code page's rules, one character at a
// time, as the file system folds names (ß and the like stay as they are).
std::string Upper(std::string text);

// True when `needle` occurs in `text`, both upper-cased by the code page's rules first.
bool ContainsText(const std::string& text, const std::string& needle);

// `text` without every exact, case-sensitive occurrence of `pattern`, searched from
// left to right without overlap. An empty pattern removes nothing.
std::string RemoveAll(const std::string& text, const std::string& pattern);

// `text` without the characters of code 32 or less at both ends; codes from 128 up stay.
std::string Trim(const std::string& text);

// The lines of a text, split at CR LF, a lone CR or a lone LF; the last line needs
// no line end. A NUL ends the text: nothing after it is read.
std::vector<std::string> SplitLines(std::string_view text);

// One UTF-16 line in the system's ANSI code page (or the one given, 0 being the
// ANSI one), characters it lacks replaced the system's way; empty when the conversion
// fails.
std::string WideToAnsi(std::wstring_view line, unsigned codePage = 0);

}  // namespace gw::text
