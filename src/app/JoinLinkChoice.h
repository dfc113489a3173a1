#pragma once

#include <functional>

#include "desktop/LinkChange.h"

namespace gw::app {

// Whether bf2:// join links open with this launcher, as the links box shows it: the
// current user's registration names this exe, and under Wine the Linux side's files name
// it too. False when one cannot be read.
bool JoinLinksAreOurs();

// What an OK does with the links box, which showed `shown` when the dialog opened and
// is `wanted` now. A box left as it was touches neither side. Else the registry's side
// is made as wanted first (`windowsSide`); when the player keeps another program's links
// there (LinkChange::Declined), the Linux side stays as it is too; else it follows
// (`linuxSide`). What either side raises goes on to the caller.
void ApplyJoinLinkChoice(bool shown, bool wanted, const std::function<desktop::LinkChange(bool)>& windowsSide,
                         const std::function<void(bool)>& linuxSide);

// The two sides of the player's choice on the settings dialog's OK, each asking the
// player first when another program opens the links there (No being the default):
// wanted makes them open with this launcher; not wanted removes what the launcher wrote
// when it is this launcher's own and puts back what it replaced.
//
// The registry's side raises gw::Error when this exe's path cannot be registered or the
// registry refuses.
desktop::LinkChange ApplyJoinLinks(bool wanted);

// The Linux side of Wine, after the registry's (on Windows it does nothing). Its failure
// is told in a box and leaves the registry's choice as it is.
void ApplyLinuxJoinLinks(bool wanted);

}  // namespace gw::app
