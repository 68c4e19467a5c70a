/*
 * Remembers font choices in a text file whose first line describes the machine's font set-up and
 * whose other lines hold one family each, with tabs between fields. The first find() or keep()
 * loads the file through read(), which accepts it only if that first line equals currentSetup().
 * After that find() answers from memory, and keep() changes the list and has write() put out the
 * whole file again. placeWhole() swaps the new text in under the final path in one step, so
 * readers see either the old file or the new one.
 */
#include "engine/render/FontChoices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"

namespace ng {

namespace fs = std::filesystem;

namespace {

// Both tags include their tab, which parseChoice() adds back to the first field before comparing.
constexpr const char* kSetupLine = "setup\t";
constexpr const char* kChoiceLine = "font\t";

std::string environment(const char* name) {
    // An unset variable and an empty one give the same result, so userFolder() uses its fallback
    // for both.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The folder `relative` below the environment's `base` folder, or below the home folder's
// `fallback` when `base` is not set.
std::string userFolder(const char* base, const char* fallback, const char* relative) {
    std::string root = environment(base);
    if (root.empty()) {
        // With XDG_CACHE_HOME unset and HOME at "/root", the cache folder becomes
        // "/root/.cache/fontconfig".
        root = environment("HOME") + fallback;
    }
    return root + relative;
}

std::string folderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    // A bare file name has no parent part; "." gives open() a folder it can use.
    return folder.empty() ? "." : folder;
}

std::string modified(const std::string& path) {
    std::error_code error;
    fs::file_time_type time = fs::last_write_time(path, error);
    // A folder that cannot be read yields "-", so its later appearance changes the set-up line as
    // well.
    return error ? "-" : std::to_string(time.time_since_epoch().count());
}

// "font\t<family>\t<index>\t<file>\t<substitute>" into `kept`; false for another line.
bool parseChoice(const std::string& line, std::string& family, FontChoices::Choice& choice) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) {
        fields.push_back(field);
    }
    // An empty substitute leaves the line ending in a tab, and getline yields no field after it,
    // so four fields are as valid as five.
    if (fields.size() < 4 || fields.size() > 5 || fields[0] + '\t' != kChoiceLine ||
        fields[3].empty()) {
        return false;
    }
    char* end = nullptr;
    long index = std::strtol(fields[2].c_str(), &end, 10);
    // strtol accepts an empty string without complaint, so that is checked apart; the test on
    // `end` turns down "12x".
    if (fields[2].empty() || *end != '\0' || index < 0) {
        return false;
    }
    family = fields[1];
    choice = {{fields[3], index}, fields.size() == 5 ? fields[4] : ""};
    return true;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write adds nothing to `done` and is tried again; a short one continues
        // from where it stopped.
        if (wrote < 0 && errno != EINTR) {
            return false;
        }
        done += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
    }
    return true;
}

// Puts `text` at `path` whole, so that a start beside this one never reads half a file and a
// process killed on the way (the campaign tool stops runs) leaves no part of one behind: the
// text is written into a file with no name, which is then given the path at once, or, where
// a file is there already, a name of this process's own that is renamed over it.
bool placeWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string aside = path + "." + std::to_string(::getpid()) + ".new";
    // The unnamed file is made in the target's own folder because a hard link cannot cross file
    // systems.
    int fd = ::open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A file system without unnamed files: the named one, renamed.
        fd = ::open(aside.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
        // The order matters: the rename happens only once all the text is written, so a failed
        // write leaves the old file in place.
        bool placed = fd >= 0 && writeAll(fd, text) && ::rename(aside.c_str(), path.c_str()) == 0;
        if (!placed) {
            // Read before unlink(), which may set errno itself.
            error = std::strerror(errno);
            ::unlink(aside.c_str());
        }
        if (fd >= 0) {
            ::close(fd);
        }
        return placed;
    }
    bool placed = writeAll(fd, text);
    // The file has no name to link from, so the link goes through its entry in /proc;
    // AT_SYMLINK_FOLLOW makes linkat() take the file behind that entry and not the symbolic link.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (placed &&
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        placed = false;
        // linkat() never replaces an existing file, whereas rename() does so in one step, hence
        // the detour by a second name.
        if (errno == EEXIST) {
            placed =
                ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) == 0 &&
                ::rename(aside.c_str(), path.c_str()) == 0;
            if (!placed) {
                ::unlink(aside.c_str());
            }
        }
    }
    if (!placed) {
        error = std::strerror(errno);
    }
    ::close(fd);
    return placed;
}

}  // namespace

