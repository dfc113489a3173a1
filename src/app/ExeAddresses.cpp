// Compiled into each exe on its own (not into the app library), with that exe's
// GATEWRIGHT_UPDATE_SERVER, and its GATEWRIGHT_PUBLIC_LIST_URL and
// GATEWRIGHT_NOTIFY_SEND_FOLDERS when it has them.
#include "app/ExeAddresses.h"

#include "servers/list/ListAddress.h"

namespace gw::app {

const char* UpdateServer() { return GATEWRIGHT_UPDATE_SERVER; }

#ifdef GATEWRIGHT_PUBLIC_LIST_URL
const char* PublicListUrl() { return GATEWRIGHT_PUBLIC_LIST_URL; }
#else
const char* PublicListUrl() { return servers::DefaultListUrl; }
#endif

#ifdef GATEWRIGHT_NOTIFY_SEND_FOLDERS
const char* NotifySendFolders() { return GATEWRIGHT_NOTIFY_SEND_FOLDERS; }
#else
const char* NotifySendFolders() { return ""; }
#endif

}  // namespace gw::app
