#include "system/Http.h"

#include <windows.h>

#include <winhttp.h>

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

[[noreturn]] void ThrowLastError(const char* step) {
    DWORD code = GetLastError();
    throw Error(std::string("HTTP request failed (") + step + "): " + SystemErrorText(code));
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

// The request itself, run on a worker thread. Each blocking step gets at most the
// time left before the deadline, and the deadline is checked again after each read,
// so the worker also ends soon after the caller has stopped waiting for it.
HttpAnswer Exchange(const HttpServer& target, bool secure, const std::string& pathAndQuery,
                    const std::string& userAgent, const std::string& accept, const HttpLimits& limits,
                    std::uint64_t start) {
    auto left = [&] {
        int remaining = RemainingMs(start, limits.Total, GetTickCount64());
        if (remaining == 0) throw Error("HTTP request failed: no complete answer in time");
        return remaining;
    };
    auto setOption = [](HINTERNET handle, DWORD option, int value, const char* step) {
        DWORD ms = static_cast<DWORD>(value);
        if (!WinHttpSetOption(handle, option, &ms, sizeof ms)) ThrowLastError(step);
    };

    UniqueInternet session(WinHttpOpen(Widen(userAgent).c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) ThrowLastError("open");
    // Must come before the request is opened, or the request keeps the defaults.
    int remaining = left();
    if (!WinHttpSetTimeouts(session.get(), StepTimeout(limits.Resolve, remaining),
                            StepTimeout(limits.Connect, remaining), StepTimeout(limits.Send, remaining),
                            StepTimeout(limits.Receive, remaining)))
        ThrowLastError("time-outs");

    UniqueInternet connection(WinHttpConnect(session.get(), Widen(target.Host).c_str(), target.Port, 0));
    if (!connection) ThrowLastError("connect");

    // No accept types here: the Accept header is added below exactly as given, once.
    UniqueInternet request(WinHttpOpenRequest(connection.get(), L"GET", Widen(pathAndQuery).c_str(), L"HTTP/1.1",
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request) ThrowLastError("open request");

    DWORD disable = WINHTTP_DISABLE_REDIRECTS;
    if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &disable, sizeof disable))
        ThrowLastError("redirects");

    std::wstring acceptHeader = L"Accept: " + Widen(accept);
    if (!WinHttpAddRequestHeaders(request.get(), acceptHeader.c_str(), static_cast<DWORD>(-1L),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
        ThrowLastError("headers");

    // Without this the wait for the status line has no limit at all.
    setOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, StepTimeout(limits.ReceiveResponse, left()),
              "response time-out");
    if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        ThrowLastError("send");
    setOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, StepTimeout(limits.ReceiveResponse, left()),
              "response time-out");
    if (!WinHttpReceiveResponse(request.get(), nullptr)) ThrowLastError("receive");
    left();

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
        ThrowLastError("status");
    HttpAnswer answer;
    answer.Status = status;
    if (status < 200 || status > 299) return answer;

    std::string& body = answer.Body;
    for (;;) {
        setOption(request.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, StepTimeout(limits.Receive, left()), "read time-out");
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request.get(), &available)) ThrowLastError("read");
        if (available == 0) break;
        std::size_t offset = body.size();
        body.resize(offset + NextReadSize(offset, available, limits.MaxBody));
        DWORD read = 0;
        if (!WinHttpReadData(request.get(), body.data() + offset, static_cast<DWORD>(body.size() - offset), &read))
            ThrowLastError("read");
        body.resize(offset + read);
        if (body.size() > limits.MaxBody)
            throw Error("HTTP request failed: answer longer than " + std::to_string(limits.MaxBody) + " bytes");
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
        throw Error("HTTP request failed: status " + std::to_string(answer.Status));
    return std::move(answer.Body);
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
        throw Error(std::string("HTTP request failed: ") + e.what());
    }
    int remaining = RemainingMs(start, limits.Total, GetTickCount64());
    if (answer.wait_for(std::chrono::milliseconds(remaining)) != std::future_status::ready) {
        worker.detach();
        throw Error("HTTP request failed: no complete answer in time");
    }
    // The worker has handed its answer over and is only leaving: let it, so that a
    // process that ends right after the request never ends while the thread is still
    // on its way out of the system's libraries.
    worker.join();
    return answer.get();
}

}  // namespace gw
