#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/effect/EffectData.h"

namespace ng {

class EffectAnimation;
class Node;

// Reads effect files (described in docs/formats.md) and builds effect nodes from them. Parsed
// files are kept by name, so reading one once preloads it. Main thread only.
class EffectReader {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static EffectReader* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    EffectReader() = default;

    // A new effect node playing the file `name` (looked up through the search paths as given,
    // then with ".json" appended), autoreleased; null with a log line when the file is missing
    // or broken. `owner` is the node the effect is made for (may be null); the effect holds it
    // weakly (see EffectAnimation::getOwner).
    EffectAnimation* createEffect(const std::string& name, Node* owner = nullptr);

    // The parsed file `name`, read on first use (its pictures loaded into the texture cache);
    // null (logged) when missing or broken. A failure is not remembered: a later call tries
    // again.
    std::shared_ptr<const EffectData> load(const std::string& name);

    // The effect in `text`, or nullopt (logged) when it is not an effect file. `fileName`
    // names it in log lines; pictures are looked for first in `folder` (ending in '/', or ""),
    // then through the search paths.
    static std::optional<EffectData> parse(const std::string& text, const std::string& fileName,
                                           const std::string& folder);

    // Forgets every parsed file (tests; effects already built keep their data).
    void removeAll() { cache_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const EffectData>> cache_;
};

}  // namespace ng
