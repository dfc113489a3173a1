#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gw {

// One value of a write of several (IniFile::WriteStrings).
struct IniValue {
    std::string Section;
    std::string Key;
    std::string Value;
};

// An INI file read through the system's profile functions, so the file reads the same
// whichever program wrote it. Every write reaches the disk at once, replacing the key's
// value or adding the key (and its section), and leaves all other lines of the file in
// place, in the form the profile functions write ("key=value" lines ending in CRLF; a
// file with a byte-order mark keeps its UTF-16 or UTF-8 encoding). A write never
// changes the file in place: the whole new file is made in memory and replaces the old
// one in one step (gw::ReplaceFileWhole), so a full disk or a file locked by another
// program leaves the old file as it was, and the write raises the error.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    [[nodiscard]] const std::string& Path() const noexcept { return path_; }

    // The value's text, at most 2047 characters; `def` when the key is missing.
    [[nodiscard]] std::string ReadString(const std::string& section, const std::string& key,
                                         const std::string& def) const;
    // A decimal integer, or hexadecimal after "0x"/"0X"; `def` for a missing key, an
    // empty value or anything else.
    [[nodiscard]] int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // An integer other than 0 is true; `def` as for ReadInteger.
    [[nodiscard]] bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // The names of a section's keys, in the file's order; none for a missing section.
    [[nodiscard]] std::vector<std::string> ReadKeys(const std::string& section) const;

    // The lines of a section, whole, in the file's order, as the whole-section function
    // gives them: "key=value" (the system trims blanks at the line's ends and around
    // its first "=", and keeps quotes); none for a missing section.
    [[nodiscard]] std::vector<std::string> ReadSection(const std::string& section) const;

    // Each raises "Unable to write to %s" with the path when the file cannot be read or
    // replaced (the old file then stays as it was); a write that changes nothing in an
    // existing file leaves it alone.
    // WriteSection replaces all of a section's lines with `lines` (each "key=value",
    // none holding a NUL or a line end) in one write, adding the section when missing;
    // the other sections stay as they are.
    void WriteSection(const std::string& section, const std::vector<std::string>& lines);
    // DeleteKey removes the key's line (nothing happens when there is none).
    void DeleteKey(const std::string& section, const std::string& key);
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // All of `values` in one replace of the file: all of them are written, or none.
    void WriteStrings(const std::vector<IniValue>& values);

private:
    // The file's text with each change made by `edit`, then written whole.
    template <typename Edit>
    void Rewrite(const Edit& edit);

    std::string path_;
};

// The integer a profile value stands for, or nothing: an optional "-" or "+" and
// decimal digits within the 32-bit range, or "0x"/"0X" and 1 to 8 hexadecimal digits
// (taken as the 32 bits of the number).
bool ParseProfileInteger(const std::string& text, int& value);

// True only when a value written with IniFile::WriteString reads back with ReadString
// as exactly these bytes. The profile functions carry a value through Unicode in the
// system's ANSI code page, so each of its characters must convert there and back
// unchanged (in a double-byte code page many byte pairs are no character and come
// back changed); they trim blanks of any kind at both ends and strip a pair of
// surrounding quotes, so the value may neither begin nor end with a blank, a code of
// 32 or less or a quote; and a line end or a NUL never reads back.
bool ReadsBackUnchanged(std::string_view value);

}  // namespace gw
