#include "catalogue/Localization.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "catalogue/LocalizationCache.h"
#include "system/FileSystem.h"
#include "system/TextConversion.h"
#include "text/KeySearch.h"
#include "text/TextOps.h"

namespace gw::catalogue {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsLineEndUnit(wchar_t c) { return c == L'\r' || c == L'\n'; }

std::optional<std::string> FindInText(const std::string& text, const std::string& key,
                                      const text::KeyMatcher& matcher) {
    std::optional<std::size_t> at = matcher.Find(text);
    if (!at) return std::nullopt;
    std::size_t begin = *at;
    while (begin > 0 && !IsLineEnd(text[begin - 1])) --begin;
    std::size_t end = *at;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    return text::Trim(text::RemoveAll(text.substr(begin, end - begin), key));
}

// Line by line, for a text the whole-text conversion refused.
std::optional<std::string> FindInLines(std::wstring_view text, const std::string& key,
                                       const text::KeyMatcher& matcher) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsLineEndUnit(text[end])) ++end;
        std::string line = text::WideToAnsi(text.substr(start, end - start));
        if (matcher.Find(line) || (key.empty())) return text::Trim(text::RemoveAll(line, key));
        if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
        start = end + 1;
    }
    return std::nullopt;
}

// A file is read a part at a time into a buffer of this size (larger only for a line
// that does not fit), and each part is converted and searched up to its last line end.
// Small buffers are cheap to get and stay in the processor's cache; one the size of a
// whole localization file costs more to allocate than converting the file does.
constexpr std::size_t kPartBytes = 64 * 1024;

// One key of a search and, once found, its text.
struct KeySearch {
    text::KeyMatcher matcher;
    std::optional<std::string> found;
};

// Searches `units` UTF-16 units at the start of `bytes`, which hold whole lines, for
// every key not found yet. Returns whether they hold a NUL (the text ends there). Each
// character converts on its own (a NUL to a zero byte) and line ends stay line ends,
// so the lines of the converted text are the converted lines.
bool SearchPart(const std::string& bytes, std::size_t units, std::vector<KeySearch>& searches, std::string& narrow,
                std::string& ansi) {
    const std::size_t nul = text::NarrowUnits(bytes, units, narrow);
    bool converted = false;
    bool convertible = true;
    for (KeySearch& search : searches) {
        if (search.found) continue;
        const text::KeyMatcher& matcher = search.matcher;
        const std::string& key = matcher.Key();
        if (matcher.SearchesUnits()) {
            std::optional<std::size_t> at = matcher.FindUnits(bytes, narrow, nul);
            if (!at) continue;
            std::size_t begin = *at;
            while (begin > 0 && !IsLineEndUnit(text::UnitAt(bytes, begin - 1))) --begin;
            std::size_t end = *at;
            while (end < nul && !IsLineEndUnit(text::UnitAt(bytes, end))) ++end;
            std::wstring line(end - begin, L'\0');
            std::memcpy(line.data(), bytes.data() + 2 * begin, 2 * line.size());
            search.found = text::Trim(text::RemoveAll(text::WideToAnsi(line), key));
            continue;
        }
        // The part is converted once for all the keys that need it.
        if (!converted) {
            converted = true;
            // The system reads the bytes as UTF-16; a string's buffer is aligned for that.
            convertible = gw::EncodeTextInto(std::wstring_view(reinterpret_cast<const wchar_t*>(bytes.data()), nul),
                                             gw::kAnsiCodePage, ansi);
        }
        if (convertible) {
            search.found = FindInText(ansi, key, matcher);
        } else {
            // The part would not convert whole: line by line, as the lines are defined.
            std::wstring part(nul, L'\0');
            std::memcpy(part.data(), bytes.data(), 2 * nul);
            search.found = FindInLines(part, key, matcher);
        }
    }
    return nul < units;
}

bool AllFound(const std::vector<KeySearch>& searches) {
    return std::all_of(searches.begin(), searches.end(), [](const KeySearch& s) { return s.found.has_value(); });
}

