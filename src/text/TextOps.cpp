#include "text/TextOps.h"

#include <windows.h>

namespace {

std::string UpperCase(std::string text) {
    if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

bool ContainsText(const std::string& text, const std::string& needle) {
    return UpperCase(text).find(UpperCase(needle)) != std::string::npos;
}

std::string RemoveAll(const std::string& text, const std::string& pattern) {
    if (pattern.empty()) return text;
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t hit = text.find(pattern); hit != std::string::npos; hit = text.find(pattern, start)) {
        result.append(text, start, hit - start);
        start = hit + pattern.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimmed(text[first])) ++first;
    while (last > first && IsTrimmed(text[last - 1])) --last;
    return text.substr(first, last - first);
}
