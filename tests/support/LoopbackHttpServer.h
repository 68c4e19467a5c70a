#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nestguard {

// A one-thread HTTP server on 127.0.0.1 for tests. Each connection carries one request and
// gets one answer, after which the server closes it.
class LoopbackHttpServer {
public:
    // Answers every request with `status` and `body`, or, when `silent`, accepts connections
    // and never answers.
    LoopbackHttpServer(int status, std::string body, bool silent = false);
    // Sends the n-th request the n-th of `rawAnswers` byte for byte (status line, headers and
    // body as given, however broken); requests past the end get the last one.
    explicit LoopbackHttpServer(std::vector<std::string> rawAnswers);
    // How a slow server answers: it waits `delay` after reading the request, then sends the
    // answer `chunk` bytes at a time with `gap` between the pieces. A server going away stops
    // in the middle.
    struct Pace {
        std::chrono::milliseconds delay{0};
        std::size_t chunk = 0;  // 0: all at once
        std::chrono::milliseconds gap{0};
    };
    LoopbackHttpServer(std::vector<std::string> rawAnswers, Pace pace);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The server's base URL followed by `path`.
    std::string url(const std::string& path) const;
    // The first line of every request answered so far ("GET /x?y HTTP/1.1").
    std::vector<std::string> requestLines();

    // A port on which nothing listens: connecting is refused at once.
    static int deadPort();

private:
    void startListening();
    void serve();
    void answer(int client);
    void sendPaced(int client, const std::string& reply);
    // Sleeps `span` in short steps; false once the server is stopping.
    bool pause(std::chrono::milliseconds span);

    std::vector<std::string> answers_;
    bool silent_ = false;
    Pace pace_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_;
    std::mutex mutex_;
    std::vector<std::string> requestLines_;
};

}  // namespace nestguard
