#pragma once

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace gw::test {

// A server on 127.0.0.1 for one request, answering with a script: pieces of raw
// answer, each sent after its pause. With `Endless` the last piece is sent again and
// again until the client hangs up. Stops when the test drops it, whatever it was doing.
class LocalHttpServer {
public:
    struct Piece {
        int PauseMs;
        std::string Bytes;
    };

    explicit LocalHttpServer(std::vector<Piece> script, bool endless = false)
        : script_(std::move(script)), endless_(endless) {
        WSADATA data{};
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;  // any free port
        int size = sizeof address;
        if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 1) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;
    ~LocalHttpServer() {
        stopping_ = true;
        closesocket(listener_);                                     // ends a wait in accept
        if (client_ != INVALID_SOCKET) shutdown(client_, SD_BOTH);  // and one in send
        thread_.join();
        WSACleanup();
    }

    // "127.0.0.1:port", as HttpGet takes it.
    [[nodiscard]] std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    // A full answer with status 200 and the given body.
    static std::string Ok(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
               body;
    }

private:
    void Serve() {
        SOCKET client = client_ = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) return;
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            int got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        bool open = true;
        for (std::size_t i = 0; open && !stopping_ && i < script_.size(); ++i) {
            open = PauseThenSend(client, script_[i]);
            if (endless_ && i + 1 == script_.size()) --i;
        }
        // Hold the line until the client hangs up or the test ends.
        while (open && !stopping_) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(client, &readable);
            timeval tick{0, 50000};
            if (select(0, &readable, nullptr, nullptr, &tick) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0)
                open = false;
        }
        closesocket(client);
    }

    bool PauseThenSend(SOCKET client, const Piece& piece) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(piece.PauseMs);
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stopping_) return false;
        return piece.Bytes.empty() || send(client, piece.Bytes.data(), static_cast<int>(piece.Bytes.size()), 0) ==
                                          static_cast<int>(piece.Bytes.size());
    }

    std::vector<Piece> script_;
    bool endless_;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<SOCKET> client_{INVALID_SOCKET};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace gw::test