FontChoices::FontChoices(std::string path) : path_(std::move(path)) {}

std::string FontChoices::currentSetup() {
    std::string setup;
    // The order and the spaces are part of the format, as read() compares the line as a whole. A
    // folder's time moves when entries directly in it are added, removed or renamed.
    for (const std::string& folder :
         {std::string("/etc/fonts"), std::string("/etc/fonts/conf.d"),
          std::string("/var/cache/fontconfig"), std::string("/usr/share/fonts"),
          std::string("/usr/local/share/fonts"),
          userFolder("XDG_CACHE_HOME", "/.cache", "/fontconfig"),
          userFolder("XDG_CONFIG_HOME", "/.config", "/fontconfig"),
          userFolder("XDG_DATA_HOME", "/.local/share", "/fonts"),
          environment("HOME") + "/.fonts"}) {
        setup += modified(folder) + ' ';
    }
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        setup += environment(name) + ' ';
    }
    return setup;
}

void FontChoices::read() {
    // Set before anything can fail, so a missing or outdated file is tried once per object.
    read_ = true;
    std::ifstream file(path_);
    std::string line;
    if (path_.empty() || !file || !std::getline(file, line) ||
        line != kSetupLine + currentSetup()) {
        return;  // nothing kept, or kept on another set-up
    }
    while (std::getline(file, line)) {
        Kept kept;
        // A line that does not parse is skipped and the others still count.
        if (parseChoice(line, kept.family, kept.choice)) {
            kept_.push_back(std::move(kept));
        }
    }
}

std::optional<FontChoices::Choice> FontChoices::find(const std::string& family) {
    if (!read_) {
        read();
    }
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [&](const Kept& kept) { return kept.family == family; });
    std::error_code error;
    // The error code overload keeps a file system failure from throwing; it then counts as no
    // choice.
    if (found == kept_.end() || !fs::is_regular_file(found->choice.face.file, error)) {
        return std::nullopt;
    }
    return found->choice;
}

void FontChoices::keep(const std::string& family, const Choice& choice) {
    // Without this, write() would replace the file with the new choice alone and lose those
    // already in it.
    if (!read_) {
        read();
    }
    // A tab or newline in the family or the file path would break the line format, so such a
    // choice is not kept, not even in memory.
    if (path_.empty() || family.find_first_of("\t\n") != std::string::npos ||
        choice.face.file.find_first_of("\t\n") != std::string::npos) {
        return;
    }
    // The old entry goes first, so a family appears once and find() cannot meet an outdated one.
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                               [&](const Kept& kept) { return kept.family == family; }),
                kept_.end());
    kept_.push_back({family, choice});
    write();
}

void FontChoices::write() const {
    std::ostringstream text;
    // The set-up is taken afresh at each write.
    text << kSetupLine << currentSetup() << '\n';
    for (const Kept& kept : kept_) {
        // The field order must match parseChoice(): family, index, file, substitute.
        text << kChoiceLine << kept.family << '\t' << kept.choice.face.index << '\t'
             << kept.choice.face.file << '\t' << kept.choice.substitute << '\n';
    }
    std::string error;
    if (!placeWhole(path_, text.str(), error)) {
        // A failure is only logged; the choices stay usable in memory.
        log("FontChoices: cannot keep %s: %s", path_.c_str(), error.c_str());
    }
}

}  // namespace ng
