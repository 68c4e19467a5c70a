#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/FontCache.h"

namespace ng {

// The installed fonts that fontconfig chose for the game's families, kept in a file beside the
// profile, so that later starts open the font at once: fontconfig's first use reads every
// configuration file and font cache of the machine, a tenth of a whole headless battle. A
// choice is kept only while the machine's font set-up is as it was (the modification times of
// the configuration, cache and font folders, and fontconfig's environment), and while its file
// is there; otherwise fontconfig is asked again and the file rewritten.
class FontChoices {
public:
    // One family's choice: the face, and the family drawn instead when it is not the one
    // asked for ("" when it is).
    struct Choice {
        FontCache::FontFace face;
        std::string substitute;
    };

    // `path`: the file the choices are kept in; "" keeps nothing.
    explicit FontChoices(std::string path);

    // The kept choice for `family`; nullopt when there is none, or it no longer holds.
    std::optional<Choice> find(const std::string& family);
    // Keeps `choice` for `family` (rewriting the file).
    void keep(const std::string& family, const Choice& choice);

    // What the machine's font set-up looks like now, in one line.
    static std::string currentSetup();

private:
    struct Kept {
        std::string family;
        Choice choice;
    };

    void read();
    void write() const;

    std::string path_;
    bool read_ = false;
    std::vector<Kept> kept_;
};

}  // namespace ng
