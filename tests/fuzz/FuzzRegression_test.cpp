// Every input that ever found a fault (fuzz/regression/<target>) and every seed
// (fuzz/corpus/<target>) goes through its fuzz target once, built with this build's compiler:
// a fault that comes back, or a target whose invariant no longer holds on the shipped assets,
// fails here without clang or libFuzzer. A broken invariant aborts with its text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/FileUtils.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    std::istringstream list(NG_FUZZ_TARGET_NAMES);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    return names;
}

std::optional<TargetFunction> findTarget(const std::string& name) {
    for (const Target& target : registeredTargets()) {
        if (target.name == name) {
            return target.function;
        }
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> inputsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> inputs;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.is_regular_file()) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class FuzzRegressionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressionTest, EveryKeptInputAndSeedPassesItsTarget) {
    std::optional<TargetFunction> target = findTarget(GetParam());
    ASSERT_TRUE(target) << GetParam() << " is not built into this program";
    const std::filesystem::path fuzz = NG_SOURCE_DIR "/fuzz";
    std::vector<std::filesystem::path> seeds = inputsIn(fuzz / "corpus" / GetParam());
    EXPECT_FALSE(seeds.empty()) << "fuzz/make-corpus writes seeds for every target";
    std::vector<std::filesystem::path> inputs = inputsIn(fuzz / "regression" / GetParam());
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    for (const std::filesystem::path& input : inputs) {
        std::optional<std::vector<unsigned char>> bytes = ng::FileUtils::readFile(input.string());
        ASSERT_TRUE(bytes) << input;
        // Named before it runs: a broken invariant ends the program.
        std::fprintf(stderr, "%s: %s\n", GetParam().c_str(), input.string().c_str());
        EXPECT_EQ((*target)(bytes->data(), bytes->size()), 0) << input;
    }
}

std::string targetName(const ::testing::TestParamInfo<std::string>& target) {
    return target.param;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(targetNames()),
                         targetName);

}  // namespace

}  // namespace nestguard::fuzz
