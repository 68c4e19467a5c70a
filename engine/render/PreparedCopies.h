#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelQuad.h"

struct SDL_Texture;

namespace ng {

// The pictures of turned, scaled or tinted quads that SDL's software renderer has already
// drawn once into a picture of their own, so that drawing one again is a plain copy of whole
// pixels: SDL's turned triangles and its scaled or colour-modulated copies cost many times a
// plain copy. A quad is kept from the second time it is seen, so that a quad that changes in
// every frame (a bone half way between two keys) costs no more than it did. Only the
// bookkeeping: the renderer makes and frees the SDL textures it is given back.
class PreparedCopies {
public:
    // Kept pictures older than this many frames are let go.
    static constexpr std::uint64_t kStaleFrames = 120;
    // Kept pictures beyond this many bytes are let go, the longest unused first.
    static constexpr std::size_t kBudgetBytes = std::size_t{24} << 20;

    // What a quad looks like wherever it lands: the texture, the texels it shows, its corners
    // relative to its first one (so its turn, scale and mirroring), and its tint's colour.
    struct Key {
        const SDL_Texture* source = nullptr;
        std::array<std::int32_t, 16> shape{};
        std::uint32_t colour = 0;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const SDL_Texture* source, const PixelQuad& quad, std::uint32_t colour);

    // A kept picture and where it lies, in pixels, around the pixel nearest the quad's first
    // corner.
    struct Picture {
        SDL_Texture* texture = nullptr;
        PixelBox box;
    };
    enum class Verdict {
        kDraw,     // seen for the first time: draw the quad as it is
        kPrepare,  // seen before: make its picture and `keep` it
        kCopy,     // `picture` is kept
    };
    struct Look {
        Verdict verdict = Verdict::kDraw;
        Picture picture;
    };
    Look look(const Key& key);
    // The picture made after `look` said kPrepare.
    void keep(const Key& key, Picture picture);

    // Starts a frame; gives back the pictures to free: unused for kStaleFrames frames, or
    // beyond kBudgetBytes.
    std::vector<SDL_Texture*> beginFrame();
    // Gives back the pictures made of `source` (its pixels changed or it is gone).
    std::vector<SDL_Texture*> forgetSource(const SDL_Texture* source);
    // Gives back every picture.
    std::vector<SDL_Texture*> forgetAll();

    std::size_t keptBytes() const { return bytes_; }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Picture picture;
        std::uint64_t lastSeen = 0;
    };
    using Entries = std::unordered_map<Key, Entry, KeyHash>;

    void drop(Entries::iterator entry, std::vector<SDL_Texture*>& freed);
    void dropStale(std::vector<SDL_Texture*>& freed);
    void dropBeyondBudget(std::vector<SDL_Texture*>& freed);

    Entries entries_;
    std::uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace ng
