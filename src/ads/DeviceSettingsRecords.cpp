/*
 * Converts the device ad policy between JSON text, a loosely typed record and the typed settings.
 * Reading takes two steps: ReadDeviceSettingsJson fills a record that keeps enumeration members as
 * raw JSON and notes which policies were present, then ToTypedSettings resolves the members to
 * numbers. Writing goes straight from the typed settings, with members either as numbers or as
 * names. The readers are lenient, so a missing or wrongly typed value leaves a default in place
 * and does not reject the whole text.
 */
#include "ads/DeviceSettingsRecords.h"

#include <array>
#include <charconv>

#include "platform/core/InputFile.h"

namespace {

// The position in each table is the enumerator's value, so a table must keep the order of its
// enumeration: "Android_10" stands at index 9, the value of AndroidOS::Android_10. A new
// enumerator needs an entry in both Android tables.
constexpr std::array<std::string_view, 12> kAndroidNames{"Any", "Android_5_0", "Android_5_1", "Android_6_0",
                                                         "Android_7_0", "Android_7_1", "Android_8_0", "Android_8_1",
                                                         "Android_9_0", "Android_10", "Android_11", "Android_12"};
// These are matched as substrings of the system's own description, so the spelling matters. The
// entry for Any is blank because it names no version.
constexpr std::array<std::string_view, 12> kAndroidDisplay{"", "Android OS 5.0", "Android OS 5.1", "Android OS 6.0",
                                                           "Android OS 7.0", "Android OS 7.1", "Android OS 8.0",
                                                           "Android OS 8.1", "Android OS 9.0", "Android OS 10",
                                                           "Android OS 11", "Android OS 12"};
constexpr std::array<std::string_view, 7> kIosNames{"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};
constexpr std::array<std::string_view, 2> kDeviceTypeNames{"Android", "Ios"};

// Names are tried before digits, and a number means the enumerator's value, not the version:
// "Android_10" gives 9, while "10" gives 10, which is Android_11. Fractions such as 3.0, booleans
// and null give nothing.
template <std::size_t N>
std::optional<int> ParseMember(const nlohmann::json& value, const std::array<std::string_view, N>& names) {
    if (value.is_number_integer()) return static_cast<int>(value.get<long long>());
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) return static_cast<int>(i);
    }
    int number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // The whole text must be consumed, so "10x" is refused. A leading space or a number too large
    // for int fails in from_chars already.
    if (ec == std::errc() && ptr == end && !text.empty()) return number;
    return std::nullopt;
}

// The range check matters because ToTypedSettings can produce -1 and ParseMember lets through
// numbers beyond the table; both give an empty view. The views point at string literals and so
// stay valid for the whole run.
template <std::size_t N>
std::string_view MemberName(int index, const std::array<std::string_view, N>& names) {
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)] : std::string_view();
}

// A braced list whose elements are all pairs starting with a string becomes a JSON object, and
// ordered_json keeps the keys in the order written here.
nlohmann::ordered_json ClassJson(const DeviceLowMemorySettings& s) {
    return {{"lowEndDevice", s.lowEndDevice}, {"limitAds", s.limitAds}};
}

nlohmann::ordered_json HardwareJson(const DeviceHardwareSettings& h) {
    return {{"threshold_SystemMemory", h.threshold_SystemMemory},
            {"onLowMemorySettings", ClassJson(h.onLowMemorySettings)},
            {"threshold_GraphicsMemory", h.threshold_GraphicsMemory},
            {"onlowGraphicsMemorySettings", ClassJson(h.onlowGraphicsMemorySettings)},
            {"threshold_BatteryLevel", h.threshold_BatteryLevel},
            {"onLowBatterySettings", ClassJson(h.onLowBatterySettings)}};
}

// The keys must match those in ReadControl letter for letter, including the mixed capitals. A key
// that differs would raise no error on reading; its field would just keep the default.
nlohmann::ordered_json ControlJson(const AdsControl& c) {
    return {{"AdDelay", c.AdDelay},
            {"firstAppOpenAdSession", c.firstAppOpenAdSession},
            {"showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd},
            {"banner", c.banner},
            {"adaptiveBanner", c.adaptiveBanner},
            {"native", c.native},
            {"staticAd", c.staticAd},
            {"interstitialAd", c.interstitialAd},
            {"RewardedAd", c.RewardedAd},
            {"RewardedInterstitialAd", c.RewardedInterstitialAd},
            {"ApplovinAppOpenAd", c.ApplovinAppOpenAd},
            {"AdmobAppOpenAd", c.AdmobAppOpenAd}};
}

// Missing keys and values of another kind keep what `out` holds.
void Read(const nlohmann::json& j, const char* key, bool& out) {
    // A bool takes only true or false: 1 or "true" in the text is ignored.
    if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
}
// An int takes only whole JSON numbers: 2048 is read, while 2048.0 and "2048" are ignored.
void Read(const nlohmann::json& j, const char* key, int& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number_integer()) out = static_cast<int>(it->get<long long>());
}

