#pragma once

namespace ng {

// Where lines of text sit across their box.
enum class TextHAlignment { Left, Center, Right };
// Where a block of text sits down its box.
enum class TextVAlignment { Top, Center, Bottom };

// How much of the spare width lies left of the text: 0 left, 0.5 centred, 1 right.
constexpr float spareFraction(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Center:
            return 0.5f;
        case TextHAlignment::Right:
            return 1;
        case TextHAlignment::Left:
            break;
    }
    return 0;
}

// How much of the spare height lies below the text: 1 top, 0.5 centred, 0 bottom.
constexpr float spareFraction(TextVAlignment alignment) {
    switch (alignment) {
        case TextVAlignment::Center:
            return 0.5f;
        case TextVAlignment::Bottom:
            return 0;
        case TextVAlignment::Top:
            break;
    }
    return 1;
}

}  // namespace ng
