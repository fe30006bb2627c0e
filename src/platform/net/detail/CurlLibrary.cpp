#include "platform/net/detail/CurlLibrary.h"

#include <dlfcn.h>

namespace engine::curl {

namespace {
constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
    Api api;
    std::string error;
    bool ok = false;
};

Loaded LoadOnce() {
    Loaded loaded;
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = std::string(kLibrary) + " could not be loaded: " + (why ? why : "unknown error");
        return loaded;
    }
    bool complete = true;
#define BIKE_CURL_RESOLVE(name)                                                             \
    loaded.api.name = reinterpret_cast<decltype(loaded.api.name)>(dlsym(handle, #name));   \
    if (!loaded.api.name && complete) {                                                     \
        complete = false;                                                                   \
        loaded.error = std::string(kLibrary) + " has no " #name;                            \
    }
    BIKE_CURL_FUNCTIONS(BIKE_CURL_RESOLVE)
#undef BIKE_CURL_RESOLVE
    if (complete && loaded.api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        complete = false;
        loaded.error = std::string(kLibrary) + " did not initialise";
    }
    // Never unloaded: its TLS stack keeps global state for the process.
    loaded.ok = complete;
    return loaded;
}
}  // namespace

const Api* Load(std::string& error) {
    static const Loaded loaded = LoadOnce();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.api;
}

}  // namespace engine::curl