void ReadClass(const nlohmann::json& j, const char* key, DeviceLowMemorySettings& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return;
    Read(*it, "lowEndDevice", out.lowEndDevice);
    Read(*it, "limitAds", out.limitAds);
}

// Thresholds that the text lacks keep the struct's defaults, 2048 for system memory and 512 for
// graphics memory. The battery value read here is later replaced by the entry's own in
// ToTypedSettings.
void ReadHardware(const nlohmann::json& j, DeviceHardwareSettings& h) {
    Read(j, "threshold_SystemMemory", h.threshold_SystemMemory);
    ReadClass(j, "onLowMemorySettings", h.onLowMemorySettings);
    Read(j, "threshold_GraphicsMemory", h.threshold_GraphicsMemory);
    ReadClass(j, "onlowGraphicsMemorySettings", h.onlowGraphicsMemorySettings);
    Read(j, "threshold_BatteryLevel", h.threshold_BatteryLevel);
    ReadClass(j, "onLowBatterySettings", h.onLowBatterySettings);
}

// The result reports presence, not content. An empty object counts as a policy with every format
// off and a delay of 0, whereas a missing key or a null means no policy, and the manager then
// leaves the switches alone.
bool ReadControl(const nlohmann::json& j, const char* key, AdsControl& c) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return false;
    const nlohmann::json& o = *it;
    Read(o, "AdDelay", c.AdDelay);
    Read(o, "firstAppOpenAdSession", c.firstAppOpenAdSession);
    Read(o, "showAppOpenAfterEveryAd", c.showAppOpenAfterEveryAd);
    Read(o, "banner", c.banner);
    Read(o, "adaptiveBanner", c.adaptiveBanner);
    Read(o, "native", c.native);
    Read(o, "staticAd", c.staticAd);
    Read(o, "interstitialAd", c.interstitialAd);
    Read(o, "RewardedAd", c.RewardedAd);
    Read(o, "RewardedInterstitialAd", c.RewardedInterstitialAd);
    Read(o, "ApplovinAppOpenAd", c.ApplovinAppOpenAd);
    Read(o, "AdmobAppOpenAd", c.AdmobAppOpenAd);
    return true;
}

