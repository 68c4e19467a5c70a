#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/store/FileUtils.h"

namespace ng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempInfix = ".tmp-";

std::optional<nlohmann::json> parseObject(const std::string& path) {
    auto bytes = FileUtils::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    nlohmann::json parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// Moves an unreadable store out of the way under the first free "<file>.corrupt-<n>".
void setAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        std::error_code error;
        if (fs::exists(target, error)) {
            continue;
        }
        fs::rename(path, target, error);
        if (error) {
            log("SettingsStore: \"%s\" is unreadable and cannot be set aside (%s); starting "
                "from defaults",
                path.c_str(), error.message().c_str());
        } else {
            log("SettingsStore: \"%s\" is unreadable; set aside as \"%s\", starting from "
                "defaults",
                path.c_str(), target.c_str());
        }
        return;
    }
    log("SettingsStore: \"%s\" is unreadable; starting from defaults", path.c_str());
}

// Temporary files left behind by a write that was cut off.
void removeStaleTemps(const fs::path& file) {
    std::error_code error;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + kTempInfix;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            fs::remove(entry.path(), error);
        }
    }
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Writes `text` to a temporary file next to `path`, makes it durable and renames it over
// `path`. On failure the old file is untouched and errno tells why.
bool replaceAtomically(const std::string& path, const std::string& text) {
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    std::string temp = path + kTempInfix + "XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        savedErrno = written ? errno : savedErrno;
        ::unlink(temp.c_str());
        errno = savedErrno;
        return false;
    }
    return syncFolder(folder);
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore instance;
    return &instance;
}

void SettingsStore::setFilePath(std::string path) {
    filePath_ = std::move(path);
    loaded_ = false;
}

std::string SettingsStore::getFilePath() {
    if (filePath_.empty()) {
        filePath_ = FileUtils::getInstance()->getWritablePath() + "profile.json";
    }
    return filePath_;
}

void SettingsStore::load() {
    loaded_ = true;
    values_ = nlohmann::json::object();
    const std::string path = getFilePath();
    removeStaleTemps(path);
    std::error_code error;
    if (!fs::exists(path, error)) {
        return;
    }
    if (auto parsed = parseObject(path)) {
        values_ = std::move(*parsed);
    } else {
        setAside(path);
    }
}

const nlohmann::json& SettingsStore::values() {
    if (!loaded_) {
        load();
    }
    return values_;
}

int SettingsStore::getIntegerForKey(const std::string& key, int def) {
    auto found = values().find(key);
    if (found == values_.end() || !found->is_number_integer()) {
        return def;
    }
    if (found->is_number_unsigned()) {
        auto value = found->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? static_cast<int>(value)
                   : def;
    }
    auto value = found->get<std::int64_t>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
               ? static_cast<int>(value)
               : def;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool def) {
    auto found = values().find(key);
    return found != values_.end() && found->is_boolean() ? found->get<bool>() : def;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& def) {
    auto found = values().find(key);
    return found != values_.end() && found->is_string() ? found->get<std::string>() : def;
}

bool SettingsStore::setIntegerForKey(const std::string& key, int value) {
    return store(key, value);
}

bool SettingsStore::setBoolForKey(const std::string& key, bool value) {
    return store(key, value);
}

bool SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    return store(key, value);
}

bool SettingsStore::store(const std::string& key, nlohmann::json value) {
    values();
    if (writeObserver_) {
        writeObserver_(key, value);
    }

    values_[key] = std::move(value);
    const std::string path = getFilePath();
    const std::string text =
        values_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!replaceAtomically(path, text)) {
        log("SettingsStore: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace ng
