/*
 * Builds the texts that Error objects carry. SystemErrorText fetches the system's wording for a
 * code, WindowCreationError joins that wording to a window class, and FormatMessageText fills in
 * the pattern.
 */
#include "system/Error.h"

namespace gw {

std::string SystemErrorText(DWORD code) {
    char* buffer = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text;
    if (length != 0 && buffer != nullptr) text.assign(buffer, length);
    // The system allocated this block itself, so it goes back through LocalFree once the text is
    // copied out.
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty()) text = "System error " + std::to_string(code) + ".";
    return text;
}

Error WindowCreationError(const char* className, DWORD code) {
    std::string reason = code != ERROR_SUCCESS ? SystemErrorText(code) : "The system gave no reason";
    return Error(FormatMessageText("Cannot create a window of class \"%s\". %s", {className, reason}));
}

std::string FormatMessageText(const std::string& pattern, std::initializer_list<std::string> args) {
    std::string result;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Inserted text is not scanned again, so a "%s" inside an argument stays as it is; a
        // placeholder left without an argument is kept too.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != args.end()) {
            result += *next++;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

}  // namespace gw
