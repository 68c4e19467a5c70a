// A monster.xml that cannot be read is no empty level: no battle starts, nothing is won and
// the profile keeps its progress.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Args = std::vector<std::string>;

std::string shippedLevelScripts() {
    std::ifstream in(NG_SOURCE_DIR "/assets/monster.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An asset folder like the shipped one but for its monster.xml, which holds `text`: every
// other entry links to the shipped one.
fs::path assetsWithLevelScripts(const std::string& name, const std::string& text) {
    fs::path root = tempPath(name);
    // Clears what an earlier run may have left: create_symlink throws if the link already exists.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(NG_SOURCE_DIR "/assets")) {
        // Leaving out this entry matters for more than the test's result. Were it linked, the
        // write below would follow the link and overwrite the shipped monster.xml.
        if (entry.path().filename() != "monster.xml") {
            // The link stores the path as it is, so NG_SOURCE_DIR must be absolute; a relative
            // target would be resolved from the new folder.
            fs::create_symlink(entry.path(), root / entry.path().filename());
        }
    }
    std::ofstream(root / "monster.xml", std::ios::binary) << text;
    return root;
}

}  // namespace

// Crosses three kinds of unreadable file with two ways into a battle, six runs in all, each from a
// freshly written profile.
TEST(UnreadableLevelScripts, NoBattleStartsAndNothingIsWon) {
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    // The garbage is given with its length, 16, because it contains zero bytes: built from the
    // bare literal, the string would end after the first 8. The truncated text is the first 4000
    // bytes of the real file, so it starts out as good XML.
    const Case cases[] = {
        {"empty", "", "monster.xml: the file is empty"},
        {"truncated", shippedLevelScripts().substr(0, 4000), "monster.xml: cut short"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "monster.xml: not XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path assets = assetsWithLevelScripts(std::string("unreadable_") + c.name, c.text);
        fs::path profile = tempPath(std::string("unreadable_") + c.name + ".json");
        struct Run {
            Args args;
            int level;
        };
        // A battle asked for on the command line, and the prologue a first run starts with.
        const Run runs[] = {
            {{"--level", "5"}, 5},
            {{}, 500},
        };
        for (const Run& r : runs) {
            SCOPED_TRACE(r.level);
            std::ofstream(profile) << (r.level == 5 ? R"({"gameLevel": 5})" : "{}");
            Args args = {"--headless",    "--frames",  "600",           "--assets",
                         assets.string(), "--profile", profile.string()};
            args.insert(args.end(), r.args.begin(), r.args.end());
            ProgramRun run = runProgram(args);
            // An unreadable level script does not end the program with an error code; the fault
            // shows only in the error text.
            ASSERT_EQ(run.exitStatus, 0) << run.errText;
            EXPECT_NE(run.errText.find(c.fault), std::string::npos) << run.errText;
            EXPECT_NE(run.errText.find("battle: level " + std::to_string(r.level) +
                                       " does not start: its level script cannot be read"),
                      std::string::npos)
                << run.errText;
            EXPECT_TRUE(eventsOf(run, "battle_start").empty());
            EXPECT_TRUE(eventsOf(run, "battle_end").empty());
            // Other keys may be written during the run; only progress is barred.
            for (const json& write : eventsOf(run, "profile")) {
                EXPECT_NE(write["key"], "gameLevel") << write.dump();
            }
            std::ifstream kept(profile);
            // A missing key reads as 0, which is what the prologue's "{}" must still give. Text
            // that is no JSON object makes value() throw.
            EXPECT_EQ(json::parse(kept, nullptr, false).value("gameLevel", 0),
                      r.level == 5 ? 5 : 0);
        }
        // Removes the links themselves and leaves the shipped files they point to.
        fs::remove_all(assets);
        fs::remove(profile);
    }
}
