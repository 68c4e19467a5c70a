/*
 * Turns asset names into paths, reads whole files up to a size limit, and settles the writable
 * folder. A read by name passes through `fullPathForFilename`, which tries the cache and then
 * `resolve`, before `readWhole` opens the path; `readFile` goes to `readWhole` directly. Changing
 * the root or the search paths empties the cache, because its entries were found under the old
 * settings.
 */
#include "engine/store/FileUtils.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"

namespace ng {

namespace fs = std::filesystem;

namespace {

bool pathExists(const fs::path& path) {
    // The `error_code` overload reports failures without throwing; a path that cannot be examined
    // counts as absent.
    std::error_code error;
    return fs::exists(path, error);
}

// Why a file was not read, beside its bytes when it was.
struct ReadOutcome {
    std::optional<std::vector<unsigned char>> bytes;
    bool tooLarge = false;
};

ReadOutcome readWhole(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return {};
    }
    // When the size query fails it returns the largest `uintmax_t`, which exceeds the limit, so
    // `!error` is needed to keep that from passing as a too large file. The read below then
    // decides.
    if (fs::file_size(path, error) > FileUtils::kMaxFileBytes && !error) {
        return {std::nullopt, true};
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        return {};
    }
    std::vector<unsigned char> data;
    unsigned char chunk[16384];
    std::size_t n = 0;
    // Read up to one chunk past the limit rather than trust the size the folder gave: a file may
    // grow while it is read.
    while (data.size() <= FileUtils::kMaxFileBytes &&
           (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        data.insert(data.end(), chunk, chunk + n);
    }
    // `fread` returns 0 at the end of the file and on an error alike. Without this check a partly
    // read file would be returned as whole.
    if (std::ferror(file.get()) != 0) {
        return {};
    }
    // A file of exactly 67108864 bytes is accepted: the loop tries one more read, gets 0 and
    // stops. One byte more makes the size 67108865, and the file is refused.
    if (data.size() > FileUtils::kMaxFileBytes) {
        return {std::nullopt, true};
    }
    return {std::move(data), false};
}

void logTooLarge(const std::string& path) {
    log("FileUtils: \"%s\" holds more than %zu bytes, more than any file of the game; not read",
        path.c_str(), FileUtils::kMaxFileBytes);
}

}  // namespace

std::optional<std::vector<unsigned char>> FileUtils::readFile(const std::string& path) {
    ReadOutcome read = readWhole(path);
    if (read.tooLarge) {
        logTooLarge(path);
    }
    return std::move(read.bytes);
}

FileUtils* FileUtils::getInstance() {
    return &ServiceSlot<FileUtils>::current();
}

void FileUtils::setAssetRoot(std::string dir) {
    std::error_code error;
    fs::path absolute = fs::absolute(dir, error);
    // If no absolute path can be formed, the folder is kept as given.
    assetRoot_ = error ? std::move(dir) : absolute.lexically_normal().string();
    purgeCachedEntries();
}

bool FileUtils::chooseAssetRoot(const std::vector<std::string>& folders,
                                const std::string& marker) {
    for (const std::string& folder : folders) {
        // An empty folder is skipped, as joining it with a relative marker would search the
        // working directory.
        if (!folder.empty() && pathExists(fs::path(folder) / marker)) {
            setAssetRoot(folder);
            return true;
        }
    }
    return false;
}

std::string FileUtils::getProgramFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    std::string folder = base;
    // SDL allocates this string and the caller must release it with `SDL_free`, so it is copied
    // first.
    SDL_free(base);
    return folder;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    purgeCachedEntries();
}

std::string FileUtils::resolve(const std::string& name) const {
    const fs::path given(name);
    if (given.is_absolute()) {
        return pathExists(given) ? name : std::string();
    }
    const fs::path root(assetRoot_);
    for (const std::string& searchPath : searchPaths_) {
        // With root "/a", search path "ui/" and name "x.png" this tries "/a/ui/x.png". The first
        // match wins, so an earlier search path hides a file of the same name in a later one.
        fs::path candidate = root / searchPath / given;
        if (pathExists(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    if (fs::path candidate = root / given; pathExists(candidate)) {
        return candidate.lexically_normal().string();
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    if (auto cached = resolved_.find(name); cached != resolved_.end()) {
        return cached->second;
    }
    std::string path = resolve(name);
    // Misses are not cached, so a file that appears later is found. Hits are not checked again: a
    // deleted file keeps its path until the cache is purged.
    if (!path.empty()) {
        resolved_.emplace(name, path);
    }
    return path;
}

bool FileUtils::isFileExist(const std::string& name) {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::resolveBeside(const std::string& name, const std::string& folder) {
    // Plain string joining, which is why `folder` must end in '/': "fx/" and "a.png" give
    // "fx/a.png". The result is still a name to resolve, not a full path.
    if (!folder.empty() && !name.empty() && name.front() != '/' && isFileExist(folder + name)) {
        return folder + name;
    }
    return name;
}

std::string FileUtils::folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // The slash is kept, so "ui/fx/a.png" gives "ui/fx/", ready for `resolveBeside`.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(const std::string& name) {
    const std::string path = fullPathForFilename(name);
    ReadOutcome read = path.empty() ? ReadOutcome{} : readWhole(path);
    if (read.tooLarge) {
        logTooLarge(path);
    } else if (!read.bytes) {
        log("FileUtils: cannot read \"%s\"", name.c_str());
    }
    return std::move(read.bytes);
}

std::string FileUtils::getStringFromFile(const std::string& name) {
    auto data = getDataFromFile(name);
    // An empty file and an unreadable one both give ""; callers that must tell them apart need
    // `getDataFromFile`.
    return data ? std::string(data->begin(), data->end()) : std::string();
}

const std::string& FileUtils::getWritablePath() {
    if (!writablePath_) {
        char* pref = SDL_GetPrefPath("nestguard", "nestguard");
        if (pref != nullptr) {
            writablePath_ = pref;
            SDL_free(pref);
        } else {
            log("FileUtils: no user data folder (%s); using the working directory", SDL_GetError());
            writablePath_ = "";
        }
    }
    // Refers to the stored string, so it must not be held across `setWritablePath`, which may
    // reset or replace it.
    return *writablePath_;
}

void FileUtils::setWritablePath(std::string dir) {
    if (dir.empty()) {
        writablePath_.reset();
        return;
    }
    // Callers can append a file name directly: "data" is stored as "data/".
    if (dir.back() != '/') {
        dir.push_back('/');
    }
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        log("FileUtils: cannot create data folder \"%s\": %s", dir.c_str(),
            error.message().c_str());
    }
    writablePath_ = std::move(dir);
}

}  // namespace ng
