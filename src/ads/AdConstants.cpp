/*
 * Resets the shared ad settings and answers small questions from the preferences, the network
 * state and the OS bridge. The session count and menu flags are stored and outlast the process,
 * while the switches are statics that begin at their defaults in each run.
 */
#include "ads/AdConstants.h"

#include "platform/device/MemoryCollector.h"
#include "platform/device/NetworkReachability.h"
#include "platform/device/OsBridge.h"
#include "platform/device/SystemInfo.h"
#include "platform/store/PlayerPrefs.h"

// These values repeat the initialisers in the header, so a changed default must be changed in both
// places. IsAdWasShowing is a reference, so this also clears the flag in AppResumeFlags.
void AdConstants::ResetToDefaults() {
    showBannerAd = showAdaptiveBannerAd = showNativeBannerAd = showStaticAd = true;
    showInterstitialAd = showRewardedAd = showRewardedInterstitialAd = true;
    showApplovinAppOpen = showAdmobAppOpen = true;
    adDelay = 1;
    AdDelayReward = 2;
    firstAppOpenSession = 2;
    isLowEndDevice = limitAds = false;
    IsAdWasShowing = false;
    sawRewarded = false;
}

std::string AdConstants::Colorize(std::string_view text, std::string_view color, bool bold) {
    std::string out = "<color=" + std::string(color) + ">";
    // The bold tags open after the colour tag and close before it, so the two stay properly
    // nested.
    if (bold) out += "<b>";
    out += text;
    if (bold) out += "</b>";
    return out + "</color>";
}

void AdConstants::CountGameSession() { engine::PlayerPrefs::SetInt("GameSession", getGameSession() + 1); }

int AdConstants::getGameSession() { return engine::PlayerPrefs::GetInt("GameSession", 0); }

bool AdConstants::CanShowFirstAppOpen() {
    // With the default of 2, sessions 2, 4 and 6 pass and 1, 3 and 5 don't. With 0 only a count of
    // 0 passes, and the division by zero is avoided.
    const int n = getGameSession();
    const int m = firstAppOpenSession;
    return (m == 0 ? n : n % m) == 0;  // a modulo by 0 yields the count itself
}

bool AdConstants::isInternetReachable() {
    const engine::NetworkReachability r = engine::SystemInfo::internetReachability();
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

// A missing key reads as 1, so the menu is offered until userHasRatedApp stores 0.
bool AdConstants::shouldDisplayRateMenu() { return engine::PlayerPrefs::GetInt("RATE_KEY", 1) == 1; }

void AdConstants::userHasRatedApp() {
    engine::PlayerPrefs::SetInt("RATE_KEY", 0);
    engine::PlayerPrefs::Save();
}

bool AdConstants::shouldDisplayCPMenu() { return engine::PlayerPrefs::GetInt("CP_Menu", 1) == 1; }

bool AdConstants::checkPackageAppIsPresent(std::string_view packageName) {
    return engine::OsBridge::IsPackageInstalled(packageName);
}

void AdConstants::EnableGC() {
    engine::GarbageCollector::SetGCMode(engine::GarbageCollector::Mode::Enabled);
    engine::GarbageCollector::Collect();
}
