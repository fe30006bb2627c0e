/*
 * Loads libcurl at run time and fills a table of its functions, once per process.
 */
#include "platform/net/detail/CurlLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace engine::curl {

namespace {
constexpr const char* kLibrary = "libcurl.so.4";

LoadedApi<Api> LoadOnce() {
    LoadedApi<Api> loaded;
    void* handle = OpenSharedLibrary(kLibrary, loaded.error);
    if (!handle) return loaded;
    bool complete = true;
// ResolveSymbol stands before && so that the remaining names are still tried after one fails.
#define BIKE_CURL_RESOLVE(name) \
    complete = ResolveSymbol(handle, kLibrary, #name, loaded.api.name, loaded.error) && complete;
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
    // A static local is initialised once even when threads race here; a failed load is kept too
    // and not retried.
    static const LoadedApi<Api> loaded = LoadOnce();
    return loaded.Get(error);
}

}  // namespace engine::curl
