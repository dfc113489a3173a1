// Compiled into each exe on its own (not into the core library), with that exe's
// GATEWRIGHT_UPDATE_SERVER.
#include "launch/UpdateServer.h"

namespace gw::launch {

const char* UpdateServer() { return GATEWRIGHT_UPDATE_SERVER; }

}  // namespace gw::launch
