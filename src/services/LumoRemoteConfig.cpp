/*
 * Copies remote values into the static fields and then sets the log filter from them. The key
 * table is expanded once to read and once to reset, and each field's type picks the Read overload
 * that handles it. A field is assigned as soon as it is read, so an exception midway leaves a mix
 * of new and old values.
 */
#include "services/LumoRemoteConfig.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/device/SystemInfo.h"
#include "services/RemoteValueReader.h"

namespace services {

namespace {

bool Read(RemoteValueReader& r, const char* key, bool current, bool) { return r.ReadBool(key, current); }
std::vector<std::string> Read(RemoteValueReader& r, const char* key, const std::vector<std::string>& current,
                              const std::vector<std::string>&) {
    return r.ReadStringList(key, current);
}
// A time of 0 or less would make its timer fire every frame; keep the built-in default then.
int Read(RemoteValueReader& r, const char* key, int current, int builtIn) {
    // With a current value of 25 and a built-in default of 10, a fetched 0 gives 10, not 25.
    int value = r.ReadInt(key, current);
    if (value > 0) return value;
    engine::Debug::LogWarning(fmt::format("Remote Config key '{}' is not a positive time; using {} s", key, builtIn));
    return builtIn;
}

}  // namespace

void LumoRemoteConfig::FetchRemoteVariables() {
    RemoteValueReader& r = RemoteValueReader::Current();
#define LUMO_FETCH_FIELD(kind, key, field, fallback) field = Read(r, key, field, remote_kind::kind(fallback));
    LUMO_REMOTE_VALUES(LUMO_FETCH_FIELD)
#undef LUMO_FETCH_FIELD
    SetLogStatus();
}

void LumoRemoteConfig::SetLogStatus() {
    const std::string self = engine::SystemInfo::deviceUniqueIdentifier();
    bool listed = std::find(deviceIds.begin(), deviceIds.end(), self) != deviceIds.end();
    if (listed) {
        engine::Debug::SetDefaultFilterLevel(engine::LogLevel::Info);
        engine::Debug::Log("Id Found Enabling All logs.");
    } else {
        // Logged before the filter rises to Warning, which would hide this line; the other branch
        // sets its filter first so that its line shows.
        engine::Debug::Log("Id not Found Disable All logs.");
        engine::Debug::SetDefaultFilterLevel(engine::LogLevel::Warning);
    }
}

// Restores the fields only; the log filter stays as the last SetLogStatus left it.
void LumoRemoteConfig::ResetToDefaults() {
#define LUMO_RESET_FIELD(kind, key, field, fallback) field = remote_kind::kind(fallback);
    LUMO_REMOTE_VALUES(LUMO_RESET_FIELD)
#undef LUMO_RESET_FIELD
}

}  // namespace services
