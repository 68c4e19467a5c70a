/*
 * Keeps count of which quads have been seen and which of them have a picture, under a key made of
 * texture, rounded shape and tint colour. The first `look` at a key adds an empty entry, the
 * second asks for a picture, `keep` files it, and later looks return it until it is dropped.
 * `beginFrame` moves the frame count that ages are measured by. Dropped textures go back to the
 * caller in lists, since nothing here calls SDL.
 */
#include "engine/render/PreparedCopies.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace ng {

namespace {

// Shapes are compared in 1/256 of a pixel: the same turn and scale computed at two places
// differs by far less, a different one by far more.
constexpr float kShapeSteps = 256;
// Stale pictures are looked for once in this many frames.
constexpr std::uint64_t kSweepEvery = 30;

// 1.5 pixels become 384 steps, and 1.501 (384.256) rounds to the same 384.
std::int32_t step(float v) {
    return static_cast<std::int32_t>(std::lround(v * kShapeSteps));
}

std::size_t bytesOf(const PixelBox& box) {
    return static_cast<std::size_t>(box.width()) * static_cast<std::size_t>(box.height()) * 4;
}

}  // namespace

PreparedCopies::Key PreparedCopies::keyOf(const SDL_Texture* source, const PixelQuad& quad,
                                          std::uint32_t colour) {
    Key key{source, {}, colour};
    for (std::size_t i = 0; i < 4; ++i) {
        // Subtracting the first corner takes the quad's place out of the key, so slots 0 and 1
        // come out as zero.
        Vec2 relative = quad.corners[i] - quad.corners[0];
        key.shape[2 * i] = step(relative.x);
        key.shape[2 * i + 1] = step(relative.y);
        key.shape[8 + 2 * i] = step(quad.texels[i].x);
        key.shape[8 + 2 * i + 1] = step(quad.texels[i].y);
    }
    return key;
}

std::size_t PreparedCopies::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>{}(key.source) ^ (std::size_t{key.colour} << 1);
    for (std::int32_t v : key.shape) {
        hash = hash * 1099511628211u ^ static_cast<std::uint32_t>(v);
    }
    return hash;
}

PreparedCopies::Look PreparedCopies::look(const Key& key) {
    // An unknown key gets an entry with a null texture, which is what marks it as seen but not
    // prepared.
    auto [entry, added] = entries_.try_emplace(key);
    entry->second.lastSeen = frame_;
    if (added) {
        return {Verdict::kDraw, {}};
    }
    // If the caller could not make the picture, the entry stays like this and the next look asks
    // again.
    if (entry->second.picture.texture == nullptr) {
        return {Verdict::kPrepare, {}};
    }
    return {Verdict::kCopy, entry->second.picture};
}

void PreparedCopies::keep(const Key& key, Picture picture) {
    Entry& entry = entries_[key];
    if (entry.picture.texture != nullptr) {
        bytes_ -= bytesOf(entry.picture.box);
    }
    entry.picture = picture;
    entry.lastSeen = frame_;
    bytes_ += bytesOf(picture.box);
}

std::vector<SDL_Texture*> PreparedCopies::beginFrame() {
    ++frame_;
    std::vector<SDL_Texture*> freed;
    // Entries can outlive kStaleFrames a little: one last seen in frame 1 is 119 frames old at the
    // sweep of frame 120 and goes at frame 150.
    if (frame_ % kSweepEvery == 0) {
        dropStale(freed);
    }
    dropBeyondBudget(freed);
    return freed;
}

std::vector<SDL_Texture*> PreparedCopies::forgetSource(const SDL_Texture* source) {
    std::vector<SDL_Texture*> freed;
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        // Erasing invalidates the erased entry's iterator, so the next one is taken first.
        auto next = std::next(entry);
        if (entry->first.source == source) {
            drop(entry, freed);
        }
        entry = next;
    }
    return freed;
}

std::vector<SDL_Texture*> PreparedCopies::forgetAll() {
    std::vector<SDL_Texture*> freed;
    while (!entries_.empty()) {
        drop(entries_.begin(), freed);
    }
    return freed;
}

void PreparedCopies::drop(Entries::iterator entry, std::vector<SDL_Texture*>& freed) {
    // An entry without a picture added nothing to `bytes_`, so nothing is taken off for it.
    if (entry->second.picture.texture != nullptr) {
        freed.push_back(entry->second.picture.texture);
        bytes_ -= bytesOf(entry->second.picture.box);
    }
    entries_.erase(entry);
}

void PreparedCopies::dropStale(std::vector<SDL_Texture*>& freed) {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        auto next = std::next(entry);
        if (frame_ - entry->second.lastSeen > kStaleFrames) {
            drop(entry, freed);
        }
        entry = next;
    }
}

void PreparedCopies::dropBeyondBudget(std::vector<SDL_Texture*>& freed) {
    if (bytes_ <= kBudgetBytes) {
        return;
    }
    // Erasing from an unordered_map leaves iterators to other entries valid, so this list can be
    // walked while `drop` erases.
    std::vector<Entries::iterator> kept;
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->second.picture.texture != nullptr) {
            kept.push_back(entry);
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](auto a, auto b) { return a->second.lastSeen < b->second.lastSeen; });
    for (auto entry : kept) {
        if (bytes_ <= kBudgetBytes) {
            break;
        }
        drop(entry, freed);
    }
}

}  // namespace ng
