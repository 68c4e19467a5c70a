/*
 * Checks the calls a desktop host answers through the bridge: the local date, a device id kept in
 * a file, an advert and the exit. The fixture installs the host with an id file in a scratch
 * folder and a handler that counts exits, and the tests call by class name, method name and
 * signature. Installing again stands for a new run, which has to find the id in the file or make a
 * fresh one.
 */
#include "engine/host/DesktopHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/Clock.h"
#include "engine/host/HostBridge.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace fs = std::filesystem;
using ng::HostBridge;

namespace {

// A JNI method signature: no arguments, a Java String returned.
constexpr const char* kString = "()Ljava/lang/String;";

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        idFile_ = (scratch_ / "device-id").string();
        ng::DesktopHost::install(idFile_, [this] { ++exits_; });
    }
    void TearDown() override {
        // The installed exit handler holds this fixture's address, so the bridge is emptied before
        // the fixture goes away. The clock is shared by the whole process, and a fixed time left
        // in it would carry over into later tests.
        HostBridge::clear();
        ng::Clock::getInstance().setReal();
    }
    static std::optional<std::string> deviceId() {
        return HostBridge::callStringMethod("HostActivity", "getDeviceId", kString);
    }

    ScratchFolder scratch_;
    std::string idFile_;
    int exits_ = 0;
};

TEST_F(DesktopHostTest, LocalDateComesFromTheEngineClock) {
    auto start = ng::Clock::parseLocal("2014-11-27 20:56:30");
    ASSERT_TRUE(start.has_value());
    ng::Clock::getInstance().setFixed(*start);
    EXPECT_EQ(HostBridge::callStringMethod("HostActivity", "getLocalDate", kString),
              "2014-11-27 20:56:30");
    // The clock then stands at 21:56:30.5, and the half second does not show in the answer.
    ng::Clock::getInstance().advance(3600.5);
    EXPECT_EQ(HostBridge::callStringMethod("HostActivity", "getLocalDate", kString),
              "2014-11-27 21:56:30");
}

TEST_F(DesktopHostTest, DeviceIdIsCreatedOnceAndKeptAcrossRuns) {
    auto first = deviceId();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(deviceId(), first);
    ASSERT_TRUE(fs::exists(idFile_));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside it";

    // A later run reads the same id back.
    HostBridge::clear();
    ng::DesktopHost::install(idFile_, nullptr);
    EXPECT_EQ(deviceId(), first);
}

TEST_F(DesktopHostTest, ADamagedIdFileIsLoggedAndReplacedByAFreshId) {
    // Text of the wrong length, an empty file, and 32 characters of which only the last is no
    // hexadecimal digit, so the right length alone is not enough.
    for (const char* damaged : {"garbage", "", "0123456789abcdef0123456789abcdeZ"}) {
        SCOPED_TRACE(damaged);
        std::ofstream(idFile_, std::ios::trunc) << damaged;
        ng::DesktopHost::install(idFile_, nullptr);
        testing::internal::CaptureStderr();
        auto fresh = deviceId();
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("holds no device id"), std::string::npos) << log;
        ASSERT_TRUE(fresh.has_value());
        EXPECT_EQ(fresh->size(), 32u);
        ng::DesktopHost::install(idFile_, nullptr);
        EXPECT_EQ(deviceId(), fresh) << "the fresh id was stored";
    }
}

// A file larger than any file of the game is not read (it would take the memory of the
// process) but replaced, as a damaged one is.
TEST_F(DesktopHostTest, AnIdFileTooLargeToReadIsReplacedByAFreshId) {
    std::ofstream(idFile_).close();
    // This is 4 GiB, far above the limit of 67108864 bytes (64 MiB). The shift is done in
    // uintmax_t because the result does not fit a 32-bit int.
    std::filesystem::resize_file(idFile_, std::uintmax_t{4} << 30);
    ng::DesktopHost::install(idFile_, nullptr);
    testing::internal::CaptureStderr();
    auto fresh = deviceId();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("holds more than 67108864 bytes"), std::string::npos) << log;
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->size(), 32u);
    EXPECT_EQ(std::filesystem::file_size(idFile_), 33u);
}

TEST_F(DesktopHostTest, DeviceIdHoldsForTheRunWhenItCannotBeStored) {
    // The folder's place is taken by a plain file.
    const fs::path blocked = scratch_ / "blocked";
    std::ofstream(blocked) << "x";
    ng::DesktopHost::install((blocked / "device-id").string(), nullptr);
    auto id = deviceId();
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->size(), 32u);
    // Nothing can be read back from disk here, so an equal answer means the host kept the id in
    // memory.
    EXPECT_EQ(deviceId(), id);
}

TEST_F(DesktopHostTest, AdvertAndExit) {
    EXPECT_TRUE(HostBridge::callVoidMethod("HostActivity", "showAdvert", "()V"));
    EXPECT_EQ(exits_, 0);
    EXPECT_TRUE(HostBridge::callVoidMethod("HostActivity", "exitGame", "()V"));
    EXPECT_EQ(exits_, 1);

    ng::DesktopHost::install(idFile_, nullptr);
    EXPECT_TRUE(HostBridge::callVoidMethod("HostActivity", "exitGame", "()V"))
        << "without an exit handler the call does nothing";
}

}  // namespace

}  // namespace nestguard
