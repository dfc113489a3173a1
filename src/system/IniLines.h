#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// IniFile's writes, made in memory before the file is replaced whole.

// The file's text as the profile functions read it: UTF-16 (little or big endian) or
// UTF-8 after a byte-order mark, else the ANSI code page. The text of a file with a mark
// is kept as UTF-8 while it is edited; the launcher's own texts, in the ANSI code page,
// are converted to it.
struct IniText {
    enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };
    Encoding Kind = Encoding::Ansi;
    std::string Text;

    static IniText FromBytes(const std::string& bytes);
    [[nodiscard]] std::string FromAnsi(const std::string& ansi) const;
    [[nodiscard]] std::string ToBytes() const;
};

// The lines of an INI file, each with its own line end, edited as the profile
// functions would edit them: the first section of a name is the one read and written,
// a key's line is replaced where it stands, a new key follows the section's last line
// and a new section goes to the file's end. Every other line keeps its bytes.
class IniLines {
public:
    explicit IniLines(std::string_view text);

    [[nodiscard]] std::string Joined() const;

    void SetValue(const std::string& section, const std::string& key, const std::string& value);
    void DeleteKey(const std::string& section, const std::string& key);
    // The section's lines (comments among them) give way to `lines`; a later section of
    // the same name loses its lines too, as the profile functions read only the first.
    // Blank lines after the section stay. A missing section is added, unless `lines`
    // is empty.
    void ReplaceSection(const std::string& section, const std::vector<std::string>& lines);

private:
    [[nodiscard]] std::optional<std::size_t> FindSection(std::string_view name, std::size_t from = 0) const;
    [[nodiscard]] std::size_t SectionEnd(std::size_t header) const;
    // The last line of the section that is not blank; the header when all are.
    [[nodiscard]] std::size_t LastFilled(std::size_t header, std::size_t end) const;
    void EraseFilled(std::size_t header, std::size_t end);
    // A line of its own before line `at`; the line before it gets a line end first.
    void Insert(std::size_t at, const std::string& content);
    void Append(const std::string& content) { Insert(lines_.size(), content); }

    std::vector<std::string> lines_;
};

}  // namespace gw
