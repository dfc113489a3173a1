#pragma once

#include <string>

namespace gw {

// Full path of the running executable.
[[nodiscard]] std::string ExePath();

}  // namespace gw
