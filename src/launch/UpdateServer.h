#pragma once

namespace gw::launch {

// The host ("host" or "host:port") the update check asks. Each exe is built with
// its own value, so the tests can have a launcher that asks a local server.
const char* UpdateServer();

}  // namespace gw::launch
