/*
 * Works out a bone's pose at any moment of a movement: sample finds the keys around the frame, and
 * lerp mixes their poses by how far the frame lies between them.
 */
#include "engine/armature/MovementData.h"

#include <algorithm>

namespace ng {

BonePose BonePose::lerp(const BonePose& from, const BonePose& to, float weight) {
    auto mix = [weight](float a, float b) { return a + (b - a) * weight; };
    BonePose pose;
    pose.offset = {mix(from.offset.x, to.offset.x), mix(from.offset.y, to.offset.y)};
    // Angles mix as plain numbers, not by the shorter way round: 350 to 10 passes through 180 at
    // half weight.
    pose.rotation = mix(from.rotation, to.rotation);
    pose.scaleX = mix(from.scaleX, to.scaleX);
    pose.scaleY = mix(from.scaleY, to.scaleY);
    pose.opacity = mix(from.opacity, to.opacity);
    return pose;
}

BonePose MovementData::sample(std::size_t bone, float frame, std::optional<int>* display) const {
    *display = std::nullopt;
    if (bone >= boneKeys.size() || boneKeys[bone].empty()) {
        return {};
    }
    const auto& keys = boneKeys[bone];
    // The key in force: the last one at or before `frame` (before the first key, the first).
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const BoneKey& key) { return f < key.frame; });
    auto current = next == keys.begin() ? next : next - 1;
    *display = current->display;
    if (next == keys.begin() || next == keys.end() || !current->tween) {
        return current->pose;
    }
    // `next` lies after `frame` and `current` at or before it, so the divisor is above 0. With
    // keys at 10 and 20, frame 12.5 gives 2.5 / 10 = 0.25.
    float weight = (frame - current->frame) / static_cast<float>(next->frame - current->frame);
    return BonePose::lerp(current->pose, next->pose, weight);
}

}  // namespace ng
