#include "catalogue/ModDesc.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>

#include "catalogue/Localization.h"
#include "catalogue/ModScan.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/TextConversion.h"
#include "text/TextOps.h"

namespace gw::catalogue {

namespace {

// The value of a line that carries a field: everything on the line but the field's
// own tags, so text around them (and other tags) stays.
std::string FieldValue(const std::string& line, const std::string& openTag, const std::string& closeTag) {
    return text::Trim(text::RemoveAll(text::RemoveAll(line, closeTag), openTag));
}

std::vector<std::string> FieldValues(const std::vector<std::string>& lines, const std::string& openTag,
                                     const std::string& closeTag) {
    std::vector<std::string> values;
    for (const std::string& line : lines)
        if (text::ContainsText(line, openTag)) values.push_back(FieldValue(line, openTag, closeTag));
    return values;
}

bool IsKey(const std::string& value) { return text::ContainsText(value, "MODDESC"); }

// Every title or description containing "MODDESC" names a text in the mod's
// localization files: the game's language first, then English, else the key stays.
// All the keys of one file are looked up together, so each folder is read once: the
// language's folder for every key, the English one for those it lacks (unless it is
// the same folder). Returns each distinct key's text.
std::map<std::string, std::string> LocalizedValues(const ModDescValues& values, const std::string& modPath,
                                                   const std::string& language,
                                                   const LocalizedSearchSwitch& searchInsideUtxt,
                                                   LocalizationCache* cache, SearchBuffers* buffers) {
    std::vector<std::string> keys;
    for (const std::vector<std::string>* field : {&values.Descriptions, &values.Titles})
        for (const std::string& value : *field)
            if (IsKey(value) && std::find(keys.begin(), keys.end(), value) == keys.end()) keys.push_back(value);
    std::map<std::string, std::string> texts;
    if (keys.empty()) return texts;
    if (!searchInsideUtxt()) {
        for (const std::string& key : keys) texts[key] = key;
        return texts;
    }
    const std::string languageFolder = modPath + "\\localization\\" + language;
    const std::string englishFolder = modPath + "\\localization\\english";
    std::vector<std::string> found = FindLocalizedTexts(languageFolder, keys, cache, buffers);
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (found[i].empty())
            missing.push_back(keys[i]);
        else
            texts[keys[i]] = std::move(found[i]);
    }
    // The same folder again would give nothing new.
    std::vector<std::string> english = missing.empty() || englishFolder == languageFolder
                                           ? std::vector<std::string>(missing.size())
                                           : FindLocalizedTexts(englishFolder, missing, cache, buffers);
    for (std::size_t i = 0; i < missing.size(); ++i) texts[missing[i]] = english[i].empty() ? missing[i] : english[i];
    return texts;
}

std::string Resolved(const std::string& value, const std::map<std::string, std::string>& texts) {
    auto text = texts.find(value);
    return text == texts.end() ? value : text->second;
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

std::string Utf8ToAnsi(std::string_view bytes, unsigned codePage) {
    return text::WideToAnsi(gw::DecodeText(bytes, CP_UTF8), codePage);
}

}  // namespace

std::string ModDescText(std::string_view bytes, unsigned codePage) {
    bytes = bytes.substr(0, bytes.find('\0'));
    if (bytes.starts_with(kUtf8Mark)) return Utf8ToAnsi(bytes.substr(kUtf8Mark.size()), codePage);
    if (HasHighBytes(bytes) && IsUtf8(bytes)) return Utf8ToAnsi(bytes, codePage);
    return std::string(bytes);
}

ModDescValues ParseModDesc(std::string_view bytes) {
    std::vector<std::string> lines = text::SplitLines(ModDescText(bytes));
    ModDescValues values;
    values.Descriptions = FieldValues(lines, "<desc>", "</desc>");
    for (const std::string& version : FieldValues(lines, "<version>", "</version>"))
        values.Versions.push_back(text::Trim(text::RemoveAll(version, "BF2")));
    values.Urls = FieldValues(lines, "<url>", "</url>");
    values.Titles = FieldValues(lines, "<title>", "</title>");
    return values;
}

namespace {

// The first MaxModDescBytes of the file: what lies beyond is no description any mod
// writes, and reading it would only hold the window back.
std::string ReadModDescBytes(const std::string& path) {
    gw::FileReader file(path);
    std::string bytes(MaxModDescBytes, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t read = file.Read(bytes.data() + done, bytes.size() - done);
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

std::optional<ModProblem> ReadModDesc(ModCatalogue& catalogue, const std::string& language, const std::string& folder,
                                      const std::string& modsDir, const LocalizedSearchSwitch& searchInsideUtxt,
                                      LocalizationCache* cache, SearchBuffers* buffers) {
    const std::string modPath = modsDir + "\\" + folder;
    const std::string descPath = modPath + "\\Mod.desc";
    if (!gw::FileExists(descPath)) return std::nullopt;
    std::string bytes;
    try {
        bytes = ReadModDescBytes(descPath);
    } catch (const gw::FileError& error) {
        return ModProblem{folder, error.what(), false};
    }
    const ModDescValues values = ParseModDesc(bytes);
    // Every line's key is looked up, even one a later line replaces. A file of the
    // localization folders that cannot be read leaves every key as it is.
    std::optional<ModProblem> problem;
    std::map<std::string, std::string> texts;
    try {
        texts = LocalizedValues(values, modPath, language, searchInsideUtxt, cache, buffers);
    } catch (const gw::FileError& error) {
        texts.clear();
        problem = ModProblem{folder, error.what(), true};
    }
    const std::string description = Resolved(LastOf(values.Descriptions), texts);
    // A mod without a title is still one the player can tell from the others.
    std::string title = Resolved(LastOf(values.Titles), texts);
    if (title.empty()) title = folder;
    catalogue.Add(Mod(title, folder, description, LastOf(values.Urls), LastOf(values.Versions)));
    return problem;
}

}  // namespace gw::catalogue
