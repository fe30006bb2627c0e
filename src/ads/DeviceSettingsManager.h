#pragma once
// Applies the device-tier ad policy once, before the ad SDK starts: which classes the device
// falls in (low-end, limited) by its OS, memory, graphics memory and battery, and so which ad
// formats it shows with which gap. The outcome goes into AdConstants. It sits on the persistent
// ad object beside the ad controller and the analytics manager.
#include <optional>
#include <string>

#include "ads/AdsSettings.h"
#include "services/DeviceSettingsLink.h"

class DeviceSettingsManager : public services::DeviceSettingsLink {
public:
    std::optional<AdsSettings> _adsSettingsPrefab = AdsSettings::GameDefault();  // the template
    std::optional<AdsSettings> _adsSettings;  // the copy made at the apply
    std::optional<AndroidDevice> currentAndroidDevice;
    std::optional<IOSDevice> currentIosDevice;  // never set
    LowEndDevicesRoot lowendDevices;

    // Mirror of the outcome.
    bool showProperity = false, lowEndDeviceSettings = false, LimitAdsDeviceSettings = false,
         LowMemoryAdsSettings = false, ShowBanner = false, ShowNativeBanner = false, ShowStatic = false,
         ShowInterstitial = false, ShowRewarded = false, ShowRewardedInterstitial = false, showAppOpenAd = false;

    void ApplyDeviceSettings();
    void CheckDevice();
    void SetAdsControl(const DeviceLowMemorySettings& settings);
    void ApplyLowMemorySettings();
    void ApplyDeviceModelSettings(const std::string& json);
    void GetJsonText(const std::string& json);
    // The copy's settings as a "Device_Settings" text with member names.
    std::string AuthoringJson() const;

    bool HasAdsSettings() const override { return _adsSettings.has_value(); }
    std::string DeviceSettingsJson() const override;
    std::string LowEndDevicesJson() const override;

private:
    bool ReadInto(const std::string& text);
    bool RunRules(const AndroidDevice& device, const std::string& name);
    void Dump();

    bool hasAllDevicesPolicy_ = false;
    bool hasLowEndPolicy_ = false;
    bool hasLimitPolicy_ = false;
    bool hasLowMemoryPolicy_ = false;
};
