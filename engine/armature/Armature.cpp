/*
 * Builds a skeleton node from registered armature data, poses its bones from the animation's
 * playhead and draws them. Initialisation must look up the data first, since the bones are made
 * from it and the content box is measured from the bones. After that, an update advances the
 * animation and then samples the movement into the bones, which drawing reads. Data, bones, blend
 * poses and movement samples share one bone index.
 */
#include "engine/armature/Armature.h"

#include <algorithm>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace ng {

Armature::Armature() = default;

Armature::~Armature() {
    unscheduleUpdate();
}

Armature* Armature::create(const std::string& name) {
    return createInitialized<Armature>(name);
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) {
        return false;
    }
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (data_ == nullptr) {
        log("no armature \"%s\" is registered (was its skeleton file added?)", name.c_str());
        return false;
    }
    animation_ = std::make_unique<ArmatureAnimation>(*this);
    buildBones();
    fitContentToRestPose();
    return true;
}

void Armature::buildBones() {
    for (const BoneData& bone : data_->bones) {
        // A parent must come earlier in the data than its children, because the lookup reaches
        // only bones already built; a negative index marks a root.
        Bone* parent =
            bone.parent >= 0 ? bones_[static_cast<std::size_t>(bone.parent)].get() : nullptr;
        bones_.push_back(std::make_unique<Bone>(this, bone, parent));
        drawOrder_.push_back(bones_.back().get());
    }
    // Stability keeps file order among equal z: bones A, B, C with z 1, 0, 1 draw as B, A, C.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Bone* a, const Bone* b) { return a->getZOrder() < b->getZOrder(); });
    blendFrom_.resize(bones_.size());
}

void Armature::fitContentToRestPose() {
    std::optional<Rect> box;
    for (const auto& bone : bones_) {
        if (auto bounds = bone->getDisplayBounds()) {
            box = box ? box->unionWithRect(*bounds) : *bounds;
        }
    }
    Rect content = box.value_or(Rect{});
    // A box at (-20, -10) sized 100 x 50 puts the origin at (20, 10) and the anchor at (0.2, 0.2).
    // With no pictures, size and anchor are 0.
    originInContent_ = -content.origin;
    setContentSize(content.size);
    setAnchorPoint({content.size.width > 0 ? originInContent_.x / content.size.width : 0,
                    content.size.height > 0 ? originInContent_.y / content.size.height : 0});
}

Bone* Armature::getBone(const std::string& name) const {
    int index = data_->findBone(name);
    return index < 0 ? nullptr : bones_[static_cast<std::size_t>(index)].get();
}

Bone* Armature::getBoneAt(std::size_t index) const {
    return index < bones_.size() ? bones_[index].get() : nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    // A movement or frame-event callback may remove this armature from the scene.
    RefPtr<Armature> keepAlive(this);
    if (animation_->isPlaying()) {
        animation_->update(dt);
        // Not conditional on still playing, so an update that completes the movement still shows
        // its last pose.
        refreshPose();
    }
}

void Armature::refreshPose() {
    const MovementData* movement = animation_->getCurrentMovementData();
    if (movement == nullptr) {
        return;
    }
    float frame = animation_->getCurrentFrame();
    float weight = animation_->getBlendWeight();
    posedFrom_ = movement;
    posedFrame_ = static_cast<int>(frame);
    posedBlended_ = weight < 1;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        std::optional<int> display;
        BonePose pose = movement->sample(i, frame, &display);
        if (weight < 1) {
            pose = BonePose::lerp(blendFrom_[i], pose, weight);
        }
        bones_[i]->applyPose(pose);
        // Displays are not blended: a sampled one applies at once, and without one the bone keeps
        // what it shows.
        if (display) {
            bones_[i]->applyKeyDisplay(*display);
        }
    }
}

void Armature::captureBlendPose() {
    // Must run before the new movement poses the bones; during a blend it captures the mixed pose.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        blendFrom_[i] = bones_[i]->getPose();
    }
}

void Armature::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                    Color3B color) {
    AffineTransform armatureToWorld =
        toWorld.concat(AffineTransform::translation(originInContent_.x, originInContent_.y));
    // A blended pose also depends on `blendFrom_`, which the key lacks, so it is drawn bone by
    // bone, as when this call returns false.
    if (!posedBlended_ && ArmatureDataManager::getInstance()->posePictures().draw(
                              {data_.get(), posedFrom_, posedFrame_}, drawOrder_, renderer,
                              armatureToWorld, opacity, color)) {
        return;
    }
    for (const Bone* bone : drawOrder_) {
        bone->draw(renderer, armatureToWorld, opacity, color);
    }
}

}  // namespace ng
