/*
 * Decides which ad formats a device may show by writing the global switches in AdConstants. The
 * policy passes through JSON even when it comes from the template: ApplyDeviceSettings copies the
 * template, ReadInto parses the text into that copy and notes which policies it carried, and
 * CheckDevice matches the entries against the running system. Each rule that hits goes through
 * SetAdsControl, which copies whole policies over the switches, so the order of the copies decides
 * the outcome. The public calls that need the copied settings return early or empty until
 * ApplyDeviceSettings has made them.
 */
#include "ads/DeviceSettingsManager.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "ads/AdConstants.h"
#include "platform/core/Debug.h"
#include "platform/device/SystemInfo.h"

namespace {

// Writes off values as well as on values, so no switch set by an earlier policy shows through a
// later one.
void CopyAll(const AdsControl& c) {
    AdConstants::showBannerAd = c.banner;
    AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
    AdConstants::showNativeBannerAd = c.native;
    AdConstants::showStaticAd = c.staticAd;
    AdConstants::showInterstitialAd = c.interstitialAd;
    AdConstants::showRewardedAd = c.RewardedAd;
    AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
    AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
    AdConstants::showAdmobAppOpen = c.AdmobAppOpenAd;
    AdConstants::adDelay = c.AdDelay;
}

// The all-devices policy leaves the adaptive banner and the ad network's app-open alone.
void CopyForAllDevices(const AdsControl& c) {
    // CopyAll overwrites both switches, so they are saved first and put back afterwards. What
    // survives may come from a low-end or limit policy copied just before.
    const bool adaptive = AdConstants::showAdaptiveBannerAd;
    const bool networkAppOpen = AdConstants::showAdmobAppOpen;
    CopyAll(c);
    AdConstants::showAdaptiveBannerAd = adaptive;
    AdConstants::showAdmobAppOpen = networkAppOpen;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// Empty text means that no settings have been applied yet. After a successful ReadInto the text
// shows the parsed settings and no longer the template's.
std::string DeviceSettingsManager::DeviceSettingsJson() const {
    return _adsSettings ? TypedSettingsToJson(_adsSettings->deviceSettings).dump() : std::string();
}

std::string DeviceSettingsManager::LowEndDevicesJson() const {
    return _adsSettings ? LowEndDevicesToJson(_adsSettings->lowEndDevices).dump() : std::string();
}

std::string DeviceSettingsManager::AuthoringJson() const {
    if (!_adsSettings) return {};
    const std::string text = SettingsToRecordJson(_adsSettings->deviceSettings).dump();
    engine::Debug::Log("Json String: " + text + "\n ============= Json Ends here ==============");
    return text;
}

void DeviceSettingsManager::ApplyDeviceSettings() {
    if (!_adsSettingsPrefab) {
        engine::Debug::LogWarning("DeviceSettingsManager: no settings template; every ad format stays on");
        return;
    }
    _adsSettings = *_adsSettingsPrefab;
    // The typed form carries no per-entry battery key, so each entry reads back the default 20.
    if (deviceSettingsJson.empty()) deviceSettingsJson = TypedSettingsToJson(_adsSettings->deviceSettings).dump();
    // When the text can't be read the rules don't run, so AdConstants stays as it was, while the
    // template copy remains in _adsSettings.
    if (!ReadInto(deviceSettingsJson)) return;
    CheckDevice();
}

// Callers make sure that _adsSettings is set. The record replaces the device settings as a whole
// and the four policy flags change with it; on failure both keep their former values.
bool DeviceSettingsManager::ReadInto(const std::string& text) {
    std::string error;
    std::optional<::DeviceSettingsJson> record = ReadDeviceSettingsJson(text, error);
    if (!record) {
        // An unreadable policy is no policy: every format keeps its switch.
        if (!error.empty()) engine::Debug::LogError("DeviceSettingsManager: device settings unread: " + error);
        return false;
    }
    _adsSettings->deviceSettings = ToTypedSettings(*record);
    hasAllDevicesPolicy_ = record->hasAllDevices;
    hasLowEndPolicy_ = record->hasLowEnd;
    hasLimitPolicy_ = record->hasLimit;
    hasLowMemoryPolicy_ = record->hasLowMemory;
    return true;
}

// Replaces the settings without running CheckDevice, so the switches in AdConstants change only
// when a later call applies a policy.
void DeviceSettingsManager::GetJsonText(const std::string& json) {
    if (!_adsSettings) {
        engine::Debug::LogWarning("DeviceSettingsManager: GetJsonText before the settings were applied");
        return;
    }
    if (!ReadInto(json)) return;
    const auto& android = _adsSettings->deviceSettings.androidSettings;
    engine::Debug::Log("Device settings are: " +
                       (android.empty() ? std::string() : std::string(AndroidOSName(android.front().os))));
}

// The three tests are independent, so one device can be classed several times, in the order
// memory, graphics, battery. The result says that some threshold was met, even if the class
// attached to it sets neither flag, and that is enough for CheckDevice to skip the Any entries.
bool DeviceSettingsManager::RunRules(const AndroidDevice& device, const std::string& name) {
    currentAndroidDevice = device;
    const DeviceHardwareSettings& h = device.deviceHardware;
    bool applied = false;
    // The limit is inclusive: with a threshold of 2048, a device reporting 2048 matches and one
    // reporting 2049 does not.
    if (engine::SystemInfo::systemMemorySize() <= h.threshold_SystemMemory) {
        engine::Debug::Log("========== " + name + " Has low Ram than threshold =============");
        SetAdsControl(h.onLowMemorySettings);
        applied = true;
    }
    if (engine::SystemInfo::graphicsMemorySize() <= h.threshold_GraphicsMemory) {
        engine::Debug::Log("========== " + name + " Has low Graphics than threshold =============");
        SetAdsControl(h.onlowGraphicsMemorySettings);
        applied = true;
    }
    // A desktop with no battery has one that is never low.
    if (engine::SystemInfo::IsBatteryAtOrBelow(static_cast<float>(h.threshold_BatteryLevel) / 100.0f)) {
        engine::Debug::Log("========== " + name + " Has low Battery than threshold =============");
        SetAdsControl(h.onLowBatterySettings);
        applied = true;
    }
    return applied;
}

void DeviceSettingsManager::CheckDevice() {
    if (!_adsSettings) {
        engine::Debug::LogWarning("DeviceSettingsManager: CheckDevice before the settings were applied");
        return;
    }
    DeviceSettings& settings = _adsSettings->deviceSettings;
    settings.platform = DeviceType::Android;
    const std::string os = engine::SystemInfo::operatingSystem();
    bool applied = false;
    for (const AndroidDevice& entry : settings.androidSettings) {
        const std::string name = AndroidOSDisplayName(entry.os);
        // Any and unrecognised members have an empty name, which find would report in every text,
        // so they are skipped. The match is by substring: "Android OS 7.1" is also found in
        // "Android OS 7.1.2".
        if (name.empty() || os.find(name) == std::string::npos) continue;
        engine::Debug::Log("========== " + name + " Detected =============");
        applied |= RunRules(entry, name);
    }
    // The Any entries are a fallback for devices on which no version entry met a threshold. A
    // version entry that matched by name but met none still leads here.
    if (!applied) {
        for (const AndroidDevice& entry : settings.androidSettings) {
            if (entry.os == AndroidOS::Any) RunRules(entry, "Any");
        }
    }
    // Given an all-devices policy, this copy is skipped only when both flags are set. With just
    // one flag, the class policy was copied first and these values now replace it, apart from the
    // two switches that CopyForAllDevices preserves.
    if (!(AdConstants::isLowEndDevice && AdConstants::limitAds) && hasAllDevicesPolicy_) {
        engine::Debug::Log("applying all settings");
        CopyForAllDevices(settings.allDevicesSettings);
        engine::Debug::Log("applied all settings");
    }
    Dump();
}

// The flags are only ever raised here, so a class once given stays for later calls. The policies
// are chosen by these global flags and not by the argument: after a low-end hit, a rule that sets
// only limitAds copies the low-end policy again and then the limit policy. With both present the
// limit policy wins because it is copied last.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& s) {
    if (s.lowEndDevice) AdConstants::isLowEndDevice = true;
    if (s.limitAds) AdConstants::limitAds = true;
    if (!_adsSettings) return;
    const DeviceSettings& settings = _adsSettings->deviceSettings;
    if (AdConstants::isLowEndDevice && hasLowEndPolicy_) {
        engine::Debug::Log("========== Applying Low End Settings =============");
        CopyAll(settings.lowEndDeviceSettings);
    }
    if (AdConstants::limitAds && hasLimitPolicy_) {
        engine::Debug::Log("========== Applying limit Ads Settings =============");
        CopyAll(settings.limitadsettings);
    }
}

// Dump is not called here, so the mirrored Show fields keep the previous outcome although the
// switches have changed.
void DeviceSettingsManager::ApplyLowMemorySettings() {
    if (!_adsSettings || !hasLowMemoryPolicy_) return;
    engine::Debug::Log("========== Applying Low Memory Ads Settings =============");
    LowMemoryAdsSettings = true;
    CopyAll(_adsSettings->deviceSettings.lowMemorySettings);
}

void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& json) {
    if (!_adsSettings) {
        engine::Debug::LogWarning("DeviceSettingsManager: model rule before the settings were applied");
        return;
    }
    // An unreadable list keeps the current one, which starts as the built-in models. A readable
    // list replaces it entirely, even when it is empty.
    if (std::optional<LowEndDevicesRoot> list = ReadLowEndDevices(json)) lowendDevices = *list;
    const std::string identity = _adsSettings->deviceSettings.platform == DeviceType::Ios
                                     ? engine::SystemInfo::operatingSystem()
                                     : engine::SystemInfo::deviceModel();
    engine::Debug::Log("========== Current Device: " + identity + json + " =============");
    const std::string lowered = Lower(identity);
    for (const std::string& model : lowendDevices.Devices) {
        // An empty entry would make every device low-end.
        if (model.empty() || lowered.find(Lower(model)) == std::string::npos) continue;
        engine::Debug::Log("========== " + engine::SystemInfo::deviceModel() + " Falls in low End Devices =============");
        // Raises only the low-end flag. No all-devices copy follows here, so the low-end values
        // stand unless limitAds was already set and the limit policy goes on top.
        SetAdsControl({true, false});
        return;
    }
}

