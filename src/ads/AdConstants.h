#pragma once
// The process-wide ad switches and gaps (the device gating writes them once, before the ad SDK
// starts; every format gate reads them), the flags that tie the full-screen formats together,
// and small helpers over the settings store. Main loop only.
#include <string>
#include <string_view>

#include "services/AppResumeFlags.h"

class AdConstants {
public:
    static inline bool showBannerAd = true;
    static inline bool showAdaptiveBannerAd = true;
    static inline bool showNativeBannerAd = true;
    static inline bool showStaticAd = true;
    static inline bool showInterstitialAd = true;
    static inline bool showRewardedAd = true;
    static inline bool showRewardedInterstitialAd = true;
    static inline bool showApplovinAppOpen = true;
    static inline bool showAdmobAppOpen = true;
    static inline int adDelay = 1;            // Minimum gap of interstitial and app-open (s)
    static inline int AdDelayReward = 2;      // Minimum gap of rewarded (s)
    static inline int firstAppOpenSession = 2;
    static inline bool isLowEndDevice = false;
    static inline bool limitAds = false;
    // A full-screen ad or a system dialog just covered the game: the next return to the
    // foreground offers no app-open ad. The same flag the permission request raises.
    static inline bool& IsAdWasShowing = services::AppResumeFlags::IsAdWasShowing;
    static inline bool sawRewarded = false;   // the shown rewarded ad raised its reward event

    // Back to the values a new process starts with (tests).
    static void ResetToDefaults();

    static std::string Colorize(std::string_view text, std::string_view color, bool bold);
    static void CountGameSession();
    static int getGameSession();
    static bool CanShowFirstAppOpen();
    static bool isInternetReachable();
    static bool GetInternetStatus() { return isInternetReachable(); }
    static bool shouldDisplayRateMenu();
    static void userHasRatedApp();
    static bool shouldDisplayCPMenu();
    // Asks the OS bridge (a desktop has no package manager: never present).
    static bool checkPackageAppIsPresent(std::string_view packageName);
    static void EnableGC();
};
