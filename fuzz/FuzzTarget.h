#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One fuzz target per reader of outside bytes. A target is written once, as
//
//     NG_FUZZ_TARGET(GUIReader) { ...use data and size... return 0; }
//
// and built two ways from that one source: for libFuzzer (NG_LIBFUZZER defined, clang, the
// `fuzz` preset), where it is the program's LLVMFuzzerTestOneInput; and for the normal build,
// where it registers itself by name so that the regression program can feed it every input
// kept in fuzz/regression/<name> and fuzz/corpus/<name> with whichever compiler built the
// project.
namespace nestguard::fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string name;
    TargetFunction function;
};

// The normal build's table of targets; libFuzzer builds have one target each and no table.
bool registerTarget(const char* name, TargetFunction function);
const std::vector<Target>& registeredTargets();

// An invariant of the target: when it does not hold, the input has found a fault. Says which
// and aborts, so that libFuzzer keeps the input and the regression program fails on it.
void require(bool holds, const char* what);

std::string_view asText(const std::uint8_t* data, std::size_t size);

}  // namespace nestguard::fuzz

#ifdef NG_LIBFUZZER
#define NG_FUZZ_TARGET(name) \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define NG_FUZZ_TARGET(name)                                           \
    static int fuzz##name(const std::uint8_t* data, std::size_t size); \
    [[maybe_unused]] static const bool registered##name =              \
        ::nestguard::fuzz::registerTarget(#name, fuzz##name);          \
    static int fuzz##name(const std::uint8_t* data, std::size_t size)
#endif
