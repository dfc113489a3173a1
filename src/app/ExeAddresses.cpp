// Compiled into each exe on its own (not into the app library), with that exe's
// GATEWRIGHT_UPDATE_SERVER, and its GATEWRIGHT_PUBLIC_LIST_URL when it has one.
#include "app/ExeAddresses.h"

#include "servers/list/ListAddress.h"

namespace gw::app {

const char* UpdateServer() { return GATEWRIGHT_UPDATE_SERVER; }

#ifdef GATEWRIGHT_PUBLIC_LIST_URL
const char* PublicListUrl() { return GATEWRIGHT_PUBLIC_LIST_URL; }
#else
const char* PublicListUrl() { return servers::DefaultListUrl; }
#endif

}  // namespace gw::app
