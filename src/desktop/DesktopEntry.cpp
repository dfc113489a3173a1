#include "desktop/DesktopEntry.h"

namespace gw::desktop {

namespace {

constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kGroup = "[Desktop Entry]";

char Folded(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c == '/' ? '\\' : c;
}

// Each line of a text, its line end (LF or CRLF) dropped.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string EscapeDesktopValue(std::string_view value) {
    std::string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        switch (value[i]) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case ' ':
                escaped += i == 0 ? "\\s" : " ";
                break;
            default:
                escaped += value[i];
        }
    }
    return escaped;
}

std::string UnescapeDesktopValue(std::string_view value) {
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            plain += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                plain += ' ';
                break;
            case 'n':
                plain += '\n';
                break;
            case 't':
                plain += '\t';
                break;
            case 'r':
                plain += '\r';
                break;
            default:
                plain += value[i];
        }
    }
    return plain;
}

std::string QuoteExecArgument(std::string_view argument) {
    const bool quoted = argument.empty() || argument.find_first_of(kReservedInExec) != std::string_view::npos;
    std::string written = quoted ? "\"" : "";
    for (const char c : argument) {
        if (c == '%') {
            written += "%%";
            continue;
        }
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) written += '\\';
        written += c;
    }
    if (quoted) written += '"';
    return written;
}

std::string ExecValue(const std::vector<std::string>& arguments, std::string_view fieldCode) {
    std::string value;
    for (const std::string& argument : arguments) {
        if (!value.empty()) value += ' ';
        value += QuoteExecArgument(argument);
    }
    if (!fieldCode.empty()) {
        value += ' ';
        value += fieldCode;
    }
    return value;
}

std::vector<std::string> WineCommand(const gw::UnixSide& side, std::string_view exeWindowsPath) {
    std::string exe(exeWindowsPath);
    for (char& c : exe)
        if (c == '\\') c = '/';
    std::vector<std::string> command = {"env", "WINEPREFIX=" + side.Prefix};
    // env takes every word that holds a "=" before the program for one more variable,
    // so a loader whose path holds one is started by a shell: its script is this fixed
    // text, and the loader and what follows reach it as arguments, never as a script.
    if (side.Wine.find('=') != std::string::npos)
        command.insert(command.end(), {"/bin/sh", "-c", "exec \"$0\" \"$@\""});
    command.push_back(side.Wine);
    command.push_back(exe);
    return command;
}

std::string DesktopEntryText(const DesktopKeys& keys) {
    std::string text = std::string(kGroup) + "\n";
    for (const auto& [key, value] : keys) text += key + "=" + EscapeDesktopValue(value) + "\n";
    return text;
}

std::optional<std::string> DesktopEntryValue(std::string_view text, std::string_view key) {
    bool inGroup = false;
    for (const std::string_view line : Lines(text)) {
        // Blanks at a line's end may belong to its value; those before a key never do.
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.remove_prefix(1);
        if (trimmed.starts_with('[')) {
            inGroup = Trimmed(trimmed) == kGroup;
            continue;
        }
        if (!inGroup || trimmed.starts_with('#')) continue;
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos || Trimmed(trimmed.substr(0, equals)) != key) continue;
        // The blanks after "=" are the format's; a blank the value starts with is "\s".
        std::string_view value = trimmed.substr(equals + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        return UnescapeDesktopValue(value);
    }
    return std::nullopt;
}

bool SameWindowsPath(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i])) return false;
    return true;
}

}  // namespace gw::desktop
