// The files the program reads whole that a person hands it or it keeps for itself, grown to
// 4 GB (sparse, so that they cost no room): each is refused with one line saying so, before a
// byte of it is held in memory, and the run goes on as for a file it cannot read.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace nestguard {

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kHuge = std::uintmax_t{4} << 30;

TEST(OversizedFiles, AFileOfFourGigabytesIsRefusedWithOneLineAndTheRunGoesOn) {
    struct Case {
        const char* what;
        const char* option;  // the option that names the file; null: the profile
        int exitStatus;
        const char* then;  // the line that says what the run does instead
    };
    const Case cases[] = {
        {"profile", nullptr, 0, "is unreadable; set aside as"},
        {"touch script", "--script", 2, "nestguard: cannot read the touch script"},
        {"touch recording", "--replay", 2, "nestguard: cannot read the touch recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        const fs::path huge = scratch / "huge";
        std::ofstream(huge).close();
        fs::resize_file(huge, kHuge);
        std::vector<std::string> args = gameArgs(scratch, "profile.json");
        if (c.option != nullptr) {
            args = with(args, {c.option, huge.string()});
        } else {
            fs::rename(huge, scratch / "profile.json");
        }
        ProgramRun run = runProgram(with(args, {"--headless", "--frames", "130"}));
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.errText;
        EXPECT_EQ(errLinesWith(run,
                               "holds more than 67108864 bytes, more than any file of the "
                               "game; not read")
                      .size(),
                  1u)
            << run.errText;
        EXPECT_EQ(errLinesWith(run, c.then).size(), 1u) << run.errText;
        if (c.option == nullptr) {
            EXPECT_EQ(fs::file_size(scratch / "profile.json.corrupt-1"), kHuge)
                << "set aside whole, never deleted";
        }
    }
}

}  // namespace

}  // namespace nestguard
