/*
 * Resolves the OpenAL functions at run time into one table, built once and shared by later
 * callers.
 */
#include "platform/audio/detail/OpenAlLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace engine::openal {

namespace {
constexpr const char* kLibrary = "libopenal.so.1";

LoadedApi<Api> LoadOnce() {
    LoadedApi<Api> loaded;
    void* handle = OpenSharedLibrary(kLibrary, loaded.error);
    if (!handle) return loaded;
    bool complete = true;
#define BIKE_OPENAL_RESOLVE(name) \
    complete = ResolveSymbol(handle, kLibrary, #name, loaded.api.name, loaded.error) && complete;
    // Each lookup stands before `&& complete`, so the rest are still tried after one fails, yet a
    // single failure keeps the result false.
    BIKE_OPENAL_FUNCTIONS(BIKE_OPENAL_RESOLVE)
#undef BIKE_OPENAL_RESOLVE
    // Kept loaded: OpenAL's mixer threads may outlive any one device.
    loaded.ok = complete;
    return loaded;
}
}  // namespace

const Api* Load(std::string& error) {
    // A failed load is kept too, so later calls do not retry.
    static const LoadedApi<Api> loaded = LoadOnce();
    return loaded.Get(error);
}

}  // namespace engine::openal
