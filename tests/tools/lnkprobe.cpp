// Test tool: reads a shortcut (.lnk) through the shell's link object and prints
// what it starts as one JSON object: target, arguments, working folder and icon.
#include <cstdio>
#include <exception>
#include <string>

#include "../unit/support/ShellLinkReader.h"
#include "JsonText.h"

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
