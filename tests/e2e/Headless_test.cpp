// The built program, run headless as scripts and the campaign simulator run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EventNames.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

using Args = std::vector<std::string>;

namespace fs = std::filesystem;

// The parent folders come first because opening an output stream does not create them. Binary mode
// keeps line ends as given, so a file can later be compared byte for byte with the text written
// here. The stream is a temporary, closed at the end of its statement, so the text is on file
// before a program run starts.
void writeWhole(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the program in another working directory.
ProgramRun runProgramIn(const fs::path& dir, const Args& args) {
    // The working directory belongs to the whole test process, so it is remembered here and put
    // back after the run. Otherwise relative paths in later tests would start from dir.
    const fs::path before = fs::current_path();
    // The folder has to exist before the switch, since current_path throws on a missing one.
    fs::create_directories(dir);
    fs::current_path(dir);
    ProgramRun run = runProgram(args);
    fs::current_path(before);
    return run;
}

// Parses with exceptions off, so a line that is not JSON becomes a discarded value instead of
// ending the test. It keeps its place in the result, one entry per line, and callers can find it
// with is_object().
std::vector<nlohmann::json> parsedLines(const ProgramRun& run) {
    std::vector<nlohmann::json> events;
    for (const std::string& line : run.outLines) {
        events.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return events;
}

// The result of the run's battle_end, or "" without one.
std::string battleResult(const ProgramRun& run) {
    std::vector<nlohmann::json> ends = eventsOf(run, "battle_end");
    // Only the first battle_end counts. A missing "result" also gives "", so a comparison with
    // "win" fails with a readable message instead of an exception.
    return ends.empty() ? "" : ends.front().value("result", "");
}

TEST(Headless, RunsTheAskedFramesAndPrintsOnlyEventLines) {
    ScratchFolder scratch;
    ProgramRun run = runProgram(
        with(gameArgs(scratch, "frames_profile.json"), {"--headless", "--frames", "120"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    ASSERT_FALSE(run.outLines.empty());
    // Starting from 0 admits the start-up lines of frame 0 and refuses a negative frame.
    long lastFrame = 0;
    bool sawScene = false;
    for (const nlohmann::json& event : parsedLines(run)) {
        // The order of the three checks matters: the object first, then the presence and type of
        // each key. Reading a missing key of a const JSON object is undefined, so these are
        // ASSERTs that leave the test before the reads below.
        ASSERT_TRUE(event.is_object()) << "not a JSON object line";
        ASSERT_TRUE(event.contains("event") && event["event"].is_string()) << event.dump();
        ASSERT_TRUE(event.contains("frame") && event["frame"].is_number_integer()) << event.dump();
        long frame = event["frame"];
        // Start-up happens before the first frame (frame 0); frames never go back.
        EXPECT_GE(frame, lastFrame) << event.dump();
        // The bound is inclusive: start-up is frame 0, so 120 asked frames may log up to frame
        // 120.
        EXPECT_LE(frame, 120) << event.dump();
        lastFrame = frame;
        sawScene = sawScene || event["event"] == "scene";
    }
    EXPECT_TRUE(sawScene);
}

TEST(Headless, StopsAfterTheFirstAwaitedEvent) {
    ScratchFolder scratch;
    // The 600 frames are only an upper limit; the awaited event is expected to end the run.
    ProgramRun run = runProgram(with(gameArgs(scratch, "until_profile.json"),
                                     {"--headless", "--frames", "600", "--until", "scene"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::vector<nlohmann::json> events = parsedLines(run);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "scene");
    long stopFrame = events.back()["frame"];
    for (const nlohmann::json& event : events) {
        EXPECT_EQ(event["frame"].get<long>() <= stopFrame, true);
    }
    // Together with the check that the last line is a scene, a count of one shows that the run
    // stopped at the first scene and not at a later one.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const nlohmann::json& e) { return e["event"] == "scene"; }),
              1);
}

TEST(Headless, AFixedClockAndSeedRepeatTheRunLineForLine) {
    ScratchFolder scratch;
    Args fixed = {"--headless", "--frames", "180", "--seed", "7", "--clock", "2024-05-01 12:00:00"};
    // Each run gets its own profile file, so the second cannot start from anything the first
    // saved.
    ProgramRun first = runProgram(with(gameArgs(scratch, "repeat_a.json"), fixed));
    ProgramRun second = runProgram(with(gameArgs(scratch, "repeat_b.json"), fixed));
    // Both runs must succeed before their lines are compared, or two runs that failed alike with
    // no output would count as a repeat.
    ASSERT_EQ(first.exitStatus, 0) << first.errText;
    ASSERT_EQ(second.exitStatus, 0) << second.errText;
    EXPECT_EQ(first.outLines, second.outLines);
}

TEST(Headless, WritesAScreenshotOfTheAskedFrame) {
    ScratchFolder scratch;
    std::filesystem::path shot = scratch / "e2e_shot.png";
    ProgramRun run = runProgram(with(gameArgs(scratch, "shot_profile.json"),
                                     {"--headless", "--screenshot", shot.string(), "--at", "10"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png.good()) << "no screenshot written";
    // The 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // chunk type, 4 of width and 4 of height. The vector starts zeroed, so a shorter file fails
    // the comparisons below.
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), 24);
    const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::vector<unsigned char>(head.begin(), head.begin() + 8), signature);
    // Joins four bytes, the highest first. For the width 1136 the bytes are 0, 0, 4 and 112, and 4
    // * 256 + 112 = 1136. The bytes are widened to 32 bits unsigned before the shift, because a
    // plain byte would be promoted to int, where a high byte of 128 or more does not fit after a
    // shift by 24.
    auto bigEndian = [&head](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | head[at + 3];
    };
    EXPECT_EQ(bigEndian(16), 1136u);  // the IHDR chunk: width, then height
    EXPECT_EQ(bigEndian(20), 640u);
    // The run ends with the picture: nothing after frame 10.
    for (const nlohmann::json& event : parsedLines(run)) {
        EXPECT_LE(event["frame"].get<long>(), 10);
    }
}

TEST(Headless, ABadCommandLineSaysWhyAndFails) {
    // Besides missing, malformed and unknown values, the table holds options that are wrong only
    // together: --at and --screenshot each without the other, a picture at frame 6 of a run of 5,
    // and recording while replaying. "battle_ended" shows that --until wants a whole event name,
    // not one that merely begins like battle_end.
    const Args cases[] = {
        {"--frames"},
        {"--frames", "abc"},
        {"--frames", "0"},
        {"--frames", "12x"},
        {"--bogus"},
        {"stray"},
        {"--clock", "2024-13-01 00:00:00"},
        {"--clock", "yesterday"},
        {"--seed", "seven"},
        {"--level", "-1"},
        {"--until", "nope"},
        {"--until", "battle_ended"},
        {"--at", "5"},
        {"--screenshot", "x.png"},
        {"--headless", "--frames", "5", "--screenshot", "x.png", "--at", "6"},
        {"--record", "a.rec", "--replay", "b.rec"},
    };
    for (const Args& args : cases) {
        std::string shown;
        for (const std::string& arg : args) {
            shown += arg + " ";
        }
        // The cases share one loop body, so the trace names the command line a failure belongs to.
        SCOPED_TRACE(shown);
        ProgramRun run = runProgram(args);
        // Status 2 stands for a start that was refused, and the reason goes to the error output.
        // The standard output stays empty, so a reader of event lines never meets an error message
        // there.
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.errText.find("nestguard: "), std::string::npos) << run.errText;
        EXPECT_TRUE(run.outLines.empty());
    }
}

TEST(Headless, LevelsOutsideTheGameAreRefused) {
    ScratchFolder scratch;
    struct Case {
        const char* level;
        bool accepted;
    };
    // The values sit on both sides of each edge: 60 passes and 61 does not, 500 passes while 499
    // and 501 do not. "1x" shows that the whole text has to be a number, not just its start.
    const Case cases[] = {
        {"0", true},      {"1", true},   {"60", true},   {"500", true},
        {"-1", false},    {"61", false}, {"499", false}, {"501", false},
        {"99999", false}, {"1x", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--level ") + c.level);
        ProgramRun run = runProgram(
            with(gameArgs(scratch, "level_range.json"),
                 {"--headless", "--level", c.level, "--until", "battle_start", "--frames", "300"}));
        if (c.accepted) {
            ASSERT_EQ(run.exitStatus, 0) << run.errText;
            std::vector<nlohmann::json> events = parsedLines(run);
            // Other events may come before the battle starts, so the line is searched for. It is
            // dereferenced only after the ASSERT has shown that it was found.
            auto start = std::find_if(events.begin(), events.end(), [](const nlohmann::json& e) {
                return e["event"] == "battle_start";
            });
            ASSERT_NE(start, events.end());
            // std::stoi throws on text that is no number, which cannot happen here because the
            // accepted cases are plain numbers.
            EXPECT_EQ((*start)["level"], std::stoi(c.level));
        } else {
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_NE(run.errText.find("nestguard: --level wants 0 (endless), 1 to 60 or 500"),
                      std::string::npos)
                << run.errText;
            EXPECT_TRUE(run.outLines.empty());
        }
    }
}

TEST(Headless, UntilTakesEveryEventNameTheLogWrites) {
    ScratchFolder scratch;
    // A won battle writes most kinds of line; each is one that --until accepts.
    ProgramRun run = runProgram(with(gameArgs(scratch, "until_names.json"),
                                     {"--headless", "--level", "1", "--autoplay", "--seed", "1",
                                      "--until", "battle_end", "--frames", "20000"}));
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    std::vector<nlohmann::json> events = parsedLines(run);
    ASSERT_FALSE(events.empty());
    // The frame of the end runs out: the result dialog opens in it.
    auto end = std::find_if(events.begin(), events.end(), [](const nlohmann::json& event) {
        return event["event"] == "battle_end";
    });
    ASSERT_NE(end, events.end());
    EXPECT_EQ(events.back()["frame"], (*end)["frame"]);
    // The dialog credits the win; the profile is saved with it once the frame's win is done.
    EXPECT_EQ(events.back()["event"], "profile_saved");
    // Counting back from the last line leaves room for other lines between battle_end and the
    // dialog, while still fixing the order of dialog first and save second.
    EXPECT_EQ(events.end()[-2]["event"], "dialog");
    for (const nlohmann::json& event : events) {
        EXPECT_TRUE(isEventName(event["event"].get<std::string>())) << event.dump();
    }
}

TEST(Headless, AFolderIsNoTouchRecording) {
    ScratchFolder scratch;
    // The folder really exists, so a check for mere existence would let it through; the refusal
    // has to come from its not being a readable recording.
    const std::filesystem::path folder = scratch / "replay_folder";
    std::filesystem::create_directories(folder);
    ProgramRun run =
        runProgram(with(gameArgs(scratch, "replay_folder.json"),
                        {"--headless", "--frames", "10", "--replay", folder.string()}));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errText.find("nestguard: cannot read the touch recording " + folder.string()),
              std::string::npos)
        << run.errText;
    EXPECT_TRUE(run.outLines.empty());
}

TEST(Headless, FindsItsAssetsWithoutBeingToldFromAnyWorkingDirectory) {
    ScratchFolder scratch;
    const fs::path elsewhere = scratch / "elsewhere";
    const fs::path profile = elsewhere / "profile.json";
    // No --assets is passed and the working directory is a new folder, so the program has to find
    // its data by itself. The profile is still named, to keep it inside the scratch folder.
    ProgramRun run = runProgramIn(elsewhere, {"--headless", "--level", "1", "--until", "spawn",
                                              "--frames", "3000", "--profile", profile.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errText;
    EXPECT_NE(run.errText.find("nestguard: assets from "), std::string::npos) << run.errText;
    // A good run also writes to the error output, such as the folder it took its assets from, so
    // the test looks for the phrases of a failure instead of expecting no text.
    EXPECT_EQ(run.errText.find("not found"), std::string::npos) << run.errText;
    EXPECT_EQ(run.errText.find("cannot read"), std::string::npos) << run.errText;
    std::vector<nlohmann::json> events = parsedLines(run);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "spawn") << "the level's first monster comes";
}

TEST(Headless, MissingOrBrokenCoreDataStopsTheStartAndLeavesTheProfileAlone) {
    ScratchFolder scratch;
    const fs::path source = NG_SOURCE_DIR "/assets";
    const std::string monsters = readWhole(source / "monster.xml");
    // The truncated case below cuts this text in half. Were it empty, that case would turn into
    // the one of the empty file and expect the wrong reason.
    ASSERT_FALSE(monsters.empty());
    // One way to spoil the asset folder, and the words the error must then contain. A missingTable
    // of "*" leaves out all four tables. The optional keeps writing a given text, even an empty
    // one, apart from leaving the copied monster.xml as it is.
    struct Case {
        const char* what;
        const char* missingTable;               // left out of the folder; null: none
        std::optional<std::string> monsterXml;  // nullopt: the checkout's
        const char* reason;
    };
    const Case cases[] = {
        {"an empty folder", "*", std::nullopt, "no monster.xml"},
        {"an empty monster.xml", nullptr, "", "monster.xml is empty"},
        {"blank lines", nullptr, "\n\n  \n", "is not well-formed XML"},
        {"garbage", nullptr, "\x01\xfe\xff not <xml at all", "is not well-formed XML"},
        {"a truncated file", nullptr, monsters.substr(0, monsters.size() / 2),
         "is not well-formed XML"},
        {"a file without records", nullptr, "<?xml version=\"1.0\"?>\n<monsters/>\n",
         "holds no records"},
        {"no equipment.xml", "equipment.xml", std::nullopt, "no equipment.xml"},
    };
    const std::string profileText = "{\"gameLevel\": 1, \"gold\": 250}\n";
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own, core_data_1 to core_data_7, so no table copied for
        // one case can fill a gap in the next.
        const fs::path dir = scratch / ("core_data_" + std::to_string(++number));
        const fs::path assets = dir / "assets";
        fs::create_directories(assets);
        for (const char* table :
             {"monster.xml", "equipment.xml", "discount.xml", "equipDrops.xml"}) {
            // True when this table is to be left out. The null check has to come first, since
            // building a std::string from null is undefined. Wrapping one side in std::string
            // makes the comparisons go by text and not by pointer.
            bool left = c.missingTable != nullptr && (std::string(c.missingTable) == "*" ||
                                                      c.missingTable == std::string(table));
            if (!left) {
                writeWhole(assets / table, readWhole(source / table));
            }
        }
        if (c.monsterXml) {
            // Written after the copying loop, so that the spoiled text replaces the good copy; the
            // other way round the copy would undo it.
            writeWhole(assets / "monster.xml", *c.monsterXml);
        }
        // The profile stands in a folder of its own, apart from the assets, so that the files
        // beside it can be counted below.
        const fs::path profile = dir / "player" / "profile.json";
        writeWhole(profile, profileText);
        // A numbered battle, and the start that leads into the prologue.
        for (const Args& start : {Args{"--level", "1"}, Args{}}) {
            ProgramRun run = runProgram(with(
                {"--headless", "--assets", assets.string(), "--profile", profile.string()}, start));
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_NE(run.errText.find("nestguard: the game's data in " + assets.string() +
                                       " is not usable: "),
                      std::string::npos)
                << run.errText;
            EXPECT_NE(run.errText.find(c.reason), std::string::npos) << run.errText;
            EXPECT_NE(run.errText.find("--assets DIR"), std::string::npos) << run.errText;
            EXPECT_TRUE(run.outLines.empty());
            EXPECT_EQ(readWhole(profile), profileText);
            // A default-made directory_iterator is the end, so the distance is the number of
            // entries. The one expected is profile.json itself; a second would be a leftover such
            // as a backup or temporary file.
            EXPECT_EQ(std::distance(fs::directory_iterator(profile.parent_path()),
                                    fs::directory_iterator()),
                      1)
                << "nothing is written beside the profile";
        }
    }
}

// The suite's build has no report endpoints: a won level sends nothing, so it neither makes a
// device id nor reads one, however large the file that stands there.
TEST(Headless, ABuildThatReportsNowhereNeitherReadsNorMakesADeviceId) {
    ScratchFolder scratch;
    const fs::path dir = scratch / "device_id_runs";
    const fs::path profile = dir / "profile.json";
    fs::create_directories(dir);
    // Both runs use the same arguments and the same folder, so the file put there in between is
    // the difference the test sets up.
    const Args won = {
        "--headless", "--level",        "1",        "--autoplay",           "--seed", "1",
        "--profile",  profile.string(), "--assets", NG_SOURCE_DIR "/assets"};
    ProgramRun first = runProgram(won);
    ASSERT_EQ(first.exitStatus, 0) << first.errText;
    // The win has to be certain, because a lost battle would leave the case of a won level
    // untested and the checks below would prove nothing about it.
    ASSERT_EQ(battleResult(first), "win");
    EXPECT_FALSE(fs::exists(dir / "device-id"));

    // Four gigabytes that take no room on the disk.
    const std::uintmax_t huge = std::uintmax_t{4} << 30;
    // resize_file needs an existing file, so an empty one is made and closed first.
    std::ofstream(dir / "device-id").close();
    fs::resize_file(dir / "device-id", huge);
    ProgramRun second = runProgram(won);
    ASSERT_EQ(second.exitStatus, 0) << second.errText;
    ASSERT_EQ(battleResult(second), "win");
    // An unchanged size shows that the file was neither replaced nor cut short by a new id.
    EXPECT_EQ(fs::file_size(dir / "device-id"), huge);
    EXPECT_EQ(second.errText.find("device-id"), std::string::npos) << second.errText;
}

TEST(Headless, HelpPrintsTheOptions) {
    ProgramRun run = runProgram({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    // Help is plain text on the standard output, not event lines, so the raw lines are used
    // without parsing. The newline put back after each keeps an option name from being formed
    // across two lines.
    std::string text;
    for (const std::string& line : run.outLines) {
        text += line + "\n";
    }
    for (const char* option :
         {"--headless", "--frames", "--until", "--level", "--autoplay", "--seed", "--clock",
          "--profile", "--assets", "--screenshot", "--at", "--record", "--replay", "--script"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

}  // namespace

}  // namespace nestguard
