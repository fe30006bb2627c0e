#pragma once
// Stand-in for the remote-configuration service. Values come from the address configured in
// config/game.json: https://..., http://... (tests serve on 127.0.0.1) or file://... (a JSON
// object of key -> value, kept in the order the server wrote it). A fetch runs on a worker
// thread and finishes on the main loop, so no frame ever waits on the network; fetched values
// take effect only after ActivateAsync. Fetches are throttled (too many in a window, or the
// server's 429), and a fetch with a cache age answers from the last fetch while it is younger.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/RemoteConfigValue.h"
#include "platform/sdk/SdkTask.h"

namespace engine {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};  // last successful fetch
};

struct FetchOutcome {};

struct RemoteConfigSettings {
    std::string source;                    // empty: no remote configuration (every fetch fails)
    std::filesystem::path baseFolder;      // relative file:// paths start here
    std::chrono::milliseconds timeout{10000};
    std::size_t maxBytes = 256 * 1024;
    int maxFetchesPerWindow = 5;           // more in one window are throttled
    std::chrono::seconds throttleWindow{60};
    std::chrono::seconds maxServerThrottle{3600};  // a longer Retry-After is cut to this
};

class RemoteConfigService {
public:
    // Replaces the source and forgets every value (waits for a fetch in flight).
    static void Configure(const RemoteConfigSettings& settings);
    static void Shutdown();

    // A cache age of 0 always asks the source.
    static SdkTask<FetchOutcome> FetchAsync(std::chrono::seconds cacheAge = std::chrono::seconds(0));
    // Makes the last fetched values the active ones; the result tells whether anything changed.
    static SdkTask<bool> ActivateAsync();
    static ConfigInfo Info();
    // The active values, in the source's order.
    static RemoteConfigValues AllValues();
    static std::optional<RemoteConfigValue> GetValue(std::string_view key);

    // Parses a source's answer: a JSON object; strings are kept as they are, other values as
    // JSON text. False with a reason otherwise.
    static bool ParseValues(std::string_view body, RemoteConfigValues& out, std::string& error);
    // Makes `values` active at once (tests).
    static void SetActiveValuesForTest(RemoteConfigValues values);
};

std::string FormatTime(std::chrono::system_clock::time_point t);

}  // namespace engine
