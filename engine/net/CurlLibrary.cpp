/*
 * Opens libcurl at run time and fills one process-wide table of function pointers, which callers
 * get initialised or as null.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace ng {

namespace {

// The name the package depends on (libcurl4).
constexpr const char* kSoname = "libcurl.so.4";

const CurlLibrary* openCurl() {
    static SharedLibrary library(kSoname);
    static CurlLibrary curl;
// For example, the easyInit entry expands to library.bind(curl.easyInit, "curl_easy_init").
#define NG_CURL_BOUND(member, function) library.bind(curl.member, #function);
    NG_CURL_FUNCTIONS(NG_CURL_BOUND)
#undef NG_CURL_BOUND
    if (!library.isUsable()) {
        log("HttpClient: the HTTP library cannot be loaded (%s); requests fail",
            library.error().c_str());
        return nullptr;
    }
    curl.globalInit(CURL_GLOBAL_DEFAULT);
    return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    // A null result is kept too, so a failed load is neither retried nor logged again.
    static const CurlLibrary* const curl = openCurl();
    return curl;
}

}  // namespace ng