// Searches one file read as UTF-16LE (an odd last byte ignored, the text ending at the
// first NUL) for the keys not found yet, until each is found or the text ends.
// `buffer`, `narrow` and `ansi` are reused from file to file.
void SearchFile(const std::string& path, std::vector<KeySearch>& searches, std::string& buffer, std::string& narrow,
                std::string& ansi) {
    gw::FileReader file(path);
    std::size_t filled = 0;  // bytes in the buffer not searched yet, from its start
    for (;;) {
        if (filled == buffer.size()) buffer.resize(std::max(kPartBytes, 2 * buffer.size()));
        const std::size_t read = file.Read(buffer.data() + filled, buffer.size() - filled);
        filled += read;
        const bool atEnd = read == 0;
        std::size_t units = filled / 2;
        if (!atEnd) {
            // Only whole lines now; the rest waits for the next part.
            while (units > 0 && !IsLineEndUnit(text::UnitAt(buffer, units - 1))) --units;
            if (units == 0) continue;
        }
        const bool textEnds = units > 0 && SearchPart(buffer, units, searches, narrow, ansi);
        if (atEnd || textEnds || AllFound(searches)) return;
        std::memmove(buffer.data(), buffer.data() + 2 * units, filled - 2 * units);
        filled -= 2 * units;
    }
}

// FindLocalizedTexts for a folder listed as `entries`, every file read.
std::vector<std::string> SearchFolder(const std::string& folder, const std::vector<gw::FolderEntry>& entries,
                                      const std::vector<std::string>& keys, SearchBuffers& buffers) {
    std::vector<std::string> texts(keys.size());
    const text::CaseFolding folding;
    std::vector<KeySearch> searches;
    searches.reserve(keys.size());
    for (const std::string& key : keys) searches.push_back({text::KeyMatcher(key, folding), std::nullopt});
    for (const gw::FolderEntry& entry : entries) {
        // Hidden files are read too; a sub-folder (".." and "." among them) holds no text.
        if (entry.IsFolder()) continue;
        SearchFile(folder + "\\" + entry.Name, searches, buffers.Part, buffers.Narrow, buffers.Ansi);
        if (AllFound(searches)) break;
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (searches[i].found) texts[i] = std::move(*searches[i].found);
    return texts;
}

// The entries the cache compares: "." and ".." only tell when the folder and the one
// above it last changed, which the other entries tell as far as the texts go.
std::vector<gw::FolderEntry> ListedFiles(const std::vector<gw::FolderEntry>& entries) {
    std::vector<gw::FolderEntry> files;
    files.reserve(entries.size());
    for (const gw::FolderEntry& entry : entries)
        if (entry.Name != "." && entry.Name != "..") files.push_back(entry);
    return files;
}

}  // namespace

std::vector<std::string> FindLocalizedTexts(const std::string& folder, const std::vector<std::string>& keys,
                                            LocalizationCache* cache, SearchBuffers* buffers) {
    if (keys.empty()) return {};
    std::optional<std::vector<gw::FolderEntry>> entries = gw::ListFolder(folder + "\\*.*");
    if (!entries) return std::vector<std::string>(keys.size());
    SearchBuffers ownBuffers;
    SearchBuffers& searchBuffers = buffers != nullptr ? *buffers : ownBuffers;
    if (cache == nullptr) return SearchFolder(folder, *entries, keys, searchBuffers);
    const std::vector<gw::FolderEntry> listing = ListedFiles(*entries);
    std::vector<std::optional<std::string>> cached = cache->Lookup(folder, listing, keys);
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!cached[i]) missing.push_back(keys[i]);
    if (!missing.empty()) {
        std::vector<std::string> found;
        try {
            found = SearchFolder(folder, *entries, missing, searchBuffers);
        } catch (...) {
            cache->Forget(folder);
            throw;
        }
        cache->Store(folder, listing, missing, found);
        std::size_t next = 0;
        for (std::optional<std::string>& text : cached)
            if (!text) text = std::move(found[next++]);
    }
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (std::optional<std::string>& text : cached) texts.push_back(std::move(*text));
    return texts;
}

std::string FindLocalizedText(const std::string& folder, const std::string& key) {
    return FindLocalizedTexts(folder, {key}).front();
}

std::string LookupLocalizedText(const std::string& folder, const std::string& key, bool searchInsideUtxt) {
    if (!searchInsideUtxt) return key;
    return FindLocalizedText(folder, key);
}

}  // namespace gw::catalogue
