#pragma once

#include <functional>

#include "servers/LinkRegistration.h"

namespace gw::app {

// Whether bf2:// join links open with this launcher, as the links box shows it: the
// current user's registration names this exe, and under Wine the Linux side's files name
// it too (LinuxJoinLinksAreOurs). False when one cannot be read.
bool JoinLinksAreOurs();

// What an OK does with the links box, which showed `shown` when the dialog opened and
// is `wanted` now. A box left as it was touches neither side. Else the registry's side
// is made as wanted first (`windowsSide`); when the player keeps another program's links
// there (LinkChange::Declined), the Linux side stays as it is too; else it follows
// (`linuxSide`). What either side raises goes on to the caller.
void ApplyJoinLinkChoice(bool shown, bool wanted, const std::function<servers::LinkChange(bool)>& windowsSide,
                         const std::function<void(bool)>& linuxSide);

// The player's choice on the settings dialog's OK: wanted registers the links for the
// current user (asking first when another program has them, No being the default);
// not wanted removes the registration when it is this launcher's own and puts back
// what it replaced. Raises gw::Error when this exe's path cannot be registered or the
// registry refuses.
servers::LinkChange ApplyJoinLinks(bool wanted);

}  // namespace gw::app
