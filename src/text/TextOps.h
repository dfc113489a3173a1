#pragma once

#include <string>

// Text operations shared by the mod catalogue (description reader, localized lookup)
// and the settings. Texts are single-byte strings in the system's ANSI code page.

// True when `needle` occurs in `text`, both upper-cased by the code page's rules first.
bool ContainsText(const std::string& text, const std::string& needle);

// `text` without every exact, case-sensitive occurrence of `pattern`, searched from
// left to right without overlap. An empty pattern removes nothing.
std::string RemoveAll(const std::string& text, const std::string& pattern);

// `text` without the characters of code 32 or less at both ends; codes from 128 up stay.
std::string Trim(const std::string& text);
