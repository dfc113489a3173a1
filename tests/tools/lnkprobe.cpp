// Test tool: reads a shortcut (.lnk) through the shell's link object and prints
// what it starts as one JSON object: target, arguments, working folder and icon.
#include <cstdio>
#include <exception>
#include <string>

#include "../unit/support/ShellLinkReader.h"

namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x80) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: lnkprobe <shortcut.lnk>\n", stderr);
        return 2;
    }
    try {
        const gw::ShellLink link = gw::test::ReadShellLink(argv[1]);
        std::printf("{\"target\":%s,\"arguments\":%s,\"working_folder\":%s,\"icon_path\":%s,\"icon_index\":%d}\n",
                    JsonString(link.Target).c_str(), JsonString(link.Arguments).c_str(),
                    JsonString(link.WorkingFolder).c_str(), JsonString(link.IconPath).c_str(), link.IconIndex);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
