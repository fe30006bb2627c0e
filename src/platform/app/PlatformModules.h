#pragma once
// The seam between the app and the platform systems: which modules a run gets, the device
// profile, the input script's targets, and the window.
#include <string>

#include "platform/app/InputScript.h"

namespace engine {

class Engine;
struct LaunchOptions;

// Adds physics, input, UI, audio and (windowed) rendering to the frame loop.
void InstallPlatformModules(Engine& engine, bool windowed, const LaunchOptions& options);
// An empty path loads nothing. False with a reason on a missing or malformed file.
bool LoadDeviceProfile(const std::string& path, std::string& error);
bool IsKnownKeyName(const std::string& name);
InputScriptSink ScriptSink();
// False with a reason when no window can be opened here.
bool WindowAvailable(const LaunchOptions& options, std::string& reason);
int RunWindowed(Engine& engine, const LaunchOptions& options, InputScriptPlayer* script);

}  // namespace engine
