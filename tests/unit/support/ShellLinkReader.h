/*
 * Loads a saved shortcut file through the shell's COM link object and copies its target,
 * arguments, working folder and icon into a plain struct. Any step that returns a failure code
 * throws, naming the step and the path.
 */
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <stdexcept>
#include <string>

#include "system/ComPtr.h"
#include "system/ShellLink.h"

namespace gw::test {

// Reads a shortcut back through the shell's link object, as Explorer would.
inline gw::ShellLink ReadShellLink(const std::string& path) {
    auto check = [&path](HRESULT result, const char* step) {
        if (FAILED(result)) throw std::runtime_error(std::string(step) + " failed for " + path);
    };
    // Declared before the COM pointers, so it is destroyed after they have released their objects.
    gw::ComScope com;
    gw::ComPtr<IShellLinkA> link;
    check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put()),
          "CoCreateInstance");
    gw::ComPtr<IPersistFile> file;
    check(link->QueryInterface(IID_IPersistFile, file.put()), "QueryInterface");
    // One UTF-16 unit per ANSI byte is always room enough; the resize then cuts the text to the
    // length really converted.
    std::wstring wide(path.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                                                             wide.data(), static_cast<int>(wide.size()))));
    check(file->Load(wide.c_str(), STGM_READ), "Load");

    char text[INFOTIPSIZE] = {};
    gw::ShellLink read;
    // SLGP_RAWPATH gives the path as stored, with environment variables left unexpanded.
    check(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH), "GetPath");
    read.Target = text;
    check(link->GetArguments(text, sizeof text), "GetArguments");
    read.Arguments = text;
    check(link->GetWorkingDirectory(text, sizeof text), "GetWorkingDirectory");
    read.WorkingFolder = text;
    check(link->GetIconLocation(text, sizeof text, &read.IconIndex), "GetIconLocation");
    read.IconPath = text;
    return read;
}

}  // namespace gw::test
