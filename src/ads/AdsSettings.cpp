/*
 * Fills the built-in template for device gating: memory thresholds per Android version, plus four
 * ad profiles that set which formats are on and the gap between ads.
 */
#include "ads/AdsSettings.h"

namespace {

AdsControl Everything(int delay) {
    AdsControl c;
    c.AdDelay = delay;
    c.firstAppOpenAdSession = 2;
    c.banner = c.adaptiveBanner = c.native = c.staticAd = c.interstitialAd = c.RewardedAd = true;
    c.RewardedInterstitialAd = c.ApplovinAppOpenAd = c.AdmobAppOpenAd = true;
    return c;
}

// Formats not named here keep the AdsControl defaults.
AdsControl BannerAndRewardedOnly(int delay) {
    AdsControl c;
    c.AdDelay = delay;
    c.banner = true;
    c.RewardedAd = true;
    return c;
}

}  // namespace

AdsSettings AdsSettings::GameDefault() {
    AdsSettings s;
    DeviceSettings& d = s.deviceSettings;
    d.platform = DeviceType::Android;
    const DeviceLowMemorySettings both{true, true};
    // Old versions each get their own entry with double the limits of the general one below: 2048
    // against 1024 for system memory and 256 against 128 for graphics memory.
    for (AndroidOS os : {AndroidOS::Android_5_0, AndroidOS::Android_5_1, AndroidOS::Android_6_0, AndroidOS::Android_7_0,
                         AndroidOS::Android_7_1}) {
        AndroidDevice old{os, {}};
        old.deviceHardware.threshold_SystemMemory = 2048;
        old.deviceHardware.onLowMemorySettings = both;
        old.deviceHardware.threshold_GraphicsMemory = 256;
        old.deviceHardware.onlowGraphicsMemorySettings = both;
        d.androidSettings.push_back(old);
    }
    AndroidDevice any{AndroidOS::Any, {}};
    any.deviceHardware.threshold_SystemMemory = 1024;
    any.deviceHardware.onLowMemorySettings = both;
    any.deviceHardware.threshold_GraphicsMemory = 128;
    any.deviceHardware.onlowGraphicsMemorySettings = both;
    d.androidSettings.push_back(any);
    // The gap grows as the conditions get tighter: 1 for ordinary devices, 30 for low-end and
    // limited ones, 60 under low memory.
    d.allDevicesSettings = Everything(1);
    d.lowEndDeviceSettings = BannerAndRewardedOnly(30);
    d.limitadsettings = BannerAndRewardedOnly(30);
    d.lowMemorySettings = BannerAndRewardedOnly(60);
    return s;
}
