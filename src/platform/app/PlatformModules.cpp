#include "platform/app/PlatformModules.h"

#include "platform/app/LaunchOptions.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceProfile.h"

namespace engine {

void InstallPlatformModules(Engine&, bool, const LaunchOptions&) {}

bool LoadDeviceProfile(const std::string& path, std::string& error) {
    if (path.empty()) return true;
    DeviceProfile profile;
    if (!DeviceProfile::LoadFile(path, profile, error)) return false;
    ApplyDeviceProfile(profile);
    return true;
}

bool IsKnownKeyName(const std::string&) { return false; }

InputScriptSink ScriptSink() { return {}; }

bool WindowAvailable(std::string& reason) {
    reason = "this build has no window support";
    return false;
}

int RunWindowed(Engine&, const LaunchOptions&, InputScriptPlayer*) { return 0; }

}  // namespace engine
