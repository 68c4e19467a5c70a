#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ng {
class EngineServices;
}

namespace nestguard {
class GameServices;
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

    // What startInput keeps of the files the readers parsed.
    enum class ParsedFiles { Forget, Keep };

    // Forgets what earlier inputs left behind: scenes, actions, timers, queued input and
    // autoreleased objects, and (unless kept) the files the readers parsed, fonts and text
    // pictures. A target whose input is never one of those files keeps them: they are the
    // shipped assets, and parsing them again for every input is most of a game's start.
    // Textures always stay cached: no input changes a picture.
    void startInput(ParsedFiles parsed = ParsedFiles::Forget);

    // Writes `contents` to the scratch file `name` and returns its absolute path.
    std::string writeScratch(const std::string& name, std::string_view contents) const;
    const std::string& scratchFolder() const { return scratch_; }

private:
    FuzzEngine();

    std::string scratch_;
    std::unique_ptr<ng::EngineServices> services_;
    std::unique_ptr<GameServices> gameServices_;
};

}  // namespace nestguard::fuzz
