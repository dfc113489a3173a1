#pragma once

#include <string>

namespace gw {

// Host and port of a server given as "host" or "host:port" (port 80 when none).
struct HttpServer {
    std::string Host;
    unsigned short Port = 80;
};
// Throws gw::Error for an empty host or a port that is not 1 to 65535.
HttpServer ParseHttpServer(const std::string& server);

// Time-outs in milliseconds for one request. The defaults keep the worst case of a
// dead or silent server to a few seconds, since callers may block the window.
struct HttpTimeouts {
    int Resolve = 2000;
    int Connect = 2000;
    int Send = 2000;
    int ReceiveResponse = 3000;  // waiting for the status line after sending
    int Receive = 3000;          // each read of the body
};

// One plain GET over HTTP/1.1, direct (no proxy), redirects not followed. The
// user agent and the Accept value are sent as given and are the only headers we
// add. Returns the body's bytes unchanged. Throws gw::Error on every failure:
// a bad server text, name resolution, connection, time-out, and any status other
// than 2xx (a redirect included).
std::string HttpGet(const std::string& server, const std::string& pathAndQuery, const std::string& userAgent,
                    const std::string& accept, const HttpTimeouts& timeouts = {});

}  // namespace gw
