// The level-won report against servers that misbehave in every way we could think of: the
// game must go on drawing frames as if nothing happened, and say in the log what became of
// the report.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <SDL_log.h>

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/net/HttpClient.h"
#include "game/foundation/LogSender.h"
#include "support/GameTest.h"
#include "support/LoopbackHttpServer.h"

namespace nestguard {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The worker gives a request this long in all; the servers that never finish are cut off.
constexpr double kReportTimeoutSeconds = 1.5;
// A frame this long means the main thread waited for the network: the worker's transfer
// takes more than a second here, and an ordinary frame of this test a few milliseconds.
constexpr double kStalledFrameMs = 250;

std::string answer(const std::string& statusLine, const std::string& headers,
                   const std::string& body) {
    return statusLine + "\r\n" + headers + "\r\n" + body;
}

const std::string kNotFound =
    answer("HTTP/1.1 404 Not Found", "Content-Length: 2\r\nConnection: close\r\n", "no");

class ReportServerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ng::HttpClient::getInstance()->setTimeoutForConnect(kReportTimeoutSeconds);
        ng::HttpClient::getInstance()->setTimeoutForRead(kReportTimeoutSeconds);
    }
    void TearDown() override {
        ng::HostBridge::clear();
        GameTest::TearDown();
    }

    struct Outcome {
        std::string log;
        double longestFrameMs = 0;
    };

    // Sends the level-won report to `endpoint` as a won battle does, then plays frames until
    // the answer (or the failure) has been logged, or a few seconds have passed.
    Outcome report(const std::string& endpoint) {
        Outcome outcome;
        LogCapture capture;
        LogSender::getInstance()->sendLevelWonReport(9, {endpoint});
        const auto deadline = Clock::now() + std::chrono::seconds(4);
        while (Clock::now() < deadline && !capture.holds("response code:")) {
            const auto start = Clock::now();
            runFrames(1);
            const std::chrono::duration<double, std::milli> frame = Clock::now() - start;
            outcome.longestFrameMs = std::max(outcome.longestFrameMs, frame.count());
            std::this_thread::sleep_for(milliseconds(2));
        }
        outcome.log = capture.text();
        return outcome;
    }

    // The engine's log lines while it lives, kept in memory instead of on standard error.
    class LogCapture {
    public:
        LogCapture() {
            ng::log("report test: capturing the log");  // the engine routes its output first
            SDL_LogGetOutputFunction(&previous_, &previousData_);
            SDL_LogSetOutputFunction(&LogCapture::keep, this);
        }
        ~LogCapture() { SDL_LogSetOutputFunction(previous_, previousData_); }
        LogCapture(const LogCapture&) = delete;
        LogCapture& operator=(const LogCapture&) = delete;

        bool holds(const std::string& text) const { return text_.find(text) != std::string::npos; }
        const std::string& text() const { return text_; }

    private:
        static void keep(void* self, int, SDL_LogPriority, const char* message) {
            static_cast<LogCapture*>(self)->text_ += std::string(message) + "\n";
        }

        SDL_LogOutputFunction previous_ = nullptr;
        void* previousData_ = nullptr;
        std::string text_;
    };
};

TEST_F(ReportServerTest, EveryBrokenServerGivesALogLineAndNoStalledFrame) {
    const std::string huge(5 * 1024 * 1024, 'x');
    struct Case {
        const char* what;
        std::vector<std::string> answers;  // empty: no server at all
        LoopbackHttpServer::Pace pace;
        bool silent;
        const char* verdict;  // what the log says of the answer
    };
    const Case cases[] = {
        {"down", {}, {}, false, "failed"},
        {"accepting and never answering", {kNotFound}, {}, true, "failed"},
        {"slow",
         {kNotFound},
         {milliseconds(700), 0, milliseconds(0)},
         false,
         "receive 404 ,success"},
        {"trickling past the timeout",
         {kNotFound},
         {milliseconds(0), 1, milliseconds(60)},
         false,
         "failed"},
        {"sending garbage", {"\x01\xfe garbage, not a status line\r\n\r\n"}, {}, false, "failed"},
        {"sending a huge body",
         {answer("HTTP/1.1 404 Not Found",
                 "Content-Length: " + std::to_string(huge.size()) + "\r\n", huge)},
         {milliseconds(0), 64 * 1024, milliseconds(0)},
         false,
         "failed"},
        {"sending broken headers",
         {answer("HTTP/1.1 404 Not Found",
                 "Content-Length: many\r\n  folded: into nothing\r\n\x7f\x00:\r\n", "?")},
         {},
         false,
         "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome outcome;
        if (c.answers.empty()) {
            outcome = report("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::deadPort()));
        } else if (c.silent) {
            LoopbackHttpServer server(200, "", /*silent=*/true);
            outcome = report(server.url(""));
        } else {
            LoopbackHttpServer server(c.answers, c.pace);
            outcome = report(server.url(""));
        }
        EXPECT_NE(outcome.log.find("ok send compeled"), std::string::npos) << outcome.log;
        EXPECT_NE(outcome.log.find(c.verdict), std::string::npos) << outcome.log;
        EXPECT_LT(outcome.longestFrameMs, kStalledFrameMs) << outcome.log;
    }
}

}  // namespace

}  // namespace nestguard
