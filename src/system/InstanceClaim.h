#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "system/UniqueHandle.h"

namespace gw {

// A claim on a name in the player's session (a named mutex in its "Local\" namespace):
// the first process to make one holds it until it lets go (Release, or its end), and
// a claim made meanwhile knows it came second. Other users' sessions, and processes
// running as another user, do not see it.
class InstanceClaim {
public:
    // Claims `name` (letters, digits and dots; no backslash). Raises gw::Error with the
    // system's reason when the system makes no mutex at all.
    explicit InstanceClaim(const std::string& name);

    // True when no other claim of the name was held as this one was made.
    [[nodiscard]] bool First() const noexcept { return first_; }

    // Lets go of the claim: a claim made afterwards is the first again, once every
    // process that made one has let go too.
    void Release() noexcept { mutex_.reset(); }

private:
    UniqueProcess mutex_;  // a kernel handle, closed as a process's is
    bool first_ = false;
};

// The name of the claim of the program at `exePath`: one per copy of the program, so
// that two copies in different folders (each with its settings beside it) run side by
// side, and the same copy however its path is written (letter case, the short form).
std::string InstanceNameOf(std::wstring_view exePath);

}  // namespace gw
