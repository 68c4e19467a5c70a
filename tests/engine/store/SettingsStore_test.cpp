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
#include <vector>

#include "engine/base/EventLog.h"
#include "support/ScratchFolder.h"

namespace nestguard {
namespace fs = std::filesystem;
using ng::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (scratch_ / "profile.json").string();
        store_ = SettingsStore::getInstance();
        // Setting the path does not read the file yet, so a test can still put its own text there
        // with writeRaw() before it first asks for a value.
        store_->setFilePath(path_);
    }
    void TearDown() override {
        // The store outlives the test, but the observer may refer to locals of the test body,
        // which are already gone here. It must be detached before anything else can write.
        store_->setWriteObserver(nullptr);
        store_->setFilePath("");
    }
    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // store finds the whole text. Earlier contents are replaced.
    void writeRaw(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    // Exceptions are turned off: text that does not parse gives a discarded value, for which
    // is_object() is false. Calling value() on such a result would still throw.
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
    // A three-byte UTF-8 character, quotes and a line break. The quotes and the break must be
    // escaped inside a JSON string and come back as they were.
    EXPECT_TRUE(store_->setStringForKey("name", "\xe8\x9b\x8b \"quoted\"\n"));
    // The second number set for this key, the largest int, has to replace -1250 and survive the
    // reload.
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

// The store keeps integers within the int range, booleans and strings. Anything else in the
// file is left out with a log line; the file as it was is kept beside it and the rest is
// written back at once.
// The file is UTF-8: a key or text that is not (a cut-off character, a stray byte) is kept as
// the file can hold it, so that this run and the next read the same.
TEST_F(SettingsStoreTest, ATextThatIsNotUtf8ReadsTheSameBeforeAndAfterARestart) {
    struct Case {
        std::string key;
        std::string text;
        std::string kept;
    };
    const std::string replacement = "\xef\xbf\xbd";  // U+FFFD
    // A cut-off character becomes one replacement, not one for each byte: two bytes of a
    // three-byte sequence are kept as a single U+FFFD. A stray byte between two letters is
    // replaced alone. In the last case the key is the broken part and its text stays whole. The
    // second text is split into two literals because a "b" directly after \xff would be taken as
    // one more hex digit.
    std::vector<Case> cases = {
        {"cut", "\xe8\x9b", replacement},
        {"stray",
         "a\xff"
         "b",
         "a" + replacement + "b"},
        {"key\xce", "ok", "ok"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(store_->setStringForKey(c.key, c.text)) << c.key;
        // The read uses the same raw key as the write, so a broken key has to be mended alike in
        // both, or the value could not be found again.
        EXPECT_EQ(store_->getStringForKey(c.key, "?"), c.kept) << c.key;
    }
    store_->reload();
    for (const Case& c : cases) {
        EXPECT_EQ(store_->getStringForKey(c.key, "?"), c.kept) << c.key << " after a restart";
    }
}

TEST_F(SettingsStoreTest, ValuesOfOtherTypesAreLeftOutAndTheFileKeptAside) {
    const std::string original =
        R"({"big": 3000000000, "small": -3000000000, "real": 2.5, "none": null, "list": [1],
            "object": {"a": 1}, "ok": -4, "on": true, "name": "egg"})";
    writeRaw(original);
    testing::internal::CaptureStderr();
    // This read loads the file, so the lines about values left out fall inside the capture.
    // 3000000000 is above 2147483647; it is dropped, not wrapped or clamped, and the default 1
    // comes back.
    EXPECT_EQ(store_->getIntegerForKey("big", 1), 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store_->getIntegerForKey("small", 1), 1);
    EXPECT_EQ(store_->getIntegerForKey("real", 1), 1);
    EXPECT_EQ(store_->getIntegerForKey("ok", 1), -4);
    for (const char* line :
         {"\"big\" holds an integer beyond the int range", "\"real\" holds a fraction",
          "\"none\" holds null", "\"list\" holds a list", "\"object\" holds an object"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // The test has set nothing, so loading alone must have rewritten the file. Comparing parsed
    // objects leaves spacing and key order out of it.
    EXPECT_EQ(parseFile(path_), nlohmann::json::parse(R"({"ok": -4, "on": true, "name": "egg"})"));
    std::ifstream aside(path_ + ".corrupt-1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), original);
}

// A profile nested a hundred thousand levels deep (twenty thousand made every write a 400 MB
// file) is read, written and read again like any other.
TEST_F(SettingsStoreTest, ADeeplyNestedProfileIsCleanedOnce) {
    constexpr int kLevels = 100000;
    writeRaw(R"({"gold": 12, "deep": )" + std::string(kLevels, '[') + std::string(kLevels, ']') +
             "}");
    testing::internal::CaptureStderr();
    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 12);
    EXPECT_TRUE(store_->setIntegerForKey("gameLevel", 3));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"deep\" holds a list"), std::string::npos) << log;
    // Two short values remain, about 25 characters without spacing, so the limit of 100 shows that
    // none of the nested text was written back.
    EXPECT_LT(fs::file_size(path_), 100u);
    // The copy holds the brackets, one opening and one closing for each level, and 22 other
    // characters: 21 before the first bracket and the final brace.
    EXPECT_EQ(fs::file_size(path_ + ".corrupt-1"), 2u * kLevels + 22);

    store_->reload();
    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 12);
    EXPECT_EQ(store_->getIntegerForKey("gameLevel", 0), 3);
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-2")) << "the cleaned file needs no more care";
}

