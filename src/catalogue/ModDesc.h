#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a text, split at CR LF, a lone CR or a lone LF; the last line needs
// no line end. A NUL ends the text: nothing after it is read.
std::vector<std::string> SplitLines(std::string_view text);

// What a Mod.desc says, field by field: one value per line that carries the field
// (its opening tag, ignoring case), in the file's order, with the field's tags
// removed exactly as written in lower case, trimmed, and for the version every
// "BF2" removed. The last value of a field is the one that counts; titles and
// descriptions may still be localization keys.
struct ModDescValues {
    std::vector<std::string> Descriptions;
    std::vector<std::string> Versions;
    std::vector<std::string> Urls;
    std::vector<std::string> Titles;
};

// Parses the bytes of a Mod.desc, read as single-byte text of the ANSI code page
// (a byte-order mark is not special).
ModDescValues ParseModDesc(std::string_view bytes);
