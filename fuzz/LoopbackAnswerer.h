#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace nestguard::fuzz {

// A server on 127.0.0.1 in the fuzzer's own process that answers every request with the
// bytes it was last given, exactly as they are (status line, headers and body, however
// broken), then closes the connection. One connection at a time.
class LoopbackAnswerer {
public:
    LoopbackAnswerer();
    ~LoopbackAnswerer();
    LoopbackAnswerer(const LoopbackAnswerer&) = delete;
    LoopbackAnswerer& operator=(const LoopbackAnswerer&) = delete;

    void setAnswer(std::string_view answer);
    // The server's base URL followed by `path`.
    std::string url(const std::string& path) const;

private:
    void serve();
    void answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string answer_;
    std::thread thread_;
};

}  // namespace nestguard::fuzz
