/*
 * Mounts a size-limited tmpfs for one test and takes it down with the object. mount() checks for
 * root, has privateMounts() isolate the process, makes a folder and mounts on it; each failing
 * step puts its reason in `why`. The object owns the mount through its path, and an empty path
 * means it owns nothing.
 */
#include "support/TmpfsMount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace nestguard {

namespace {

// Moves the test process into a mount namespace of its own, once; mounts made after it are
// seen by this process and its children only.
bool privateMounts(std::string& why) {
    // A static local runs this once per process, and later calls get the same result, failure
    // included.
    static const std::string failure = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            return std::string("cannot make a mount namespace: ") + std::strerror(errno);
        }
        // A new namespace starts with copies of the old mounts, and shared ones still pass changes
        // on to their peers. Making the whole tree private stops that.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("cannot make the mounts private: ") + std::strerror(errno);
        }
        return std::string();
    }();
    why = failure;
    return failure.empty();
}

}  // namespace

std::optional<TmpfsMount> TmpfsMount::mount(std::size_t kilobytes, std::string& why) {
    if (::geteuid() != 0) {
        why = "mounting a tmpfs needs root";
        return std::nullopt;
    }
    if (!privateMounts(why)) {
        return std::nullopt;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "nestguard-tmpfs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        why = std::string("cannot make a mount point: ") + std::strerror(errno);
        return std::nullopt;
    }
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (::mount("tmpfs", pattern.c_str(), "tmpfs", 0, size.c_str()) != 0) {
        // The reason is taken before rmdir(), which may change errno.
        why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        ::rmdir(pattern.c_str());
        return std::nullopt;
    }
    return TmpfsMount(pattern);
}

TmpfsMount::TmpfsMount(TmpfsMount&& other) noexcept : root_(std::move(other.root_)) {
    // Returning from mount() moves a temporary into the optional. Without the clear, that
    // temporary's destructor could unmount the folder just handed over.
    other.root_.clear();
}

TmpfsMount::~TmpfsMount() {
    // For the rest, the lazy unmount works even while files there are open, and it must come
    // before rmdir(), which cannot remove a mount point.
    if (root_.empty()) {
        return;
    }
    ::umount2(root_.c_str(), MNT_DETACH);
    ::rmdir(root_.c_str());
}

void TmpfsMount::fill() const {
    int fd = ::open((root_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    const std::vector<char> block(4096, 'f');
    // Ends at ENOSPC; the byte-wise tail takes what a whole block no longer fits in.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

bool TmpfsMount::makeReadOnly() const {
    // MS_REMOUNT changes the flags of the existing mount, so the files already written stay
    // readable.
    return ::mount("tmpfs", root_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace nestguard
