// The profile file: whatever the file held, the store shows its typed values as they stood,
// and what is written reads back, with those values, from a fresh store on the same file.

#include <nlohmann/json.hpp>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/JsonDocument.h"
#include "engine/store/SettingsStore.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

constexpr std::size_t kMaxKeysChecked = 16;
// Written keys: a leading blank keeps them apart from the file's keys, which are checked
// only when they differ.
constexpr const char* kIntKey = " fuzz int";
constexpr const char* kBoolKey = " fuzz bool";
constexpr const char* kTextKey = " fuzz text";

struct Written {
    int number = 0;
    bool flag = false;
    std::string text;
};

// Values to write, taken from the input so that they vary: its first bytes as a number and
// a flag, and a piece of it (any bytes at all) as a text.
Written valuesFrom(std::string_view input) {
    Written written;
    std::memcpy(&written.number, input.data(), std::min(input.size(), sizeof written.number));
    written.flag = !input.empty() && (input[0] & 1);
    written.text = std::string(input.substr(input.size() / 2, 64));
    return written;
}

bool isUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

bool isWrittenKey(const std::string& key) {
    return key == kIntKey || key == kBoolKey || key == kTextKey;
}

// The file's typed values as `store` shows them; the file's other keys do not count.
void requireFileValues(ng::SettingsStore& store, const nlohmann::json& file) {
    std::size_t checked = 0;
    for (auto it = file.begin(); it != file.end() && checked < kMaxKeysChecked; ++it, ++checked) {
        const std::string& key = it.key();
        const nlohmann::json& value = *it;
        if (isWrittenKey(key)) {
            continue;
        }
        if (value.is_boolean()) {
            bool flag = value.get<bool>();
            require(store.getBoolForKey(key, !flag) == flag, "a stored flag reads as it stood");
        } else if (value.is_string()) {
            std::string text = value.get<std::string>();
            require(store.getStringForKey(key, text + "?") == text,
                    "a stored text reads as it stood");
        } else if (value.is_number_integer() && value >= INT_MIN && value <= INT_MAX) {
            int number = value.get<int>();
            require(store.getIntegerForKey(key, number ^ 1) == number,
                    "a stored whole number reads as it stood");
        }
    }
}

void removeLeftovers(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().filename().string().rfind("profile", 0) == 0) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

}  // namespace

NG_FUZZ_TARGET(SettingsStore) {
    FuzzEngine& engine = FuzzEngine::get();
    removeLeftovers(engine.scratchFolder());
    std::string_view input = asText(data, size);
    std::string path = engine.writeScratch("profile.json", input);
    std::optional<nlohmann::json> parsed = ng::JsonDocument::parse(input, path);
    nlohmann::json file = parsed && parsed->is_object() ? *parsed : nlohmann::json::object();

    ng::SettingsStore store;
    store.setFilePath(path);
    requireFileValues(store, file);
    Written written = valuesFrom(input);
    bool saved = store.setIntegerForKey(kIntKey, written.number) &&
                 store.setBoolForKey(kBoolKey, written.flag) &&
                 store.setStringForKey(kTextKey, written.text);
    require(saved, "the store writes its file");

    // A text that is not UTF-8 is kept as the file can hold it; this run reads that too.
    std::string kept = store.getStringForKey(kTextKey, written.text + "?");
    require(kept == written.text || !isUtf8(written.text), "a written text reads back");

    ng::SettingsStore reread;
    reread.setFilePath(path);
    require(reread.getIntegerForKey(kIntKey, written.number ^ 1) == written.number,
            "a written whole number reads back");
    require(reread.getBoolForKey(kBoolKey, !written.flag) == written.flag,
            "a written flag reads back");
    require(reread.getStringForKey(kTextKey, kept + "?") == kept,
            "a written text reads back after a restart as it read before");
    requireFileValues(reread, file);
    removeLeftovers(engine.scratchFolder());
    return 0;
}

}  // namespace nestguard::fuzz
