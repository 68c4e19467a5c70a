/*
 * Answers a font request from the kept choices and, for a family not kept yet, asks fontconfig and
 * keeps its answer. A kept answer skips fontconfig but still logs its substitute. A request for
 * which fontconfig finds no font file gives nullopt and is not kept, so the next one asks again.
 */
#include "engine/render/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/FontChoices.h"
#include "engine/store/FileUtils.h"
#include "engine/store/SettingsStore.h"

namespace ng {

namespace {

bool hasNonAscii(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A font may carry several family names, such as one per language, so they are compared in turn,
// without regard to case, until the index runs out.
bool familyMatches(FcPattern* font, const std::string& name) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(family), name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// The language set stays owned by `font`. Only a different language counts as a miss: a font
// listing Chinese for another territory still passes.
bool coversChinese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) !=
               FcLangDifferentLang;
}

// The `?` keeps the result non-empty for a font without a family name, as `match` reads an empty
// substitute as a family served as asked.
std::string familyOf(FcPattern* font) {
    FcChar8* family = nullptr;
    return FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
               ? reinterpret_cast<const char*>(family)
               : "?";
}

// The choices kept beside the current profile.
FontChoices& keptChoices() {
    static std::string path;
    static std::optional<FontChoices> choices;
    std::string now =
        FileUtils::folderOf(SettingsStore::getInstance()->getFilePath()) + "font-choices.txt";
    // A changed path replaces the object, so a reference returned earlier must not be held across
    // calls.
    if (!choices || now != path) {
        path = now;
        choices.emplace(path);
    }
    return *choices;
}

void logSubstitute(const std::string& name, const std::string& substitute,
                   const std::string& file) {
    log("font %s is not installed; using %s (%s)", name.c_str(), substitute.c_str(), file.c_str());
}

}  // namespace

std::optional<FontCache::FontFace> SystemFonts::match(const std::string& name,
                                                      const std::string& family) {
    FontChoices& choices = keptChoices();
    if (std::optional<FontChoices::Choice> kept = choices.find(family)) {
        if (!kept->substitute.empty()) {
            logSubstitute(name, kept->substitute, kept->face.file);
        }
        return kept->face;
    }
    // fontconfig keeps its configuration until told to let go; letting go at exit keeps leak
    // checkers quiet about it.
    [[maybe_unused]] static const int released = std::atexit(FcFini);
    // A Chinese family name (the game's "微软雅黑") is rarely installed under that name: ask
    // for any font that covers Chinese instead of a Latin fallback.
    bool chinese = hasNonAscii(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (chinese) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    }
    // Both substitutions must come before FcFontMatch: they apply the configuration's rules and
    // fill in what the pattern leaves unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    if (font == nullptr || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        log("font %s: no font is installed; text will not be drawn", name.c_str());
        if (font != nullptr) {
            FcPatternDestroy(font);
        }
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FontChoices::Choice choice{{reinterpret_cast<const char*>(file), index}, ""};
    // A font of the asked name, or one covering Chinese for a non-ASCII name, leaves the
    // substitute empty and logs nothing.
    if (!familyMatches(font, family) && !(chinese && coversChinese(font))) {
        choice.substitute = familyOf(font);
        logSubstitute(name, choice.substitute, choice.face.file);
    }
    // `file` points into `font`, so the pattern is released only after the choice has been built
    // and logged.
    FcPatternDestroy(font);
    choices.keep(family, choice);
    return choice.face;
}

}  // namespace ng
