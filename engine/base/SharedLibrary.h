#pragma once

#include <string>

namespace ng {

// A shared library opened when the program first needs it rather than at start, so that a run
// that never needs it (a headless battle never plays a sound or sends a report) does not pay
// for loading it and every library it pulls in. Opened by its exact file name, the one the
// package depends on ("libcurl.so.4"), and never closed: the libraries opened this way keep
// threads and process-wide state until the process ends. Not in a browser build, which links
// everything into the page.
class SharedLibrary {
public:
    // Opens `soname`; isOpen() tells whether that worked, error() why not.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Points `target` at the library's function `name`. A missing function leaves it null and
    // makes the library unusable (isUsable() false, error() naming the first one missing).
    template <typename Function>
    void bind(Function*& target, const char* name) {
        target = reinterpret_cast<Function*>(symbol(name));
    }

    bool isOpen() const { return handle_ != nullptr; }
    // Open, with every function bound so far found.
    bool isUsable() const { return isOpen() && error_.empty(); }
    // "libcurl.so.4: cannot open shared object file: ..." or "... has no curl_easy_init";
    // "" while usable.
    const std::string& error() const { return error_; }

private:
    void* symbol(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace ng
