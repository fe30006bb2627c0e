#pragma once
// Stand-in for the ad-mediation SDK. It serves ads that a person sees: full-screen
// interstitial, rewarded and app-open ads drawn over the game (FullScreenAdView), a banner strip
// and a medium rectangle (BannerAdView). Fill, load time, error-code names and revenue come from
// the seeded ad profile. Every event reaches the game on the main loop, from the SDK's own
// object's update, never from inside the call that caused it. Around a full-screen ad the game
// loses focus and is paused, with its time stopped, and gets both back after the close, as on a
// phone. Calls for units never loaded, before the SDK started or with empty unit ids are
// answered (or ignored) without harm.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/sdk/AdImpression.h"
#include "platform/sdk/MediationAdProfile.h"

namespace engine {

class FullScreenAdView;

// One format's events; the first argument is always the ad-unit id.
struct MediationAdEvents {
    StaticEvent<const std::string&> OnAdLoaded;
    StaticEvent<const std::string&, const std::string&> OnAdLoadFailed;     // error-code name
    StaticEvent<const std::string&> OnAdDisplayed;
    StaticEvent<const std::string&, const std::string&> OnAdDisplayFailed;  // error-code name
    StaticEvent<const std::string&> OnAdClicked;
    StaticEvent<const std::string&> OnAdHidden;
    StaticEvent<const std::string&> OnAdReceivedReward;
    StaticEvent<const std::string&, const AdImpressionRecord&> OnAdRevenuePaid;

    void RemoveAllListeners();
};

enum class AdViewPosition {
    TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight
};

class MediationSdk {
public:
    static inline StaticEvent<> OnSdkInitialized;
    static MediationAdEvents& Events(MediationAdFormat format);

    // Back to a fresh process: no profile read, not started, no ads, no listeners.
    static void Reset();
    static void SetProfile(const MediationAdProfile& profile);
    static const MediationAdProfile& Profile();

    // Start-up.
    static void SetHasUserConsent(bool consent);
    static void SetDoNotSell(bool doNotSell);
    static void SetExtraParameter(const std::string& key, const std::string& value);
    static std::string ExtraParameter(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();
    static void ShowMediationDebugger();

    // Full-screen formats (interstitial, rewarded, app-open).
    static void LoadAd(MediationAdFormat format, const std::string& unit);
    static bool IsAdReady(MediationAdFormat format, const std::string& unit);
    static void ShowAd(MediationAdFormat format, const std::string& unit, const std::string& placement);

    // Banner and medium rectangle: an ad view per unit.
    static void CreateAdView(MediationAdFormat format, const std::string& unit, AdViewPosition position);
    // A view placed by its top-left corner, in density-independent units from the screen's top left.
    static void CreateAdViewAt(MediationAdFormat format, const std::string& unit, float x, float y);
    // Pixels per density-independent unit, and a view's height in those units (0 before it exists).
    static float ScreenDensity();
    static float AdViewHeight(MediationAdFormat format, const std::string& unit);
    // A created view loads by itself; LoadAdView asks for a fresh ad, as does showing one with none.
    static void LoadAdView(MediationAdFormat format, const std::string& unit);
    static void ShowAdView(MediationAdFormat format, const std::string& unit, const std::string& placement);
    static void HideAdView(MediationAdFormat format, const std::string& unit);
    static bool IsAdViewShowing(MediationAdFormat format, const std::string& unit);

    // For tests and scripts: the full-screen ad on screen (null when none), and every call
    // made, in order ("InitializeSdk", "LoadAd interstitial unit"...).
    static FullScreenAdView* ShowingFullScreenAd();
    static const std::vector<std::string>& Calls();
    // Runs whatever is due now; the SDK's own object does this every frame.
    static void Pump();
};

}  // namespace engine
