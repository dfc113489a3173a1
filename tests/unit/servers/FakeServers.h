#pragma once

// Room for the hundreds of sockets of FakeGameServers in one select.
#ifndef FD_SETSIZE
#define FD_SETSIZE 1024
#endif
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace gw::test {

// The size of fd_set is fixed when winsock2.h is first read, at 64 unless told otherwise. FD_SET
// drops sockets beyond the limit without an error, so with a smaller set some fakes would never
// hear their requests.
static_assert(FD_SETSIZE >= 1024, "include FakeServers.h before any other Winsock header");

// Winsock for a test's own sockets.
class Winsock {
public:
    // Windows counts the startups, and each successful one needs its own cleanup, so several of
    // these objects may live at once. When startup fails the constructor throws, the destructor
    // does not run, and no cleanup is made for it.
    Winsock() {
        WSADATA data{};
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
    }
    // A copy would clean up twice for one startup.
    Winsock(const Winsock&) = delete;
    Winsock& operator=(const Winsock&) = delete;
    ~Winsock() { WSACleanup(); }
};

// A socket on a free port of `ip`, one of the loopback addresses 127.x.y.z (all of
// them reach this machine). On Windows fakes on different ones stand for servers of
// different hosts; under Wine a UDP socket bound to any of them is bound to the whole
// loopback interface and sends from 127.0.0.1, so its answers come from 127.0.0.1.
inline SOCKET BoundLoopbackSocket(int type, unsigned short& port, const std::string& ip = "127.0.0.1") {
    // The port stays 0, which lets the system pick a free one; getsockname then writes the chosen
    // port back into `address`. The caller owns the returned socket and must close it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1 || (ntohl(address.sin_addr.s_addr) >> 24) != 127)
        throw std::runtime_error(ip + " is not a loopback address");
    SOCKET s = socket(AF_INET, type, type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP);
    int size = sizeof address;
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (s != INVALID_SOCKET) closesocket(s);
        throw std::runtime_error("cannot bind on " + ip);
    }
    port = ntohs(address.sin_port);
    return s;
}

// A stand-in for the public list on 127.0.0.1: answers each request (one per
// connection) with what the handler gives for its path and query, sent as pieces,
// each after its pause. Records every request's path and User-Agent.
class FakeListServer {
public:
    struct Piece {
        // Counted from the end of the piece before it, not from the request.
        int PauseMs;
        std::string Bytes;
    };
    using Handler = std::function<std::vector<Piece>(const std::string& pathAndQuery)>;

