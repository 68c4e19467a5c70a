/*
 * Fixes FadeTo's end opacity at 255, so clone() and reverse() have only the duration to carry
 * over.
 */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"

namespace ng {

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

}  // namespace ng
