#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw::servers {

// A server to join as a link or the command line names it.
struct JoinAddress {
    std::string Host{};       // a dotted IPv4 address or a host name (see IsHostName)
    unsigned short Port = 0;  // the game port, 1-65535

    bool operator==(const JoinAddress&) const = default;
};

// "<host>:<port>". Throws gw::Error with a message for the player otherwise.
JoinAddress ParseJoinAddress(std::string_view text);

// True when `argument` is a join link: it begins with "bf2://" (in any letter case).
bool IsJoinLink(std::string_view argument);

struct JoinLink {
    JoinAddress Address{};
    std::string ModFolder{};  // empty when the link names none

    bool operator==(const JoinLink&) const = default;
};

// "bf2://<host>:<port>", optionally with a "/" after it, then optionally "?mod=<folder>"
// (percent-encoding allowed in the folder, which must be a plain folder name). The
// folder is UTF-8, decoded once, and given in the ANSI code page's letters, which the
// mods folder's names have; a value that is no UTF-8 (an older link escaped in ANSI)
// is taken as ANSI bytes. Throws gw::Error with a message for the player for anything
// else, also for a folder with letters the code page lacks.
JoinLink ParseJoinLink(std::string_view link);

// What a command line asks to join.
struct JoinArguments {
    JoinAddress Address{};
    std::string ModFolder{};  // empty: find the server's mod
    bool HasPassword = false;
    std::string Password{};

    bool operator==(const JoinArguments&) const = default;
};

// True when the arguments ask to join: one of them is "--join" or a join link.
bool AsksToJoin(const std::vector<std::string>& arguments);

// The arguments after the program's name: either one join link, or "--join <host>:<port>"
// with optional "--mod <folder>" and "--password <text>" in any order, each at most
// once. Throws gw::Error naming what was not understood (which the caller shows with
// the usage and ends with the usage's exit code): also "--password" without "--join",
// an address without a port, and a password the game cannot take.
JoinArguments ParseJoinArguments(const std::vector<std::string>& arguments);

}  // namespace gw::servers
