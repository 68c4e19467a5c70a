#pragma once

#include <functional>

namespace ng {
class Widget;
}

namespace nestguard {

// The turn of an opened chest: the chest card turns edge-on, the product it gave turns face
// on in its place, shows for a moment and turns away, and the chest turns back. The chest is
// dimmed (not bright) from the start until it is face on again, about 1.3 s later; a dimmed
// chest does not open.
class ChestFlip {
public:
    // Seconds each card takes to turn edge-on or face on.
    static constexpr float kTurnTime = 0.2f;
    // Seconds the product shows face on.
    static constexpr float kShowTime = 0.5f;

    // Turns `chest` away; then `reveal` puts the product card on the shelf (null: the chest
    // only turns back) and the product turns face on. Both cards are shown at `productScale`.
    static void open(ng::Widget* chest, float productScale,
                     const std::function<ng::Widget*()>& reveal);
    // The product, face on, waits, turns away and goes; the chest turns back and can be opened
    // again.
    static void flipBack(ng::Widget* product, ng::Widget* chest, float productScale);

private:
    static void turnBack(ng::Widget* chest, float productScale);
};

}  // namespace nestguard
