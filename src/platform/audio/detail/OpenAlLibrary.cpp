#include "platform/audio/detail/OpenAlLibrary.h"

#include <dlfcn.h>

namespace engine::openal {

namespace {
constexpr const char* kLibrary = "libopenal.so.1";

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
#define BIKE_OPENAL_RESOLVE(name)                                                           \
    loaded.api.name = reinterpret_cast<decltype(loaded.api.name)>(dlsym(handle, #name));   \
    if (!loaded.api.name && complete) {                                                     \
        complete = false;                                                                   \
        loaded.error = std::string(kLibrary) + " has no " #name;                            \
    }
    BIKE_OPENAL_FUNCTIONS(BIKE_OPENAL_RESOLVE)
#undef BIKE_OPENAL_RESOLVE
    // Kept loaded: OpenAL's mixer threads may outlive any one device.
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

}  // namespace engine::openal
