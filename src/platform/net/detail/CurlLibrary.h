#pragma once
// libcurl is loaded on the first request, not when the game starts: it brings in a TLS stack
// and a dozen more libraries, and a launch with no upload or remote address set never asks
// for anything. Requests run on worker threads, so the load never holds up a frame.
#include <string>

// Calls go through the loaded pointers; curl's type-checking macros would hide them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace engine::curl {

#define BIKE_CURL_FUNCTIONS(X)                                                                                   \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_perform) X(curl_easy_getinfo)          \
    X(curl_easy_strerror) X(curl_easy_cleanup) X(curl_slist_append) X(curl_slist_free_all)

struct Api {
#define BIKE_CURL_POINTER(name) decltype(&::name) name = nullptr;
    BIKE_CURL_FUNCTIONS(BIKE_CURL_POINTER)
#undef BIKE_CURL_POINTER
};

// The library's functions, loaded and globally initialised on the first call (from any
// thread) and kept for the process. Null, with the reason in `error`, when it is missing.
const Api* Load(std::string& error);

}  // namespace engine::curl
