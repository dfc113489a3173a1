#pragma once

namespace gw::app {

// The links box's choice on the Linux side of Wine, after the registry's (on Windows
// it does nothing): wanted makes Linux browsers open bf2:// links with this launcher
// (asking first when another program opens them there, No being the default); not
// wanted removes what the launcher wrote there and puts back the program it replaced.
// A failure is told in a box and leaves the registry's choice as it is.
void ApplyLinuxJoinLinks(bool wanted);

// True when the Linux side of Wine opens bf2:// links with this launcher
// (servers::LinuxLinksNameLauncher), and on Windows, where there is no such side.
// False when its files cannot be read.
bool LinuxJoinLinksAreOurs();

}  // namespace gw::app
