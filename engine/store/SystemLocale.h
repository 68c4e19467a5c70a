#pragma once

#include <string>
#include <vector>

namespace ng {

// The languages the user's system prefers, most wanted first: the desktop's LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, the browser's navigator.languages.
class SystemLocale {
public:
    // Lower-case language codes ("zh", "en", ...), without their country; empty when the
    // system says nothing.
    static std::vector<std::string> preferredLanguages();
};

}  // namespace ng
