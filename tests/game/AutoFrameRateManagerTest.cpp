#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/AutoFrameRateManager.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SystemInfo.h"
#include "platform/store/PlayerPrefs.h"
#include "support/ProcessRunner.h"

namespace {

using Tier = AutoFrameRateManager::DeviceTier;

struct TierCase {
    int memoryMb;
    int processors;
    int refreshHz;
    Tier tier;
    int finalRate;
};

TEST(AutoFrameRateRules, TierAndRateFollowTheTableCappedByTheDisplay) {
    const TierCase cases[] = {
        {8192, 8, 120, Tier::Ultra, 90},    // strong phone, fast display
        {8192, 8, 60, Tier::Ultra, 60},     // the display caps it
        {4096, 8, 120, Tier::HighEnd, 60},
        {3072, 8, 120, Tier::MidRange, 30}, // 3072 is still mid-range
        {8192, 4, 120, Tier::LowEnd, 30},   // too few cores whatever the memory
        {6144, 8, 120, Tier::HighEnd, 60},  // Ultra needs more than 6144
        {2049, 6, 120, Tier::MidRange, 30},
        {2048, 8, 120, Tier::LowEnd, 30},
        {8192, 8, 0, Tier::Ultra, engine::SystemInfo::kAssumedRefreshRate},   // unknown display
        {8192, 8, -5, Tier::Ultra, engine::SystemInfo::kAssumedRefreshRate},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.memoryMb << " MB, " << c.processors << " cores, " << c.refreshHz << " Hz");
        const Tier tier = AutoFrameRateManager::GetDeviceTier(c.memoryMb, c.processors);
        EXPECT_EQ(tier, c.tier);
        EXPECT_EQ(AutoFrameRateManager::CapToRefresh(AutoFrameRateManager::RecommendedFrameRate(tier), c.refreshHz),
                  c.finalRate);
    }
}

// A first launch on a device given by a profile; the settings start empty.
class AutoFrameRate : public ::testing::Test {
protected:
    testsupport::TempFolder folder_;
    AutoFrameRate() {
        dir_ = folder_.path;  // a folder of its own: tests run side by side
        EXPECT_TRUE(engine::PlayerPrefs::Open(dir_));
        engine::Application::SetTargetFrameRate(-1);
        engine::Application::SetVSyncCount(1);
    }
    ~AutoFrameRate() override {
        engine::PlayerPrefs::Close();
        engine::SystemInfo::Reset();
        engine::Application::SetTargetFrameRate(-1);
        engine::Application::SetVSyncCount(1);
    }

    void Device(int memoryMb, int processors, int refreshHz) {
        engine::DeviceProfile profile;
        profile.systemMemorySize = memoryMb;
        profile.processorCount = processors;
        profile.refreshRate = refreshHz;
        engine::SystemInfo::ApplyProfile(profile);
    }
    // Builds the chooser and runs the frame in which it starts.
    engine::Ref<engine::GameObject> Launch(int manual = 0) {
        engine::GameObject* object = engine::GameObject::Create("AutoFrameRateManager");
        object->AddComponent<AutoFrameRateManager>()->manualTargetFrameRate = manual;
        engine::Ref<engine::GameObject> kept(object);
        engine_.Tick(1.0 / 60.0);
        return kept;
    }
    static std::optional<int> Stored(const char* key) {
        if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
        return engine::PlayerPrefs::GetInt(key);
    }

    std::filesystem::path dir_;
    engine::Engine engine_;
};

struct LaunchCase {
    const char* name;
    int memoryMb, processors, refreshHz;
    std::optional<int> storedRate, storedShadows;  // before the launch
    int manual;                                    // manualTargetFrameRate
    std::optional<int> rate, shadows;              // stored after it
    int appliedRate, vSync;                        // handed to the engine (-1, 1: untouched)
    const char* logged;
    const char* notLogged;
};

class AutoFrameRateLaunch : public AutoFrameRate, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(AutoFrameRateLaunch, StoresAppliesAndLogsTheChoice) {
    const LaunchCase& c = GetParam();
    if (c.storedRate) engine::PlayerPrefs::SetInt("FrameRate", *c.storedRate);
    if (c.storedShadows) engine::PlayerPrefs::SetInt("Shadows", *c.storedShadows);
    Device(c.memoryMb, c.processors, c.refreshHz);
    engine::LogCapture log;
    Launch(c.manual);
    EXPECT_EQ(Stored("FrameRate"), c.rate);
    EXPECT_EQ(Stored("Shadows"), c.shadows);
    EXPECT_EQ(engine::Application::targetFrameRate(), c.appliedRate);
    EXPECT_EQ(engine::Application::vSyncCount(), c.vSync);
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    if (c.notLogged) {
        EXPECT_FALSE(log.Contains(c.notLogged));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AutoFrameRateLaunch,
    ::testing::Values(
        LaunchCase{"UltraFirstLaunchTurnsShadowsOn", 8192, 8, 120, {}, {}, 0, 90, 1, 90, 0,
                   "[AutoFrameRate] Device Tier: Ultra, Recommended: 90, Final: 90, Screen Refresh: 120Hz", nullptr},
        LaunchCase{"HighEndNeverWritesShadows", 4096, 8, 120, {}, {}, 0, 60, {}, 60, 0,
                   "Device Tier: HighEnd, Recommended: 60, Final: 60, Screen Refresh: 120Hz", nullptr},
        LaunchCase{"PlayersShadowsOffStaysOffOnUltra", 8192, 8, 120, {}, 0, 0, 90, 0, 90, 0, "Final: 90", nullptr},
        // A later launch keeps the stored rate and applies nothing, but still logs what it
        // would choose; an absent "Shadows" on Ultra is still switched on.
        LaunchCase{"LaterLaunchKeepsTheStoredRate", 8192, 8, 60, 30, {}, 0, 30, 1, -1, 1,
                   "Device Tier: Ultra, Recommended: 90, Final: 60, Screen Refresh: 60Hz", nullptr},
        // The override is capped by the display and skips the tier, so no shadows default.
        LaunchCase{"ManualOverrideCappedByTheDisplay", 8192, 8, 90, {}, {}, 120, 90, {}, 90, 0,
                   "[AutoFrameRate] Manual override: 120 FPS (clamped to display refresh)", "Device Tier"},
        LaunchCase{"UnknownDisplayStoresTheAssumedRateNotZero", 8192, 8, 0, {}, {}, 144,
                   engine::SystemInfo::kAssumedRefreshRate, {}, engine::SystemInfo::kAssumedRefreshRate, 0,
                   "Manual override: 144 FPS", nullptr}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

TEST_F(AutoFrameRate, OnlyTheFirstChooserSurvives) {
    Device(4096, 8, 60);
    const engine::Ref<engine::GameObject> first = Launch();
    engine::PlayerPrefs::DeleteKey("FrameRate");  // a copy that acted would store it again
    const engine::Ref<engine::GameObject> second = Launch();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(Stored("FrameRate"), std::nullopt);
}

}  // namespace
