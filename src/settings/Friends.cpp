#include "settings/Friends.h"

#include <windows.h>

#include <algorithm>

#include "system/TextConversion.h"
#include "text/TextOps.h"

namespace gw::settings {

namespace {

char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::string_view kMutedKeyEnd = ",muted";

// Each friend of the section once, as first written, and whether that line mutes them.
template <typename Take>
void ForEachFriendLine(const gw::IniFile& ini, const Take& take) {
    std::vector<std::string> names;
    for (const std::string& line : ini.ReadSection(FriendsSection)) {
        std::size_t equals = line.find('=');
        if (equals == std::string::npos && line.starts_with(';')) continue;
        std::string name = text::Trim(equals == std::string::npos ? line : line.substr(equals + 1));
        if (name.empty() || IsFriend(names, name)) continue;
        const std::string key = equals == std::string::npos ? std::string() : text::Trim(line.substr(0, equals));
        const bool muted = key.size() >= kMutedKeyEnd.size() &&
                           SameFriendName(std::string_view(key).substr(key.size() - kMutedKeyEnd.size()), kMutedKeyEnd);
        names.push_back(name);
        take(std::move(name), muted);
    }
}

}  // namespace

bool SameFriendName(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::string FoldFriendName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = AsciiLower(c);
    return folded;
}

bool FriendNameReadsBack(std::string_view name) {
    // A player's name never holds a control character (they are cleaned to blanks), so
    // a friend's with one would match no one.
    if (name.empty() ||
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }))
        return false;
    const std::wstring wide = gw::DecodeText(name);
    if (wide.empty() || gw::EncodeText(wide) != name) return false;
    // What the system trims at the line's end and after the "=", judged on characters
    // as it does.
    auto kept = [](wchar_t c) {
        WORD type = 0;
        GetStringTypeW(CT_CTYPE1, &c, 1, &type);
        return c > L' ' && c != 0x7F && (type & (C1_SPACE | C1_BLANK | C1_CNTRL)) == 0;
    };
    return kept(wide.front()) && kept(wide.back());
}

std::vector<std::string> ReadFriends(const gw::IniFile& ini) {
    std::vector<std::string> names;
    ForEachFriendLine(ini, [&](std::string name, bool) { names.push_back(std::move(name)); });
    return names;
}

std::vector<std::string> ReadMutedFriends(const gw::IniFile& ini) {
    std::vector<std::string> muted;
    ForEachFriendLine(ini, [&](std::string name, bool isMuted) {
        if (isMuted) muted.push_back(std::move(name));
    });
    return muted;
}

void WriteFriends(gw::IniFile& ini, const std::vector<std::string>& names, const std::vector<std::string>& muted) {
    std::vector<std::string> lines;
    lines.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        lines.push_back(std::to_string(i + 1) + (IsFriend(muted, names[i]) ? std::string(kMutedKeyEnd) : "") + "=" +
                        names[i]);
    ini.WriteSection(FriendsSection, lines);
}

void WriteFriends(gw::IniFile& ini, const std::vector<std::string>& names) {
    WriteFriends(ini, names, ReadMutedFriends(ini));
}

FriendAdded AddFriend(std::vector<std::string>& names, std::string_view name) {
    if (!FriendNameReadsBack(name)) return FriendAdded::CannotBeKept;
    if (IsFriend(names, name)) return FriendAdded::AlreadyThere;
    names.emplace_back(name);
    return FriendAdded::Added;
}

bool RemoveFriend(std::vector<std::string>& names, std::string_view name) {
    return std::erase_if(names, [&](const std::string& kept) { return SameFriendName(kept, name); }) > 0;
}

bool IsFriend(const std::vector<std::string>& names, std::string_view name) noexcept {
    return std::any_of(names.begin(), names.end(), [&](const std::string& kept) { return SameFriendName(kept, name); });
}

}  // namespace gw::settings
