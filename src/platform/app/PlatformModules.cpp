#include "platform/app/PlatformModules.h"

#include "platform/app/LaunchOptions.h"
#include "platform/core/Engine.h"

namespace engine {

void InstallPlatformModules(Engine&, bool, const LaunchOptions&) {}

bool LoadDeviceProfile(const std::string& path, std::string& error) {
    if (path.empty()) return true;
    error = "device profiles are not supported yet";
    return false;
}

bool IsKnownKeyName(const std::string&) { return false; }

InputScriptSink ScriptSink() { return {}; }

bool WindowAvailable(std::string& reason) {
    reason = "this build has no window support";
    return false;
}

int RunWindowed(Engine&, const LaunchOptions&, InputScriptPlayer*) { return 0; }

}  // namespace engine
