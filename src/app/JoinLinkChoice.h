#pragma once

#include "servers/LinkRegistration.h"

namespace gw::app {

// Whether bf2:// join links open with this launcher: the current user's registration
// names this exe. False when it cannot be read.
bool JoinLinksAreOurs();

// The player's choice on the settings dialog's OK: wanted registers the links for the
// current user (asking first when another program has them, No being the default);
// not wanted removes the registration when it is this launcher's own and puts back
// what it replaced. Raises gw::Error when this exe's path cannot be registered or the
// registry refuses.
servers::LinkChange ApplyJoinLinks(bool wanted);

}  // namespace gw::app
