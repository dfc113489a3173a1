#include "desktop/MimeApps.h"

#include <vector>

namespace gw::desktop {

namespace {

constexpr std::string_view kGroup = "[Default Applications]";

// A line of the file with its line end, kept apart so that a line is written back
// exactly as it was read.
struct Line {
    std::string_view Text;
    std::string_view End;  // "\n", "\r\n" or empty for a last line without one
};

std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        Line line{.Text = text.substr(0, newline), .End = {}};
        if (newline != std::string_view::npos) {
            const bool crlf = line.Text.ends_with('\r');
            if (crlf) line.Text.remove_suffix(1);
            line.End = text.substr(line.Text.size(), crlf ? 2 : 1);
            text.remove_prefix(newline + 1);
        } else {
            text = {};
        }
        lines.push_back(line);
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsGroupHeader(std::string_view line) { return Trimmed(line).starts_with('['); }

// The value when the line is `key`'s (blanks around "=" ignored); nothing otherwise.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key) {
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.starts_with('#')) return std::nullopt;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || Trimmed(trimmed.substr(0, equals)) != key) return std::nullopt;
    return Trimmed(trimmed.substr(equals + 1));
}

// Where each line stands: inside "[Default Applications]" or not.
std::vector<bool> InDefaults(const std::vector<Line>& lines) {
    std::vector<bool> inside(lines.size(), false);
    bool in = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsGroupHeader(lines[i].Text)) in = Trimmed(lines[i].Text) == kGroup;
        inside[i] = in && !IsGroupHeader(lines[i].Text);
    }
    return inside;
}

std::string_view LineEndOf(const std::vector<Line>& lines) {
    return lines.empty() || lines.front().End.empty() ? std::string_view("\n") : lines.front().End;
}

}  // namespace

std::optional<std::string> DefaultApplication(std::string_view text, std::string_view mimeType) {
    const std::vector<Line> lines = Lines(text);
    const std::vector<bool> inside = InDefaults(lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (inside[i])
            if (const auto value = ValueOf(lines[i].Text, mimeType)) return std::string(*value);
    return std::nullopt;
}

std::string FirstDesktopFile(std::string_view value) { return std::string(Trimmed(value.substr(0, value.find(';')))); }

std::string WithDefaultApplication(std::string_view text, std::string_view mimeType, std::string_view value) {
    const std::vector<Line> lines = Lines(text);
    const std::vector<bool> inside = InDefaults(lines);
    const std::string_view end = LineEndOf(lines);
    const std::string ours = std::string(mimeType) + "=" + std::string(value);
    // Where the line goes: the key's own line, else after the group's last key line,
    // else after its header.
    std::optional<std::size_t> own, afterLast;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (inside[i] && !own && ValueOf(lines[i].Text, mimeType)) own = i;
        const bool header = Trimmed(lines[i].Text) == kGroup && !afterLast;
        if (header || (inside[i] && lines[i].Text.find('=') != std::string_view::npos)) afterLast = i;
    }
    std::string edited;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool keyLine = inside[i] && ValueOf(lines[i].Text, mimeType).has_value();
        if (keyLine && own != i) continue;  // a second line of the key would contradict ours
        if (own == i) {
            edited += ours;
            edited += lines[i].End.empty() ? std::string_view() : lines[i].End;
            continue;
        }
        edited += lines[i].Text;
        // A last line without an end gets one when a line follows it.
        edited += lines[i].End.empty() && !own && afterLast == i ? end : lines[i].End;
        if (!own && afterLast == i) {
            edited += ours;
            edited += end;
        }
    }
    if (!own && !afterLast) {
        if (!edited.empty() && !edited.ends_with('\n')) edited += end;
        edited += std::string(kGroup) + std::string(end) + ours + std::string(end);
    }
    return edited;
}

std::string WithoutDefaultApplication(std::string_view text, std::string_view mimeType) {
    const std::vector<Line> lines = Lines(text);
    const std::vector<bool> inside = InDefaults(lines);
    std::string edited;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (inside[i] && ValueOf(lines[i].Text, mimeType)) continue;
        edited += lines[i].Text;
        edited += lines[i].End;
    }
    return edited;
}

}  // namespace gw::desktop
