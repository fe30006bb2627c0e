// Two seeded headless launches from the splash, set up as the game sets itself up, through the
// first app-open ad, the menu and its rate prompt, repeat frame for frame however slowly the
// machine runs their frames: every log line lands in the same frame, and they end in the same
// state. The SDK stand-ins answer on the game's clock, not the wall clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "platform/app/GameConfig.h"
#include "platform/app/SdkServices.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/device/OsBridge.h"
#include "platform/device/SystemInfo.h"
#include "platform/math/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/FirstScene.h"
#include "services/LumoRemoteConfig.h"
#include "GameProcess.h"
#include "support/ProcessRunner.h"

namespace {

using scenetest::GameProcess;

// Makes chosen frames take long in real time, as a loaded machine does.
class FrameStall : public engine::Component {
public:
    std::function<int(long long frame)> millisecondsAt;
    void Update() override {
        if (const int ms = millisecondsAt ? millisecondsAt(engine::Time::frameCount()) : 0; ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }
};

struct RunRecord {
    std::vector<std::string> lines;  // "frame: text", every level
    std::string end;                 // scene, clocks and settings at the end
};

// One launch of the game with its shipped configuration and seed 7, for `seconds` of frames.
RunRecord Launch(const std::function<int(long long)>& stall, double seconds) {
    testsupport::TempFolder folder;
    // A fresh process: the device stand-ins forget the last launch's answers too.
    engine::OsBridge::Reset();
    engine::SystemInfo::Reset();
    services::LumoRemoteConfig::ResetToDefaults();
    AdConstants::ResetToDefaults();
    AdController::RemoveAllStaticListeners();
    const std::filesystem::path config = std::filesystem::path(BIKE_SOURCE_DIR) / "config/game.json";
    std::string error;
    EXPECT_TRUE(engine::GameConfig::Load(config, error)) << error;
    EXPECT_TRUE(engine::ConfigureAdProfile(error)) << error;
    EXPECT_TRUE(engine::PlayerPrefs::Open(folder.path));
    engine::PlayerPrefs::SetInt("IsTutorial", 0);  // a player who has done it: the menu and its prompt
    engine::PlayerPrefs::Close();
    engine::StartSdkServices(folder.path, config);
    engine::Random::InitState(7);
    engine::Application::SetHeadless(true);
    engine::WallClock::SetSource([] {
        return engine::WallClock::Plus(engine::WallTime{std::chrono::seconds(1767225600)}, engine::Time::unscaledTimeAsDouble());
    });

    RunRecord record;
    {
        engine::LogCapture capture;
        std::size_t seen = 0;
        auto take = [&] {
            const auto lines = capture.Lines();
            for (; seen < lines.size(); ++seen) record.lines.push_back(fmt::format("{}: {}", engine::Time::frameCount(), lines[seen].text));
        };
        GameProcess process(folder.path, scenes::kFirstSceneName);
        engine::GameObject* stallObject = engine::GameObject::Create("FrameStall");
        engine::DontDestroyOnLoad(stallObject);
        stallObject->AddComponent<FrameStall>()->millisecondsAt = stall;
        take();
        const int frames = static_cast<int>(seconds / GameProcess::kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            process.Tick();
            take();
        }
        record.end = fmt::format("scene {} frame {} time {} unscaled {} scale {}", engine::SceneManager::GetActiveScene().name(),
                                 engine::Time::frameCount(), engine::Time::timeAsDouble(), engine::Time::unscaledTimeAsDouble(),
                                 engine::Time::timeScale());
        record.end += engine::GameObject::Find("RateUsPanel") ? ", rate prompt up" : ", no rate prompt";
        for (const engine::SettingEntry& e : engine::PlayerPrefs::All()) record.end += fmt::format(", {}={}", e.key, e.DisplayValue());
    }
    engine::StopSdkServices();
    engine::WallClock::SetSource(nullptr);
    engine::Application::SetHeadless(false);
    engine::GameConfig::SetCurrent(nlohmann::json::object());
    AdController::RemoveAllStaticListeners();
    AdConstants::ResetToDefaults();
    services::LumoRemoteConfig::ResetToDefaults();
    engine::Debug::SetFilterLevel(engine::LogLevel::Warning);
    return record;
}

TEST(StartUpRepeat, TwoSeededLaunchesMatchFrameForFrameHoweverSlowlyTheirFramesRun) {
    const double seconds = 80.0;  // splash, app-open ad, router, menu, the prompt at 60 s in the menu
    const RunRecord quick = Launch({}, seconds);
    // The frames around the ad network's start, its app-open load and the ad's close take far
    // longer than their delta; so does every tenth frame of the first seconds.
    const RunRecord slow = Launch(
        [](long long frame) { return frame >= 20 && frame < 70 ? 20 : frame < 600 && frame % 10 == 0 ? 5 : 0; }, seconds);

    ASSERT_FALSE(quick.lines.empty());
    const auto mentions = [&](const char* text) {
        for (const auto& line : quick.lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(mentions("Loading the app open ad.")) << "the second network's app-open ad was asked for";
    EXPECT_TRUE(mentions("App open ad loaded with response"));
    EXPECT_NE(quick.end.find("scene MainMenu"), std::string::npos) << quick.end;
    EXPECT_NE(quick.end.find("rate prompt up"), std::string::npos) << quick.end;

    EXPECT_EQ(quick.end, slow.end);
    const std::size_t common = std::min(quick.lines.size(), slow.lines.size());
    for (std::size_t i = 0; i < common; ++i) {
        ASSERT_EQ(quick.lines[i], slow.lines[i]) << "line " << i << " of the log";
    }
    EXPECT_EQ(quick.lines.size(), slow.lines.size());
}

}  // namespace
