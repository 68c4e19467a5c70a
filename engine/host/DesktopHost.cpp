#include "engine/host/DesktopHost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/store/FileUtils.h"
#include "engine/store/StorageSync.h"

namespace ng {

namespace {

constexpr const char* kHostClass = "HostActivity";
constexpr const char* kStringSignature = "()Ljava/lang/String;";
constexpr const char* kVoidSignature = "()V";
constexpr std::size_t kDeviceIdLength = 32;

bool isDeviceId(const std::string& text) {
    return text.size() == kDeviceIdLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isdigit(c) != 0 || (c >= 'a' && c <= 'f');
           });
}

// 128 random bits in one request to the system: a draw from std::random_device may cost a
// tenth of a millisecond where the processor's random instruction is emulated, and an id took
// 32 of them.
std::string randomDeviceId() {
    std::array<unsigned char, kDeviceIdLength / 2> bytes{};
    if (::getentropy(bytes.data(), bytes.size()) != 0) {
        std::random_device device;
        std::generate(bytes.begin(), bytes.end(), [&device] { return device() & 0xff; });
    }
    std::string id;
    for (unsigned char byte : bytes) {
        id.push_back("0123456789abcdef"[byte >> 4]);
        id.push_back("0123456789abcdef"[byte & 0xf]);
    }
    return id;
}

// The id the file holds; nullopt when there is no file, with a log line when there is one
// that does not hold an id.
std::optional<std::string> readDeviceId(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    auto bytes = FileUtils::readFile(path);
    std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.pop_back();
    }
    if (!isDeviceId(text)) {
        log("DesktopHost: \"%s\" holds no device id; a new one replaces it", path.c_str());
        return std::nullopt;
    }
    return text;
}

// Written beside its final name under a name of its own (two programs may start at once) and
// renamed over it, so a cut-off write leaves no half id.
bool writeDeviceId(const std::string& path, const std::string& id) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const std::string line = id + "\n";
    bool written = ::fchmod(fd, 0644) == 0 &&
                   ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                   ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    StorageSync::fileWritten();
    return true;
}

// The id stored at `path`, created there on first use. When it cannot be stored the new id
// still holds for the rest of this run.
std::string loadOrCreateDeviceId(const std::string& path) {
    if (auto stored = readDeviceId(path)) {
        return *stored;
    }
    std::string id = randomDeviceId();
    if (!writeDeviceId(path, id)) {
        log("DesktopHost: cannot store the device id in \"%s\"; it holds for this run only",
            path.c_str());
    }
    return id;
}

}  // namespace

void DesktopHost::install(std::string deviceIdPath, std::function<void()> onExit) {
    HostBridge::registerStringMethod(kHostClass, "getLocalDate", kStringSignature,
                                     [] { return Clock::getInstance().localDateString(); });
    auto deviceId = std::make_shared<std::optional<std::string>>();
    HostBridge::registerStringMethod(kHostClass, "getDeviceId", kStringSignature,
                                     [deviceId, path = std::move(deviceIdPath)] {
                                         if (!*deviceId) {
                                             *deviceId = loadOrCreateDeviceId(path);
                                         }
                                         return **deviceId;
                                     });
    HostBridge::registerVoidMethod(kHostClass, "showAdvert", kVoidSignature,
                                   [] { log("DesktopHost: an advert would show here"); });
    HostBridge::registerVoidMethod(kHostClass, "exitGame", kVoidSignature,
                                   [onExit = std::move(onExit)] {
                                       if (onExit) {
                                           onExit();
                                       }
                                   });
}

}  // namespace ng
