#include "app/SingleLauncher.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "system/Process.h"

namespace gw::app {

namespace {
// How long a start waits for the running launcher to answer, and to make its window.
constexpr UINT kAnswerWait = 5000;
constexpr ULONGLONG kWindowWait = 3000;
constexpr DWORD kLookAgain = 50;
}  // namespace

LauncherInstance::LauncherInstance(gw::InstanceClaim claim, std::string name)
    : claim_(std::move(claim)), name_(std::move(name)) {}

void LauncherInstance::Listen(std::function<void()> comeForward) {
    if (!claim_) return;
    if (!window_) {
        try {
            window_ = std::make_unique<gw::InstanceWindow>(name_);
        } catch (...) {
            // No later start could ask this one: the claim goes, and they start as before.
            claim_.reset();
            return;
        }
    }
    window_->OnComeForward = std::move(comeForward);
}

LauncherClaim ClaimLauncher(bool bringForward) {
    const std::string name = gw::InstanceNameOf(gw::ExePathWide());
    const ULONGLONG deadline = GetTickCount64() + kWindowWait;
    for (;;) {
        std::optional<gw::InstanceClaim> claim;
        try {
            claim.emplace(name);
        } catch (...) {
            // Without the system's mutex there is no telling: the launcher starts.
            return {};
        }
        if (claim->First()) return {.Instance = std::make_unique<LauncherInstance>(std::move(*claim), name)};
        if (!bringForward || gw::AskInstanceToComeForward(name, kAnswerWait)) return {.AnotherRuns = true};
        // The running launcher has made its claim and not yet its window, or is
        // ending; this start's claim goes first, so that one that has ended leaves
        // the next look the first.
        claim.reset();
        if (GetTickCount64() >= deadline) return {.AnotherRuns = true};
        Sleep(kLookAgain);
    }
}

}  // namespace gw::app
