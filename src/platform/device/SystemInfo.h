#pragma once
// Facts about the device the game runs on. Each comes from, in order: the device profile (so a
// desktop can act as a phone), what the window layer reports, then the machine itself (read once,
// on first use). Thread-safe.
#include <filesystem>
#include <string>

#include "platform/device/NetworkReachability.h"

namespace engine {

struct DeviceProfile;

class SystemInfo {
public:
    static constexpr int kAssumedRefreshRate = 60;       // Used while the display's rate is unknown (Hz)
    static constexpr float kBaselineDpi = 160.0f;        // Density 1 (dots per inch)
    // Reported when no driver tells the video memory (MB): above every low-graphics threshold,
    // so a desktop is not mistaken for a weak phone.
    static constexpr int kUnknownGraphicsMemorySize = 1024;

    static int systemMemorySize();           // MB
    static int graphicsMemorySize();         // MB
    static int processorCount();             // at least 1
    static int refreshRate();                // Hz; kAssumedRefreshRate while unknown, never 0
    static bool isRefreshRateKnown();
    static float dpi();                      // dots per inch; 0 = unknown
    static float density();                  // pixels per density-independent unit (dpi / 160); 1 while unknown
    static float batteryLevel();             // 0..1; -1 when there is no battery or it cannot be read
    // Whether the battery is known and at or below `level` (0..1). An unknown battery is never low.
    static bool IsBatteryAtOrBelow(float level);
    static std::string operatingSystem();    // e.g. "Debian GNU/Linux 12 (bookworm)"
    static std::string deviceModel();        // e.g. "LENOVO 20XW"
    // Made once per installation and kept in the settings store (PlayerPrefs). Never log it.
    static std::string deviceUniqueIdentifier();
    static std::string applicationVersion();
    // Refreshed in the background every few seconds; reading it costs one atomic load.
    static NetworkReachability internetReachability();

    // Replaces the overrides of any earlier profile.
    static void ApplyProfile(const DeviceProfile& profile);
    // From the window layer once it knows the display (0 leaves a value unknown).
    static void SetDisplay(int refreshRateHz, float dpi);
    // From the renderer if the GL driver reports video memory (MB).
    static void SetGraphicsMemorySize(int megabytes);
    // Reads the machine's files below `root` instead of "/" (tests); facts are read again.
    static void SetProbeRoot(const std::filesystem::path& root);
    // Stops the background reachability thread; it starts again on the next read.
    static void Shutdown();
    // Forgets the profile, the window's values and the facts read; stops the thread.
    static void Reset();
};

}  // namespace engine
