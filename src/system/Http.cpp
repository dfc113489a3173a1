#include "system/Http.h"

#include <windows.h>

#include <winhttp.h>
#include <winsock2.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include "system/Error.h"
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"

namespace gw {

namespace {

using UniqueInternet = UniqueHandle<NullHandleTraits<HINTERNET, &WinHttpCloseHandle>>;

std::wstring Widen(const std::string& text) { return DecodeText(text); }

// What a failure's code means to the player. WinHTTP gives its own codes on Windows;
// Wine's client gives some of its sockets' codes as they are.
enum class FailureKind {
    Other,
    NoConnection,
    Refused,
    NameNotResolved,
    TimedOut,
    Broken,
    Insecure,
    NotHttp,
    Cancelled
};

FailureKind KindOf(unsigned long code) {
    switch (code) {
        case ERROR_WINHTTP_CANNOT_CONNECT:
        case WSAENETDOWN:
        case WSAENETUNREACH:
        case WSAEHOSTDOWN:
        case WSAEHOSTUNREACH:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_HOST_UNREACHABLE:
            return FailureKind::NoConnection;
        case WSAECONNREFUSED:
        case ERROR_CONNECTION_REFUSED:
            return FailureKind::Refused;
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        case WSAHOST_NOT_FOUND:
        case WSATRY_AGAIN:
        case WSANO_DATA:
            return FailureKind::NameNotResolved;
        case ERROR_WINHTTP_TIMEOUT:
        case WSAETIMEDOUT:
        case ERROR_TIMEOUT:
        case ERROR_SEM_TIMEOUT:
            return FailureKind::TimedOut;
        case ERROR_WINHTTP_CONNECTION_ERROR:
        case WSAECONNRESET:
        case WSAECONNABORTED:
        case ERROR_NETNAME_DELETED:
            return FailureKind::Broken;
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
        case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
            return FailureKind::Insecure;
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        case ERROR_WINHTTP_HEADER_NOT_FOUND:
            return FailureKind::NotHttp;
        case ERROR_WINHTTP_OPERATION_CANCELLED:
            return FailureKind::Cancelled;
        default:
            return FailureKind::Other;
    }
}

}  // namespace

std::string DurationText(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

std::string HttpFailureText(const std::string& host, const char* step, unsigned long code, int stepMs) {
    const std::string bracket = " (system error " + std::to_string(code) + ")";
    const std::string_view stepName = step;
    switch (KindOf(code)) {
        case FailureKind::NoConnection:
            return "no connection to " + host + bracket;
        case FailureKind::Refused:
            return host + " refused the connection" + bracket;
        case FailureKind::NameNotResolved:
            return "the name " + host + " has no address" + bracket;
        case FailureKind::TimedOut:
            if (stepName == "receive") return host + " did not answer within " + DurationText(stepMs) + bracket;
            if (stepName == "read")
                return host + " sent no more of its answer within " + DurationText(stepMs) + bracket;
            return host + " could not be reached within " + DurationText(stepMs) + bracket;
        case FailureKind::Broken:
            return "the connection to " + host + " was broken off" + bracket;
        case FailureKind::Insecure:
            return "no secure connection to " + host + " could be made" + bracket;
        case FailureKind::NotHttp:
            return host + " gave an answer that is not HTTP" + bracket;
        case FailureKind::Cancelled:
            return "the request to " + host + " was cancelled" + bracket;
        case FailureKind::Other:
            break;
    }
    std::string reason = SystemErrorText(static_cast<DWORD>(code));
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    return "the request to " + host + " failed (" + std::string(stepName) + ": " + reason + ")";
}

std::string HttpStatusText(const std::string& host, unsigned status) {
    const std::string bracket = " (HTTP status " + std::to_string(status) + ")";
    switch (status) {
        case 301:
        case 302:
        case 303:
        case 307:
        case 308:
            return host + " sent the request to another address, which is not followed" + bracket;
        case 400:
            return host + " did not understand the request" + bracket;
        case 401:
        case 403:
            return host + " refused access" + bracket;
        case 404:
        case 410:
            return host + " has nothing at this address" + bracket;
        case 429:
            return host + " is asked too often; try again in a minute" + bracket;
        case 500:
            return host + " had an internal error" + bracket;
        case 502:
        case 504:
            return host + " could not reach the service behind it" + bracket;
        case 503:
            return host + " is not available just now" + bracket;
        default:
            break;
    }
    if (status >= 400 && status < 500) return host + " refused the request" + bracket;
    if (status >= 500 && status < 600) return host + " failed to answer" + bracket;
    return host + " gave an answer of an unexpected kind" + bracket;
}

namespace {

// Throws the last error of a step in words; `stepMs` is the time the step was given.
[[noreturn]] void ThrowLastError(const std::string& host, const char* step, int stepMs = 0) {
    DWORD code = GetLastError();
    throw Error(HttpFailureText(host, step, code, stepMs));
}

}  // namespace

HttpServer ParseHttpServer(const std::string& server) {
    HttpServer result;
    std::size_t colon = server.rfind(':');
    result.Host = server.substr(0, colon);
    if (colon != std::string::npos) {
        std::string port = server.substr(colon + 1);
        unsigned long value = 0;
        bool valid = !port.empty() && port.size() <= 5;
        for (char c : port) {
            if (c < '0' || c > '9')
                valid = false;
            else
                value = value * 10 + static_cast<unsigned long>(c - '0');
        }
        if (!valid || value == 0 || value > 65535) throw Error("Invalid port in server address \"" + server + "\"");
        result.Port = static_cast<unsigned short>(value);
    }
    if (result.Host.empty()) throw Error("No host in server address \"" + server + "\"");
    return result;
}

int RemainingMs(std::uint64_t start, int total, std::uint64_t now) {
    if (total <= 0 || now < start) return total > 0 ? total : 0;
    std::uint64_t spent = now - start;
    return spent >= static_cast<std::uint64_t>(total) ? 0 : total - static_cast<int>(spent);
}

int StepTimeout(int step, int remaining) { return std::max(1, std::min(step, remaining)); }

std::size_t NextReadSize(std::size_t held, std::size_t available, std::size_t cap) {
    std::size_t allowed = held > cap ? 0 : cap - held + 1;
    return std::min(available, allowed);
}

namespace {

std::string NoCompleteAnswerText(const std::string& host, int totalMs) {
    return "no complete answer from " + host + " within " + DurationText(totalMs);
}

// The request itself, run on a worker thread. Each blocking step gets at most the
// time left before the deadline, and the deadline is checked again after each read,
// so the worker also ends soon after the caller has stopped waiting for it.
HttpAnswer Exchange(const HttpServer& target, bool secure, const std::string& pathAndQuery,
                    const std::string& userAgent, const std::string& accept, const HttpLimits& limits,
                    std::uint64_t start) {
    auto left = [&] {
        int remaining = RemainingMs(start, limits.Total, GetTickCount64());
        if (remaining == 0) throw Error(NoCompleteAnswerText(target.Host, limits.Total));
        return remaining;
    };
    const std::string& host = target.Host;
    auto setOption = [&host](HINTERNET handle, DWORD option, int value, const char* step) {
        DWORD ms = static_cast<DWORD>(value);
        if (!WinHttpSetOption(handle, option, &ms, sizeof ms)) ThrowLastError(host, step);
    };

    UniqueInternet session(WinHttpOpen(Widen(userAgent).c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) ThrowLastError(host, "open");
    // Must come before the request is opened, or the request keeps the defaults.
    int remaining = left();
    if (!WinHttpSetTimeouts(session.get(), StepTimeout(limits.Resolve, remaining),
                            StepTimeout(limits.Connect, remaining), StepTimeout(limits.Send, remaining),
                            StepTimeout(limits.Receive, remaining)))
        ThrowLastError(host, "time-outs");

    UniqueInternet connection(WinHttpConnect(session.get(), Widen(target.Host).c_str(), target.Port, 0));
    if (!connection) ThrowLastError(host, "connect");

    // No accept types here: the Accept header is added below exactly as given, once.
    UniqueInternet request(WinHttpOpenRequest(connection.get(), L"GET", Widen(pathAndQuery).c_str(), L"HTTP/1.1",
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request) ThrowLastError(host, "open request");

    DWORD disable = WINHTTP_DISABLE_REDIRECTS;
    if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &disable, sizeof disable))
        ThrowLastError(host, "redirects");

    std::wstring acceptHeader = L"Accept: " + Widen(accept);
    if (!WinHttpAddRequestHeaders(request.get(), acceptHeader.c_str(), static_cast<DWORD>(-1L),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
        ThrowLastError(host, "headers");

    // Without this the wait for the status line has no limit at all.
    setOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, StepTimeout(limits.ReceiveResponse, left()),
              "response time-out");
    if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        ThrowLastError(host, "send", limits.Connect);
    setOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, StepTimeout(limits.ReceiveResponse, left()),
              "response time-out");
    if (!WinHttpReceiveResponse(request.get(), nullptr)) ThrowLastError(host, "receive", limits.ReceiveResponse);
    left();

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
        ThrowLastError(host, "status");
    HttpAnswer answer;
    answer.Status = status;
    if (status < 200 || status > 299) return answer;

    std::string& body = answer.Body;
    // The body in one buffer of the length the server gives (never more than the cap
    // allows), rather than one that grows read by read; a length that is wrong, or none,
    // only costs the buffer's growth.
    DWORD length = 0;
    DWORD lengthSize = sizeof length;
    if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &length, &lengthSize, WINHTTP_NO_HEADER_INDEX))
        body.reserve(std::min<std::size_t>(length, limits.MaxBody) + 1);  // and a byte to see the end
    for (;;) {
        setOption(request.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, StepTimeout(limits.Receive, left()), "read time-out");
        // Only what has come is read, so that no read waits for more (the deadline is
        // checked after each one).
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request.get(), &available)) ThrowLastError(host, "read", limits.Receive);
        if (available == 0) break;
        std::size_t offset = body.size();
        body.resize(offset + NextReadSize(offset, available, limits.MaxBody));
        DWORD read = 0;
        if (!WinHttpReadData(request.get(), body.data() + offset, static_cast<DWORD>(body.size() - offset), &read))
            ThrowLastError(host, "read", limits.Receive);
        body.resize(offset + read);
        if (body.size() > limits.MaxBody)
            throw Error(host + " sent an answer longer than " + std::to_string(limits.MaxBody) + " bytes");
        if (read == 0) break;
        left();
    }
    return answer;
}

}  // namespace

