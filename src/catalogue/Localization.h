#pragma once

#include <string>
#include <vector>

namespace gw::catalogue {

class LocalizationCache;

// The buffers a search reads and converts a file's parts into. One thread that
// searches folder after folder gives the same ones to each: a search that makes its
// own leaves blocks of the heap behind it, which, with two threads scanning at once,
// the process keeps (about 3 MB for 256 mods under Wine).
struct SearchBuffers {
    std::string Part;
    std::string Narrow;
    std::string Ansi;
};

// The text a mod's localization files give for a key (a title or description of
// Mod.desc containing "MODDESC"): FindLocalizedText, or with the search switched off
// (the SearchInsideUTXT setting) the key itself.
std::string LookupLocalizedText(const std::string& folder, const std::string& key, bool searchInsideUtxt);

// Searches every file of `folder`, in the order the system lists them (sub-folders
// are skipped), each read whole as UTF-16LE text (an odd last byte ignored, a NUL unit ending
// the text, lines ending at CR LF, CR or LF). The first line, of the first file, that
// contains the key ignoring letter case gives the result: that line in the ANSI code
// page, without every exact occurrence of the key, trimmed. Empty when nothing matches
// or the folder cannot be listed. A file that cannot be opened or read (locked by
// another program, no read access) raises "Cannot open file "%s". %s"; files listed
// after the match are never opened.
std::string FindLocalizedText(const std::string& folder, const std::string& key);

// FindLocalizedText for several keys in one reading of the folder: the result for each
// key is the one FindLocalizedText gives, and reading stops at the file and part where
// the last of them is found. Raises the open error when a file it reaches for a key
// not found yet cannot be opened.
// With a cache, a folder that lists as it did when the cache's texts were found
// answers the keys it has texts for without opening a file; the others are read (and
// kept). A folder whose reading raises is dropped from the cache, so that the next
// start reads it again. Without buffers the search makes its own.
std::vector<std::string> FindLocalizedTexts(const std::string& folder, const std::vector<std::string>& keys,
                                            LocalizationCache* cache = nullptr, SearchBuffers* buffers = nullptr);

}  // namespace gw::catalogue
