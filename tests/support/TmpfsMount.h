#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nestguard {

// A small tmpfs of its own mounted on a fresh folder, for tests of a full disk or a read-only
// data folder. Root ignores mode bits, so only a real file system says "full" or "read-only"
// to a root process. The mount is made in a mount namespace private to the test process (and
// the programs it starts), so nothing is left mounted on the machine whatever happens to the
// test. Only root can do this; `mount` says why it could not.
class TmpfsMount {
public:
    // Mounts `kilobytes` of tmpfs; nullopt with the reason in `why` when mounting is not
    // possible here (not root, no namespaces).
    static std::optional<TmpfsMount> mount(std::size_t kilobytes, std::string& why);
    ~TmpfsMount();
    TmpfsMount(TmpfsMount&& other) noexcept;
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    TmpfsMount& operator=(TmpfsMount&&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::filesystem::path operator/(const std::string& relative) const { return root_ / relative; }

    // Fills the file system to the last byte with one file beside the others.
    void fill() const;
    // Remounts it read-only; false when that fails.
    bool makeReadOnly() const;

private:
    explicit TmpfsMount(std::filesystem::path root) : root_(std::move(root)) {}

    std::filesystem::path root_;
};

}  // namespace nestguard