// A value of another type than the one asked for gives the default and says so, once.
TEST_F(SettingsStoreTest, AReadOfAnotherTypeIsLoggedOnce) {
    writeRaw(R"({"gameLevel": "1", "NeedLead": 1, "discountPrice0": false})");
    testing::internal::CaptureStderr();
    // No conversion is tried: the text "1" does not count as 1, and below, the number 1 does not
    // count as true.
    EXPECT_EQ(store_->getIntegerForKey("gameLevel", 0), 0);
    EXPECT_EQ(store_->getIntegerForKey("gameLevel", 0), 0);
    EXPECT_FALSE(store_->getBoolForKey("NeedLead", false));
    EXPECT_EQ(store_->getStringForKey("discountPrice0", ""), "");
    std::string log = testing::internal::GetCapturedStderr();
    const std::string gameLevel = "\"gameLevel\" holds \"1\", not an integer";
    EXPECT_NE(log.find(gameLevel), std::string::npos) << log;
    // The first and the last match are at the same place, so the line occurs once although the key
    // was read twice.
    EXPECT_EQ(log.find(gameLevel), log.rfind(gameLevel)) << log;
    EXPECT_NE(log.find("\"NeedLead\" holds 1, not true or false"), std::string::npos) << log;
    EXPECT_NE(log.find("\"discountPrice0\" holds false, not a string"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1")) << "typed values of any type are kept";
}

TEST_F(SettingsStoreTest, UnreadableFilesAreSetAsideAndDefaultsComeBack) {
    struct Case {
        const char* what;
        std::string contents;
    };
    // The texts fail in different ways: cut off inside a key, no JSON at all, valid JSON that is
    // not an object, and bytes that are not text. The last one needs its length given, because its
    // leading zero byte would otherwise end the string at once. In the first, the complete "gold"
    // entry before the cut is not rescued either.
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
        // The store still holds the 9 set in the round before; without the reload the new contents
        // would not be looked at.
        store_->reload();
        EXPECT_EQ(store_->getIntegerForKey("gold", 3), 3);
        // The number goes up with each file set aside, so an earlier copy is not overwritten.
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
    // The result tells the caller that nothing was saved; the value is taken into memory all the
    // same.
    EXPECT_FALSE(store_->setIntegerForKey("gold", 4));
    EXPECT_EQ(store_->getIntegerForKey("gold", 0), 4);
}

// A folder that cannot take the file (here it would have to live inside a plain file) costs
// one log line however many writes fail; once it can, the next write stores every change.
TEST_F(SettingsStoreTest, FailingWritesLogOnceAndTheFirstWriteThatWorksStoresEveryChange) {
    const fs::path blocker = scratch_ / "plain";
    std::ofstream(blocker) << "x";
    const std::string path = (blocker / "profile.json").string();
    store_->setFilePath(path);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store_->setIntegerForKey("gold", 4));
    EXPECT_FALSE(store_->setIntegerForKey("diamond", 2));
    EXPECT_FALSE(store_->setBoolForKey("NeedLead", true));
    fs::remove(blocker);
    // With the plain file gone, a folder can be made in its place. This call sets one key, but the
    // three changes that failed before must reach the file with it.
    EXPECT_TRUE(store_->setIntegerForKey("gameLevel", 3));
    const std::string log = testing::internal::GetCapturedStderr();

    // The whole log is compared, so a second failure line, or a missing line about the recovery,
    // would fail the test.
    EXPECT_EQ(log, "SettingsStore: cannot write \"" + path +
                       "\": Not a directory; the file keeps its earlier contents, and changes hold "
                       "for this run only until a write succeeds\n"
                       "SettingsStore: \"" +
                       path + "\" is written again, with every change of this run\n");
    nlohmann::json file = parseFile(path);
    EXPECT_EQ(file.value("gold", 0), 4);
    EXPECT_EQ(file.value("diamond", 0), 2);
    EXPECT_TRUE(file.value("NeedLead", false));
    EXPECT_EQ(file.value("gameLevel", 0), 3);
}

TEST_F(SettingsStoreTest, EveryWriteIsToldToTheWriteObserverWithTheTypedValue) {
    std::vector<std::pair<std::string, nlohmann::json>> writes;
    store_->setWriteObserver([&](const std::string& key, const nlohmann::json& value) {
        writes.emplace_back(key, value);
    });
    store_->setIntegerForKey("gold", 30);
    store_->setBoolForKey("leaded1", true);
    store_->setStringForKey("discountPrice0", "0 5");
    store_->setIntegerForKey("gold", 30);

    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].first, "gold");
    EXPECT_EQ(writes[0].second, 30);
    // A JSON boolean equals only a boolean, so this would fail if the observer were told 1 instead
    // of true.
    EXPECT_EQ(writes[1].second, true);
    EXPECT_EQ(writes[2].second, "0 5");
    EXPECT_EQ(writes[3].first, "gold") << "writing the same value again is still a write";
}

