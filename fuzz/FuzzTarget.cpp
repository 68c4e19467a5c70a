/*
 * Holds the process-wide table of named targets, which registerTarget fills and registeredTargets
 * reads, and the small helpers targets use to check invariants and view bytes as text.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace nestguard::fuzz {

namespace {

std::vector<Target>& table() {
    // Created on first use, so registrations from static initialisers work in whatever order they
    // run.
    static std::vector<Target> targets;
    return targets;
}

}  // namespace

bool registerTarget(const char* name, TargetFunction function) {
    table().push_back({name, function});
    return true;
}

const std::vector<Target>& registeredTargets() {
    return table();
}

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
        std::abort();
    }
}

std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace nestguard::fuzz
