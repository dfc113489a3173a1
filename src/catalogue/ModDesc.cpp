#include "catalogue/ModDesc.h"

#include <windows.h>

#include "catalogue/Localization.h"
#include "catalogue/ModScan.h"
#include "platform/FileSystem.h"
#include "text/TextOps.h"

namespace {

// The value of a line that carries a field: everything on the line but the field's
// own tags, so text around them (and other tags) stays.
std::string FieldValue(const std::string& line, const std::string& openTag, const std::string& closeTag) {
    return Trim(RemoveAll(RemoveAll(line, closeTag), openTag));
}

std::vector<std::string> FieldValues(const std::vector<std::string>& lines, const std::string& openTag,
                                     const std::string& closeTag) {
    std::vector<std::string> values;
    for (const std::string& line : lines)
        if (ContainsText(line, openTag)) values.push_back(FieldValue(line, openTag, closeTag));
    return values;
}

// A title or description containing "MODDESC" names a text in the mod's
// localization files: the game's language first, then English, else the key stays.
std::string LocalizedValue(const std::string& value, const std::string& modPath, const std::string& language,
                           const LocalizedSearchSwitch& searchInsideUtxt) {
    if (!ContainsText(value, "MODDESC")) return value;
    const bool search = searchInsideUtxt();
    std::string text = LookupLocalizedText(modPath + "\\localization\\" + language, value, search);
    if (!text.empty()) return text;
    text = LookupLocalizedText(modPath + "\\localization\\english", value, search);
    return text.empty() ? value : text;
}

std::string LastOf(const std::vector<std::string>& values) { return values.empty() ? std::string() : values.back(); }

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Well-formed UTF-8: no stray continuation byte, no sequence cut short, no longer form
// than needed, no surrogate and nothing beyond U+10FFFF.
bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 1;
        unsigned char low = 0x80;  // the range of the byte after the first
        unsigned char high = 0xBF;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;   // shorter forms
            if (b == 0xED) high = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;   // shorter forms
            if (b == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        if (bytes.size() - i < length) return false;
        for (std::size_t n = 1; n < length; ++n) {
            const auto c = static_cast<unsigned char>(bytes[i + n]);
            if (n == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

bool HasHighBytes(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

std::string Utf8ToAnsi(std::string_view bytes) {
    if (bytes.empty()) return std::string();
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
    if (units <= 0) return std::string();
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, wide.data(), units);
    return WideToAnsi(wide);
}

}  // namespace

std::string ModDescText(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    if (bytes.starts_with(kUtf8Mark)) return Utf8ToAnsi(bytes.substr(kUtf8Mark.size()));
    if (HasHighBytes(bytes) && IsUtf8(bytes)) return Utf8ToAnsi(bytes);
    return std::string(bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

ModDescValues ParseModDesc(std::string_view bytes) {
    std::vector<std::string> lines = SplitLines(ModDescText(bytes));
    ModDescValues values;
    values.Descriptions = FieldValues(lines, "<desc>", "</desc>");
    for (const std::string& version : FieldValues(lines, "<version>", "</version>"))
        values.Versions.push_back(RemoveAll(version, "BF2"));  // not trimmed again
    values.Urls = FieldValues(lines, "<url>", "</url>");
    values.Titles = FieldValues(lines, "<title>", "</title>");
    return values;
}

void ReadModDesc(CModManager& catalogue, const std::string& language, const std::string& folder,
                 const std::string& modsDir, const LocalizedSearchSwitch& searchInsideUtxt) {
    const std::string modPath = modsDir + "\\" + folder;
    const std::string descPath = modPath + "\\Mod.desc";
    if (!gw::FileExists(descPath)) return;
    ModDescValues values = ParseModDesc(gw::ReadFileBytes(descPath));
    // Every line's value is resolved, in file order and descriptions before titles,
    // even when a later line replaces it: a failing lookup fails the same way.
    std::string description;
    for (const std::string& value : values.Descriptions)
        description = LocalizedValue(value, modPath, language, searchInsideUtxt);
    std::string title;
    for (const std::string& value : values.Titles) title = LocalizedValue(value, modPath, language, searchInsideUtxt);
    catalogue.AddMod(new CMod(title, folder, description, LastOf(values.Urls), LastOf(values.Versions)));
}
