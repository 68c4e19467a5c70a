#pragma once

#include <string>

namespace ng {

// Percent-encoding of URL query texts (RFC 3986): letters, digits and "-._~" stay, every
// other byte becomes %XX in upper-case hex.
class PercentEncoding {
public:
    static std::string encode(const std::string& text);
};

}  // namespace ng