// Each array element yields an entry, even one that is not an object. An entry without "os" holds
// a JSON null, which resolves to -1 and not to Any, so a forgotten key can't turn an entry into
// the fallback rule.
std::vector<DeviceJson> ReadEntries(const nlohmann::json& j, const char* key) {
    std::vector<DeviceJson> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const nlohmann::json& e : *it) {
        DeviceJson entry;
        if (e.is_object()) {
            if (auto os = e.find("os"); os != e.end()) entry.os = *os;
            if (auto hw = e.find("deviceHardware"); hw != e.end() && hw->is_object()) ReadHardware(*hw, entry.deviceHardware);
            Read(e, "threshold_BatteryLevel", entry.threshold_BatteryLevel);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

std::string AndroidOSDisplayName(AndroidOS os) { return std::string(MemberName(static_cast<int>(os), kAndroidDisplay)); }
std::string_view DeviceTypeName(DeviceType type) { return MemberName(static_cast<int>(type), kDeviceTypeNames); }
std::string_view AndroidOSName(AndroidOS os) { return MemberName(static_cast<int>(os), kAndroidNames); }
std::string_view IOSOSName(IOSOS os) { return MemberName(static_cast<int>(os), kIosNames); }
std::optional<int> ParseDeviceType(const nlohmann::json& value) { return ParseMember(value, kDeviceTypeNames); }
std::optional<int> ParseAndroidOS(const nlohmann::json& value) { return ParseMember(value, kAndroidNames); }
std::optional<int> ParseIOSOS(const nlohmann::json& value) { return ParseMember(value, kIosNames); }

// Numbers keep a member outside the enumeration, such as 99, which the name form would lose.
nlohmann::ordered_json TypedSettingsToJson(const DeviceSettings& s) {
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    nlohmann::ordered_json android = nlohmann::ordered_json::array();
    for (const AndroidDevice& d : s.androidSettings) {
        android.push_back({{"os", static_cast<int>(d.os)}, {"deviceHardware", HardwareJson(d.deviceHardware)}});
    }
    nlohmann::ordered_json ios = nlohmann::ordered_json::array();
    for (const IOSDevice& d : s.iosSettings) {
        ios.push_back({{"os", static_cast<int>(d.os)}, {"deviceHardware", HardwareJson(d.deviceHardware)}});
    }
    return {{"platform", static_cast<int>(s.platform)},
            {"androidSettings", android},
            {"iosSettings", ios},
            {"allDevicesSettings", ControlJson(s.allDevicesSettings)},
            {"lowEndDeviceSettings", ControlJson(s.lowEndDeviceSettings)},
            {"limitadsettings", ControlJson(s.limitadsettings)},
            {"lowMemorySettings", ControlJson(s.lowMemorySettings)}};
}

// The battery threshold is written twice, inside deviceHardware and beside it, because
// ToTypedSettings takes the outer one. A threshold of 35 therefore reads back as 35, where the
// text from TypedSettingsToJson would give 20.
nlohmann::ordered_json SettingsToRecordJson(const DeviceSettings& s) {
    nlohmann::ordered_json android = nlohmann::ordered_json::array();
    for (const AndroidDevice& d : s.androidSettings) {
        android.push_back({{"os", AndroidOSName(d.os)},
                           {"deviceHardware", HardwareJson(d.deviceHardware)},
                           {"threshold_BatteryLevel", d.deviceHardware.threshold_BatteryLevel}});
    }
    nlohmann::ordered_json ios = nlohmann::ordered_json::array();
    for (const IOSDevice& d : s.iosSettings) {
        ios.push_back({{"os", IOSOSName(d.os)},
                       {"deviceHardware", HardwareJson(d.deviceHardware)},
                       {"threshold_BatteryLevel", d.deviceHardware.threshold_BatteryLevel}});
    }
    return {{"platform", DeviceTypeName(s.platform)},
            {"androidSettings", android},
            {"iosSettings", ios},
            {"allDevicesSettings", ControlJson(s.allDevicesSettings)},
            {"lowEndDeviceSettings", ControlJson(s.lowEndDeviceSettings)},
            {"limitadsettings", ControlJson(s.limitadsettings)},
            {"lowMemorySettings", ControlJson(s.lowMemorySettings)}};
}

nlohmann::ordered_json LowEndDevicesToJson(const LowEndDevicesRoot& root) { return {{"Devices", root.Devices}}; }

std::optional<DeviceSettingsJson> ReadDeviceSettingsJson(std::string_view text, std::string& error) {
    // Clearing first lets the caller tell the two empty results apart: a JSON null leaves the
    // error empty and ReadInto stays silent, while any other reason is logged.
    error.clear();
    nlohmann::json j;
    if (!engine::ParseJsonInput(text, j, error)) return std::nullopt;
    // Must come before the object test, which would otherwise report a null as an error.
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) {
        error = "device settings must be a JSON object";
        return std::nullopt;
    }
    DeviceSettingsJson r;
    // The member is stored unresolved, so a bad platform doesn't fail the read. Without the key
    // the record keeps "Android".
    if (auto it = j.find("platform"); it != j.end()) r.platform = *it;
    r.androidSettings = ReadEntries(j, "androidSettings");
    r.iosSettings = ReadEntries(j, "iosSettings");
    r.hasAllDevices = ReadControl(j, "allDevicesSettings", r.allDevicesSettings);
    r.hasLowEnd = ReadControl(j, "lowEndDeviceSettings", r.lowEndDeviceSettings);
    r.hasLimit = ReadControl(j, "limitadsettings", r.limitadsettings);
    r.hasLowMemory = ReadControl(j, "lowMemorySettings", r.lowMemorySettings);
    return r;
}

DeviceSettings ToTypedSettings(const DeviceSettingsJson& r) {
    DeviceSettings s;
    // A member that can't be resolved becomes -1, which no enumerator uses, so such an entry
    // equals neither Any nor a version.
    s.platform = static_cast<DeviceType>(ParseDeviceType(r.platform).value_or(-1));
    for (const DeviceJson& e : r.androidSettings) {
        AndroidDevice d{static_cast<AndroidOS>(ParseAndroidOS(e.os).value_or(-1)), e.deviceHardware};
        // The entry's value wins even when the text left it out: 5 inside deviceHardware with no
        // outer key ends as 20, the default of DeviceJson.
        d.deviceHardware.threshold_BatteryLevel = e.threshold_BatteryLevel;
        s.androidSettings.push_back(d);
    }
    for (const DeviceJson& e : r.iosSettings) {
        IOSDevice d{static_cast<IOSOS>(ParseIOSOS(e.os).value_or(-1)), e.deviceHardware};
        d.deviceHardware.threshold_BatteryLevel = e.threshold_BatteryLevel;
        s.iosSettings.push_back(d);
    }
    s.allDevicesSettings = r.allDevicesSettings;
    s.lowEndDeviceSettings = r.lowEndDeviceSettings;
    s.limitadsettings = r.limitadsettings;
    s.lowMemorySettings = r.lowMemorySettings;
    return s;
}

std::optional<LowEndDevicesRoot> ReadLowEndDevices(std::string_view text) {
    nlohmann::json j;
    std::string error;
    if (!engine::ParseJsonInput(text, j, error) || !j.is_object()) return std::nullopt;
    auto it = j.find("Devices");
    if (it == j.end() || !it->is_array()) return std::nullopt;
    LowEndDevicesRoot root;
    // A new root already holds the built-in models. Without the clear they would stay in front of
    // the models from the text.
    root.Devices.clear();
    for (const nlohmann::json& d : *it) {
        // Elements that are not strings are dropped, so the result can be an empty list, which is
        // still a list and replaces the caller's.
        if (d.is_string()) root.Devices.push_back(d.get<std::string>());
    }
    return root;
}
