#pragma once
// Identifiers of the ad-mediation SDK's units and of the attribution SDK. They belong to the
// publisher's accounts, so they come from the configuration (the scene wiring sets them at
// start); an empty unit switches its format off.
#include <string>

struct AdsIdValues {
    std::string sdkKey;
    std::string interstitial = "test-interstitial-unit";
    std::string rewarded = "test-rewarded-unit";
    std::string banner = "test-banner-unit";
    std::string mrec = "test-mrec-unit";
    std::string appOpen = "test-app-open-unit";
    std::string tenjinKey;
};

class AdsIds {
public:
    using Values = AdsIdValues;
    static inline Values values;

    static const std::string& SDKKey() { return values.sdkKey; }
    static const std::string& InterstitialAdUnitId() { return values.interstitial; }
    static const std::string& RewardedAdUnitId() { return values.rewarded; }
    static const std::string& BannerAdUnitId() { return values.banner; }
    static const std::string& MRECBannerAdUnitId() { return values.mrec; }
    static const std::string& AppOpenAdUnitId_MAX() { return values.appOpen; }
    static const std::string& TenjinKey() { return values.tenjinKey; }
};
