/*
 * Checks the HTTP client against small servers on the loopback interface, with real sockets and
 * real time limits. A request goes from send() to a worker thread, and its result waits until
 * dispatchResponses runs the callback on the calling thread. The fixture plays the frame loop and
 * copies what each callback sees into a list, which the tests examine afterwards. Besides good
 * answers, the tests cover broken ones, servers that never reply, shutdown in the middle of a
 * request, and how long requests stay alive.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/OwnedService.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "support/LoopbackHttpServer.h"

namespace nestguard {

using ng::HttpClient;
using ng::HttpRequest;
using ng::HttpResponse;
using Clock = std::chrono::steady_clock;

namespace {

// Holds copies, because the response and its request are released after the callback and must not
// be pointed to from here.
struct Seen {
    std::string tag;
    long code;
    bool succeeded;
    std::string data;
    std::string error;
    std::thread::id thread;
    bool insideDispatch;
};

class HttpClientTest : public ::testing::Test {
protected:
    void send(const std::string& url, const std::string& tag) {
        // A new request starts with one reference, which belongs to this function. The client
        // takes its own in send(), so the release below does not destroy a request that is still
        // waiting.
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            const auto& data = response->getResponseData();
            seen_.push_back({response->getHttpRequest()->getTag(), response->getResponseCode(),
                             response->isSucceed(), std::string(data.begin(), data.end()),
                             response->getErrorBuffer(), std::this_thread::get_id(),
                             insideDispatch_});
        });
        HttpClient::getInstance()->send(request);
        request->release();
    }

    // Calls dispatchResponses as a frame loop would until `count` callbacks ran or `limit`
    // passed; remembers the longest single call.
    void pumpUntil(std::size_t count, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        // One dispatch may run several callbacks, and the limit is looked at only between
        // dispatches. On timeout the loop just ends, so callers have to check the size of seen_
        // themselves.
        while (seen_.size() < count && Clock::now() < end) {
            const auto start = Clock::now();
            insideDispatch_ = true;
            HttpClient::getInstance()->dispatchResponses();
            insideDispatch_ = false;
            longestDispatch_ = std::max(longestDispatch_, Clock::now() - start);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::vector<Seen> seen_;
    bool insideDispatch_ = false;
    Clock::duration longestDispatch_{};
    // Each test's own client, current while it lives (and gone before the rest of the
    // fixture); the requests whose callbacks have not run are dropped with it.
    std::optional<ng::OwnedService<HttpClient>> client_{std::in_place};
};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadInsideDispatch) {
    LoopbackHttpServer ok(200, "fine");
    LoopbackHttpServer missing(404, "no such page");
    send(ok.url("/report?localDate=2014-11-27%2020%3A56%3A30&level=5"), "first");
    send(missing.url("/"), "second");

    // Gives the worker time to finish without any dispatch; a callback run straight from the
    // worker thread would show up here.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(seen_.empty()) << "no callback runs outside dispatchResponses";

    pumpUntil(2, std::chrono::seconds(10));
    ASSERT_EQ(seen_.size(), 2u);
    // Results come in the order of sending, which the fixed indexes here rely on.
    EXPECT_EQ(seen_[0].tag, "first");
    EXPECT_EQ(seen_[0].code, 200);
    EXPECT_TRUE(seen_[0].succeeded);
    EXPECT_EQ(seen_[0].data, "fine");
    EXPECT_EQ(seen_[0].error, "");
    EXPECT_EQ(seen_[1].tag, "second");
    EXPECT_EQ(seen_[1].code, 404);
    EXPECT_FALSE(seen_[1].succeeded) << "an error status is an answer, not a success";
    EXPECT_EQ(seen_[1].data, "no such page");
    for (const Seen& seen : seen_) {
        EXPECT_EQ(seen.thread, std::this_thread::get_id());
        EXPECT_TRUE(seen.insideDispatch);
    }
    EXPECT_EQ(ok.requestLines(),
              std::vector<std::string>{"GET /report?localDate=2014-11-27%2020%3A56%3A30&level=5 "
                                       "HTTP/1.1"});
}

// A header line that starts with a blank continues the header before it; as the first header
// there is nothing to continue. Sent after an ordinary answer, that once made the worker's
// reused curl handle unfold into the previous answer's freed headers.
TEST_F(HttpClientTest, AFoldedFirstHeaderAfterAnOrdinaryAnswerFailsOnlyThatRequest) {
    const std::string ordinary =
        "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nX-Note: a\r\n"
        "Connection: close\r\n\r\nfine";
    const std::string folded =
        "HTTP/1.1 200 OK\r\n\tcontinued: nothing before\r\n"
        "Content-Length: 4\r\nConnection: close\r\n\r\nbent";
    // The server hands out these answers in turn, so they fit the requests only if the worker
    // takes them one after another. Two folded answers in a row also put a broken one directly
    // after another broken one.
    LoopbackHttpServer server({ordinary, folded, folded, ordinary});
    send(server.url("/first"), "ordinary");
    send(server.url("/second"), "folded");
    send(server.url("/third"), "folded again");
    send(server.url("/fourth"), "after");

    pumpUntil(4, std::chrono::seconds(10));
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_TRUE(seen_[0].succeeded);
    EXPECT_EQ(seen_[0].data, "fine");
    for (const Seen& seen : {seen_[1], seen_[2]}) {
        SCOPED_TRACE(seen.tag);
        EXPECT_FALSE(seen.succeeded);
        EXPECT_NE(seen.error, "");
    }
    EXPECT_TRUE(seen_[3].succeeded) << "the worker goes on after a broken answer";
    EXPECT_EQ(seen_[3].data, "fine");
}

// A status line whose code is no three-digit number is no answer: the code is -1 and the
// error says why, whatever digits libcurl read from it.
TEST_F(HttpClientTest, AStatusLineWithoutAStatusCodeFailsWithNoCode) {
    // One line with no usable version or code, then a number just below the three-digit range and
    // one just above it: 99 and 1000.
    const std::vector<std::string> answers = {
        "HTTP/2018446744073P/0\n70955H1616k",
        "HTTP/1.1 99 Low\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
        "HTTP/1.1 1000 High\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
    };
    LoopbackHttpServer server(answers);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The raw answer serves as the tag, so a failed check names the line that caused it.
        send(server.url("/" + std::to_string(i)), answers[i]);
    }
    pumpUntil(answers.size(), std::chrono::seconds(10));
    ASSERT_EQ(seen_.size(), answers.size());
    for (const Seen& seen : seen_) {
        SCOPED_TRACE(seen.tag);
        EXPECT_EQ(seen.code, -1);
        EXPECT_FALSE(seen.succeeded);
        EXPECT_NE(seen.error, "");
    }
}

TEST_F(HttpClientTest, DeadAndSilentServersFailWithinTheTimeoutWithoutBlockingFrames) {
    LoopbackHttpServer silent(200, "", /*silent=*/true);
    HttpClient::getInstance()->setTimeoutForConnect(1);
    // The silent server is the one that costs time: its request ends after about 1.5 s, while a
    // refused connection and a malformed address fail quickly. That leaves ample room below the 5
    // s checked later.
    HttpClient::getInstance()->setTimeoutForRead(1.5);
    const auto start = Clock::now();
    send("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::deadPort()) + "/", "refused");
    send(silent.url("/"), "silent");
    send("not a url at all", "garbage");

    pumpUntil(3, std::chrono::seconds(10));
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    for (const Seen& seen : seen_) {
        SCOPED_TRACE(seen.tag);
        EXPECT_EQ(seen.code, -1);
        EXPECT_FALSE(seen.succeeded);
        EXPECT_NE(seen.error, "");
        EXPECT_TRUE(seen.insideDispatch);
    }
    // Waiting for the silent server inside a dispatch would take about 1.5 s, three times this
    // bound.
    EXPECT_LT(longestDispatch_, std::chrono::milliseconds(500))
        << "dispatchResponses must never wait for the network";
}

