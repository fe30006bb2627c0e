#pragma once
// Starts the SDK stand-ins that talk to servers (the analytics back end with its upload, the
// remote configuration) from the configuration, and stops them at the end of a run.
#include <filesystem>
#include <string>

namespace engine {

// Reads "/analytics" and "/remoteConfig" of the current configuration; relative file://
// sources are found beside `configFile`.
void StartSdkServices(const std::filesystem::path& dataFolder, const std::filesystem::path& configFile);
void StopSdkServices();
// Hands "/ads/profile" of the current configuration to the ad-mediation stand-in; false with a
// one-line reason when the profile is malformed (the defaults are used when there is none).
bool ConfigureAdProfile(std::string& error);

}  // namespace engine
