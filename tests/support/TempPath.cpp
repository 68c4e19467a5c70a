/*
 * Puts the process id before the name: "a.json" in process 42 becomes "42-a.json".
 */
#include "support/TempPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

std::filesystem::path tempPath(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) / (std::to_string(getpid()) + "-" + name);
}
