// The way from launch to a game scene and back, through the real first scene, router and menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "game/AutoFrameRateManager.h"
#include "game/GameManager.h"
#include "game/MainMenu.h"
#include "game/ModeTimeTracker.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/ButtonLookup.h"
#include "scenes/FirstScene.h"
#include "scenes/RouterScene.h"
#include "services/AnalyticsSink.h"
#include "services/LumoRemoteConfig.h"
#include "GameProcess.h"
#include "support/ProcessRunner.h"

namespace {

using scenetest::GameProcess;
using Events = std::vector<std::string>;

class StartUp : public ::testing::Test {
protected:
    testsupport::TempFolder folder_;
    StartUp() {
        dir_ = folder_.path;  // a folder of its own: tests run side by side
        services::LumoRemoteConfig::ResetToDefaults();
        services::AnalyticsSink::SetSender([this](const std::string& name) {
            sent.push_back(name);
            return true;
        });
    }
    ~StartUp() override {
        process_.reset();
        services::AnalyticsSink::SetSender(nullptr);
        services::LumoRemoteConfig::ResetToDefaults();
    }

    // Launches at the first scene; `tutorialDone` stands for a player who finished it before.
    void Launch(bool tutorialDone) {
        if (tutorialDone) {
            ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
            engine::PlayerPrefs::SetInt("IsTutorial", 0);
            engine::PlayerPrefs::Close();
        }
        process_ = std::make_unique<GameProcess>(dir_, scenes::kFirstSceneName);
    }
    void Run(double seconds) { process_->Tick(static_cast<int>(seconds / GameProcess::kFrame + 0.5)); }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    static bool Shown(const char* name) { return engine::GameObject::Find(name) != nullptr; }

    // The process-lifetime objects, each alive and the only one of its kind.
    void ExpectProcessObjectsOnce() {
        EXPECT_TRUE(AdsManager::instance);
        EXPECT_TRUE(ModeTimeTracker::Instance);
        EXPECT_TRUE(AutoFrameRateManager::instance);
        EXPECT_EQ(facade_, AdsManager::instance.get());
        int facades = 0;
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (root->GetComponent<AdsManager>()) ++facades;
        }
        EXPECT_EQ(facades, 0) << "the facade lives outside the loaded scene";
    }

    std::filesystem::path dir_;
    std::unique_ptr<GameProcess> process_;
    Events sent;
    AdsManager* facade_ = nullptr;
};

TEST_F(StartUp, FirstLaunchGoesFromSplashThroughTheRouterToTheTrackTutorial) {
    Launch(false);
    EXPECT_EQ(Active(), scenes::kFirstSceneName);
    facade_ = AdsManager::instance.get();
    ASSERT_NE(facade_, nullptr);
    Run(4.8);
    EXPECT_EQ(Active(), scenes::kFirstSceneName);
    Run(0.4);
    EXPECT_EQ(Active(), scenes::kRouterSceneName);
    Run(2.8);
    EXPECT_EQ(Active(), scenes::kRouterSceneName);
    Run(0.4);
    EXPECT_EQ(Active(), "Arena");
    ExpectProcessObjectsOnce();
    EXPECT_TRUE(sent.empty()) << "no menu event on the way to the tutorial";
}

TEST_F(StartUp, MenuPlaysBothModesAndHomeReturnsToTheModePanel) {
    Launch(true);
    facade_ = AdsManager::instance.get();
    Run(8.5);
    ASSERT_EQ(Active(), "MainMenu");
    EXPECT_EQ(sent, Events{"MainMenu"});
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("ModePanel"));

    ASSERT_TRUE(engine::ClickButtonByName("PlayButton"));
    process_->Tick();
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    Run(2.1);
    EXPECT_TRUE(Shown("ModePanel"));
    EXPECT_FALSE(Shown("LoadingPanel"));
    EXPECT_EQ(sent, (Events{"MainMenu", "Play_btn_Clk", "Mode_Selection_Screen"}));

    AdsManager::instance->adBreakTimerCheck = 5.0f;
    ASSERT_TRUE(engine::ClickButtonByName("TrackModeButton"));
    process_->Tick();
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FLOAT_EQ(AdsManager::instance->adBreakTimerCheck,
                    static_cast<float>(services::LumoRemoteConfig::timerAdDelay));
    Run(2.8);
    EXPECT_EQ(Active(), "MainMenu");
    Run(0.5);
    ASSERT_EQ(Active(), "Arena");
    ExpectProcessObjectsOnce();

    // Home from the pause panel: the loading panel, then the router, then the mode panel.
    ASSERT_TRUE(engine::ClickButtonByName("PauseButton"));
    process_->Tick();
    ASSERT_TRUE(engine::ClickButtonByName("HomeButton"));
    process_->Tick();
    EXPECT_TRUE(Shown("LoadingPanel"));
    Run(GameManager::kLoadingPanelSeconds + 0.2);
    EXPECT_EQ(Active(), scenes::kRouterSceneName);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), scenes::kRouterBuildIndex);
    Run(3.2);
    ASSERT_EQ(Active(), "MainMenu");
    EXPECT_TRUE(Shown("ModePanel"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_FALSE(AdsManager::instance->GoToModeSelection);

    ASSERT_TRUE(engine::ClickButtonByName("CityModeButton"));
    Run(3.5);
    ASSERT_EQ(Active(), "OpenWorld");
    ExpectProcessObjectsOnce();
    EXPECT_EQ(sent.back(), "City_Mode_Selected");
}

TEST_F(StartUp, MenuStartsUnpausedAndAModeIsLoadedOnlyOnce) {
    Launch(true);
    facade_ = AdsManager::instance.get();
    Run(8.5);
    ASSERT_EQ(Active(), "MainMenu");
    // A game scene left paused and muted: the menu starts running and audible again.
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetVolume(0.0f);
    engine::SceneManager::LoadScene("MainMenu");
    process_->Tick(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    ASSERT_TRUE(engine::ClickButtonByName("PlayButton"));
    Run(2.1);
    auto* menu = engine::GameObject::Find("MainMenu")->GetComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->ArenaPressed();
    menu->OpenWorldPressed();  // a second choice behind the loading panel is ignored
    Run(3.5);
    EXPECT_EQ(Active(), "Arena");
    EXPECT_EQ(sent.back(), "Track_Mode_Selected");
}

TEST_F(StartUp, MeetingTheFirstSceneAgainMakesNoSecondProcessObject) {
    Launch(true);
    facade_ = AdsManager::instance.get();
    ModeTimeTracker* tracker = ModeTimeTracker::Instance.get();
    AutoFrameRateManager* chooser = AutoFrameRateManager::instance.get();
    engine::SceneManager::LoadScene(scenes::kFirstSceneBuildIndex);
    process_->Tick(3);
    EXPECT_EQ(Active(), scenes::kFirstSceneName);
    EXPECT_EQ(ModeTimeTracker::Instance.get(), tracker);
    EXPECT_EQ(AutoFrameRateManager::instance.get(), chooser);
    ExpectProcessObjectsOnce();
    EXPECT_EQ(engine::GameObject::Find("AdsManager"), &facade_->gameObject());
}

}  // namespace
