#pragma once

#include <memory>
#include <string>

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace ng {

class Texture;

// A node that shows a rectangle of a picture. Its content size is the rectangle's size in
// design points (texture pixels for the game's pictures); anchor (0.5, 0.5) by default.
// A sprite of a missing picture is an empty sprite: zero size, draws nothing, works otherwise
// (the miss is logged once by the texture cache).
class Sprite : public Node {
public:
    // A sprite with no picture yet (units set theirs later).
    static Sprite* create();
    // The whole picture `file` (resolved through the search paths).
    static Sprite* create(const std::string& file);
    // The part `rect` of the picture, in texture pixels with the origin at the top left.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(std::shared_ptr<Texture> texture);
    bool initWithTexture(std::shared_ptr<Texture> texture, const Rect& rect);

    // Shows the whole of another picture; the content size follows. A missing file leaves the
    // sprite empty.
    void setTexture(const std::string& file);
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // Shows `rect` (texture pixels, origin top left) of the picture; the content size
    // follows. Parts outside the picture are not drawn but still count for the size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    // Mirrors the picture left-right / top-bottom inside the content box (default false).
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    Sprite();

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
              Color3B color) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace ng
