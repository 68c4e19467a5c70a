/*
 * Checks the static table through which the engine calls host methods: a method is registered
 * under class, name and signature, and looked up by the same three. A miss gives nullopt for a
 * string method and false for a void one. The table is shared by the whole process, so the fixture
 * empties it before and after each test.
 */
#include "engine/host/HostBridge.h"

#include <gtest/gtest.h>

namespace nestguard {

using ng::HostBridge;

namespace {

constexpr const char* kString = "()Ljava/lang/String;";
constexpr const char* kVoid = "()V";

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { HostBridge::clear(); }
    void TearDown() override { HostBridge::clear(); }
};

TEST_F(HostBridgeTest, MethodsAreFoundByClassNameAndSignature) {
    int calls = 0;
    HostBridge::registerStringMethod("HostActivity", "getDeviceId", kString, [] { return "d1"; });
    HostBridge::registerVoidMethod("HostActivity", "showAdvert", kVoid, [&] { ++calls; });

    EXPECT_EQ(HostBridge::callStringMethod("HostActivity", "getDeviceId", kString), "d1");
    EXPECT_TRUE(HostBridge::callVoidMethod("HostActivity", "showAdvert", kVoid));
    EXPECT_EQ(calls, 1);

    struct Miss {
        const char* cls;
        const char* name;
        const char* signature;
    };
    // Each row spoils one part of the key: the class, the letter case of the name, or the
    // signature, which last takes the form that void methods use.
    const Miss misses[] = {
        {"OtherActivity", "getDeviceId", kString},
        {"HostActivity", "getdeviceid", kString},
        {"HostActivity", "getDeviceId", "()I"},
        {"HostActivity", "getDeviceId", kVoid},
    };
    for (const Miss& miss : misses) {
        SCOPED_TRACE(std::string(miss.cls) + "." + miss.name + miss.signature);
        EXPECT_FALSE(HostBridge::hasMethod(miss.cls, miss.name, miss.signature));
        EXPECT_EQ(HostBridge::callStringMethod(miss.cls, miss.name, miss.signature), std::nullopt);
        EXPECT_FALSE(HostBridge::callVoidMethod(miss.cls, miss.name, miss.signature));
    }
    // A string method is not callable as a void one, nor the other way round.
    EXPECT_FALSE(HostBridge::callVoidMethod("HostActivity", "getDeviceId", kString));
    // The key matches the registration exactly, so only the kind of method can make this miss; the
    // unchanged counter shows the function did not run.
    EXPECT_EQ(HostBridge::callStringMethod("HostActivity", "showAdvert", kVoid), std::nullopt);
    EXPECT_EQ(calls, 1);
}

TEST_F(HostBridgeTest, LookupHappensAtEveryCall) {
    EXPECT_FALSE(HostBridge::hasMethod("HostActivity", "getLocalDate", kString));
    HostBridge::registerStringMethod("HostActivity", "getLocalDate", kString, [] { return "a"; });
    EXPECT_TRUE(HostBridge::hasMethod("HostActivity", "getLocalDate", kString));
    EXPECT_EQ(HostBridge::callStringMethod("HostActivity", "getLocalDate", kString), "a");

    // The same key again replaces the function instead of adding a second one or keeping the
    // first.
    HostBridge::registerStringMethod("HostActivity", "getLocalDate", kString, [] { return "b"; });
    EXPECT_EQ(HostBridge::callStringMethod("HostActivity", "getLocalDate", kString), "b");

    // A null function takes the method away, so hasMethod does not report something that cannot be
    // called.
    HostBridge::registerStringMethod("HostActivity", "getLocalDate", kString, nullptr);
    EXPECT_FALSE(HostBridge::hasMethod("HostActivity", "getLocalDate", kString));

    HostBridge::registerVoidMethod("HostActivity", "exitGame", kVoid, [] {});
    HostBridge::clear();
    EXPECT_FALSE(HostBridge::callVoidMethod("HostActivity", "exitGame", kVoid));
}

TEST_F(HostBridgeTest, AMethodMayReplaceItselfWhileRunning) {
    // The inner call overwrites the table entry whose function is still running, so the bridge
    // must keep that function alive until it returns. The second call then finds the empty
    // replacement.
    HostBridge::registerVoidMethod("HostActivity", "exitGame", kVoid, [] {
        HostBridge::registerVoidMethod("HostActivity", "exitGame", kVoid, [] {});
    });
    EXPECT_TRUE(HostBridge::callVoidMethod("HostActivity", "exitGame", kVoid));
    EXPECT_TRUE(HostBridge::callVoidMethod("HostActivity", "exitGame", kVoid));
}

}  // namespace

}  // namespace nestguard
