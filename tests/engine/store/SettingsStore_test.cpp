#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/EventLog.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using ng::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (scratch_ / "profile.json").string();
        store_ = SettingsStore::getInstance();
        store_->setFilePath(path_);
    }
    void TearDown() override {
        ng::EventLog::getInstance().setSink(nullptr);
        store_->setFilePath("");
    }
    void writeRaw(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    static nlohmann::json parseFile(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }

    ScratchFolder scratch_;
    std::string path_;
    SettingsStore* store_ = nullptr;
};

TEST_F(SettingsStoreTest, TypedValuesSurviveARestart) {
    EXPECT_EQ(store_->getIntegerForKey("gold", 7), 7);
    EXPECT_TRUE(store_->getBoolForKey("firstInDiscountShop", true));
    EXPECT_EQ(store_->getStringForKey("discountPrice3", ""), "");
    EXPECT_FALSE(fs::exists(path_)) << "reading alone creates no file";

    EXPECT_TRUE(store_->setIntegerForKey("gold", -1250));
    EXPECT_TRUE(store_->setBoolForKey("weapon2", true));
    EXPECT_TRUE(store_->setBoolForKey("firstInDiscountShop", false));
    EXPECT_TRUE(store_->setStringForKey("discountPrice3", "1 200"));
    EXPECT_TRUE(store_->setStringForKey("name", "\xe8\x9b\x8b \"quoted\"\n"));
    EXPECT_TRUE(store_->setIntegerForKey("gold", 2147483647));

    store_->reload();
    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 2147483647);
    EXPECT_TRUE(store_->getBoolForKey("weapon2", false));
    EXPECT_FALSE(store_->getBoolForKey("firstInDiscountShop", true));
    EXPECT_EQ(store_->getStringForKey("discountPrice3", ""), "1 200");
    EXPECT_EQ(store_->getStringForKey("name", ""), "\xe8\x9b\x8b \"quoted\"\n");

    // A key read as another type than it holds gives the default.
    EXPECT_EQ(store_->getIntegerForKey("weapon2", 5), 5);
    EXPECT_FALSE(store_->getBoolForKey("gold", false));
    EXPECT_EQ(store_->getStringForKey("gold", "d"), "d");
}

TEST_F(SettingsStoreTest, ValuesOutsideTheIntRangeGiveTheDefault) {
    writeRaw(R"({"big": 3000000000, "small": -3000000000, "real": 2.5, "ok": -4})");
    EXPECT_EQ(store_->getIntegerForKey("big", 1), 1);
    EXPECT_EQ(store_->getIntegerForKey("small", 1), 1);
    EXPECT_EQ(store_->getIntegerForKey("real", 1), 1);
    EXPECT_EQ(store_->getIntegerForKey("ok", 1), -4);
}

TEST_F(SettingsStoreTest, UnreadableFilesAreSetAsideAndDefaultsComeBack) {
    struct Case {
        const char* what;
        std::string contents;
    };
    const Case cases[] = {
        {"truncated", R"({"gold": 12, "diam)"},
        {"empty", ""},
        {"not an object", "[1, 2, 3]"},
        {"binary", std::string("\x00\xff\xfe{", 4)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        writeRaw(c.contents);
        store_->reload();
        EXPECT_EQ(store_->getIntegerForKey("gold", 3), 3);
        const std::string aside = path_ + ".corrupt-" + std::to_string(n);
        ASSERT_TRUE(fs::exists(aside));
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.contents)
            << "the unreadable file is kept as it was";
        EXPECT_FALSE(fs::exists(path_));

        EXPECT_TRUE(store_->setIntegerForKey("gold", 9));
        EXPECT_EQ(parseFile(path_).value("gold", 0), 9);
        fs::remove(path_);
    }
}

TEST_F(SettingsStoreTest, MissingFolderIsCreatedOnFirstWrite) {
    const std::string nested = (scratch_ / "a/b/c/profile.json").string();
    store_->setFilePath(nested);
    EXPECT_TRUE(store_->setBoolForKey("NeedLead", true));
    EXPECT_TRUE(parseFile(nested).value("NeedLead", false));
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheValueForThisRun) {
    // The store's folder would have to live inside a plain file: nothing can be written.
    std::ofstream(scratch_ / "plain") << "x";
    store_->setFilePath((scratch_ / "plain/profile.json").string());
    EXPECT_FALSE(store_->setIntegerForKey("gold", 4));
    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 4);
}

TEST_F(SettingsStoreTest, EveryWriteEmitsAProfileEventWithTheTypedValue) {
    std::vector<nlohmann::json> events;
    ng::EventLog::getInstance().setSink(
        [&](const std::string& line) { events.push_back(nlohmann::json::parse(line)); });
    store_->setIntegerForKey("gold", 30);
    store_->setBoolForKey("leaded1", true);
    store_->setStringForKey("discountPrice0", "0 5");
    store_->setIntegerForKey("gold", 30);

    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["event"], "profile");
    EXPECT_EQ(events[0]["key"], "gold");
    EXPECT_EQ(events[0]["value"], 30);
    EXPECT_EQ(events[1]["value"], true);
    EXPECT_EQ(events[2]["value"], "0 5");
    EXPECT_EQ(events[3]["key"], "gold") << "writing the same value again is still a write";
}

// A child process writes an ever-growing counter; once it has finished its first write the
// parent kills it at a random moment. Wherever the kill lands, the file must parse and hold
// that first value or a later one, together with the rest of the profile.
TEST_F(SettingsStoreTest, KilledWriterLeavesTheOldOrTheNewFile) {
    const std::string padding(64 * 1024, 'p');
    store_->setStringForKey("padding", padding);
    store_->setIntegerForKey("counter", 0);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int last = 0;
    constexpr int kRounds = 150;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SettingsStore* store = SettingsStore::getInstance();
            store->setFilePath(path_);
            int value = store->getIntegerForKey("counter", -1) + 1;
            store->setIntegerForKey("counter", value);
            (void)!::write(ready[1], "w", 1);
            for (++value;; ++value) {
                store->setIntegerForKey("counter", value);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        const bool wrote = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(wrote) << "round " << round << ": the writer died before its first write";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        nlohmann::json file = parseFile(path_);
        ASSERT_TRUE(file.is_object()) << "round " << round;
        ASSERT_TRUE(file["counter"].is_number_integer()) << "round " << round;
        const int counter = file["counter"].get<int>();
        ASSERT_GT(counter, last) << "round " << round << ": a finished write was lost";
        ASSERT_EQ(file.value("padding", ""), padding) << "round " << round;
        last = counter;
    }

    store_->reload();
    EXPECT_EQ(store_->getIntegerForKey("counter", -1), last);
    for (const auto& entry : fs::directory_iterator(scratch_.path())) {
        EXPECT_EQ(entry.path().string(), path_) << "temporary files of killed writes are cleaned";
    }
}

}  // namespace
