/*
 * Checks ng::log from both ends. The first test swaps SDL's output function for hear, which
 * collects each message in a vector, and then puts the old one back. The second leaves the output
 * alone and reads what reaches standard error.
 */
#include "engine/base/Log.h"

#include <SDL_log.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nestguard {

namespace {

struct Heard {
    int category;
    SDL_LogPriority priority;
    std::string message;
};

void hear(void* userdata, int category, SDL_LogPriority priority, const char* message) {
    static_cast<std::vector<Heard>*>(userdata)->push_back({category, priority, message});
}

TEST(Log, GoesThroughSdlsLogAsAnApplicationMessage) {
    ng::log("routed");  // the first line sets the desktop's output up
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previous, &previousData);
    std::vector<Heard> heard;
    SDL_LogSetOutputFunction(hear, &heard);
    ng::log("GUIReader: no widget \"%s\" in %d files", "close", 3);
    // The old output goes back before the assertions: ASSERT_EQ returns at once when it fails, and
    // SDL would then keep a pointer to the destroyed vector heard.
    SDL_LogSetOutputFunction(previous, previousData);

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].category, SDL_LOG_CATEGORY_APPLICATION);
    EXPECT_EQ(heard[0].priority, SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(heard[0].message, "GUIReader: no widget \"close\" in 3 files");
}

TEST(Log, ADesktopSeesEachMessageAloneOnALineOfStandardError) {
    const std::string longText(5000, 'x');
    ::testing::internal::CaptureStderr();
    ng::log("SettingsStore: cannot write \"%s\": %s", "p.json", "No space left on device");
    ng::log("%s", longText.c_str());
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "SettingsStore: cannot write \"p.json\": No space left on device\n" + longText + "\n");
}

}  // namespace

}  // namespace nestguard
