#pragma once

#include <string>
#include <vector>

namespace ng {

// The languages the user's system prefers, most wanted first: on the desktop those its programs'
// messages follow (LANGUAGE's list, then LC_ALL, LC_MESSAGES or LANG), in the browser
// navigator.languages, elsewhere what SDL learns from the platform.
class SystemLocale {
public:
    // Lower-case language codes ("zh", "en", ...), without their country; empty when the
    // system says nothing.
    static std::vector<std::string> preferredLanguages();
};

}  // namespace ng
