#pragma once

#include <windows.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace gw {

// The program's own error kind: the one whose message the error box shows.
// Every failure the launcher reports to the player is raised as an Error
// carrying the text the player reads.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A file that could not be opened or read: "Cannot open file "%s". %s" with its path
// and the system's reason. Its own kind, so that a reader can tell it from the
// other errors of what it calls.
class FileError : public Error {
public:
    using Error::Error;
};

// The system's own wording for an error code, without the trailing line break
// ("The system cannot find the file specified.").
std::string SystemErrorText(DWORD code);

// The error of a window or control that the system did not create, naming its
// class. A window can fail without an error code (its creation messages refused
// it, or it was destroyed while being built); the text says so instead of giving
// the wording of code 0, which reads "success".
Error WindowCreationError(const char* className, DWORD code);

// Replaces each "%s" of a message pattern by the next argument, in order.
std::string FormatMessageText(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace gw
