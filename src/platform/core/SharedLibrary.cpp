/*
 * Opens shared libraries and finds their symbols through dlopen and dlsym, reporting a failed open
 * as text.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

void* OpenSharedLibrary(const char* file, std::string& error) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror clears it, so the result is kept.
        const char* why = dlerror();
        error = std::string(file) + " could not be loaded: " + (why ? why : "unknown error");
    }
    return handle;
}

void* FindSharedSymbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace engine
