/*
 * Compares what a server says of its map and game version with what the player has, and words a
 * question when they differ. JoinQuestionFor gathers the player's side from disk, and JoinQuestion
 * does the comparing without reading anything itself. A fact that is missing or cannot be parsed
 * on either side raises no objection, so an empty result means only that no mismatch was found.
 */
#include "servers/JoinCheck.h"

#include <windows.h>

#include "catalogue/Mod.h"
#include "system/Error.h"
#include "system/FileSystem.h"

namespace gw::servers {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at `text`'s start, up to 99999; none without a digit there.
std::optional<unsigned> LeadingNumber(std::string_view& text) {
    std::size_t digits = 0;
    unsigned value = 0;
    while (digits < text.size() && IsDigit(text[digits])) {
        // A sixth digit refuses the number, which keeps the value from overflowing. Leading zeros
        // count as digits too.
        if (digits == 5) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[digits] - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    // The view shrinks only on success, so the caller goes on right behind the number: "1.5.3153"
    // leaves ".5.3153".
    text.remove_prefix(digits);
    return value;
}

// Strips control characters as well as spaces. The unsigned casts keep bytes from 128 up, such as
// accented ANSI letters, from being cut off.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// Lowers by the system's ANSI rules, so accented letters change too, unlike in FindTag, which
// folds only A to Z.
std::string Lower(std::string text) {
    if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Where `tag` begins in `text` at or after `from`, letter case ignored; npos when nowhere.
std::size_t FindTag(std::string_view text, std::string_view tag, std::size_t from) {
    // Adding the tag's size to the position, rather than subtracting it from the text's size,
    // avoids wrapping below zero when the text is shorter than the tag.
    for (std::size_t at = from; at + tag.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; same && i < tag.size(); ++i) {
            char c = text[at + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            // Only the text's letter was lowered, so the tag itself must be given in lower case.
            same = c == tag[i];
        }
        if (same) return at;
    }
    return std::string_view::npos;
}

std::string ReleaseText(const GameRelease& release) {
    return std::to_string(release.Major) + "." + std::to_string(release.Minor);
}

}  // namespace

std::optional<GameRelease> ParseGameRelease(std::string_view text) {
    text = Trimmed(text);
    std::optional<unsigned> major = LeadingNumber(text);
    if (!major || text.empty() || text.front() != '.') return std::nullopt;
    text.remove_prefix(1);
    // The minor part is a whole number, not a decimal fraction: "1.41" gives 41, which differs
    // from the 4 of "1.4".
    std::optional<unsigned> minor = LeadingNumber(text);
    if (!minor) return std::nullopt;
    return GameRelease{*major, *minor};
}

std::string LevelFolderOf(std::string_view map) {
    // Trimming comes first, so that outer blanks do not turn into underscores.
    std::string folder(Trimmed(map));
    for (char& c : folder)
        if (c == ' ') c = '_';
    return Lower(folder);
}

std::string LevelDescName(std::string_view desc) {
    const std::size_t open = FindTag(desc, "<name>", 0);
    if (open == std::string_view::npos) return {};
    // 6 is the length of "<name>". For "<name>Abc</name>" the text begins at 6, the closing tag is
    // found at 9, and the 3 characters between are taken.
    const std::size_t begin = open + 6;
    const std::size_t close = FindTag(desc, "</name>", begin);
    if (close == std::string_view::npos) return {};
    return std::string(Trimmed(desc.substr(begin, close - begin)));
}

bool HasLevel(const std::vector<Level>& levels, std::string_view map) {
    const std::string name(Trimmed(map));
    // A blank map counts as present, since there is nothing to look for.
    if (name.empty()) return true;
    const std::string folder = LevelFolderOf(name);
    for (const Level& level : levels)
        if (catalogue::SameModFolder(level.Folder, folder) ||
            (!level.Name.empty() && catalogue::SameModFolder(level.Name, name)))
            return true;
    return false;
}

std::optional<std::vector<Level>> ReadLevels(const std::string& modDir) {
    const std::string levelsDir = modDir + "\\levels";
    // None makes JoinQuestion skip the map check, whereas an empty list would make it report a
    // named map as lacking.
    if (!gw::DirectoryExists(levelsDir)) return std::nullopt;
    std::vector<Level> levels;
    const std::optional<std::vector<gw::FolderEntry>> entries = gw::ListFolder(levelsDir + "\\*");
    if (!entries) return levels;
    for (const gw::FolderEntry& entry : *entries) {
        if (!entry.IsFolder() || entry.Name == "." || entry.Name == "..") continue;
        if (levels.size() == MaxLevels) break;
        Level level{.Folder = entry.Name};
        try {
            gw::FileReader desc(levelsDir + "\\" + entry.Name + "\\info\\" + entry.Name + ".desc");
            std::string bytes(MaxLevelDescBytes, '\0');
            std::size_t held = 0;
            // One read may return fewer bytes than asked for, so reading goes on until it returns
            // 0 or the buffer is full. A longer file is cut there, and a name beyond the cut is
            // not found.
            while (held < bytes.size()) {
                const std::size_t read = desc.Read(bytes.data() + held, bytes.size() - held);
                if (read == 0) break;
                held += read;
            }
            bytes.resize(held);
            level.Name = LevelDescName(bytes);
        } catch (const gw::Error&) {
            // A level without its .desc is known by its folder alone.
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

std::string JoinQuestion(const ServerFacts& server, const PlayerFacts& player) {
    std::string problems;
    const std::string map(Trimmed(server.Map));
    if (!map.empty() && player.Levels && !HasLevel(*player.Levels, map))
        problems += "This server plays \"" + map + "\", which your " + player.ModTitle +
                    " does not have (no folder \"" + LevelFolderOf(map) + "\" in its levels). ";
    const std::optional<GameRelease> serverRelease = ParseGameRelease(server.GameVersion);
    if (serverRelease && player.ProgramVersion) {
        const GameRelease own{player.ProgramVersion->Major, player.ProgramVersion->Minor};
        // Only major and minor are compared, so two builds of 1.5 with different later numbers
        // raise no objection.
        if (own != *serverRelease) {
            // The full version text is added only when it says more than the release:
            // "1.5.3153-802.0" appears as 1.5 (1.5.3153-802.0), "1.41" just once.
            const std::string serverVersion(Trimmed(server.GameVersion));
            const std::string released = ReleaseText(*serverRelease);
            problems += "This server runs Battlefield 2 " + released +
                        (serverVersion != released ? " (" + serverVersion + ")" : std::string()) +
                        ", which your game cannot join: \"" + player.Program + "\" is version " + ReleaseText(own) +
                        " (" + gw::FileVersionText(*player.ProgramVersion) + "). ";
        }
    }
    if (problems.empty()) return {};
    return problems + "Join anyway?";
}

std::string JoinQuestionFor(const ServerFacts& server, const std::string& modDir, const std::string& modTitle,
                            const std::string& program) {
    PlayerFacts player{.ModTitle = modTitle, .Program = program};
    // Without a map name the levels folder is not scanned; Levels stays none.
    if (!Trimmed(server.Map).empty()) player.Levels = ReadLevels(modDir);
    if (ParseGameRelease(server.GameVersion)) player.ProgramVersion = gw::FileVersionOf(program);
    return JoinQuestion(server, player);
}

}  // namespace gw::servers
