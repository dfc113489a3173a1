#pragma once

#include <functional>
#include <memory>
#include <optional>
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
    LauncherInstance(gw::InstanceClaim claim, std::string name);

    // Makes the window by which later starts find this launcher, and raises
    // `comeForward` when one asks it to come forward. Called once the main window is
    // made, not at the claim: the process's first window costs Wine the set-up of its
    // display, and the main window pays it while the mods are read. A later start that
    // meets the claim before this window waits for it a moment. A window that cannot be
    // made lets go of the claim, so that later starts start as before.
    void Listen(std::function<void()> comeForward);

private:
    std::optional<gw::InstanceClaim> claim_;
    std::string name_;
    std::unique_ptr<gw::InstanceWindow> window_;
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
