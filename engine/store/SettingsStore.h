#pragma once

#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace ng {

// The player's persistent key-value store: typed keys (int, bool, string), each read with a
// default and written to disk at once. One JSON file, loaded lazily on first use and then kept
// in memory as a cache of the file.
//
// Every write replaces the file atomically (temporary file in the same folder, fsync, rename
// over the old file, fsync the folder), so a crash at any moment leaves the old or the new
// contents, never a torn file. A file that cannot be read is set aside as "<file>.corrupt-<n>"
// (never deleted), one log line says so, and play goes on from defaults.
//
// Only typed values are kept: integers within the int range, booleans and strings. A file
// holding anything else (nested lists or objects, fractions, huge numbers) is copied to
// "<file>.corrupt-<n>" as it was, the other values are kept and written back at once, and
// the log names what was left out; so a damaged file costs its later runs nothing.
//
// Keys and texts are UTF-8 in the file: one that is not is kept (in memory as on disk) with
// U+FFFD for each broken byte, with a log line, so that a run reads what later runs will.
//
// Writes made while a `Batch` lives are kept in memory (reads see them at once) and reach the
// file together in one atomic write when the outermost batch ends, so that a purchase touching
// several keys is on disk whole or not at all. Usage:
//
//     {
//         ng::SettingsStore::Batch batch;  // the current instance's
//         store.setIntegerForKey("gold", gold - price);
//         store.setIntegerForKey("horn101", horns + 1);
//     }  // one write of the file here
//
// Batches nest: an inner one writes nothing, the outermost writes everything once.
//
// Each write is told to the write observer. Main thread only.
class SettingsStore {
public:
    class Batch {
    public:
        explicit Batch(SettingsStore* store = SettingsStore::getInstance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore* store_;
    };

    // The current instance: the one an `EngineServices` owns while it lives (with none, see
    // `ServiceSlot`).
    static SettingsStore* getInstance();
    // A fresh instance; `getInstance` answers it only once an owner makes it current.
    SettingsStore() = default;

    // The store's file; default getWritablePath() + "profile.json". Changing it drops the
    // in-memory copy; the new file is read on the next access.
    void setFilePath(std::string path);
    std::string getFilePath();

    // A key that is absent or holds another type gives `def`; another type is logged, once
    // per key until the file is read again.
    int getIntegerForKey(const std::string& key, int def = 0);
    bool getBoolForKey(const std::string& key, bool def = false);
    std::string getStringForKey(const std::string& key, const std::string& def = "");

    // Return false when the file could not be written (inside a batch: true, the file being
    // written when the batch ends); the value is still kept for the rest of the run, and the next
    // write that succeeds stores it with the others. The first failure logs why (a full disk, a
    // read-only folder), the file keeping its earlier contents; later ones stay quiet until a write
    // succeeds again, which is logged too.
    bool setIntegerForKey(const std::string& key, int value);
    bool setBoolForKey(const std::string& key, bool value);
    bool setStringForKey(const std::string& key, const std::string& value);

    // Forgets the in-memory copy so that the next access reads the file again.
    void reload() { loaded_ = false; }

    // Hears every write, key and value, before the file is written (whether or not writing
    // succeeds). Null: none.
    using WriteObserver = std::function<void(const std::string& key, const nlohmann::json& value)>;
    void setWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }
    // Hears each time the file is written with the writes heard since the last time (once per
    // batch), and whether it was written. Null: none.
    using SaveObserver = std::function<void(bool written)>;
    void setSaveObserver(SaveObserver observer) { saveObserver_ = std::move(observer); }

private:
    const nlohmann::json& values();
    void load();
    // Drops from `values_` what is not a typed value; when something went, keeps the file as
    // it was beside it and writes the rest back.
    void keepTypedValues(const std::string& path);
    // The value of `key` when it holds `typeName`; null when absent or of another type.
    const nlohmann::json* find(const std::string& key,
                               bool (nlohmann::json::*isType)() const noexcept,
                               const char* typeName);
    bool store(const std::string& key, nlohmann::json value);
    // Writes the values of this run, as a change of them: the save observer hears it.
    bool save();
    bool write(const std::string& path);

    std::string filePath_;
    nlohmann::json values_ = nlohmann::json::object();
    bool loaded_ = false;
    std::set<std::string> reportedKeys_;  // keys whose wrong type has been logged
    bool writeFailing_ = false;           // the last write failed, and that was logged
    int batchDepth_ = 0;                  // batches alive
    bool batchChanged_ = false;           // a write waits for the outermost batch's end
    WriteObserver writeObserver_;
    SaveObserver saveObserver_;
};

}  // namespace ng
