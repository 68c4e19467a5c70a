#include "engine/store/SystemLocale.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <SDL.h>

namespace ng {

namespace {

// "zh_CN.UTF-8" -> "zh", "en-US" -> "en"; "" for the C locale, which names no language.
std::string languageOf(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code == "c" || code == "posix" ? std::string() : code;
}

void addLanguage(std::vector<std::string>& languages, std::string_view locale) {
    std::string code = languageOf(locale);
    if (!code.empty()) {
        languages.push_back(std::move(code));
    }
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// As the C library's messages take their locale: LC_ALL, else LC_MESSAGES, else LANG; the
// list in LANGUAGE before it, unless that locale is C (which names no language and turns the
// list off). None when the environment sets none of the three.
std::optional<std::vector<std::string>> fromEnvironment() {
    std::vector<std::string> languages;
    std::string messages = environment("LC_ALL");
    for (const char* next : {"LC_MESSAGES", "LANG"}) {
        if (messages.empty()) {
            messages = environment(next);
        }
    }
    if (messages.empty()) {
        return std::nullopt;
    }
    if (languageOf(messages).empty()) {
        return languages;
    }
    std::string list = environment("LANGUAGE");
    std::string_view rest = list;
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        addLanguage(languages, rest.substr(0, colon));
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
    }
    addLanguage(languages, messages);
    return languages;
}

// SDL asks the platform: the browser's navigator.languages, a phone's settings.
std::vector<std::string> fromSdl() {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return languages;
    }
    for (const SDL_Locale* locale = locales; locale->language != nullptr; ++locale) {
        addLanguage(languages, locale->language);
    }
    SDL_free(locales);
    return languages;
}

}  // namespace

std::vector<std::string> SystemLocale::preferredLanguages() {
#ifdef __EMSCRIPTEN__
    return fromSdl();
#else
    std::optional<std::vector<std::string>> languages = fromEnvironment();
    return languages ? *languages : fromSdl();
#endif
}

}  // namespace ng
