#pragma once

#include <functional>
#include <memory>
#include <string>

#include "system/InstanceClaim.h"
#include "window/InstanceWindow.h"

namespace gw::app {

// One launcher at a time: the claim of this copy of the launcher in the player's
// session (gw::InstanceNameOf its exe), and the window by which later starts find it.
// Only a start that opens the main window claims it: --mod, --join and join links
// neither claim nor look, and run beside a launcher as ever.
class LauncherInstance {
public:
    LauncherInstance(gw::InstanceClaim claim, const std::string& name);

    // Raised when a later start asks this launcher to come forward.
    void SetOnComeForward(std::function<void()> comeForward);

private:
    gw::InstanceClaim claim_;
    gw::InstanceWindow window_;
};

// What a start of the main window found.
struct LauncherClaim {
    bool AnotherRuns = false;                      // a launcher of this exe runs: this start ends
    std::unique_ptr<LauncherInstance> Instance{};  // this start's claim; none when another runs, or none could be made
};

// What a start of the main window does about a launcher of this exe already running.
// When none runs, this start claims the launcher and gets its instance. When one runs,
// it is asked to come forward (unless `bringForward` is false, as a start into the
// notification area at login wants nothing shown), and AnotherRuns says this start
// ends. A launcher still starting, whose window is not there yet, is waited for a
// moment; one ending meanwhile leaves the claim to this start. A claim the system
// cannot make at all (no mutex) lets the launcher start as before, unclaimed.
LauncherClaim ClaimLauncher(bool bringForward);

}  // namespace gw::app
