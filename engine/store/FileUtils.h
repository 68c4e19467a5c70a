#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ng {

// Finds and reads the game's files. Asset names are resolved against an ordered list of search
// paths below one asset root (the `--assets` folder). Main thread only.
class FileUtils {
public:
    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static FileUtils* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    FileUtils() = default;

    // The folder every search path is relative to; default "assets" (relative to the working
    // directory). A relative folder given here is taken from the working directory of the moment,
    // so later changes of the working directory do not move the assets.
    void setAssetRoot(std::string dir);
    const std::string& getAssetRoot() const { return assetRoot_; }
    // Makes the first of `folders` that holds the file `marker` the asset root, so that a program
    // finds its assets wherever it is started from. False, and the root unchanged, when none does.
    bool chooseAssetRoot(const std::vector<std::string>& folders, const std::string& marker);
    // The folder of the running program's executable, ending in '/'; "" when it is not known.
    static std::string getProgramFolder();

    // Folders below the asset root, tried in order ("publish/", "ui/", ...).
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of an existing file, or "" when there is none. An absolute name is used as it
    // stands. A relative name is tried as root/p/name for each search path p in order, then as
    // root/name; never from the working directory, so what the game loads does not depend on
    // where it was started. Found paths are cached until the root or the search paths change.
    std::string fullPathForFilename(const std::string& name);
    bool isFileExist(const std::string& name);
    // A file that another file names (a skeleton's or an effect's pictures, a font's page):
    // `name` in `folder` (the naming file's folder, ending in '/', or "" for none) when that
    // file exists, otherwise `name` as it stands, for the search paths to find.
    std::string resolveBeside(const std::string& name, const std::string& folder);
    // The folder part of `path`, ending in '/'; "" when the path has none.
    static std::string folderOf(const std::string& path);

    // The whole file as text; "" and a log line when it cannot be read.
    std::string getStringFromFile(const std::string& name);
    // The whole file as bytes; nullopt and a log line when it cannot be read.
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name);

    // The user's private data folder, ending in '/', created on first use (SDL's preference
    // path for "nestguard"). Falls back to the working directory ("") when there is none.
    const std::string& getWritablePath();
    // Overrides the data folder (tests, sandboxed runs); "" restores the default.
    void setWritablePath(std::string dir);

    void purgeCachedEntries() { resolved_.clear(); }

    // Reads the file at `path` (no search) whole; nullopt when it is not a readable regular file,
    // or, with a log line, when it holds more than kMaxFileBytes.
    static std::optional<std::vector<unsigned char>> readFile(const std::string& path);

    // The most a file read whole may hold: 64 MiB, over a hundred times the largest table the
    // game ships and thirty times the largest level script the checker takes, so that a
    // damaged or hostile file cannot take the process's memory.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

private:
    std::string resolve(const std::string& name) const;

    std::string assetRoot_ = "assets";
    std::vector<std::string> searchPaths_;
    std::unordered_map<std::string, std::string> resolved_;
    std::optional<std::string> writablePath_;
};

}  // namespace ng
