#pragma once

namespace gw::app {

// The addresses each exe is built with (gatewright_addresses in src/CMakeLists.txt): the
// player's exe asks the public services, a test exe local ones, so that the tests never
// reach the internet and no test needs the whole program compiled twice.

// The host ("host" or "host:port") the update check asks.
const char* UpdateServer();

// The server list a launcher reads when settings.ini names none: the public one.
const char* PublicListUrl();

// The Unix folders, separated by ":", where notify-send is looked for; empty for the
// Unix side's own (gw::UnixProgramFolders). A test exe names a folder without it, to
// show the alerts where a desktop lacks it.
const char* NotifySendFolders();

}  // namespace gw::app
