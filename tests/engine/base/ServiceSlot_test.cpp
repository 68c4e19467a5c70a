#include "engine/base/ServiceSlot.h"

#include <SDL_log.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/OwnedService.h"

namespace nestguard::slot_test {

// A service of its own, so that no other test's owner can be in its slot.
struct Lonely {
    int value = 7;
};

TEST(ServiceSlot, AnOwnerIsCurrentWhileItLivesAndNestedOwnersGoInTurn) {
    ng::OwnedService<Lonely> outer;
    EXPECT_EQ(&ng::ServiceSlot<Lonely>::current(), &outer.get());
    {
        ng::OwnedService<Lonely> inner;
        EXPECT_EQ(&ng::ServiceSlot<Lonely>::current(), &inner.get());
    }
    EXPECT_EQ(&ng::ServiceSlot<Lonely>::current(), &outer.get());
}

TEST(ServiceSlot, NamesItsServiceAsTheCodeSpellsIt) {
    EXPECT_EQ(ng::ServiceSlot<Lonely>::name(), "nestguard::slot_test::Lonely");
}

#ifndef NDEBUG
// A set-up that forgot an owner stops at the first use, naming what is missing, instead of
// running on a silent stand-in that the rest of the program never sees.
TEST(ServiceSlotDeathTest, ADebugBuildStopsAtAServiceNoOwnerInstalled) {
    EXPECT_DEATH(ng::ServiceSlot<Lonely>::current(),
                 "no owner has installed the service nestguard::slot_test::Lonely; stopping");
}
#else
void hear(void* userdata, int, SDL_LogPriority, const char* message) {
    static_cast<std::vector<std::string>*>(userdata)->push_back(message);
}

TEST(ServiceSlot, AReleaseBuildSaysSoOnceAndGoesOnWithOneInstance) {
    ng::log("routed");  // the first line sets the desktop's output up
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previous, &previousData);
    std::vector<std::string> heard;
    SDL_LogSetOutputFunction(hear, &heard);
    Lonely& first = ng::ServiceSlot<Lonely>::current();
    Lonely& second = ng::ServiceSlot<Lonely>::current();
    SDL_LogSetOutputFunction(previous, previousData);

    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.value, 7);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "no owner has installed the service nestguard::slot_test::Lonely; "
                         "using one of its own"}));
}
#endif

}  // namespace nestguard::slot_test
