/*
 * Fixes FadeTo's end opacity at 0, so clone() and reverse() have only the duration to carry over.
 */
#include "engine/action/FadeOut.h"

#include "engine/action/FadeIn.h"

namespace ng {

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

}  // namespace ng
