/*
 * Checks how the log sender builds request addresses, sends them to loopback servers and logs the
 * answers. Hosts and values pile up in one shared sender, so the fixture empties both lists before
 * and after a test. Answers are handled while frames run, which is why a test sends, runs frames
 * with short sleeps, and then looks at the server's request lines, the recorded events or the
 * captured error output.
 */
#include "game/foundation/LogSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/base/WeakHandle.h"
#include "engine/host/HostBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "support/GameTest.h"
#include "support/LoopbackHttpServer.h"

namespace nestguard {

namespace {

class LogSenderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        sender.cleanHost();
        sender.cleanValue();
    }
    // The host bridge is cleared as well, so that a device id registered by one test does not
    // answer in the next.
    void TearDown() override {
        sender.cleanHost();
        sender.cleanValue();
        ng::HostBridge::clear();
        GameTest::TearDown();
    }

    // Runs frames until `server` has seen `count` requests and their answers are handled, or
    // two seconds have passed.
    void waitForRequests(LoopbackHttpServer& server, std::size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (server.requestLines().size() < count &&
               std::chrono::steady_clock::now() < deadline) {
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The server may have noted a request before the client has handled its answer, so 20 more
        // frames, at least 100 ms, follow. A timeout does not fail here; callers check the request
        // count themselves.
        for (int i = 0; i < 20; ++i) {
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Bound after the GameTest base is constructed and before SetUp runs, and never rebound: it
    // stays on this sender even while a nested one is current.
    LogSender& sender = *LogSender::getInstance();
};

TEST_F(LogSenderTest, UrlIsTheHostFollowedByTheEncodedQueryInOrder) {
    sender.addHost("http://b.example:8080");
    EXPECT_EQ(sender.getUrl(0), "http://b.example:8080");
    sender.addValue({"a", "1"});
    sender.addValue({"b", "2"});
    EXPECT_EQ(sender.getUrl(0), "http://b.example:8080?a=1&b=2");

    // The host stays in its list, so index 0 remains valid for the next address.
    sender.cleanValue();
    sender.addValue({"localDate", "2014-11-27 20:56:30"});
    // The key holds the characters that would otherwise split the query. The é is two bytes in
    // UTF-8, C3 and A9, and each is escaped by itself.
    sender.addValue({"k&=?", "~._-é"});
    EXPECT_EQ(sender.getUrl(0),
              "http://b.example:8080?localDate=2014-11-27%2020%3A56%3A30&k%26%3D%3F=~._-%C3%A9");
}

TEST_F(LogSenderTest, QueryTextKeepsTheUnreservedCharactersAndEncodesEveryOtherByte) {
    const std::string unreserved =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    std::string everyByte;
    std::string expected;
    for (int byte = 0; byte < 256; ++byte) {
        char c = static_cast<char>(byte);
        // Byte 0 is appended like any other, since std::string keeps embedded nulls; the expected
        // text therefore starts with %00.
        everyByte += c;
        if (unreserved.find(c) != std::string::npos) {
            expected += c;
        } else {
            // Room for the percent sign, two digits and the terminating null. The int is
            // formatted, not the possibly negative char, so byte 233 gives %E9.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            expected += hex;
        }
    }
    sender.addHost("http://b.example");
    sender.addValue({unreserved, everyByte});
    EXPECT_EQ(sender.getUrl(0), "http://b.example?" + unreserved + "=" + expected);
}

TEST_F(LogSenderTest, WithoutHostsNothingIsSent) {
    sender.addValue({"a", "1"});
    sender.send();
    EXPECT_TRUE(events("http").empty());
    // An index past the empty host list yields an empty address.
    EXPECT_EQ(sender.getUrl(0), "");
}

TEST_F(LogSenderTest, TheLevelWonReportReachesEveryEndpointWithItsThreeKeysInOrder) {
    // The two servers answer differently, so a 404 from one must not keep the report from the
    // other.
    LoopbackHttpServer first(404, "");
    LoopbackHttpServer second(200, "");
    ng::HostBridge::registerStringMethod("HostActivity", "getDeviceId", "()Ljava/lang/String;",
                                         [] { return std::string("dev 1"); });

    sender.sendLevelWonReport(7, {first.url(""), second.url("")});
    EXPECT_EQ(sender.getUrl(0), "") << "the lists are cleared once the report is handed over";
    waitForRequests(first, 1);
    waitForRequests(second, 1);

    const std::string expected =
        "GET /?localDate=2014-11-27%2020%3A56%3A30&deviceId=dev%201&level=7 HTTP/1.1";
    ASSERT_EQ(first.requestLines().size(), 1u);
    EXPECT_EQ(first.requestLines()[0], expected);
    ASSERT_EQ(second.requestLines().size(), 1u);
    EXPECT_EQ(second.requestLines()[0], expected);

    auto sent = events("http");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["tag"], "ok");
}

TEST_F(LogSenderTest, ResponsesAreLoggedAs404SuccessOtherwiseFailed) {
    struct Case {
        int status;
        const char* verdict;
    };
    for (const Case& c : {Case{404, "receive 404 ,success"}, Case{200, "failed"}}) {
        LoopbackHttpServer server(c.status, "");
        sender.addHost(server.url(""));
        testing::internal::CaptureStderr();
        sender.send();
        waitForRequests(server, 1);
        std::string log = testing::internal::GetCapturedStderr();
        // Leaves the next round with just its own server, as this one is gone when the loop body
        // ends.
        sender.cleanHost();
        EXPECT_NE(log.find("ok send compeled"), std::string::npos) << log;
        EXPECT_NE(
            log.find("response code:HTTP Status Code:" + std::to_string(c.status) + " , tag = ok"),
            std::string::npos)
            << log;
        EXPECT_NE(log.find(c.verdict), std::string::npos) << log;
    }
}

TEST_F(LogSenderTest, ADeadServerOnlyLogsAFailure) {
    sender.addHost("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::deadPort()));
    testing::internal::CaptureStderr();
    sender.send();
    // No request line will ever arrive to wait for, so a fixed 100 frames, at least half a second,
    // give the connection time to fail.
    for (int i = 0; i < 100; ++i) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("failed"), std::string::npos) << log;
}

TEST_F(LogSenderTest, ALongTagIsLoggedWholeWithoutOverrunningTheLine) {
    auto* request = new ng::HttpRequest();
    std::string tag(200, 't');
    request->setTag(tag);
    auto* response = new ng::HttpResponse(request, 503, true, {}, "");
    testing::internal::CaptureStderr();
    // The callback is called directly, with no server or frames involved.
    sender.onReceiveHttpResponse(ng::HttpClient::getInstance(), response);
    std::string log = testing::internal::GetCapturedStderr();
    // The newline right after the 200 characters shows that the tag was not cut short.
    EXPECT_NE(log.find("response code:HTTP Status Code:503 , tag = " + tag + "\n"),
              std::string::npos);
    response->release();
    request->release();
    sender.onReceiveHttpResponse(nullptr, nullptr);  // no response: nothing to do
}

TEST_F(LogSenderTest, AnOwnerIsCurrentWhileItLivesAndItsReportUnderWayKeepsItsSender) {
    LoopbackHttpServer server(404, "");
    // Declared outside the block so that it can be asked after the nested services are gone.
    ng::WeakHandle<LogSender> nestedSender;
    {
        GameServices nested;
        LogSender* mine = LogSender::getInstance();
        EXPECT_NE(mine, &sender);
        nestedSender = ng::WeakHandle<LogSender>(mine);
        mine->addHost(server.url(""));
        mine->send();
    }
    EXPECT_EQ(LogSender::getInstance(), &sender);
    // No frame has run, so the answer has not been handed back: the request still holds the
    // sender its callback answers to.
    EXPECT_FALSE(nestedSender.expired());
}

}  // namespace

}  // namespace nestguard