std::string HttpGet(const std::string& server, const std::string& pathAndQuery, const std::string& userAgent,
                    const std::string& accept, const HttpLimits& limits) {
    HttpAnswer answer = HttpRequest(ParseHttpServer(server), false, pathAndQuery, userAgent, accept, limits);
    if (answer.Status < 200 || answer.Status > 299)
        throw Error(HttpStatusText(ParseHttpServer(server).Host, answer.Status));
    return std::move(answer.Body);
}

HttpAnswer HttpRequestOnThisThread(const HttpServer& server, bool secure, const std::string& pathAndQuery,
                                   const std::string& userAgent, const std::string& accept, const HttpLimits& limits,
                                   std::uint64_t startTick) {
    return Exchange(server, secure, pathAndQuery, userAgent, accept, limits, startTick);
}

HttpAnswer HttpRequest(const HttpServer& target, bool secure, const std::string& pathAndQuery,
                       const std::string& userAgent, const std::string& accept, const HttpLimits& limits) {
    std::uint64_t start = GetTickCount64();

    // A blocking call of the system's HTTP client may outlast the time-out it was
    // given (a server that sends a byte now and then restarts the clock), so the
    // request runs on a thread of its own and the caller waits for it only until
    // the deadline. A request given up on ends by itself when its blocking call
    // returns (after its next read at the latest for a dripping body, when the
    // server stops for dripping headers); it owns its handles and copies of the
    // arguments, and nobody waits for it.
    std::promise<HttpAnswer> promise;
    std::future<HttpAnswer> answer = promise.get_future();
    std::thread worker;
    try {
        worker = std::thread(
            [promise = std::move(promise), target, secure, pathAndQuery, userAgent, accept, limits, start]() mutable {
                try {
                    promise.set_value(Exchange(target, secure, pathAndQuery, userAgent, accept, limits, start));
                } catch (...) {
                    promise.set_exception(std::current_exception());
                }
            });
    } catch (const std::system_error& e) {
        throw Error("the request to " + target.Host + " could not be begun (" + e.what() + ")");
    }
    int remaining = RemainingMs(start, limits.Total, GetTickCount64());
    if (answer.wait_for(std::chrono::milliseconds(remaining)) != std::future_status::ready) {
        worker.detach();
        throw Error(NoCompleteAnswerText(target.Host, limits.Total));
    }
    // The worker has handed its answer over and is only leaving: let it, so that a
    // process that ends right after the request never ends while the thread is still
    // on its way out of the system's libraries.
    worker.join();
    return answer.get();
}

}  // namespace gw
