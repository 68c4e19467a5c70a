#include "engine/store/SystemLocale.h"

#include <cctype>

#include <SDL.h>

namespace ng {

std::vector<std::string> SystemLocale::preferredLanguages() {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return languages;
    }
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
        std::string code = locale->language;
        for (char& c : code) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        languages.push_back(std::move(code));
    }
    SDL_free(locales);
    return languages;
}

}  // namespace ng
