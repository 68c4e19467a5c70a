/*
 * Keeps drawn skeleton poses as pictures and copies them to the output in place of the separate
 * bones. A draw builds a key from the pose, the output scale and turn, and the bones' displays and
 * opacities, then looks up its entry. The first sighting just creates the entry; a later one makes
 * the picture, trims it to its visible part and records where it stood. Further draws shift that
 * place by whole pixels. The running byte count has to match the pictures held, since it decides
 * when old ones are dropped.
 */
#include "engine/armature/PosePictures.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/armature/Bone.h"
#include "engine/base/Color4B.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturedQuad.h"

namespace ng {

namespace {

// A skeleton's turn and scale on the output are compared in 1/4096, the output's pixels per
// point in 1/256: the same ones computed twice differ by far less.
constexpr float kTurnSteps = 4096;
constexpr float kScaleSteps = 256;

// Rounding to whole steps gives nearly equal floats one key value: with 4096 steps, 0.7071 and
// 0.70711 both become 2896.
std::int32_t step(float v, float steps) {
    return static_cast<std::int32_t>(std::lround(v * steps));
}

// An address takes two key values, low half first. The shift is done as 16 twice because a single
// shift by 32 would be undefined where addresses have 32 bits.
void addAddress(std::vector<std::int32_t>& key, const void* address) {
    auto bits = reinterpret_cast<std::uintptr_t>(address);
    key.push_back(static_cast<std::int32_t>(bits & 0xffffffffu));
    key.push_back(static_cast<std::int32_t>(bits >> 16 >> 16));
}

// The part of `pixels` (RGBA32) that is not wholly transparent; empty when all of it is.
SDL_Rect shownPart(const SDL_Surface& pixels) {
    // The bounds start inside out, so a picture with no visible pixel ends with right still 0 and
    // yields the empty rectangle. Right and bottom are exclusive, hence the + 1 below.
    int left = pixels.w;
    int right = 0;
    int top = pixels.h;
    int bottom = 0;
    for (int y = 0; y < pixels.h; ++y) {
        const auto* row = static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch;
        for (int x = 0; x < pixels.w; ++x) {
            if (row[4 * x + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return right > left ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{};
}

// `part` of `picture` as a picture of its own; null when SDL has no memory for it.
std::shared_ptr<Texture> cut(const Texture& picture, const SDL_Rect& part) {
    SDL_Surface* pixels = picture.getSurface();
    SDL_Surface* copy =
        SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, pixels->format->format);
    if (copy == nullptr) {
        return nullptr;
    }
    // Copied row by row, because a row of the part is a slice of a longer source row and the two
    // surfaces have their own pitch.
    for (int y = 0; y < part.h; ++y) {
        const auto* from =
            static_cast<const Uint8*>(pixels->pixels) + (part.y + y) * pixels->pitch + 4 * part.x;
        std::copy(from, from + 4 * part.w, static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
    }
    return Texture::fromSurface(copy, picture.getName(), picture.getPixelsPerPoint());
}

std::size_t bytesOf(const Texture& picture) {
    return static_cast<std::size_t>(picture.getPixelsWide()) *
           static_cast<std::size_t>(picture.getPixelsHigh()) * 4;
}

}  // namespace

// The hash just picks the bucket; the map still compares whole keys, so two poses with the same
// hash do not share a picture.
std::size_t PosePictures::KeyHash::operator()(const Key& key) const {
    std::size_t hash = 14695981039346656037u;
    for (std::int32_t v : key) {
        hash = (hash ^ static_cast<std::uint32_t>(v)) * 1099511628211u;
    }
    return hash;
}

PosePictures::Key PosePictures::keyOf(const Pose& pose, const std::vector<Bone*>& bones,
                                      float scale, const AffineTransform& toWorld) {
    Key key;
    key.reserve(12 + bones.size() * 2);
    addAddress(key, pose.kind);
    addAddress(key, pose.movement);
    key.push_back(pose.frame);
    key.push_back(step(scale, kScaleSteps));
    // The translation is left out on purpose, so that skeletons in the same pose at different
    // places find the same entry.
    for (float v : {toWorld.a, toWorld.b, toWorld.c, toWorld.d}) {
        key.push_back(step(v, kTurnSteps));
    }
    for (const Bone* bone : bones) {
        // Display and opacity can differ between skeletons in the same frame, for instance through
        // a pinned display, and either one changes the picture.
        key.push_back(bone->getDisplayIndex());
        key.push_back(bone->getOpacity());
    }
    return key;
}

bool PosePictures::draw(const Pose& pose, const std::vector<Bone*>& bones, Renderer& renderer,
                        const AffineTransform& toWorld, std::uint8_t opacity, Color3B color) {
    if (opacity != 255) {
        return false;
    }
    // Must run before the lookup: it erases entries, and doing so later could destroy the one held
    // by reference below.
    keepWithinBudget();
    float scale = renderer.designScale();
    auto [found, added] = entries_.try_emplace(keyOf(pose, bones, scale, toWorld));
    Entry& entry = found->second;
    entry.lastUse = ++uses_;
    // A failed make leaves the picture null, so the caller draws the bones and the next draw of
    // this pose tries again.
    if (added || (entry.picture == nullptr && !make(entry, bones, renderer, toWorld))) {
        return false;
    }
    // Moved by whole pixels from where it was made, so that it is a plain copy on the output.
    Vec2 moved = Vec2{toWorld.tx, toWorld.ty} - entry.origin;
    // With a scale of 2, a move of 10.3 points is 20.6 pixels, rounded to 21, which is 10.5
    // points.
    Vec2 pixels{std::round(moved.x * scale) / scale, std::round(moved.y * scale) / scale};
    Rect place{entry.place.origin + pixels, entry.place.size};
    TexturedQuad quad{{0, 0, static_cast<float>(entry.picture->getPixelsWide()),
                       static_cast<float>(entry.picture->getPixelsHigh())},
                      place};
    // The place is already in design points, so the transform is the identity; the skeleton's
    // colour is applied here.
    quad.draw(renderer, *entry.picture, AffineTransform{}, Color4B(color, 255));
    return true;
}

bool PosePictures::make(Entry& entry, const std::vector<Bone*>& bones, Renderer& renderer,
                        const AffineTransform& toWorld) {
    float scale = renderer.designScale();
    Rect drawn;
    bool any = false;
    for (const Bone* bone : bones) {
        if (auto box = bone->getDisplayBounds(toWorld)) {
            drawn = any ? drawn.unionWithRect(*box) : *box;
            any = true;
        }
    }
    // Rounded outwards so that no partly covered pixel is lost: at scale 2, edges at 3.3 and 7.1
    // points become pixels 6 and 15, a width of 9.
    int left = static_cast<int>(std::floor(drawn.getMinX() * scale));
    int bottom = static_cast<int>(std::floor(drawn.getMinY() * scale));
    int right = static_cast<int>(std::ceil(drawn.getMaxX() * scale));
    int top = static_cast<int>(std::ceil(drawn.getMaxY() * scale));
    long long area = static_cast<long long>(right - left) * (top - bottom);
    // Refuses a skeleton that shows nothing or whose box has more pixels than the whole output.
    // The area is computed in long long, as the product could overflow an int.
    if (!any || right <= left || top <= bottom ||
        area > static_cast<long long>(renderer.pixelWidth()) * renderer.pixelHeight()) {
        return false;
    }
    std::shared_ptr<Texture> target = renderer.createTarget(right - left, top - bottom);
    if (target == nullptr) {
        return false;
    }
    Rect place{left / scale, bottom / scale, (right - left) / scale, (top - bottom) / scale};
    // Drawn upside down, as the target's rows run bottom-up (see CachedDrawing).
    AffineTransform toTarget{1, 0, 0, -1, -place.getMinX(), place.getMaxY()};
    renderer.beginTarget(*target, {0, 0, 0, 0});
    for (const Bone* bone : bones) {
        // Drawn untinted and at full skeleton opacity, so one picture serves any colour; the
        // bones' own opacities still go in.
        bone->draw(renderer, toTarget.concat(toWorld), 255, Color3B::kWhite);
    }
    renderer.endTarget();
    std::shared_ptr<Texture> picture = Texture::fromDrawnTarget(*target, "posed skeleton", scale);
    if (picture == nullptr) {
        return false;
    }
    // The bones' boxes hold much that nothing covers; every pixel kept is blended in every
    // frame.
    SDL_Rect shown = shownPart(*picture->getSurface());
    if (shown.w == 0) {
        return false;
    }
    if (shown.w < picture->getPixelsWide() || shown.h < picture->getPixelsHigh()) {
        // Surface rows count from the top but the place starts at its bottom edge. Of 100 rows, a
        // visible part of 60 starting at row 10 leaves 30 below, which raises the place by 15
        // points at scale 2.
        int below = picture->getPixelsHigh() - shown.y - shown.h;
        picture = cut(*picture, shown);
        if (picture == nullptr) {
            return false;
        }
        place = {place.getMinX() + shown.x / scale, place.getMinY() + below / scale,
                 shown.w / scale, shown.h / scale};
    }
    // Counted after trimming, with the same bytesOf that is subtracted when the picture is
    // dropped.
    bytes_ += bytesOf(*picture);
    entry.picture = std::move(picture);
    entry.place = place;
    // The place holds for this origin; draw measures later moves from it.
    entry.origin = {toWorld.tx, toWorld.ty};
    return true;
}

void PosePictures::keepWithinBudget() {
    if (entries_.size() > kMaxPoses) {
        std::erase_if(entries_, [](const auto& entry) { return entry.second.picture == nullptr; });
    }
    if (bytes_ <= kBudgetBytes) {
        return;
    }
    // Iterators are collected first because erasing from an unordered_map invalidates just the
    // erased one, so the rest stay usable through the loop.
    std::vector<Entries::iterator> pictured;
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->second.picture != nullptr) {
            pictured.push_back(entry);
        }
    }
    std::sort(pictured.begin(), pictured.end(),
              [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
    for (auto entry : pictured) {
        // Going down to 18 MiB from a limit of 24 leaves room for new pictures before the next
        // sort.
        if (bytes_ <= kBudgetBytes / 4 * 3) {
            break;
        }
        bytes_ -= bytesOf(*entry->second.picture);
        entries_.erase(entry);
    }
}

void PosePictures::clear() {
    entries_.clear();
    bytes_ = 0;
}

std::size_t PosePictures::pictureCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const auto& entry) { return entry.second.picture != nullptr; }));
}

}  // namespace ng