void DeviceSettingsManager::Dump() {
    showProperity = true;
    lowEndDeviceSettings = AdConstants::isLowEndDevice;
    LimitAdsDeviceSettings = AdConstants::limitAds;
    ShowBanner = AdConstants::showBannerAd;
    ShowNativeBanner = AdConstants::showNativeBannerAd;
    ShowStatic = AdConstants::showStaticAd;
    ShowInterstitial = AdConstants::showInterstitialAd;
    ShowRewarded = AdConstants::showRewardedAd;
    ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
    showAppOpenAd = AdConstants::showApplovinAppOpen;
    engine::Debug::Log(fmt::format(
        "<================ Current Ads Settings ================>\nIs Low End: {}\nIs Limit Ads: {}\n"
        "Is Low Memory Ads: {}\nShow Banner Ads: {}\nshow Native Banner Ad: {}\nShow Static Ad: {}\n"
        "Show Interstitial Ad: {}\nShow Rewarded Ad: {}\nShow Rewarded Interstitial Ad: {}\nShow App Open Ad: {}\n"
        "<================ End ================>",
        TrueFalse(AdConstants::isLowEndDevice), TrueFalse(AdConstants::limitAds), TrueFalse(LowMemoryAdsSettings),
        TrueFalse(AdConstants::showBannerAd), TrueFalse(AdConstants::showNativeBannerAd),
        TrueFalse(AdConstants::showStaticAd), TrueFalse(AdConstants::showInterstitialAd),
        TrueFalse(AdConstants::showRewardedAd), TrueFalse(AdConstants::showRewardedInterstitialAd),
        TrueFalse(AdConstants::showApplovinAppOpen)));
}
