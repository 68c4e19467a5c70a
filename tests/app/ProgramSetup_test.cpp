/*
 * Readies runs from parsed command lines and checks what prepareProgram leaves behind: host
 * methods in HostBridge, the clock, the seed of the random source and the device id file. Much of
 * that state belongs to the whole process, so the fixture resets the bridge and clock after each
 * test, and tests that ready several runs clear the bridge between them. The refusal tests look at
 * the same places to see that a failed start left nothing there. The battle speed test needs only
 * parseOptions and gameStart, so it does without the fixture.
 */
#include "app/ProgramSetup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/host/HostBridge.h"
#include "game/foundation/LogSender.h"
#include "support/GameTest.h"
#include "support/LoopbackHttpServer.h"

namespace nestguard {

namespace fs = std::filesystem;

namespace {

class ProgramSetupTest : public GameTest {
protected:
    void TearDown() override {
        // The bridge and the clock outlive the test: without these two resets, a later test could
        // meet this run's host methods or its fixed time.
        ng::HostBridge::clear();
        ng::Clock::getInstance().setReal();
        GameTest::TearDown();
    }

    // Readies a run as the program does for this command line; fails the test when it cannot.
    void prepare(const std::vector<std::string>& args) {
        std::string error;
        std::optional<Options> options = parseOptions(args, error);
        // A failed assertion leaves only this helper, not the test that called it. The test is
        // marked as failed but runs on.
        ASSERT_TRUE(options.has_value()) << error;
        ASSERT_TRUE(prepareProgram(*options, error)) << error;
    }

    // The request line of the level-won report as one endpoint receives it.
    std::string reportRequest() {
        // The server lives only for this call and is the single endpoint given to the sender, so
        // its request lines belong to this report alone.
        LoopbackHttpServer server(404, "");
        LogSender::getInstance()->sendLevelWonReport(4, {server.url("")});
        // The steady clock keeps the limit at two real seconds even though the run's own clock was
        // set by --clock.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (server.requestLines().empty() && std::chrono::steady_clock::now() < deadline) {
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The answer is handled on the main thread, within a frame.
        runFrames(10);
        std::vector<std::string> lines = server.requestLines();
        // Anything but exactly one request gives an empty string, so a lost or repeated report
        // makes the callers' searches fail.
        return lines.size() == 1 ? lines[0] : "";
    }

