#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace gw::servers {

// The readers of the fields of the JSON the list answers with: what they take as a
// field of a kind, and how deep a text may nest before it is refused unparsed.

// The deepest nesting of arrays and objects in a JSON text, brackets inside strings
// not counted; a closing bracket without its opening one counts nothing.
std::size_t JsonNestingDepth(std::string_view text);

// The deepest nesting a list page may have: the list is two levels deep, and a server
// a few more. Deeper text is refused where the page's reader reaches that depth.
inline constexpr std::size_t MaxJsonDepth = 32;

// The object's field `key`, or null when it has none.
const nlohmann::json* JsonField(const nlohmann::json& object, const char* key);

// The field as a whole number within [min, max]; none for any other value or type
// (12.5 included) and when it is missing.
std::optional<long long> JsonWholeField(const nlohmann::json& object, const char* key, long long min, long long max);

}  // namespace gw::servers
