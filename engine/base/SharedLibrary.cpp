#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

namespace ng {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // Bound lazily, as the libraries the program links are: resolving every symbol of the
    // library and of the forty it may pull in (the sound mixer's) cost more than opening them.
    // The functions the program calls are looked up at once by bind(), so a library that lacks
    // one is refused here rather than failing in the middle of a call.
    handle_ = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = why != nullptr ? why : soname_ + ": cannot be opened";
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    void* found = dlsym(handle_, name);
    if (found == nullptr && error_.empty()) {
        error_ = soname_ + " has no " + name;
    }
    return found;
}

}  // namespace ng
