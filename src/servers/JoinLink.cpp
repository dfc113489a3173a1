#include "servers/JoinLink.h"

#include "servers/Address.h"
#include "servers/Join.h"
#include "system/Error.h"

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

// A mod folder as a link may name it: percent-decoded, 1 to 255 bytes, no path parts,
// no characters a file name cannot hold and no control characters; not "." or "..".
std::optional<std::string> LinkModFolder(std::string_view text) {
    std::string folder;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // The length test comes first, so the two reads after it stay inside the text: in
            // "a%4" the '%' is at 1, and 1 + 2 reaches the size 3.
            if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            folder += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Skips the two digits; the loop's own step passes the '%'. A decoded byte is not
            // decoded again, so "%2541" gives "%41".
            i += 2;
        } else {
            folder += text[i];
        }
    }
    // The checks run on the decoded text, so "%2E%2E" is refused like ".." and "%2F" like a slash.
    if (folder.empty() || folder.size() > 255 || folder == "." || folder == "..") return std::nullopt;
    // Bytes from 128 up pass, so UTF-8 names are possible. Refusing '&' and '=' makes a link with
    // a second parameter fail, instead of taking that parameter into the folder's name.
    for (unsigned char c : folder)
        if (c < 32 || c == 127 ||
            std::string_view("\\/:*?\"<>|&=").find(static_cast<char>(c)) != std::string_view::npos)
            return std::nullopt;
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
    // substr(npos) would throw std::out_of_range, so a link that ends after the port gets an empty
    // tail here.
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // Only one slash goes: a second one stays in the tail and fails the comparison with kMod.
    if (!tail.empty() && tail[0] == '/') tail.remove_prefix(1);
    if (tail.empty()) return result;
    constexpr std::string_view kMod = "?mod=";
    std::optional<std::string> folder;
    // The folder stays unset both when the tail begins otherwise ("?MOD=" too, as case counts
    // here) and when LinkModFolder refuses the name, so one message serves both.
    if (tail.substr(0, kMod.size()) == kMod) folder = LinkModFolder(tail.substr(kMod.size()));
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
