#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ng {
class EngineServices;
}

namespace nestguard::fuzz {

// The engine every target runs its input through: one set of engine services for the whole
// process, the game's assets below the source tree (so that seeds made from them find their
// pictures), silent audio, a scratch folder of its own in memory where one exists, and the
// engine's log silenced (a fuzzer runs millions of inputs; NG_FUZZ_LOG=1 keeps the log).
class FuzzEngine {
public:
    static FuzzEngine& get();
    ~FuzzEngine();
    FuzzEngine(const FuzzEngine&) = delete;
    FuzzEngine& operator=(const FuzzEngine&) = delete;

    // Forgets what earlier inputs left behind: parsed files kept by the readers, fonts and
    // text pictures, scenes, actions, timers, queued input and autoreleased objects. Textures
    // stay cached: they come from the shipped assets, which no input changes.
    void startInput();

    // Writes `contents` to the scratch file `name` and returns its absolute path.
    std::string writeScratch(const std::string& name, std::string_view contents) const;
    const std::string& scratchFolder() const { return scratch_; }

private:
    FuzzEngine();

    std::string scratch_;
    std::unique_ptr<ng::EngineServices> services_;
};

}  // namespace nestguard::fuzz
