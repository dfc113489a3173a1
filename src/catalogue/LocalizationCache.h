#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "system/FileSystem.h"

namespace gw::catalogue {

// What the cache knows of one localization folder: the listing it was read with (every
// entry's name, attributes, size and last-write time, in the listing's order) and the
// text found there for each key looked up (empty for a key found nowhere).
struct CachedFolder {
    std::vector<gw::FolderEntry> Listing;
    std::map<std::string, std::string> Texts;

    bool operator==(const CachedFolder&) const = default;
};

// The folders of a cache file, by their paths.
using CachedFolders = std::map<std::string, CachedFolder>;

// The bytes of a cache file for `folders` found under the ANSI code page `codePage`:
// a header (magic, version, code page, the length and CRC-32 of the rest), then every
// folder, each text length-prefixed and stored as its ANSI bytes.
std::string FormatLocalizationCache(const CachedFolders& folders, unsigned codePage);

// The folders of a cache file's bytes; nothing unless the bytes are exactly what
// FormatLocalizationCache gives for some folders under `codePage`: a file cut short,
// changed, of another program, version or code page gives nothing.
std::optional<CachedFolders> ParseLocalizationCache(std::string_view bytes, unsigned codePage);

// The texts the localization look-ups of earlier starts found, kept in one file so
// that a start reads only the folders that changed since (see FindLocalizedTexts).
// A folder's entry answers only while the folder lists exactly as it did when it was
// read: any change to a name, size, time or attribute, and any key it has no text
// for, has the folder read again.
//
// One object serves one scan. Look-ups of different folders may run on several
// threads at once: every member takes the object's lock.
class LocalizationCache {
public:
    // The cache kept in the file at `path`, for texts in the ANSI code page
    // `codePage`. The file is read at the first look-up, so a start that looks
    // nothing up never opens it. An empty path keeps nothing: every look-up misses
    // and Save writes nothing.
    explicit LocalizationCache(std::string path, unsigned codePage = CurrentCodePage());
    LocalizationCache(const LocalizationCache&) = delete;
    LocalizationCache& operator=(const LocalizationCache&) = delete;

    // The player's cache file: %LOCALAPPDATA%\Pellworth\Gatewright\localization.cache,
    // the folder taken from the environment; empty when LOCALAPPDATA is not set.
    static std::string UserFile();
    static unsigned CurrentCodePage();

    // The cached texts of `keys` for `folder` as it lists now: a text for each key
    // the entry holds, nothing for the others (all of them when the listing differs
    // from the entry's). The folder counts as seen in this start.
    std::vector<std::optional<std::string>> Lookup(const std::string& folder,
                                                   const std::vector<gw::FolderEntry>& listing,
                                                   const std::vector<std::string>& keys);
    // Keeps the texts found for `keys` by reading `folder` with `listing`; the
    // folder's texts of another listing go.
    void Store(const std::string& folder, const std::vector<gw::FolderEntry>& listing,
               const std::vector<std::string>& keys, const std::vector<std::string>& texts);
    // Drops the folder: its reading hit a file that could not be opened, and the next
    // start must read it again (and tell the player again).
    void Forget(const std::string& folder);

    // Writes the folders seen in this start to the file, when something changed,
    // through a file beside it that then replaces it whole: a reader finds the old
    // file or the new one, never a part. Nothing is written when nothing was looked
    // up. False when the file could not be written; the old one then stays.
    bool Save();

private:
    void LoadOnce();

    std::mutex lock_;
    std::string path_;
    unsigned codePage_;
    bool loaded_ = false;
    bool changed_ = false;
    CachedFolders folders_;
    std::set<std::string> seen_;
};

}  // namespace gw::catalogue