    static std::string readText(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ProgramSetupTest, TheReportCarriesTheClockDateAndTheDeviceIdKeptBesideTheProfile) {
    const fs::path profile = scratch() / "player" / "profile.json";
    // The folder must exist beforehand, because a start whose profile folder is missing is
    // refused.
    fs::create_directories(profile.parent_path());
    const std::vector<std::string> args = {"--clock",   "2024-05-01 12:00:00",
                                           "--profile", profile.string(),
                                           "--assets",  NG_SOURCE_DIR "/assets"};
    prepare(args);
    std::string first = reportRequest();
    // The blank arrives as %20 and each colon as %3A. The leading ? and closing & also pin the
    // date as the first parameter, with its whole value.
    EXPECT_NE(first.find("?localDate=2024-05-01%2012%3A00%3A00&"), std::string::npos) << first;

    const fs::path idFile = profile.parent_path() / "device-id";
    ASSERT_TRUE(fs::exists(idFile)) << "the id is kept beside the profile";
    std::string id = readText(idFile);
    // Line ends are dropped so that the length check counts the id alone and the id can be
    // searched for inside the request.
    while (!id.empty() && id.back() == '\n') {
        id.pop_back();
    }
    ASSERT_EQ(id.size(), 32u);
    // The blank after level=4 is the one that ends the target in an HTTP request line, so the
    // level is the last parameter and a value such as 40 would not match.
    EXPECT_NE(first.find("&deviceId=" + id + "&level=4 "), std::string::npos) << first;

    // The next run, a minute of play later, reads the same id back.
    ng::HostBridge::clear();
    prepare({"--clock", "2024-05-01 12:01:00", "--profile", profile.string(), "--assets",
             NG_SOURCE_DIR "/assets"});
    std::string second = reportRequest();
    EXPECT_NE(second.find("?localDate=2024-05-01%2012%3A01%3A00&deviceId=" + id + "&"),
              std::string::npos)
        << second;
}

// Battles start at the player's choice, but the bots' at x1 unless the run says otherwise.
TEST(GameStartTest, TheBotsPlayAtOneUnlessTheRunSetsTheSpeed) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> speed;
    };
    // An explicit --speed wins over the bots' default: --campaign-player 5 gives 1, and with
    // --speed 2 it gives 2.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--speed", "2"}, 2},
        {{"--autoplay"}, 1},
        {{"--campaign-player", "5"}, 1},
        {{"--campaign-player", "5", "--speed", "2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args.size() << " arguments");
        std::string error;
        std::optional<Options> options = parseOptions(c.args, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(gameStart(*options).battleSpeed, c.speed);
    }
}

// The run's random source is seeded once, as the run is readied: by --seed, else by the clock's
// start, so that a run on a fixed clock repeats without a seed too.
TEST_F(ProgramSetupTest, TheRunsRandomSourceIsSeededFromTheSeedElseFromTheClock) {
    // Parsed by the clock's own function, so the expected seed is right in whatever time zone the
    // test runs.
    const long clockStart = static_cast<long>(*ng::Clock::parseLocal("2024-05-01 12:00:00"));
    struct Case {
        std::vector<std::string> args;
        long seed;
    } const cases[] = {
        {{"--seed", "42", "--clock", "2024-05-01 12:00:00"}, 42},
        {{"--seed", "-7"}, -7},
        {{"--clock", "2024-05-01 12:00:00"}, clockStart},
    };
    ng::RandomSource& random = ng::RandomSource::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Puts the source in a state that no case expects, seeded with 1 and one draw along, so a
        // start that failed to seed it would be noticed.
        random.seed(1);
        random.below(100);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--profile", profilePath(), "--assets", NG_SOURCE_DIR "/assets"});
        prepare(args);
        EXPECT_EQ(random.getSeed(), c.seed);
        ng::RandomSource fresh;
        fresh.seed(c.seed);
        // Equal first draws show that nothing was drawn between the seeding and the end of the
        // preparation; getSeed alone would not tell.
        EXPECT_EQ(random.below(1000000), fresh.below(1000000)) << "the sequence starts again";
        ng::HostBridge::clear();
    }
}

TEST_F(ProgramSetupTest, TheGameAskingToExitEndsTheRun) {
    prepare({"--profile", profilePath(), "--assets", NG_SOURCE_DIR "/assets"});
    // Checked first, so that the ending seen below can only come from the exitGame call.
    EXPECT_FALSE(ng::Director::getInstance()->isEnding());
    EXPECT_TRUE(ng::HostBridge::callVoidMethod("HostActivity", "exitGame", "()V"));
    EXPECT_TRUE(ng::Director::getInstance()->isEnding());
}

TEST_F(ProgramSetupTest, ARefusedStartInstallsNothing) {
    // The folder exists but is empty, so the refusal concerns the missing monster.xml and not a
    // missing folder.
    const fs::path empty = scratch() / "no-assets";
    fs::create_directories(empty);
    std::string error;
    std::optional<Options> options = parseOptions(
        {"--assets", empty.string(), "--profile", profilePath(), "--level", "3"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_FALSE(prepareProgram(*options, error));
    EXPECT_NE(error.find("no monster.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("--assets DIR"), std::string::npos) << error;
    EXPECT_FALSE(ng::HostBridge::hasMethod("HostActivity", "getDeviceId", "()Ljava/lang/String;"));
}

// A --profile the program could not keep stops the start with one line naming it, and nothing
// is made for it: no folder, no file, no device id.
TEST_F(ProgramSetupTest, AProfileThatCannotBeKeptIsRefusedAndNothingIsMade) {
    const fs::path plainFile = scratch() / "plain";
    std::ofstream(plainFile) << "not a folder\n";
    const fs::path folderNamed = scratch() / "taken";
    fs::create_directories(folderNamed);
    struct Case {
        const char* what;
        fs::path profile;
        // A part of the message. A plain file in the folder's place gets the same reason as a
        // missing folder.
        const char* reason;
    };
    // The type is spelled out in each element because a loop over a braced list cannot deduce it
    // from nested braces.
    for (const Case& c :
         {Case{"a folder that does not exist", scratch() / "missing" / "deeper" / "profile.json",
               "does not exist"},
          Case{"a file where its folder should be", plainFile / "profile.json", "does not exist"},
          Case{"a folder where the file should be", folderNamed, "it is a folder"}}) {
        SCOPED_TRACE(c.what);
        ng::HostBridge::clear();
        std::string error;
        std::optional<Options> options = parseOptions(
            {"--profile", c.profile.string(), "--assets", NG_SOURCE_DIR "/assets"}, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_FALSE(prepareProgram(*options, error));
        EXPECT_NE(error.find("cannot keep the profile " + c.profile.string()), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(scratch() / "missing"));
        // This weighs most in the last case, where the parent is the scratch folder itself and a
        // device id could really have been written.
        EXPECT_FALSE(fs::exists(c.profile.parent_path() / "device-id"));
        EXPECT_FALSE(
            ng::HostBridge::hasMethod("HostActivity", "getDeviceId", "()Ljava/lang/String;"));
    }
}

}  // namespace

}  // namespace nestguard
