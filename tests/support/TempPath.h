#pragma once

#include <filesystem>
#include <string>

// A path for a test's scratch file `name`, unique to this test process: ctest runs tests in
// parallel processes, which must not share files.
std::filesystem::path tempPath(const std::string& name);
