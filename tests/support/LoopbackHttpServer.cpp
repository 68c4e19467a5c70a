/*
 * Serves canned HTTP answers over a real loopback socket from one background thread. The
 * constructors store the answers and open the listener, which starts the thread. From then on
 * serve() takes one connection at a time, and answer() reads its request, records the first line
 * and passes the chosen bytes to sendPaced(). The stop flag ends the accept loop and cuts pauses
 * short. The recorded lines are shared with the test's thread, so both sides take the mutex.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace nestguard {

namespace {

// The length counts the body's bytes: "hello" is announced as Content-Length: 5.
std::string wellFormedAnswer(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Whatever\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(int status, std::string body, bool silent)
    : answers_{wellFormedAnswer(status, body)}, silent_(silent) {
    startListening();
}

LoopbackHttpServer::LoopbackHttpServer(std::vector<std::string> rawAnswers)
    : answers_(std::move(rawAnswers)) {
    startListening();
}

LoopbackHttpServer::LoopbackHttpServer(std::vector<std::string> rawAnswers, Pace pace)
    : answers_(std::move(rawAnswers)), pace_(pace) {
    startListening();
}

void LoopbackHttpServer::startListening() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    // The port was left at 0, so bind() took a free one from the system; it has to be read back
    // before url() can name it.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses the listener at once.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    // The thread uses the listener and the held connections without a lock, so it must have ended
    // before they are closed.
    thread_.join();
    for (int client : held_) {
        ::close(client);
    }
    ::close(listener_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requestLines() {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

void LoopbackHttpServer::serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms timeout lets the loop look at the stop flag even when no client comes.
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        if (silent_) {
            // Kept open so that the client waits for an answer instead of seeing the connection
            // close.
            held_.push_back(client);
            continue;
        }
        answer(client);
        ::close(client);
    }
}

void LoopbackHttpServer::answer(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t answered = 0;
    {
        std::lock_guard lock(mutex_);
        // The count before this request is its index: with two answers, the third request finds 2
        // and is clamped to index 1, the last.
        answered = requestLines_.size();
        requestLines_.push_back(request.substr(0, request.find("\r\n")));
    }
    if (answers_.empty()) {
        return;
    }
    const std::string& reply = answers_[std::min(answered, answers_.size() - 1)];
    if (!pause(pace_.delay)) {
        return;
    }
    sendPaced(client, reply);
}

void LoopbackHttpServer::sendPaced(int client, const std::string& reply) {
    // With a chunk of 4, a 10-byte reply goes out as 4, 4 and 2 bytes, with a gap after the first
    // two pieces only.
    const std::size_t chunk = pace_.chunk == 0 ? reply.size() : pace_.chunk;
    for (std::size_t sent = 0; sent < reply.size(); sent += chunk) {
        const std::size_t length = std::min(chunk, reply.size() - sent);
        if (::send(client, reply.data() + sent, length, MSG_NOSIGNAL) < 0) {
            return;  // the client gave up
        }
        if (sent + length < reply.size() && !pause(pace_.gap)) {
            return;
        }
    }
}

bool LoopbackHttpServer::pause(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (!stop_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stop_;
}

int LoopbackHttpServer::deadPort() {
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

}  // namespace nestguard
