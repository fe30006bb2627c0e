#pragma once
// Libraries a run loads only once it needs them, kept loaded for the rest of the process.
#include <string>

namespace engine {

// Opens `file` for good; null, with the reason in `error`, when it cannot be loaded.
void* OpenSharedLibrary(const char* file, std::string& error);
void* FindSharedSymbol(void* library, const char* name);

// Points `function` at `name` in `library`. On a miss `error` names the first symbol missing.
template <typename Function>
bool ResolveSymbol(void* library, const char* file, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(FindSharedSymbol(library, name));
    if (!function && error.empty()) error = std::string(file) + " has no " + name;
    return function != nullptr;
}

// A library's functions as one load left them: the table, or why it could not be had.
template <typename Api>
struct LoadedApi {
    Api api{};
    std::string error;
    bool ok = false;

    const Api* Get(std::string& reason) const {
        if (!ok) {
            reason = error;
            return nullptr;
        }
        return &api;
    }
};

}  // namespace engine