// To libcurl a timeout of 0 means none at all; a setting of zero or below must still end a
// request that never gets an answer.
TEST_F(HttpClientTest, ATimeoutOfZeroOrBelowStillEndsAHangingRequest) {
    LoopbackHttpServer silent(200, "", /*silent=*/true);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -0.0001 s is -0.1 ms, which becomes 0 when cut to whole milliseconds. NaN makes every
    // ordered comparison false, so a plain test for `<= 0` would let it through.
    for (double seconds : {0.0, -1.0, -0.0001, nan}) {
        SCOPED_TRACE(seconds);
        // pumpUntil counts entries in seen_; one left from the pass before would make it return at
        // once.
        seen_.clear();
        HttpClient::getInstance()->setTimeoutForConnect(seconds);
        HttpClient::getInstance()->setTimeoutForRead(seconds);
        send(silent.url("/hang"), "hang");
        pumpUntil(1, std::chrono::seconds(10));
        ASSERT_EQ(seen_.size(), 1u) << "the request was left to hang";
        EXPECT_FALSE(seen_[0].succeeded);
        EXPECT_NE(seen_[0].error, "");
    }
}

TEST_F(HttpClientTest, ShutdownDuringAHangingRequestReturnsAndReleasesIt) {
    LoopbackHttpServer silent(200, "", /*silent=*/true);
    // Far longer than the 3 s allowed below, so the shutdown has to break off the request and
    // cannot simply wait for its timeout.
    HttpClient::getInstance()->setTimeoutForRead(60);
    const std::size_t liveBefore = ng::Ref::liveCount();
    send(silent.url("/hang"), "hang");
    send(silent.url("/queued"), "queued");
    // Lets the worker get stuck in the first request while the second still waits, so the shutdown
    // meets one of each kind.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const auto start = Clock::now();
    // Destroys the client. Both requests have to be released without their callbacks running,
    // which the live count and the empty seen_ confirm.
    client_.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(ng::Ref::liveCount(), liveBefore) << "unfinished requests are released";
    EXPECT_TRUE(seen_.empty());

    // A fresh client works after the old one is gone.
    client_.emplace();
    LoopbackHttpServer ok(200, "again");
    send(ok.url("/"), "again");
    pumpUntil(1, std::chrono::seconds(10));
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].data, "again");
}

