#pragma once
// Stand-in for the second ad network's SDK (banner views, app-open ads, native ads for in-world
// boards). Unlike the mediation stand-in it calls back on a thread of its own, as the real kind
// does: initialisation completions, load answers, ad events and application-state changes all
// arrive there, and the game hands them to its main loop. Their timing is the mediation
// stand-in's: the game's unscaled clock, delivered at the SDK object's update, with the main
// loop waiting while the thread runs them, so a headless run repeats frame for frame. Fill, load time, error names and
// revenue come from a seeded profile with the mediation profile's shape ("/ads/networkProfile"):
// its "banner" entry serves banner views, "appOpen" app-open ads and "mrec" the native ads.
// Drawing (banner strip, full-screen ad, board faces) happens on the main loop.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/sdk/AdImpression.h"
#include "platform/sdk/MediationAdProfile.h"

namespace engine {

enum class AdNetworkPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct AdNetworkSize {
    int width = 320;   // density-independent units
    int height = 50;
    bool adaptive = false;  // the anchored adaptive kind

    static AdNetworkSize Banner() { return {320, 50}; }
    static AdNetworkSize MediumRectangle() { return {300, 250}; }
    static AdNetworkSize IABBanner() { return {468, 60}; }
    static AdNetworkSize Leaderboard() { return {728, 90}; }
    // Full screen width in the current orientation, with the network's height for it.
    static AdNetworkSize AnchoredAdaptiveFullWidth();
    friend bool operator==(const AdNetworkSize&, const AdNetworkSize&) = default;
};

struct AdNetworkRequest {
    std::map<std::string, std::string> extras;  // "collapsible" -> "bottom"
};

struct AdNetworkError {
    int code = 0;
    std::string domain;
    std::string message;
    std::optional<AdResponseInfo> responseInfo;
    std::string ToString() const;
};

enum class AppState { Background = 0, Foreground = 1 };
const char* AppStateName(AppState state);

// What the next load of a format answers, for tests; unscripted loads follow the profile.
struct AdNetworkLoadScript {
    bool fill = true;
    std::optional<bool> collapsible;  // banner views: answer of a collapsible request
    std::string errorMessage = "No fill.";
};

enum class AdNetworkFormat { Banner, AppOpen, Native };

class AdNetworkSdk {
public:
    // Every completion is called on the SDK's thread, once the SDK is ready; repeated calls are
    // fine and each completion is called.
    static void Initialize(std::function<void()> completion);
    static bool IsInitialized();

    // Application state (process in the background or foreground), raised on the SDK thread.
    // The window's minimise and restore drive it; a full-screen ad of the game's own does not.
    static inline StaticEvent<AppState> AppStateChanged;
    static void NotifyAppState(AppState state);

    static void SetProfile(const MediationAdProfile& profile);
    static MediationAdProfile Profile();
    static void ScriptNextLoad(AdNetworkFormat format, AdNetworkLoadScript script);

    // Runs `work` on the SDK thread once `delaySeconds` of the game's unscaled time have passed,
    // at the SDK's pump of that frame. Called on the main loop or from the SDK thread.
    static void RunOnSdkThread(double delaySeconds, std::function<void()> work);
    // Main loop: runs every task that is due, one after another on the SDK thread, waiting for
    // each; the SDK's own object does this every frame.
    static void Pump();
    // Tests: a fresh SDK (thread stopped, nothing pending, profile and scripts gone).
    static void Reset();

    // Any thread: outcome of one load of `format`, from the script or the seeded profile.
    static AdNetworkLoadScript DecideLoad(AdNetworkFormat format);
    static MediationFormatProfile FormatProfile(AdNetworkFormat format);
    static AdValue PaidValue(AdNetworkFormat format);
    static std::uint32_t NextCreativeSeed();
};

}  // namespace engine
