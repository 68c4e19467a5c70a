// Skeletal-animation files: what the reader keeps holds together (parents before children,
// unique names, keys and events in order and in range), the data manager registers exactly
// the files the reader takes, and every armature it registers can be built and played.

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileReader.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

// Frames of play for each movement: a pass with its events, and a wrap for a looping one.
constexpr float kPlayedSeconds[] = {0.0f, 1.0f / 60, 0.5f, 2.0f};

// Walks the bones in stored order, so comparing each parent index with the bone's own index also
// rules out cycles and self-parenting.
void checkBones(const ng::ArmatureData& armature) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < armature.bones.size(); ++i) {
        const ng::BoneData& bone = armature.bones[i];
        // The bone at index 0 can only have parent -1, while the bone at index 3 may have -1, 0, 1
        // or 2. The cast keeps the comparison signed; against an unsigned index, -1 would turn
        // into a huge value and fail.
        require(bone.parent >= -1 && bone.parent < static_cast<int>(i),
                "a bone's parent comes before it");
        require(names.insert(bone.name).second, "bone names are unique in an armature");
    }
}

void checkMovement(const ng::ArmatureData& armature, const ng::MovementData& movement) {
    require(movement.frames >= 1, "a movement lasts at least one frame");
    // With keys present, the outer index is the bone's index, so the two sizes must match; a
    // movement without any keys leaves the outer vector empty.
    require(movement.boneKeys.empty() || movement.boneKeys.size() == armature.bones.size(),
            "keys are held per bone of the armature");
    for (const std::vector<ng::BoneKey>& keys : movement.boneKeys) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // The upper end is inclusive: a movement of 10 frames accepts keys at frames 0 to 10.
            require(keys[k].frame >= 0 && keys[k].frame <= movement.frames,
                    "a key lies within its movement");
            // Two keys on the same frame pass. Testing k == 0 first keeps k - 1 from wrapping
            // around on the first key.
            require(k == 0 || keys[k - 1].frame <= keys[k].frame, "keys are sorted by frame");
        }
    }
    for (std::size_t e = 0; e < movement.events.size(); ++e) {
        const ng::FrameEventData& event = movement.events[e];
        require(event.frame >= 0 && event.frame <= movement.frames,
                "an event lies within its movement");
        // An armature without bones has no valid index to compare with, so the event's bone number
        // is left unchecked there.
        require(armature.bones.empty() ||
                    (event.bone >= 0 && event.bone < static_cast<int>(armature.bones.size())),
                "an event names a bone of the armature");
        require(e == 0 || movement.events[e - 1].frame <= event.frame,
                "events are sorted by frame");
    }
}

// The set of movement names is made anew for each armature, so two armatures in one file may both
// have a movement of the same name.
void checkArmature(const ng::ArmatureData& armature) {
    checkBones(armature);
    std::set<std::string> names;
    for (const ng::MovementData& movement : armature.movements) {
        require(names.insert(movement.name).second, "movement names are unique in an armature");
        checkMovement(armature, movement);
    }
}

// Builds the armature by name rather than from the record passed in, so its file must already have
// been added to the data manager.
void play(const ng::ArmatureData& data) {
    ng::Armature* armature = ng::Armature::create(data.name);
    require(armature != nullptr, "a registered armature can be built");
    for (std::size_t m = 0; m < data.movements.size(); ++m) {
        armature->getAnimation()->playWithIndex(static_cast<int>(m));
        // The steps add up on one running movement: after the four updates it has been advanced by
        // a little over 2.5 seconds.
        for (float seconds : kPlayedSeconds) {
            armature->update(seconds);
        }
    }
}

}  // namespace

NG_FUZZ_TARGET(ArmatureFileReader) {
    FuzzEngine& engine = FuzzEngine::get();
    engine.startInput();
    std::string text(asText(data, size));
    std::optional<std::vector<std::shared_ptr<const ng::ArmatureData>>> armatures =
        ng::ArmatureFileReader::parse(text, "fuzz.ExportJson", "");
    if (armatures) {
        for (const auto& armature : *armatures) {
            require(armature != nullptr, "every armature read is kept whole");
            checkArmature(*armature);
        }
    }

    std::string path = engine.writeScratch("fuzz.ExportJson", text);
    ng::ArmatureDataManager* manager = ng::ArmatureDataManager::getInstance();
    // The manager reads the same text back from disk, so its result can be compared with the
    // direct parse above.
    require(manager->addArmatureFileInfo(path) == armatures.has_value(),
            "the data manager registers exactly the files the reader takes");
    if (armatures) {
        for (const auto& armature : *armatures) {
            require(manager->getArmatureData(armature->name) != nullptr,
                    "every armature read is registered");
            // Plays the manager's own record, not the one parsed above, so the movement count
            // matches what the armature is built from.
            play(*manager->getArmatureData(armature->name));
        }
    }
    // A second reset, so that the files registered and the armatures played here do not linger
    // after the run.
    engine.startInput();
    return 0;
}

}  // namespace nestguard::fuzz
