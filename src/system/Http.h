#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gw {

// Host and port of a server given as "host" or "host:port" (port 80 when none).
struct HttpServer {
    std::string Host;
    unsigned short Port = 80;
};
// Throws gw::Error for an empty host or a port that is not 1 to 65535.
HttpServer ParseHttpServer(const std::string& server);

// Limits of one request, times in milliseconds. Each step has its own time-out, and
// the whole request has one deadline on top: a server that answers slowly, a byte at
// a time, still cannot hold the caller longer than Total. The body is small by
// contract, so one larger than MaxBody is a failure, not a reason to keep reading.
struct HttpLimits {
    int Resolve = 2000;
    int Connect = 2000;
    int Send = 2000;
    int ReceiveResponse = 3000;  // waiting for the status line after sending
    int Receive = 3000;          // each read of the body
    int Total = 5000;            // from the start of the call to giving up
    std::size_t MaxBody = 4096;
};

// One plain GET over HTTP/1.1, direct (no proxy), redirects not followed. The
// user agent and the Accept value are sent as given and are the only headers we
// add. Returns the body's bytes unchanged. Throws gw::Error on every failure:
// a bad server text, name resolution, connection, a step's time-out, the deadline,
// a body over the limit, and any status other than 2xx (a redirect included).
// Returns or throws within the deadline, whatever the server does.
std::string HttpGet(const std::string& server, const std::string& pathAndQuery, const std::string& userAgent,
                    const std::string& accept, const HttpLimits& limits = {});

// What a server answered: its status code, and the body's bytes for a 2xx status
// (other answers' bodies are not read).
struct HttpAnswer {
    unsigned Status = 0;
    std::string Body;
};

// As HttpGet, to `server` over HTTPS when `secure` (the system's certificate checks
// apply), but every status is an answer for the caller to judge. Throws gw::Error on
// every other failure, within the deadline.
HttpAnswer HttpRequest(const HttpServer& server, bool secure, const std::string& pathAndQuery,
                       const std::string& userAgent, const std::string& accept, const HttpLimits& limits = {});

// As HttpRequest, but on the calling thread: each step gets at most the time left of
// `limits.Total` (counted from `startTick`, a GetTickCount64 value) and the deadline
// is checked after each read, yet a blocking call of the system's client may outlast
// it, so the caller keeps the deadline itself: for requests made one after another on
// a thread of its own that it waits for only until its deadline (a thread costs about
// a millisecond to start under Wine).
HttpAnswer HttpRequestOnThisThread(const HttpServer& server, bool secure, const std::string& pathAndQuery,
                                   const std::string& userAgent, const std::string& accept, const HttpLimits& limits,
                                   std::uint64_t startTick);

// What a failed step of a request tells the player, in words: the system's code
// (WinHTTP's, or a socket's, as Wine's client gives it) read for what happened to
// `host` ("no connection to api.bflist.io", "api.bflist.io did not answer within 5 s"),
// the code itself in brackets after it. `step` names the step ("send", "receive",
// "read", ...) and `stepMs` the time it was given, for a time-out. A code of no known
// meaning gives the step and the system's own wording.
std::string HttpFailureText(const std::string& host, const char* step, unsigned long code, int stepMs);

// What an answer of another status than 2xx tells the player, in words, with the
// status in brackets ("api.bflist.io is not available just now (HTTP status 503)").
std::string HttpStatusText(const std::string& host, unsigned status);

// "5 s" for whole seconds, else "1500 ms".
std::string DurationText(int ms);

// The rules HttpGet keeps its limits by, apart so they can be checked without a server.

// Milliseconds left of `total` begun at tick `start`, as of tick `now`; 0 once passed.
int RemainingMs(std::uint64_t start, int total, std::uint64_t now);

// The time-out for a step that takes at most `step` ms when `remaining` ms are left.
// Never 0, which the system reads as "wait for ever".
int StepTimeout(int step, int remaining);

// How many of `available` bytes to read into a body already `held` bytes long: the
// rest allowed by `cap` and one byte more, so a body over the cap shows with the
// fewest bytes read.
std::size_t NextReadSize(std::size_t held, std::size_t available, std::size_t cap);

}  // namespace gw
