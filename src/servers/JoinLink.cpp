#include "servers/JoinLink.h"

#include <windows.h>

#include "servers/Address.h"
#include "servers/Join.h"
#include "system/Error.h"
#include "system/TextConversion.h"

namespace gw::servers {

namespace {

constexpr std::string_view kScheme = "bf2://";

// Short and printable, for the messages: the text may be anything a web page passed.
std::string Quoted(std::string_view text) {
    std::string shown;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // count as below 32 and turn into '?'.
    for (char c : text.substr(0, 80)) shown += static_cast<unsigned char>(c) < 32 ? '?' : c;
    if (text.size() > 80) shown += "...";
    return "\"" + shown + "\"";
}

// The caller must test for -1 before it computes with the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsFolderCharacter(wchar_t c) {
    return c >= 32 && (c < 127 || c >= 160) && std::wstring_view(L"\\/:*?\"<>|&=").find(c) == std::wstring_view::npos;
}

// The text of `bytes` when they are UTF-8 throughout; none otherwise.
std::optional<std::wstring> FromUtf8(const std::string& bytes) {
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(), units) != units)
        return std::nullopt;
    return text;
}

// The characters of ANSI `bytes`, a double-byte character as one (its second byte is
// never read as a character of its own).
bool AnsiHoldsOnlyFolderCharacters(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsDBCSLeadByte(c) && i + 1 < bytes.size()) {
            ++i;
            continue;
        }
        if (c < 128 && !IsFolderCharacter(static_cast<wchar_t>(c))) return false;
    }
    return true;
}

// A mod folder as a link may name it: percent-decoded once, then read as UTF-8 and
// given in the ANSI code page's letters (a value that is no UTF-8, as older links
// escaped in ANSI, is taken as ANSI bytes); 1 to 255 bytes, no path parts, no
// characters a file name cannot hold and no control characters; not "." or "..".
// Empty when it is no such name; `lacking` is set when it is UTF-8 with a letter the
// code page does not have.
std::optional<std::string> LinkModFolder(std::string_view text, bool& lacking) {
    std::string folder;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return std::nullopt;
            folder += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            folder += text[i];
        }
    }
    if (folder.empty()) return std::nullopt;
    if (std::optional<std::wstring> wide = FromUtf8(folder)) {
        for (wchar_t c : *wide)
            if (!IsFolderCharacter(c)) return std::nullopt;
        // No listed folder can have a name the code page lacks a letter of.
        std::optional<std::string> ansi = gw::EncodeTextExactly(*wide);
        if (!ansi) {
            lacking = true;
            return std::nullopt;
        }
        folder = std::move(*ansi);
    } else if (!AnsiHoldsOnlyFolderCharacters(folder)) {
        return std::nullopt;
    }
    if (folder.size() > 255 || folder == "." || folder == "..") return std::nullopt;
    return folder;
}

}  // namespace

JoinAddress ParseJoinAddress(std::string_view text) {
    // The last colon splits, so "a:b:80" leaves "a:b" for the host check. A text ending in the
    // colon gives an empty port text, as substr may start at the very end.
    std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        throw gw::Error("The server address " + Quoted(text) + " has no port (<address>:<port>).");
    JoinAddress address;
    address.Host = std::string(text.substr(0, colon));
    if (!IsHostName(address.Host))
        throw gw::Error(Quoted(address.Host) +
                        " is not a server address: give a dotted IPv4 address or a host name of letters, digits, "
                        "\"-\" and \".\".");
    std::optional<unsigned short> port = ParsePort(text.substr(colon + 1));
    if (!port) throw gw::Error("The port " + Quoted(text.substr(colon + 1)) + " is not a number from 1 to 65535.");
    address.Port = *port;
    return address;
}

bool IsJoinLink(std::string_view argument) {
    if (argument.size() < kScheme.size()) return false;
    // Lowers ASCII letters by hand, independent of the locale. kScheme itself must stay in lower
    // case, or nothing would match.
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = argument[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

JoinLink ParseJoinLink(std::string_view link) {
    if (!IsJoinLink(link)) throw gw::Error(Quoted(link) + " is not a bf2:// join link.");
    std::string_view rest = link.substr(kScheme.size());
    std::size_t end = rest.find_first_of("/?");
    JoinLink result;
    try {
        result.Address = ParseJoinAddress(rest.substr(0, end));
    } catch (const gw::Error& e) {
        throw gw::Error("The join link " + Quoted(link) + " names no server: " + e.what());
    }
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    if (!tail.empty() && tail[0] == '/') tail.remove_prefix(1);
    if (tail.empty()) return result;
    constexpr std::string_view kMod = "?mod=";
    std::optional<std::string> folder;
    bool lacking = false;
    if (tail.substr(0, kMod.size()) == kMod) folder = LinkModFolder(tail.substr(kMod.size()), lacking);
    if (lacking)
        throw gw::Error("The join link " + Quoted(link) +
                        " names a mod folder with letters that this system's code page does not have: no mod folder "
                        "here can have that name.");
    if (!folder)
        throw gw::Error(
            "The join link " + Quoted(link) +
            " is not understood: after bf2://<address>:<port> only \"/\" and \"?mod=<folder>\" may follow.");
    result.ModFolder = *folder;
    return result;
}

// A link among other arguments gives true as well; ParseJoinArguments then refuses it with a
// message.
bool AsksToJoin(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument == "--join" || IsJoinLink(argument)) return true;
    return false;
}

JoinArguments ParseJoinArguments(const std::vector<std::string>& arguments) {
    JoinArguments result;
    if (arguments.size() == 1 && IsJoinLink(arguments[0])) {
        JoinLink link = ParseJoinLink(arguments[0]);
        result.Address = link.Address;
        result.ModFolder = link.ModFolder;
        return result;
    }
    bool haveJoin = false, haveMod = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (IsJoinLink(option)) throw gw::Error("A join link comes alone on the command line.");
        bool isJoin = option == "--join", isMod = option == "--mod", isPassword = option == "--password";
        if (!isJoin && !isMod && !isPassword) throw gw::Error("Unknown option " + Quoted(option) + ".");
        // Refers to the flag of the option at hand, so one pair of lines handles repeats for all
        // three. HasPassword is both that flag and part of the result.
        bool& seen = isJoin ? haveJoin : isMod ? haveMod : result.HasPassword;
        if (seen) throw gw::Error(option + " is given twice.");
        if (i + 1 == arguments.size()) throw gw::Error(option + " needs a value.");
        // Steps over the value, so the loop does not take it for an option, even when it begins
        // with "--".
        const std::string& value = arguments[++i];
        seen = true;
        if (isJoin) {
            result.Address = ParseJoinAddress(value);
        } else if (isMod) {
            // Unlike a link's folder, this one is taken as typed, without percent-decoding.
            if (value.empty()) throw gw::Error("--mod needs a folder.");
            result.ModFolder = value;
        } else {
            std::string problem = PasswordProblem(value);
            if (!problem.empty()) throw gw::Error(problem);
            result.Password = value;
        }
    }
    // Tested after the loop because the options may come in any order.
    if (!haveJoin) throw gw::Error(result.HasPassword ? "--password needs --join." : "--join is missing.");
    return result;
}

}  // namespace gw::servers
