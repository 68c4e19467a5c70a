/*
 * Places one bone in its skeleton and draws the picture it currently shows. The armature gives the
 * bone a pose, which is combined with the rest pose and the parent's transform into toArmature_;
 * drawing and bounds both read that stored result. Parents must therefore be posed before children
 * in every frame. Display changes come from the game or from movement keys, and a pin set by the
 * game holds off the keys.
 */
#include "engine/armature/Bone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace ng {

namespace {

// The same convention as a node's own transform: translate, then turn (positive clockwise on
// screen), then scale.
AffineTransform makeTransform(Vec2 position, float degrees, float scaleX, float scaleY) {
    // The sign flip makes positive angles clockwise: at 90 degrees c is 0 and s is -1, so the x
    // axis points down.
    float radians = -degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {c * scaleX, s * scaleX, -s * scaleY, c * scaleY, position.x, position.y};
}

Sprite* makeDisplaySprite(const DisplayData& display) {
    Sprite* sprite = Sprite::create(display.image);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setPosition(display.position);
    sprite->setRotation(display.rotation);
    sprite->setScale(display.scaleX, display.scaleY);
    return sprite;
}

}  // namespace

Bone::Bone(Armature* armature, const BoneData& data, Bone* parent)
    : armature_(armature), data_(data), parent_(parent) {
    for (const DisplayData& display : data.displays) {
        // A picture that fails to load still takes its slot as null, which keeps display indexes
        // in step with the data; drawing and bounds skip it.
        displays_.emplace_back(makeDisplaySprite(display));
    }
    // A bone without pictures shows nothing, whatever its rest index says.
    showDisplay(displays_.empty() ? -1 : data.displayIndex);
    // The default pose changes nothing, so the bone starts in its rest pose. This already reads
    // the parent's transform, so the parent must be built first.
    applyPose({});
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    // A rejected index leaves the pin as it was, too.
    if (showDisplay(index)) {
        pinned_ = force;
    }
}

bool Bone::showDisplay(int index) {
    if (index < -1 || index >= static_cast<int>(displays_.size())) {
        log("bone \"%s\" has no display %d (it has %zu); display unchanged", data_.name.c_str(),
            index, displays_.size());
        return false;
    }
    displayIndex_ = index;
    return true;
}

void Bone::applyKeyDisplay(int index) {
    if (!pinned_ && index != displayIndex_) {
        showDisplay(index);
    }
}

Sprite* Bone::getDisplayRenderNode() const {
    return displayIndex_ < 0 ? nullptr : displays_[static_cast<std::size_t>(displayIndex_)].get();
}

std::uint8_t Bone::getOpacity() const {
    return static_cast<std::uint8_t>(std::lround(std::clamp(pose_.opacity, 0.0f, 255.0f)));
}

void Bone::applyPose(const BonePose& pose) {
    pose_ = pose;
    // A rest rotation of 30 with a pose rotation of 15 gives 45 degrees; a rest scale of 2 with a
    // pose scale of 0.5 gives 1.
    AffineTransform local =
        makeTransform(data_.position + pose.offset, data_.rotation + pose.rotation,
                      data_.scaleX * pose.scaleX, data_.scaleY * pose.scaleY);
    toArmature_ = parent_ != nullptr ? parent_->toArmature_.concat(local) : local;
}

std::optional<Rect> Bone::getDisplayBounds(const AffineTransform& armatureTo) const {
    Sprite* sprite = getDisplayRenderNode();
    if (sprite == nullptr) {
        return std::nullopt;
    }
    Rect box = sprite->getBoundingBox();
    Vec2 corners[] = {box.origin,
                      {box.getMaxX(), box.getMinY()},
                      {box.getMaxX(), box.getMaxY()},
                      {box.getMinX(), box.getMaxY()}};
    // A turned box no longer lies along the axes, so all four corners are mapped and the smallest
    // upright box around them is returned.
    AffineTransform toThere = armatureTo.concat(toArmature_);
    Vec2 low = toThere.apply(corners[0]);
    Vec2 high = low;
    for (Vec2 corner : corners) {
        Vec2 p = toThere.apply(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return Rect{low, Size{high.x - low.x, high.y - low.y}};
}

void Bone::draw(Renderer& renderer, const AffineTransform& armatureToWorld, std::uint8_t opacity,
                Color3B color) const {
    Sprite* sprite = getDisplayRenderNode();
    if (sprite == nullptr) {
        return;
    }
    // Both opacities run to 255, so the product is scaled back: 128 and 128 give 16384 / 255, cut
    // to 64.
    auto boneOpacity = static_cast<std::uint8_t>(opacity * getOpacity() / 255);
    sprite->visit(renderer, armatureToWorld.concat(toArmature_), boneOpacity, color);
}

}  // namespace ng