// A purchase touches several keys: while its batch lives the file keeps the old profile and
// reads see the new values; its end writes them all at once, an inner batch deferring to the
// outer one. The observer still hears each key.
TEST_F(SettingsStoreTest, ABatchReachesTheFileWholeWhenItsOutermostBatchEnds) {
    store_->setIntegerForKey("gold", 500);
    std::vector<std::string> heard;
    store_->setWriteObserver(
        [&](const std::string& key, const nlohmann::json&) { heard.push_back(key); });
    {
        SettingsStore::Batch purchase(store_);
        EXPECT_TRUE(store_->setIntegerForKey("gold", 100));
        EXPECT_TRUE(store_->setBoolForKey("weapon1", true));
        {
            SettingsStore::Batch inner(store_);
            store_->setIntegerForKey("weapon1_level", 1);
        }
        EXPECT_EQ(store_->getIntegerForKey("gold", 0), 100) << "a read sees the batch";
        EXPECT_EQ(store_->getIntegerForKey("weapon1_level", 0), 1);
        nlohmann::json before = parseFile(path_);
        EXPECT_EQ(before.value("gold", 0), 500) << "nothing on disk before the batch ends";
        EXPECT_FALSE(before.contains("weapon1_level")) << "an inner batch writes nothing";
    }
    nlohmann::json after = parseFile(path_);
    EXPECT_EQ(after.value("gold", 0), 100);
    EXPECT_TRUE(after.value("weapon1", false));
    EXPECT_EQ(after.value("weapon1_level", 0), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"gold", "weapon1", "weapon1_level"}));

    const auto written = fs::last_write_time(path_);
    { SettingsStore::Batch empty(store_); }
    EXPECT_EQ(fs::last_write_time(path_), written) << "a batch that changed nothing writes nothing";
}

// A child process writes an ever-growing counter; once it has finished its first write the
// parent kills it at a random moment. Wherever the kill lands, the file must parse and hold
// that first value or a later one, together with the rest of the profile.
TEST_F(SettingsStoreTest, KilledWriterLeavesTheOldOrTheNewFile) {
    // The 64 KB text makes each write longer, which gives a kill more chance to land in the middle
    // of one.
    const std::string padding(64 * 1024, 'p');
    store_->setStringForKey("padding", padding);
    store_->setIntegerForKey("counter", 0);

    // The fixed seed repeats the same delays in each run, but where a kill lands still depends on
    // scheduling.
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
            // The child inherits the parent's store, whose counter stays at 0 in memory. Setting
            // the path again must make it read the file; otherwise each child would count from 1
            // and fall behind the numbers of earlier rounds.
            store->setFilePath(path_);
            int value = store->getIntegerForKey("counter", -1) + 1;
            store->setIntegerForKey("counter", value);
            (void)!::write(ready[1], "w", 1);
            // The loop has no end, so the child can leave only by being killed and never runs the
            // rest of the test.
            for (++value;; ++value) {
                store->setIntegerForKey("counter", value);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own writing end, so a child that dies early gives end of file
        // here instead of blocking the read for good.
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
        // The first write of a child was finished before it signalled. If the last round left 7,
        // the child reads 7 and writes 8 before the byte is sent, so the file must hold 8 or more.
        ASSERT_GT(counter, last) << "round " << round << ": a finished write was lost";
        ASSERT_EQ(file.value("padding", ""), padding) << "round " << round;
        last = counter;
    }

    // The parent's memory still has the counter it set before the first round.
    store_->reload();
    EXPECT_EQ(store_->getIntegerForKey("counter", -1), last);
    for (const auto& entry : fs::directory_iterator(scratch_.path())) {
        EXPECT_EQ(entry.path().string(), path_) << "temporary files of killed writes are cleaned";
    }
}

}  // namespace

}  // namespace nestguard
