#pragma once
// The device-tier ad policy: per Android version, the memory, graphics-memory and battery levels
// at or below which a device counts as low-end or limited, and the ad policy of each class of
// device. Two shapes: the typed settings (DeviceSettings, what the template holds) and the JSON
// record "Device_Settings" (DeviceSettingsJson), whose enumeration members may be written by
// name or by number.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
    Any = 0, Android_5_0, Android_5_1, Android_6_0, Android_7_0, Android_7_1, Android_8_0, Android_8_1,
    Android_9_0, Android_10, Android_11, Android_12
};
enum class IOSOS { Any = 0, IOS_11, IOS_12, IOS_13, IOS_14, IOS_15, IOS_16 };

// "Android OS 11" for Android_11; empty for Any and values outside the enumeration.
std::string AndroidOSDisplayName(AndroidOS os);
std::string_view DeviceTypeName(DeviceType type);
std::string_view AndroidOSName(AndroidOS os);
std::string_view IOSOSName(IOSOS os);
// A member by its exact name or its decimal number, as a JSON string or number; nothing for
// anything else. Numbers outside the enumeration are kept (they are never matched).
std::optional<int> ParseDeviceType(const nlohmann::json& value);
std::optional<int> ParseAndroidOS(const nlohmann::json& value);
std::optional<int> ParseIOSOS(const nlohmann::json& value);

struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
};

struct DeviceHardwareSettings {
    int threshold_SystemMemory = 2048;  // MB
    DeviceLowMemorySettings onLowMemorySettings;
    int threshold_GraphicsMemory = 512;  // MB
    DeviceLowMemorySettings onlowGraphicsMemorySettings;
    int threshold_BatteryLevel = 0;  // percent
    DeviceLowMemorySettings onLowBatterySettings;
};

// One ad policy; a fresh one allows nothing.
struct AdsControl {
    int AdDelay = 0;  // minimum gap of interstitial and app-open ads (s)
    int firstAppOpenAdSession = 0;
    bool showAppOpenAfterEveryAd = false;
    bool banner = false;
    bool adaptiveBanner = false;
    bool native = false;
    bool staticAd = false;
    bool interstitialAd = false;
    bool RewardedAd = false;
    bool RewardedInterstitialAd = false;
    bool ApplovinAppOpenAd = false;
    bool AdmobAppOpenAd = false;
};

struct AndroidDevice {
    AndroidOS os = AndroidOS::Any;
    DeviceHardwareSettings deviceHardware;
};

struct IOSDevice {
    IOSOS os = IOSOS::Any;
    DeviceHardwareSettings deviceHardware;
};

struct DeviceSettings {
    DeviceType platform = DeviceType::Android;
    std::vector<AndroidDevice> androidSettings;
    std::vector<IOSDevice> iosSettings;
    AdsControl allDevicesSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;
};

struct DeviceJson {
    nlohmann::json os;  // member name or number
    DeviceHardwareSettings deviceHardware;
    int threshold_BatteryLevel = 20;  // percent; replaces the one in deviceHardware when read
};

struct DeviceSettingsJson {
    nlohmann::json platform = "Android";
    std::vector<DeviceJson> androidSettings;
    std::vector<DeviceJson> iosSettings;
    AdsControl allDevicesSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    AdsControl lowMemorySettings;
    // Which policies the text carried: one it lacks is not applied.
    bool hasAllDevices = false, hasLowEnd = false, hasLimit = false, hasLowMemory = false;
};

struct LowEndDevicesRoot {
    std::vector<std::string> Devices{"Vivo 2007", "OPPO CPH1853"};
};

// The typed settings as JSON with members as numbers and no per-entry battery key (the form the
// apply and the remote default use).
nlohmann::ordered_json TypedSettingsToJson(const DeviceSettings& settings);
// The record form with member names and each entry's battery threshold (a valid "Device_Settings").
nlohmann::ordered_json SettingsToRecordJson(const DeviceSettings& settings);
nlohmann::ordered_json LowEndDevicesToJson(const LowEndDevicesRoot& root);

// Reads "Device_Settings" text; keys it lacks keep the record defaults. Nothing when the text is
// not JSON or not an object (no record), with the reason in `error` (empty for a JSON null).
std::optional<DeviceSettingsJson> ReadDeviceSettingsJson(std::string_view text, std::string& error);
// Converts the record into typed settings; members that name nothing become -1 (never matched).
DeviceSettings ToTypedSettings(const DeviceSettingsJson& record);
// A bare or wrapped list of models ({"Devices": [...]}); nothing when it is neither.
std::optional<LowEndDevicesRoot> ReadLowEndDevices(std::string_view text);
