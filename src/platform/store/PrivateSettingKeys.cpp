/*
 * Keeps a mutex-guarded, process-wide set of private keys that only grows.
 */
#include "platform/store/PrivateSettingKeys.h"

#include <mutex>
#include <set>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets Contains look up a string_view without building a string.
    std::set<std::string, std::less<>> keys{std::string(kDeviceIdentifierKey)};
};

Registry& GetRegistry() {
    // Built on first use, so Add also works during static initialisation.
    static Registry registry;
    return registry;
}

}  // namespace

void PrivateSettingKeys::Add(std::string key) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.keys.insert(std::move(key));
}

bool PrivateSettingKeys::Contains(std::string_view key) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    return r.keys.find(key) != r.keys.end();
}

}  // namespace engine