TEST_F(HttpClientTest, EverySendIsReportedAndKeepsTheRequestAlive) {
    std::vector<std::pair<std::string, std::string>> sent;
    // Refers to the local list, so nothing may be sent through this client after the test body
    // ends. Both entries are there before any dispatch, so the observer runs as part of sending.
    HttpClient::getInstance()->setRequestObserver(
        [&](const HttpRequest& request) { sent.emplace_back(request.getUrl(), request.getTag()); });
    LoopbackHttpServer ok(200, "x");
    const std::size_t liveBefore = ng::Ref::liveCount();
    send(ok.url("/a"), "a");
    send(ok.url("/b"), "b");
    // The helper has already given up its own references, so these two objects live on only
    // through the client.
    EXPECT_EQ(ng::Ref::liveCount(), liveBefore + 2) << "the client holds the sent requests";
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, ok.url("/a"));
    EXPECT_EQ(sent[0].second, "a");
    EXPECT_EQ(sent[1].second, "b");

    pumpUntil(2, std::chrono::seconds(10));
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(ng::Ref::liveCount(), liveBefore) << "requests and responses die after the callback";
    // A null request must be accepted and ignored; the test passes if the call returns.
    HttpClient::getInstance()->send(nullptr);
}

}  // namespace

}  // namespace nestguard
