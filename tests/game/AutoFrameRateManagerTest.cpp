#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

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

TEST_F(AutoFrameRate, FirstLaunchOnAnUltraDeviceStoresAndAppliesTheRateAndTurnsShadowsOn) {
    Device(8192, 8, 120);
    engine::LogCapture log;
    Launch();
    EXPECT_EQ(Stored("FrameRate"), 90);
    EXPECT_EQ(Stored("Shadows"), 1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 90);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    EXPECT_TRUE(log.Contains("[AutoFrameRate] Device Tier: Ultra, Recommended: 90, Final: 90, Screen Refresh: 120Hz"));
}

TEST_F(AutoFrameRate, HighEndDeviceNeverWritesShadows) {
    Device(4096, 8, 120);
    Launch();
    EXPECT_EQ(Stored("FrameRate"), 60);
    EXPECT_EQ(Stored("Shadows"), std::nullopt);
}

TEST_F(AutoFrameRate, PlayersShadowsOffStaysOffOnAnUltraDevice) {
    engine::PlayerPrefs::SetInt("Shadows", 0);
    Device(8192, 8, 120);
    Launch();
    EXPECT_EQ(Stored("Shadows"), 0);
}

TEST_F(AutoFrameRate, LaterLaunchChangesNothingButStillLogsTheChoice) {
    engine::PlayerPrefs::SetInt("FrameRate", 30);
    Device(8192, 8, 60);
    engine::LogCapture log;
    Launch();
    EXPECT_EQ(Stored("FrameRate"), 30);
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    EXPECT_EQ(engine::Application::vSyncCount(), 1);
    EXPECT_TRUE(log.Contains("Final: 60, Screen Refresh: 60Hz"));
}

TEST_F(AutoFrameRate, ManualOverrideIsCappedByTheDisplayAndSkipsTheTier) {
    Device(8192, 8, 90);
    engine::LogCapture log;
    Launch(120);
    EXPECT_EQ(Stored("FrameRate"), 90);
    EXPECT_EQ(engine::Application::targetFrameRate(), 90);
    EXPECT_EQ(Stored("Shadows"), std::nullopt);  // no tier, so no shadows default
    EXPECT_TRUE(log.Contains("[AutoFrameRate] Manual override: 120 FPS (clamped to display refresh)"));
    EXPECT_FALSE(log.Contains("Device Tier"));
}

TEST_F(AutoFrameRate, UnknownDisplayStoresTheAssumedRateNotZero) {
    Device(8192, 8, 0);
    Launch(144);
    EXPECT_EQ(Stored("FrameRate"), engine::SystemInfo::kAssumedRefreshRate);
}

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
