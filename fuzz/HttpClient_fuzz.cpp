// HTTP answers: the input is the whole answer a loopback server sends to one request of the
// real client. Whatever comes back, the callback runs once and in bounded time, and what it
// is handed is consistent; the usage reporter's handler then reads it as the game does.

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/LoopbackAnswerer.h"
#include "game/foundation/LogSender.h"

namespace nestguard::fuzz {

namespace {

constexpr double kConnectSeconds = 1;
constexpr double kRequestSeconds = 2;
// Longer than a request may take: the client's own time-out must have ended it by then.
constexpr auto kDeadline = std::chrono::seconds(5);
constexpr auto kPollPause = std::chrono::microseconds(50);

struct Outcome {
    int callbacks = 0;
    long code = 0;
    bool succeeded = false;
    std::size_t bytes = 0;
    bool hasError = false;
};

void requireConsistent(const Outcome& outcome, std::size_t answerBytes) {
    require(outcome.callbacks == 1, "a request's callback runs exactly once");
    require(outcome.code == -1 || (outcome.code >= 1 && outcome.code <= 999),
            "a status is -1 (no answer) or a status code");
    require(!outcome.succeeded || (outcome.code >= 200 && outcome.code < 300),
            "only a 2xx answer succeeds");
    require(!outcome.succeeded || !outcome.hasError, "a transfer that went through has no error");
    require(outcome.bytes <= answerBytes, "a body is no longer than the answer it came in");
}

}  // namespace

NG_FUZZ_TARGET(HttpClient) {
    FuzzEngine::get();
    static LoopbackAnswerer server;
    server.setAnswer(asText(data, size));

    ng::HttpClient* client = ng::HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectSeconds);
    client->setTimeoutForRead(kRequestSeconds);
    Outcome outcome;
    auto* request = new ng::HttpRequest();
    request->setUrl(server.url("/report?level=1"));
    request->setTag("fuzz");
    request->setResponseCallback([&outcome](ng::HttpClient* from, ng::HttpResponse* response) {
        ++outcome.callbacks;
        outcome.code = response->getResponseCode();
        outcome.succeeded = response->isSucceed();
        outcome.bytes = response->getResponseData().size();
        outcome.hasError = !response->getErrorBuffer().empty();
        LogSender::getInstance()->onReceiveHttpResponse(from, response);
    });
    client->send(request);
    request->release();

    auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (outcome.callbacks == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPollPause);
        client->dispatchResponses();
    }
    requireConsistent(outcome, size);
    return 0;
}

}  // namespace nestguard::fuzz
