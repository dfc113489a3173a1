/*
 * Turns a raw command line into a LaunchRequest. SplitCommandLine cuts the line into words, the
 * program's name first, and ParseArguments takes the words after that name and settles which kind
 * of start they ask for. Words that make no sense do not raise: they become a Usage request whose
 * Problem UsageText puts above the help. ViewArguments goes the other way and writes options that
 * ParseViewArguments reads back, so the option names and the quoting must change in both together.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include "system/Error.h"

namespace gw::app {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Copies the character at `i` (one byte, or two for a double-byte character) to `word`
// and returns the index after it.
std::size_t CopyCharacter(std::string_view line, std::size_t i, UINT codePage, std::string& word) {
    word += line[i];
    // The second byte can have the value of a backslash (0x5C in code page 932), so both bytes are
    // copied in one step and the splitting loops never test the second. A lead byte that ends the
    // line has no partner and is copied alone.
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(line[i])) && i + 1 < line.size()) {
        word += line[i + 1];
        return i + 2;
    }
    return i + 1;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line, UINT codePage) {
    std::vector<std::string> words;
    std::size_t i = 0;
    // The program's name knows no escapes: a path may end in a backslash.
    while (i < line.size() && IsBlank(line[i])) ++i;
    // An empty or blank line gives no words at all, not even an empty program name, so a caller
    // must not count on a first word.
    if (i == line.size()) return words;
    std::string program;
    if (line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') i = CopyCharacter(line, i, codePage, program);
        // Steps over the closing quote; without one the name runs to the end of the line. No blank
        // is needed after it: "a"b gives the words a and b.
        if (i < line.size()) ++i;
    } else {
        while (i < line.size() && !IsBlank(line[i])) i = CopyCharacter(line, i, codePage, program);
    }
    words.push_back(std::move(program));

    for (;;) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return words;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            if (line[i] == '\\') {
                std::size_t backslashes = 0;
                while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
                if (i < line.size() && line[i] == '"') {
                    // Three backslashes and a quote give one backslash (3 / 2) and, as 3 is odd, a
                    // literal quote that is consumed here. After an even number the quote is left
                    // in place, and the next turn of the loop takes it as one that opens or closes
                    // a group.
                    word.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        word += '"';
                        ++i;
                    }
                } else {
                    word.append(backslashes, '\\');
                }
            } else if (line[i] == '"') {
                // "a""b" gives the single word a"b: the pair adds one quote and the group stays
                // open until the last one.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                i = CopyCharacter(line, i, codePage, word);
            }
        }
        // Pushed even when empty, so a bare "" counts as an argument; after --mod it is then told
        // as a missing folder.
        words.push_back(std::move(word));
    }
}

namespace {

// --select and --first, each with its folder, and --tray, each at most once.
LaunchRequest ParseViewArguments(const std::vector<std::string>& arguments) {
    LaunchRequest request;
    auto usage = [&request](std::string problem) {
        // Starts afresh, so a Usage request carries no folder or tray switch from the options read
        // before the wrong one.
        request = LaunchRequest{};
        request.What = LaunchRequest::Kind::Usage;
        request.Problem = std::move(problem);
        return request;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == TrayOption) {
            if (request.Tray) return usage("Unexpected \"" + option + "\"");
            request.Tray = true;
            continue;
        }
        std::string* folder = option == "--select"  ? &request.SelectFolder
                              : option == "--first" ? &request.FirstFolder
                                                    : nullptr;
        // A folder already filled in marks a repeated option. That works only because an empty
        // folder name is refused below. The null test must come first.
        if (folder == nullptr || !folder->empty()) return usage("Unexpected \"" + option + "\"");
        // The next word is taken as the folder whatever it looks like: --select --tray asks for a
        // folder named "--tray".
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return usage(option + " needs the name of a mod's folder");
        *folder = arguments[++i];
    }
    // What still has its default, ShowWindow, with or without --tray.
    return request;
}

}  // namespace

std::string ViewArguments(const std::string& selectFolder, const std::string& firstFolder) {
    std::string arguments;
    if (!selectFolder.empty()) arguments = "--select \"" + selectFolder + "\"";
    if (!firstFolder.empty()) arguments += (arguments.empty() ? "" : " ") + ("--first \"" + firstFolder + "\"");
    return arguments;
}

LaunchRequest ParseArguments(const std::vector<std::string>& arguments) {
    LaunchRequest request;
    if (arguments.empty()) return request;
    const std::string& first = arguments[0];
    // A join, or a password that asks for one.
    if (servers::AsksToJoin(arguments) || std::ranges::find(arguments, "--password") != arguments.end()) {
        try {
            request.Join = servers::ParseJoinArguments(arguments);
            request.What = LaunchRequest::Kind::Join;
        } catch (const gw::Error& e) {
            // Only gw::Error becomes a usage problem; other exceptions go on to the caller. Join
            // and its kind are set only once the parse has succeeded.
            request.What = LaunchRequest::Kind::Usage;
            request.Problem = e.what();
            // The usage box ends the problem with its own full stop.
            if (!request.Problem.empty() && request.Problem.back() == '.') request.Problem.pop_back();
        }
        return request;
    }
    // The first word alone chooses the parser, which then reads the whole list again, that word
    // included. So --mod after --tray is refused as unexpected.
    if (first == "--select" || first == "--first" || first == TrayOption) return ParseViewArguments(arguments);
    if (first == "--help" || first == "-h" || first == "/?") {
        request.What = LaunchRequest::Kind::Help;
    } else if (first != "--mod") {
        request.What = LaunchRequest::Kind::Usage;
        request.Problem = "Unknown option \"" + first + "\"";
    } else if (arguments.size() < 2 || arguments[1].empty()) {
        request.What = LaunchRequest::Kind::Usage;
        request.Problem = "--mod needs the name of a mod's folder";
    } else if (arguments.size() > 2) {
        // A folder with a blank that was not quoted ends here: --mod My Mod is told as Unexpected
        // "Mod".
        request.What = LaunchRequest::Kind::Usage;
        request.Problem = "Unexpected \"" + arguments[2] + "\" after the mod's folder";
    } else {
        request.What = LaunchRequest::Kind::StartMod;
        request.ModFolder = arguments[1];
    }
    return request;
}

std::string UsageText(const std::string& problem) {
    std::string text;
    if (!problem.empty()) text = problem + ".\n\n";
    text +=
        "Gatewright.exe\n"
        "    shows the list of mods.\n"
        "Gatewright.exe --tray\n"
        "    starts in the notification area, without the window, when the launcher stays there "
        "(the settings' Online page); else as without it.\n"
        "Gatewright.exe --mod <folder>\n"
        "    starts the mod in that folder of the game's mods folder with the saved settings, "
        "without the window, and ends.\n"
        "Gatewright.exe --join <address>:<port> [--mod <folder>] [--password <text>]\n"
        "    joins that server with its mod (found on the server list, or asked of the server, "
        "when --mod names none), without the window, and ends.\n"
        "Gatewright.exe \"bf2://<address>:<port>[/][?mod=<folder>]\"\n"
        "    joins the server of a join link in the same way.\n\n"
        "The game cannot take a folder name with a blank or a \"+\": rename such a mod's folder.";
    return text;
}

}  // namespace gw::app
