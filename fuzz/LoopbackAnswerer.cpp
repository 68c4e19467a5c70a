/*
 * Serves a settable block of bytes over loopback TCP from a background thread. The constructor
 * opens the listening socket and starts the thread, which takes one client at a time, reads up to
 * the end of its request headers and sends the current answer. The answer is shared with the
 * caller's thread under a mutex, and the destructor stops and joins the thread before closing the
 * socket.
 */
#include "fuzz/LoopbackAnswerer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace nestguard::fuzz {

namespace {

constexpr int kAcceptPollMs = 20;
// A client that sends no whole request in this time gets no answer.
constexpr int kRequestPollMs = 1000;
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

}  // namespace

LoopbackAnswerer::LoopbackAnswerer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at zero, so the system picks a free one; getsockname then writes it into
    // address for url() to use.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::abort();
    }
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses the listening socket at once.
    thread_ = std::thread([this] { serve(); });
}

LoopbackAnswerer::~LoopbackAnswerer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void LoopbackAnswerer::setAnswer(std::string_view answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

std::string LoopbackAnswerer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackAnswerer::serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The short time-out brings an idle thread back to test stop_, so the destructor's join
        // does not wait for another client.
        if (::poll(&waiting, 1, kAcceptPollMs) <= 0) {
            continue;
        }
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            answer(client);
            ::close(client);
        }
    }
}

void LoopbackAnswerer::answer(int client) {
    std::string request;
    char buffer[4096];
    // Searches everything received so far, so a blank line split between two reads is still found.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, kRequestPollMs) <= 0) {
            return;
        }
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string reply;
    {
        // Copied so that the lock is not held while sending, and a slow client cannot block
        // setAnswer.
        std::lock_guard lock(mutex_);
        reply = answer_;
    }
    std::size_t sent = 0;
    while (sent < reply.size()) {
        // MSG_NOSIGNAL turns a client that has already hung up into an error return instead of a
        // SIGPIPE that could end the process. A send may take only part of the bytes, hence the
        // loop.
        ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(client, SHUT_WR);
}

}  // namespace nestguard::fuzz
