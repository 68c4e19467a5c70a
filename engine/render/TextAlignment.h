#pragma once

namespace ng {

// Where lines of text sit across their box.
enum class TextHAlignment { Left, Center, Right };
// Where a block of text sits down its box.
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace ng
