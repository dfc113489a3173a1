/*
 * Measures how deeply a JSON text nests by scanning its characters, and takes single fields of
 * parsed JSON as optional whole numbers checked against a range.
 */
#include "servers/list/ListJsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

namespace gw::servers {

std::size_t JsonNestingDepth(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// A field that holds null still gives a pointer; the pointer is good only while `object` is
// unchanged.
const nlohmann::json* JsonField(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<long long> JsonWholeField(const nlohmann::json& object, const char* key, long long min, long long max) {
    const nlohmann::json* value = JsonField(object, key);
    if (!value) return std::nullopt;
    long long number = 0;
    if (value->is_number_unsigned()) {
        std::uint64_t unsignedNumber = value->get<std::uint64_t>();
        // Compared before the cast: 18446744073709551615 would turn into -1 and could pass a
        // negative `min`.
        if (unsignedNumber > static_cast<std::uint64_t>(max)) return std::nullopt;
        number = static_cast<long long>(unsignedNumber);
    } else if (value->is_number_integer()) {
        number = value->get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    if (number < min || number > max) return std::nullopt;
    return number;
}

}  // namespace gw::servers
