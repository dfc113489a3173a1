#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gw::catalogue {

// What a Mod.desc says, field by field: one value per line that carries the field
// (its opening tag, ignoring case), in the file's order, with the field's tags
// removed exactly as written in lower case, trimmed, and for the version every
// "BF2" removed and the rest trimmed again. The last value of a field is the one
// that counts; titles and descriptions may still be localization keys.
struct ModDescValues {
    std::vector<std::string> Descriptions;
    std::vector<std::string> Versions;
    std::vector<std::string> Urls;
    std::vector<std::string> Titles;
};

// The text of a Mod.desc's bytes in the system's ANSI code page, up to its first NUL.
// A file that starts with the UTF-8 byte-order mark, or whose bytes are well-formed
// UTF-8 with at least one byte from 128 up, is UTF-8: its text is converted, a
// character the code page lacks replaced the system's way, and the mark dropped.
// Any other file is already ANSI text and is taken as it is. `codePage` names another
// code page than the ANSI one (0) to convert to.
std::string ModDescText(std::string_view bytes, unsigned codePage = 0);

// How much of a Mod.desc is read: real ones are a few hundred bytes; the rest of a
// larger file is ignored.
inline constexpr std::size_t MaxModDescBytes = 64 * 1024;

// Parses the bytes of a Mod.desc (their ModDescText).
ModDescValues ParseModDesc(std::string_view bytes);

}  // namespace gw::catalogue
