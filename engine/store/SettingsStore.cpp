#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceSlot.h"
#include "engine/store/FileUtils.h"
#include "engine/store/StorageSync.h"

namespace ng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempInfix = ".tmp-";
// Log lines show at most this much of a key or value, and name at most this many left-out
// values one by one.
constexpr std::size_t kShownLength = 40;
constexpr int kListedDrops = 10;

std::string shortened(const std::string& text) {
    return text.size() <= kShownLength ? text : text.substr(0, kShownLength) + "...";
}

// `text` as the file holds it once written: the JSON writer replaces every byte that is not
// part of UTF-8 with U+FFFD. Plain ASCII, every key the game uses, stays as it is.
std::string asWritten(const std::string& text) {
    bool ascii = std::all_of(text.begin(), text.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return text;
    }
    return nlohmann::json::parse(
               nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        .get<std::string>();
}

std::optional<nlohmann::json> parseObject(const std::string& path) {
    auto bytes = FileUtils::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::optional<nlohmann::json> parsed = JsonDocument::parse(text, path);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// The values the store reads and writes: integers within the int range, booleans, strings.
bool isTypedValue(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        return number >= std::numeric_limits<int>::min() &&
               number <= std::numeric_limits<int>::max();
    }
    return value.is_boolean() || value.is_string();
}

// What a value the store does not keep is, without writing it out: it may be nested deeper
// than any writer's stack.
const char* describeUntyped(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return "an integer beyond the int range";
    }
    if (value.is_number_float()) {
        return "a fraction";
    }
    if (value.is_array()) {
        return "a list";
    }
    if (value.is_object()) {
        return "an object";
    }
    return "null";
}

// A scalar as the log shows it.
std::string shown(const nlohmann::json& value) {
    return shortened(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The first "<file>.corrupt-<n>" not taken yet; empty when every one is.
std::string freeAsideName(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        std::error_code error;
        if (!fs::exists(target, error)) {
            return target;
        }
    }
    return {};
}

// Moves an unreadable store out of the way under the first free "<file>.corrupt-<n>".
void setAside(const std::string& path) {
    std::string target = freeAsideName(path);
    if (target.empty()) {
        log("SettingsStore: \"%s\" is unreadable; starting from defaults", path.c_str());
        return;
    }
    std::error_code error;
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
}

// Keeps the file as it is under the first free "<file>.corrupt-<n>" while `path` itself
// stays; the name of the copy, or empty when none could be made.
std::string keepCopyAside(const std::string& path) {
    std::string target = freeAsideName(path);
    if (target.empty()) {
        return {};
    }
    std::error_code error;
    fs::create_hard_link(path, target, error);
    if (error) {
        error.clear();
        fs::copy_file(path, target, error);
    }
    return error ? std::string() : target;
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
    return &ServiceSlot<SettingsStore>::current();
}

void SettingsStore::setFilePath(std::string path) {
    filePath_ = std::move(path);
    loaded_ = false;
    writeFailing_ = false;  // another file: its first failure is news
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
    reportedKeys_.clear();
    const std::string path = getFilePath();
    removeStaleTemps(path);
    std::error_code error;
    if (!fs::exists(path, error)) {
        return;
    }
    if (auto parsed = parseObject(path)) {
        values_ = std::move(*parsed);
        keepTypedValues(path);
    } else {
        setAside(path);
    }
}

void SettingsStore::keepTypedValues(const std::string& path) {
    int dropped = 0;
    for (auto it = values_.begin(); it != values_.end();) {
        if (isTypedValue(*it)) {
            ++it;
            continue;
        }
        if (++dropped <= kListedDrops) {
            log("SettingsStore: \"%s\": \"%s\" holds %s, which the store does not keep; left "
                "out",
                path.c_str(), shortened(it.key()).c_str(), describeUntyped(*it));
        }
        it = values_.erase(it);
    }
    if (dropped == 0) {
        return;
    }
    if (dropped > kListedDrops) {
        log("SettingsStore: \"%s\": %d more values left out", path.c_str(), dropped - kListedDrops);
    }
    std::string copy = keepCopyAside(path);
    if (copy.empty()) {
        log("SettingsStore: \"%s\" cannot be copied aside; it is rewritten at the next write",
            path.c_str());
        return;
    }
    if (write(path)) {
        log("SettingsStore: \"%s\" is kept as it was as \"%s\" and rewritten without the "
            "values left out",
            path.c_str(), copy.c_str());
    }
}

const nlohmann::json& SettingsStore::values() {
    if (!loaded_) {
        load();
    }
    return values_;
}

const nlohmann::json* SettingsStore::find(const std::string& key,
                                          bool (nlohmann::json::*isType)() const noexcept,
                                          const char* typeName) {
    auto found = values().find(asWritten(key));
    if (found == values_.end()) {
        return nullptr;
    }
    if (((*found).*isType)()) {
        return &*found;
    }
    if (reportedKeys_.insert(key).second) {
        log("SettingsStore: \"%s\" holds %s, not %s; the default is used", shortened(key).c_str(),
            shown(*found).c_str(), typeName);
    }
    return nullptr;
}

int SettingsStore::getIntegerForKey(const std::string& key, int def) {
    // Only integers within the int range are kept.
    const nlohmann::json* found = find(key, &nlohmann::json::is_number_integer, "an integer");
    return found != nullptr ? found->get<int>() : def;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool def) {
    const nlohmann::json* found = find(key, &nlohmann::json::is_boolean, "true or false");
    return found != nullptr ? found->get<bool>() : def;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& def) {
    const nlohmann::json* found = find(key, &nlohmann::json::is_string, "a string");
    return found != nullptr ? found->get<std::string>() : def;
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

// The store keeps a text as its file will hold it, so that the rest of this run reads what
// the next run will, even for a text that is not UTF-8.
bool SettingsStore::store(const std::string& given, nlohmann::json value) {
    values();
    std::string key = asWritten(given);
    bool repaired = key != given;
    if (value.is_string()) {
        std::string text = asWritten(value.get<std::string>());
        repaired = repaired || text != value.get<std::string>();
        value = std::move(text);
    }
    if (repaired) {
        log("SettingsStore: \"%s\" is given a text that is not UTF-8; kept with U+FFFD for its "
            "broken bytes",
            shortened(key).c_str());
    }
    if (writeObserver_) {
        writeObserver_(key, value);
    }

    values_[key] = std::move(value);
    reportedKeys_.erase(key);
    if (batchDepth_ > 0) {
        batchChanged_ = true;
        return true;
    }
    return write(getFilePath());
}

SettingsStore::Batch::Batch(SettingsStore* store) : store_(store) {
    ++store_->batchDepth_;
}

SettingsStore::Batch::~Batch() {
    if (--store_->batchDepth_ > 0 || !store_->batchChanged_) {
        return;
    }
    store_->batchChanged_ = false;
    store_->write(store_->getFilePath());
}

bool SettingsStore::write(const std::string& path) {
    const std::string text =
        values_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!replaceAtomically(path, text)) {
        if (!writeFailing_) {
            log("SettingsStore: cannot write \"%s\": %s; the file keeps its earlier contents, "
                "and changes hold for this run only until a write succeeds",
                path.c_str(), std::strerror(errno));
        }
        writeFailing_ = true;
        return false;
    }
    if (writeFailing_) {
        log("SettingsStore: \"%s\" is written again, with every change of this run", path.c_str());
        writeFailing_ = false;
    }
    StorageSync::fileWritten();
    return true;
}

}  // namespace ng
