#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

namespace ng {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // Every function is resolved now, as the program's own are (bind-now): a library that
    // turns out to lack one fails here, with a reason, instead of in the middle of a call.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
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
