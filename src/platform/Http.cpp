/*
 * Performs one blocking HTTP GET through WinHTTP and returns the body, or throws an Error that
 * names the step that failed. The server text is parsed first, so a bad address fails before a
 * handle is opened. Session, connection and request are then opened in that order, each from the
 * one before, and the request is configured before it is sent. Their owners close them in reverse
 * order, also when a step throws.
 */
#include "platform/Http.h"

#include <windows.h>

#include <winhttp.h>

#include "platform/Error.h"
#include "platform/UniqueHandle.h"

namespace gw {

namespace {

using UniqueInternet = UniqueHandle<NullHandleTraits<HINTERNET, &WinHttpCloseHandle>>;

// Converts from the ANSI code page in two calls, the first only measuring. The empty text is
// handled apart because MultiByteToWideChar treats a length of 0 as an error.
std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// Must be called straight after the failing call. It reads the error code before any string work
// that could overwrite it.
[[noreturn]] void ThrowLastError(const char* step) {
    DWORD code = GetLastError();
    throw Error(std::string("HTTP request failed (") + step + "): " + SystemErrorText(code));
}

}  // namespace

HttpServer ParseHttpServer(const std::string& server) {
    HttpServer result;
    std::size_t colon = server.rfind(':');
    // Without a colon the length is npos, which takes the whole text, and Port keeps its default:
    // "example" gives port 80, "example:8080" gives 8080. "example:" has an empty port and is
    // refused.
    result.Host = server.substr(0, colon);
    if (colon != std::string::npos) {
        std::string port = server.substr(colon + 1);
        unsigned long value = 0;
        // A text of more than five characters is invalid from the start, so it is refused even if
        // its value wraps round in the loop. "70000" passes here and fails the range test below.
        bool valid = !port.empty() && port.size() <= 5;
        for (char c : port) {
            if (c < '0' || c > '9') valid = false;
            else value = value * 10 + static_cast<unsigned long>(c - '0');
        }
        if (!valid || value == 0 || value > 65535) throw Error("Invalid port in server address \"" + server + "\"");
        result.Port = static_cast<unsigned short>(value);
    }
    if (result.Host.empty()) throw Error("No host in server address \"" + server + "\"");
    return result;
}

std::string HttpGet(const std::string& server, const std::string& pathAndQuery, const std::string& userAgent,
                    const std::string& accept, const HttpTimeouts& timeouts) {
    HttpServer target = ParseHttpServer(server);

    // Flags of 0 make the session synchronous: each call below returns when its step is done, so
    // local variables can serve as its buffers.
    UniqueInternet session(
        WinHttpOpen(Widen(userAgent).c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) ThrowLastError("open");
    // Must come before the request is opened, or the request keeps the defaults.
    if (!WinHttpSetTimeouts(session.get(), timeouts.Resolve, timeouts.Connect, timeouts.Send, timeouts.Receive))
        ThrowLastError("time-outs");

    // This only records host and port. The name is resolved and the connection made when the
    // request is sent, so those failures are reported under "send".
    UniqueInternet connection(WinHttpConnect(session.get(), Widen(target.Host).c_str(), target.Port, 0));
    if (!connection) ThrowLastError("connect");

    // No accept types here: the Accept header is added below exactly as given, once.
    UniqueInternet request(WinHttpOpenRequest(connection.get(), L"GET", Widen(pathAndQuery).c_str(), L"HTTP/1.1",
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
    if (!request) ThrowLastError("open request");

    DWORD disable = WINHTTP_DISABLE_REDIRECTS;
    if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &disable, sizeof disable))
        ThrowLastError("redirects");
    // Without this the wait for the status line has no limit at all.
    DWORD responseTimeout = static_cast<DWORD>(timeouts.ReceiveResponse);
    if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                          sizeof responseTimeout))
        ThrowLastError("response time-out");

    std::wstring acceptHeader = L"Accept: " + Widen(accept);
    // A length of -1 tells WinHTTP that the header text ends at its null character. The two flags
    // together add the header if it is absent and replace it if present.
    if (!WinHttpAddRequestHeaders(request.get(), acceptHeader.c_str(), static_cast<DWORD>(-1L),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
        ThrowLastError("headers");

    if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        ThrowLastError("send");
    if (!WinHttpReceiveResponse(request.get(), nullptr)) ThrowLastError("receive");

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    // The number flag makes WinHTTP store the status as a DWORD; without it the status would
    // arrive as text.
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
        ThrowLastError("status");
    if (status < 200 || status > 299) throw Error("HTTP request failed: status " + std::to_string(status));

    std::string body;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request.get(), &available)) ThrowLastError("read");
        if (available == 0) break;
        std::size_t offset = body.size();
        // The body grows by what is announced and is then cut to what arrived. With 3000 bytes
        // held, 1000 available and 600 read, it goes to 4000 and back to 3600.
        body.resize(offset + available);
        DWORD read = 0;
        if (!WinHttpReadData(request.get(), body.data() + offset, available, &read)) ThrowLastError("read");
        body.resize(offset + read);
        if (read == 0) break;
    }
    return body;
}

}  // namespace gw
