// The device id the desktop host keeps in its file: whatever the file held, the host answers a
// well-formed id; the id the file held is kept as it was, anything else is replaced by a new
// one written in its place; and a host started afresh on the same file answers the same id.

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/store/FileUtils.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

constexpr std::size_t kIdLength = 32;

bool isId(const std::string& text) {
    return text.size() == kIdLength && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0 || (c >= 'a' && c <= 'f');
           });
}

// The file's id as a person would read it: its text without the blanks that end it.
std::string trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string deviceIdFrom(const std::string& path) {
    ng::HostBridge::clear();
    ng::DesktopHost::install(path, nullptr);
    std::optional<std::string> id =
        ng::HostBridge::callStringMethod("HostActivity", "getDeviceId", "()Ljava/lang/String;");
    require(id.has_value(), "the desktop host offers the device id");
    require(*id == ng::HostBridge::callStringMethod("HostActivity", "getDeviceId",
                                                    "()Ljava/lang/String;"),
            "the host answers the same id every time");
    return *id;
}

std::string fileText(const std::string& path) {
    std::optional<std::vector<unsigned char>> bytes = ng::FileUtils::readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

NG_FUZZ_TARGET(DesktopHost) {
    FuzzEngine& engine = FuzzEngine::get();
    std::string_view input = asText(data, size);
    std::string path = engine.writeScratch("device-id", input);
    std::string id = deviceIdFrom(path);
    require(isId(id), "the device id is 32 lowercase hexadecimal digits");
    if (isId(trimmed(input))) {
        require(id == trimmed(input), "the id the file holds is the one answered");
        require(fileText(path) == input, "a file holding an id is left as it was");
    } else {
        require(fileText(path) == id + "\n", "a file holding no id gets the new id in its place");
    }
    require(deviceIdFrom(path) == id, "a host started afresh answers the same id");
    ng::HostBridge::clear();
    return 0;
}

}  // namespace nestguard::fuzz
