// Effect files: what the reader keeps can be played (at least one picture, a positive finite
// frame rate), the reader's file path takes exactly the texts its parser takes, and an effect
// node plays through and past its end.

#include <cmath>
#include <optional>
#include <string>

#include "engine/effect/EffectAnimation.h"
#include "engine/effect/EffectData.h"
#include "engine/effect/EffectReader.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

constexpr float kPlayedSeconds[] = {0.0f, 1.0f / 60, 0.25f, 10.0f};

}  // namespace

NG_FUZZ_TARGET(EffectReader) {
    FuzzEngine& engine = FuzzEngine::get();
    engine.startInput();
    std::string text(asText(data, size));
    std::optional<ng::EffectData> effect = ng::EffectReader::parse(text, "fuzz.json", "");
    if (effect) {
        require(!effect->frames.empty(), "an effect shows at least one picture");
        require(std::isfinite(effect->frameRate) && effect->frameRate > 0,
                "an effect's frame rate is positive and finite");
        require(std::isfinite(effect->duration()), "an effect's pass lasts a finite time");
    }

    std::string path = engine.writeScratch("fuzz_effect.json", text);
    ng::Node* parent = ng::Node::create();
    ng::EffectAnimation* node = ng::EffectReader::getInstance()->createEffect(path, parent);
    require((node != nullptr) == effect.has_value(),
            "the reader builds an effect exactly from the texts its parser takes");
    if (node) {
        parent->addChild(node);
        for (float seconds : kPlayedSeconds) {
            node->update(seconds);
        }
    }
    engine.startInput();
    return 0;
}

}  // namespace nestguard::fuzz
