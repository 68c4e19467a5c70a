#pragma once

#include <curl/curl.h>

// Each function the client calls: its member's name and libcurl's.
#define NG_CURL_FUNCTIONS(X)                       \
    X(globalInit, curl_global_init)                \
    X(easyInit, curl_easy_init)                    \
    X(easyCleanup, curl_easy_cleanup)              \
    X(easySetopt, curl_easy_setopt)                \
    X(easyGetinfo, curl_easy_getinfo)              \
    X(easyStrerror, curl_easy_strerror)            \
    X(multiInit, curl_multi_init)                  \
    X(multiCleanup, curl_multi_cleanup)            \
    X(multiAddHandle, curl_multi_add_handle)       \
    X(multiRemoveHandle, curl_multi_remove_handle) \
    X(multiPerform, curl_multi_perform)            \
    X(multiPoll, curl_multi_poll)                  \
    X(multiWakeup, curl_multi_wakeup)              \
    X(multiInfoRead, curl_multi_info_read)

namespace ng {

// The functions of libcurl the HTTP client calls, from the library opened when the first
// request is sent: most runs send none, and libcurl pulls some thirty libraries (TLS,
// Kerberos, LDAP, SSH) into the process.
struct CurlLibrary {
    // The process's libcurl, opened and initialised on the first call (thread-safe); null
    // when it cannot be opened, with one log line saying so.
    static const CurlLibrary* get();

#define NG_CURL_MEMBER(member, function) decltype(&::function) member = nullptr;
    NG_CURL_FUNCTIONS(NG_CURL_MEMBER)
#undef NG_CURL_MEMBER
};

}  // namespace ng
