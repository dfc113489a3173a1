#include "catalogue/ModDesc.h"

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

}  // namespace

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
    std::vector<std::string> lines = SplitLines(bytes);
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
