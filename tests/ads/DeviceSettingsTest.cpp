/*
 * Checks how a device's readings and a JSON policy turn into the ad switches in AdConstants. A
 * test applies a device profile, gives the gating component a policy and applies it, then reads
 * the switches. Both the profile and the switches are global, so rounds reset them to keep an
 * earlier result from showing through. The last test takes the full path, where starting the
 * controller applies the settings and the formats then requested from the SDK show the effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdControllerFixture.h"
#include "ads/DeviceSettingsManager.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SystemInfo.h"

namespace adstest {
namespace {

// One policy for the table: an Android 11 entry (memory 2048, graphics 512, battery 20) that
// makes a device low-end on memory and limited on graphics, and an Any entry that makes it
// both on battery at or below 20 %.
const char* kPolicy = R"({
  "platform": "Android",
  "androidSettings": [
    {"os": "Android_11", "threshold_BatteryLevel": 0,
     "deviceHardware": {"threshold_SystemMemory": 2048, "onLowMemorySettings": {"lowEndDevice": true},
                        "threshold_GraphicsMemory": 512, "onlowGraphicsMemorySettings": {"limitAds": true}}},
    {"os": 0, "threshold_BatteryLevel": 20,
     "deviceHardware": {"threshold_SystemMemory": 0, "threshold_GraphicsMemory": 0,
                        "onLowBatterySettings": {"lowEndDevice": true, "limitAds": true}}}
  ],
  "allDevicesSettings": {"AdDelay": 1, "banner": true, "native": true, "staticAd": true, "interstitialAd": true,
                         "RewardedAd": true, "RewardedInterstitialAd": true, "ApplovinAppOpenAd": true},
  "lowEndDeviceSettings": {"AdDelay": 20, "banner": true, "adaptiveBanner": true, "AdmobAppOpenAd": true},
  "limitadsettings": {"AdDelay": 40, "RewardedAd": true}
})";

// The device's readings come first, followed by the two classes and the switches expected from
// them.
struct GatingCase {
    const char* name;
    const char* os;
    int memory;
    int graphics;
    // A fraction of a full charge, while the policy's threshold is in percent: 0.15 counts as 15
    // against 20. A value of -1 means there is no battery.
    float battery;
    bool lowEnd, limit;
    bool interstitial, rewarded, banner, adaptive;
    int adDelay;
};

class DeviceSettingsTest : public AdControllerFixture {
protected:
    // The applied profile is global, so without this later tests would run on the last device set
    // here.
    ~DeviceSettingsTest() override { engine::SystemInfo::Reset(); }
    static void Device(const GatingCase& c) {
        engine::DeviceProfile p;
        p.operatingSystem = c.os;
        p.systemMemorySize = c.memory;
        p.graphicsMemorySize = c.graphics;
        p.batteryLevel = c.battery;
        engine::ApplyDeviceProfile(p);
    }
};

TEST_F(DeviceSettingsTest, TheDeviceClassesPickThePolicyThatEndsInTheAdSwitches) {
    // In the first row 2048 meets the memory threshold, so the device is low-end, yet the delay
    // ends at 1 and not 20 because the all-devices policy is applied on top. In the third row
    // graphics memory of 256 is under 512 as well, so the limit policy stands with its delay of
    // 40. That policy names only RewardedAd, and a switch it does not name is off, hence no
    // interstitial, banner or adaptive banner.
    const GatingCase cases[] = {
        // A single class is overwritten by the all-devices policy, but for the two switches it skips.
        {"low memory on Android 11 (at the threshold)", "Android OS 11 / API-30", 2048, 4096, 1.0f, true, false, true,
         true, true, true, 1},
        {"roomy Android 11, full battery: the Any entry runs and finds nothing", "Android OS 11 / API-30", 3000, 1024,
         1.0f, false, false, true, true, true, true, 1},
        {"both classes: the limit policy wins and the all-devices one is skipped", "Android OS 11 / API-30", 2048, 256,
         1.0f, true, true, false, true, false, false, 40},
        {"battery at 15 % through the Any entry", "Android OS 11 / API-30", 3000, 1024, 0.15f, true, true, false, true,
         false, false, 40},
        {"battery at 25 %", "Android OS 11 / API-30", 3000, 1024, 0.25f, false, false, true, true, true, true, 1},
        {"Android 10 is not Android 11", "Android OS 10 / API-29", 2048, 256, 1.0f, false, false, true, true, true,
         true, 1},
        {"a desktop without a battery is never low", "Debian GNU/Linux 12", 512, 64, -1.0f, false, false, true, true,
         true, true, 1},
    };
    for (const GatingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the classes and switches of the row before, so a low-end result cannot carry over
        // into a roomy device.
        AdConstants::ResetToDefaults();
        Device(c);
        auto* gating = engine::GameObject::Create("Gating")->AddComponent<DeviceSettingsManager>();
        gating->deviceSettingsJson = kPolicy;
        gating->ApplyDeviceSettings();
        EXPECT_EQ(AdConstants::isLowEndDevice, c.lowEnd);
        EXPECT_EQ(AdConstants::limitAds, c.limit);
        EXPECT_EQ(AdConstants::showInterstitialAd, c.interstitial);
        EXPECT_EQ(AdConstants::showRewardedAd, c.rewarded);
        EXPECT_EQ(AdConstants::showBannerAd, c.banner);
        EXPECT_EQ(AdConstants::showAdaptiveBannerAd, c.adaptive);
        EXPECT_EQ(AdConstants::adDelay, c.adDelay);
        engine::Destroy(&gating->gameObject());
    }
}

TEST_F(DeviceSettingsTest, UnreadablePoliciesLeaveEveryFormatOnAndMembersParseByNameOrNumber) {
    // The four texts fail in different ways: a null, a list in place of an object, broken syntax,
    // and a valid object that holds no policies.
    for (const char* text : {"null", "[1, 2]", "{not json", R"({"platform": "Android"})"}) {
        SCOPED_TRACE(text);
        AdConstants::ResetToDefaults();
        auto* gating = engine::GameObject::Create("Gating")->AddComponent<DeviceSettingsManager>();
        gating->deviceSettingsJson = text;
        gating->ApplyDeviceSettings();
        // A text without an all-devices policy does not switch every format off.
        EXPECT_TRUE(AdConstants::showInterstitialAd && AdConstants::showBannerAd && AdConstants::showRewardedAd);
        EXPECT_EQ(AdConstants::adDelay, 1);
        engine::Destroy(&gating->gameObject());
    }
    // The value is a member's position and not the system's version: Android_10 is 9, whether
    // written as a name, as digits in a string or as a number.
    for (nlohmann::json os : {nlohmann::json("Android_10"), nlohmann::json("9"), nlohmann::json(9)}) {
        EXPECT_EQ(ParseAndroidOS(os), 9);
    }
    EXPECT_EQ(ParseDeviceType(nlohmann::json("Android")), 0);
    EXPECT_EQ(ParseDeviceType(nlohmann::json(0)), 0);
    // A name must match with its underscore. Written with a space it yields no value, instead of
    // falling back to some other system.
    EXPECT_FALSE(ParseAndroidOS(nlohmann::json("Android 10")));
}

TEST_F(DeviceSettingsTest, TheAuthoringTextReadsBackToTheSameSettingsAndTheModelRuleIgnoresCase) {
    auto* gating = engine::GameObject::Create("Gating")->AddComponent<DeviceSettingsManager>();
    // No policy text is assigned, so this applies the settings the component already carries. The
    // assert below matters because _adsSettings is dereferenced later.
    gating->ApplyDeviceSettings();
    ASSERT_TRUE(gating->HasAdsSettings());
    const std::string text = gating->AuthoringJson();
    std::string error;
    auto record = ReadDeviceSettingsJson(text, error);
    ASSERT_TRUE(record) << error;
    // Both sides go through the same conversion to JSON, so the comparison covers the settings'
    // content and ignores how the text was laid out.
    EXPECT_EQ(TypedSettingsToJson(ToTypedSettings(*record)), TypedSettingsToJson(gating->_adsSettings->deviceSettings));

    engine::DeviceProfile p;
    p.deviceModel = "VIVO 2007 PRO";
    engine::ApplyDeviceProfile(p);
    AdConstants::ResetToDefaults();
    // A listed model only has to be part of the reported one, in any case: "Vivo 2007" is found in
    // "VIVO 2007 PRO".
    gating->ApplyDeviceModelSettings(R"({"Devices": ["", "Vivo 2007", "OPPO CPH1853"]})");
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    // The match above set the low-end flag, so it is cleared before a device that should not match
    // is tried.
    AdConstants::ResetToDefaults();
    p.deviceModel = "Pixel 7";
    engine::ApplyDeviceProfile(p);
    gating->ApplyDeviceModelSettings(R"({"Devices": ["", "Vivo 2007"]})");
    EXPECT_FALSE(AdConstants::isLowEndDevice) << "an empty model matches nobody";
}

TEST_F(DeviceSettingsTest, ALowEndPhoneHasItsFormatsSwitchedOffBeforeTheSdkStarts) {
    engine::DeviceProfile phone;
    phone.operatingSystem = "Android OS 7.0 / API-24";
    phone.systemMemorySize = 1536;
    engine::ApplyDeviceProfile(phone);
    engine::MediationSdk::SetProfile(profile_);
    // Both components sit on one object and get a frame before the start. The settings are then
    // applied from within StartAdController.
    engine::GameObject* object = engine::GameObject::Create("AdController");
    controller_ = object->AddComponent<AdController>();
    object->AddComponent<DeviceSettingsManager>();
    Run(kFrame);
    bool switchesAtSdkStart = true;
    controller_->StartAdController();
    // Read with no frame in between, so the switch must already be off when the call returns,
    // ahead of any load request.
    switchesAtSdkStart = AdConstants::showInterstitialAd;  // InitializeSdk ran inside the call
    EXPECT_FALSE(switchesAtSdkStart);
    Run(1.0);
    // The delay of 30 comes from the component's own settings, since this test supplies no policy.
    EXPECT_EQ(AdConstants::adDelay, 30);
    EXPECT_EQ(CountCalls("LoadAd interstitial"), 0);
    EXPECT_EQ(CountCalls("LoadAd appOpen"), 0);
    // The one rewarded load shows that the SDK did become ready. Without it, the two zero counts
    // could just mean that nothing had started yet.
    EXPECT_EQ(CountCalls("LoadAd rewarded"), 1);
    EXPECT_FALSE(controller_->IsInterstitialAdAvailable());
}

}  // namespace
}  // namespace adstest