    explicit FakeListServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = BoundLoopbackSocket(SOCK_STREAM, port_);
        if (listen(listener_, 16) != 0) throw std::runtime_error("cannot listen on 127.0.0.1");
        // Started last, when the listener and the port that Serve and Url use are ready.
        thread_ = std::thread([this] { Serve(); });
    }
    FakeListServer(const FakeListServer&) = delete;
    FakeListServer& operator=(const FakeListServer&) = delete;
    ~FakeListServer() {
        // The flag comes first and cuts a pause short; closing the listener then makes a blocked
        // accept fail. Without the close, join would wait for another connection.
        stopping_ = true;
        closesocket(listener_);
        thread_.join();
    }

    [[nodiscard]] std::string Url(const std::string& path = "/v2/bf2/servers") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy, since the serving thread may add to the vector at any moment.
    [[nodiscard]] std::vector<std::string> Paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    [[nodiscard]] std::vector<std::string> UserAgents() const {
        std::lock_guard lock(mutex_);
        return agents_;
    }

    // Content-Length counts the bytes of `body`, so a test that sends only part of this string
    // makes a reply that breaks off early.
    static std::string Answer(int status, const std::string& body, const char* reason = "OK") {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    static std::vector<Piece> Ok(const std::string& body) { return {{0, Answer(200, body)}}; }

private:
    // Takes one connection at a time: while a reply pauses, the next client waits in the listen
    // queue.
    void Serve() {
        char buffer[4096];
        while (!stopping_) {
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            std::string head;
            // The head may arrive in several parts, so it is gathered up to its blank line. If the
            // client closes or receiving fails first, what came so far is used.
            while (head.find("\r\n\r\n") == std::string::npos) {
                int got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                head.append(buffer, static_cast<std::size_t>(got));
            }
            // In "GET /v2/bf2/servers HTTP/1.1" the first space is at 3, so the path runs from 4
            // to the next space. Without a space, npos + 1 wraps to 0 and the whole head is taken
            // as the path.
            std::size_t pathStart = head.find(' ') + 1;
            std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
            std::string agent;
            std::size_t at = head.find("User-Agent: ");
            // 12 is the length of "User-Agent: ". The search minds upper and lower case, and a
            // request without that exact name records an empty agent.
            if (at != std::string::npos) agent = head.substr(at + 12, head.find("\r\n", at) - at - 12);
            {
                // Recorded before anything is sent, so a client that has its answer finds its
                // request in Paths. The lock is released before the handler runs, which may thus
                // call Paths itself.
                std::lock_guard lock(mutex_);
                paths_.push_back(path);
                agents_.push_back(agent);
            }
            for (const Piece& piece : handler_(path)) {
                auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(piece.PauseMs);
                // Sleeps in steps of 10 ms, so a long pause does not hold up the destructor.
                while (!stopping_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // A piece without bytes is only a pause. A failed send means the client is gone,
                // and the remaining pieces are dropped.
                if (stopping_ ||
                    (!piece.Bytes.empty() &&
                     send(client, piece.Bytes.data(), static_cast<int>(piece.Bytes.size()), 0) == SOCKET_ERROR))
                    break;
            }
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }

    // Members are made in this order, so Winsock is up before the constructor's body opens the
    // listener, and it goes down only after the destructor has closed it.
    Winsock winsock_;
    Handler handler_;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    std::vector<std::string> agents_;
    std::thread thread_;
};

// Game servers' query ports on loopback (127.0.0.1 unless a server is given another
// 127.x.y.z), each answering as it is told: after a delay, never, with garbage, with
// another request's id, or from the next server's socket.
class FakeGameServers {
public:
    enum class Kind { Answer, Never, Garbage, WrongId, FromOtherPort };
    struct Server {
        Kind What = Kind::Answer;
        int DelayMs = 0;
        std::string Keys;         // "key\0value\0..." without the final empty key
        unsigned short Port = 0;  // filled in
        std::string Ip = "127.0.0.1";
    };

    explicit FakeGameServers(std::vector<Server> servers) : servers_(std::move(servers)) {
        // Writes each chosen port into its Server. The two vectors match index for index, which
        // Serve relies on.
        for (Server& server : servers_) sockets_.push_back(BoundLoopbackSocket(SOCK_DGRAM, server.Port, server.Ip));
        thread_ = std::thread([this] { Serve(); });
    }
    FakeGameServers(const FakeGameServers&) = delete;
    FakeGameServers& operator=(const FakeGameServers&) = delete;
    ~FakeGameServers() {
        // The sockets are closed after the join: Serve wakes by itself every few milliseconds and
        // sees the flag, so none is closed while in use.
        stopping_ = true;
        thread_.join();
        for (SOCKET s : sockets_) closesocket(s);
    }

    [[nodiscard]] unsigned short Port(std::size_t i) const { return servers_[i].Port; }
    [[nodiscard]] const std::string& Ip(std::size_t i) const { return servers_[i].Ip; }
    [[nodiscard]] int Requests() const { return requests_; }

    // A zero byte, the four bytes of the id, the keys, and an empty key as the end. Id "abcd" with
    // keys "k\0v\0" gives 1 + 4 + 4 + 1 = 10 bytes.
    static std::string Reply(const std::string& id4, const std::string& keys) {
        return std::string(1, '\0') + id4 + keys + std::string(1, '\0');
    }

private:
    struct Due {
        std::chrono::steady_clock::time_point At;
        SOCKET Socket;
        sockaddr_in To;
        std::string Bytes;
    };

    void Serve() {
        // Replies wait here until they are due, so a slow server does not delay the others. They
        // are not sorted by time, so each round goes through all of them.
        std::deque<Due> due;
        char buffer[2048];
        while (!stopping_) {
            // select overwrites the set with the sockets that are ready, so it is filled anew each
            // round.
            fd_set readable;
            FD_ZERO(&readable);
            for (SOCKET s : sockets_) FD_SET(s, &readable);
            // 2000 microseconds: with no request coming in, the loop still wakes to send what is
            // due and to look at stopping_.
            timeval tick{0, 2000};
            if (select(0, &readable, nullptr, nullptr, &tick) > 0) {
                for (std::size_t i = 0; i < sockets_.size(); ++i) {
                    if (!FD_ISSET(sockets_[i], &readable)) continue;
                    sockaddr_in from{};
                    int size = sizeof from;
                    int got = recvfrom(sockets_[i], buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                                       &size);
                    // Only datagrams of exactly 10 bytes are taken, with the id in bytes 3 to 6.
                    // The same test drops a failed receive, which gives -1.
                    if (got != 10) continue;
                    // Counted before the kind is looked at, so requests to a server that never
                    // answers count too.
                    ++requests_;
                    const Server& server = servers_[i];
                    std::string id(buffer + 3, 4);
                    std::string bytes;
                    if (server.What == Kind::Never) continue;
                    SOCKET replyFrom = sockets_[i];
                    if (server.What == Kind::Answer) bytes = Reply(id, server.Keys);
                    if (server.What == Kind::FromOtherPort) {
                        bytes = Reply(id, server.Keys);
                        // The last server wraps round to the first: of three, index 2 replies from
                        // socket 0. A lone server would reply from its own socket, so this kind
                        // needs at least two.
                        replyFrom = sockets_[(i + 1) % sockets_.size()];
                    }
                    // The length is given because a string built from "\x00" alone would be empty.
                    // The id is right here; the closing zero byte is what is left out.
                    if (server.What == Kind::Garbage) bytes = std::string("\x00", 1) + id + "no terminator here";
                    if (server.What == Kind::WrongId) {
                        // XOR with a value other than zero changes the byte whatever it was, 0x01
                        // becoming 0x54, so the id cannot match by chance.
                        id[3] = static_cast<char>(id[3] ^ 0x55);
                        bytes = Reply(id, server.Keys);
                    }
                    due.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(server.DelayMs),
                                   replyFrom, from, bytes});
                }
            }
            auto now = std::chrono::steady_clock::now();
            for (auto it = due.begin(); it != due.end();) {
                if (it->At <= now) {
                    sendto(it->Socket, it->Bytes.data(), static_cast<int>(it->Bytes.size()), 0,
                           reinterpret_cast<const sockaddr*>(&it->To), sizeof it->To);
                    // erase returns the entry that follows, so the iterator moves on by itself
                    // only when nothing was removed.
                    it = due.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    Winsock winsock_;
    std::vector<Server> servers_;
    std::vector<SOCKET> sockets_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace gw::test
