// The way from launch to a game scene and back, through the real first scene, router and menu.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "game/AutoFrameRateManager.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/MainMenu.h"
#include "game/ModeTimeTracker.h"
#include "game/TutorialHandler.h"
#include "game/UIManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Joystick.h"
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
        GameProcess::WithoutNetworkAppOpenAd();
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
    EXPECT_EQ(sent, Events{"Tutorial_Start"}) << "the tutorial's start and no menu event on the way";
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

// A desktop player goes through the menu with keys alone: Enter plays, 2 picks the city.
TEST_F(StartUp, TheMenuIsPlayedWithKeys) {
    Launch(true);
    Run(8.5);
    ASSERT_EQ(Active(), "MainMenu");
    const auto tap = [this](engine::KeyCode key) {
        engine::Input::FeedKey(key, true);
        process_->Tick(2);
        engine::Input::FeedKey(key, false);
        process_->Tick(2);
    };
    tap(engine::KeyCode::Alpha2);
    EXPECT_TRUE(Shown("MainMenuPanel")) << "the mode keys wait for the mode panel";
    tap(engine::KeyCode::Return);
    Run(2.1);
    ASSERT_TRUE(Shown("ModePanel"));
    tap(engine::KeyCode::Alpha2);
    Run(3.5);
    EXPECT_EQ(Active(), "OpenWorld");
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

// A new player's whole first run: the tutorial starts with the track, the first get-on teaches
// the wheelie, the brake press resumes the stopped time, and the end returns to the mode panel.
TEST_F(StartUp, FirstRunTutorialTeachesTheRideAndEndsOnTheModePanel) {
    Launch(false);
    Run(8.5);
    ASSERT_EQ(Active(), "Arena");
    TutorialHandler* tutorial = TutorialHandler::Instance.get();
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->steps, 2);
    EXPECT_EQ(sent, Events{"Tutorial_Start"});
    EXPECT_TRUE(Shown("MoveIndicator"));
    EXPECT_TRUE(Shown("SitOnBikeIndicator2"));
    EXPECT_FALSE(Shown("SettingsButton")) << "held back while the tutorial runs";
    EXPECT_TRUE(Shown("PauseButton")) << "the way out stays";
    ASSERT_EQ(tutorial->FirstBike.size(), 1u);
    ASSERT_TRUE(tutorial->FirstBike[0] && tutorial->BikePos);
    engine::GameObject& bike = *tutorial->FirstBike[0];
    EXPECT_LT(glm::distance(bike.transform().position(), tutorial->BikePos->position()), 0.01f);

    // Walk to the bike with the move stick and get on.
    GameManager& game = *GameManager::Instance;
    auto* stick = engine::GameObject::Find("MoveJoystick")->GetComponent<engine::Joystick>();
    const auto* target = bike.GetComponent<BikePlaceholder>();
    for (int i = 0; i < 1200 && game.bikePlaceholder.get() != target; ++i) {
        const glm::vec3 to = bike.transform().position() - game.Player->transform().position();
        const float cameraYaw = engine::GameObject::FindWithTag("MainCamera")->transform().eulerAngles().y;
        const float angle = std::atan2(to.x, to.z) - glm::radians(cameraYaw);
        stick->SetInput({std::sin(angle), std::cos(angle)});
        process_->Tick();
    }
    stick->SetInput(glm::vec2(0.0f));
    ASSERT_EQ(game.bikePlaceholder.get(), target) << "never reached the tutorial's bike";
    ASSERT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
    process_->Tick();
    EXPECT_EQ(tutorial->steps, 3);
    EXPECT_TRUE(tutorial->DetectWheelie);
    EXPECT_TRUE(Shown("WheelieButton"));
    EXPECT_TRUE(Shown("TryWheelieText"));
    EXPECT_FALSE(Shown("BrakeButton")) << "taught later";
    EXPECT_FALSE(Shown("GetOffBikeButton"));

    // Every lesson ridden with the keys, as a player would: up to speed, then the wheelie key
    // until the tutorial moves on.
    const auto* bikeBody = game.RiddenBike()->GetComponent<engine::Rigidbody>();
    const auto hold = [](engine::KeyCode key, bool down) { engine::Input::FeedKey(key, down); };
    const auto wheelieUntilStep = [&](int step, int frames) {
        hold(engine::KeyCode::W, true);
        for (int i = 0; i < 600 && glm::length(bikeBody->velocity()) < 8.0f; ++i) process_->Tick();
        hold(engine::KeyCode::W, false);
        hold(engine::KeyCode::LeftShift, true);
        for (int i = 0; i < frames && tutorial->steps < step; ++i) process_->Tick();
        hold(engine::KeyCode::LeftShift, false);
        return tutorial->steps == step;
    };

    // A wheelie well up stops time; the brake's press resumes it.
    ASSERT_TRUE(wheelieUntilStep(4, 300)) << "the wheelie never rose far enough for the lesson";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown("BrakeText"));
    ASSERT_TRUE(engine::ClickButtonByName("BrakeButton"));
    process_->Tick();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);

    // The front comes down safely; then the held wheelie stops time for the stunt lesson.
    for (int i = 0; i < 300 && tutorial->steps == 4; ++i) process_->Tick();
    ASSERT_EQ(tutorial->steps, 5) << "the wheelie did not end safely";
    EXPECT_TRUE(Shown("MaintainText"));
    ASSERT_TRUE(wheelieUntilStep(6, 300));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown("TryStuntsText"));
    // Only the first stunt is offered; its press starts the pose, which resumes time.
    EXPECT_FALSE(engine::ClickButtonByName("StuntButton2"));
    ASSERT_TRUE(engine::ClickButtonByName("StuntButton1"));
    process_->Tick();
    EXPECT_EQ(tutorial->steps, 7);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown("StoppieButton"));
    EXPECT_TRUE(engine::ClickButtonByName("StuntButton2")) << "every stunt once taught";
    Run(2.1);
    EXPECT_TRUE(tutorial->DetectLongWheelie);
    EXPECT_TRUE(Shown("LongWheelieIndicator"));

    // The 5 s wheelie: congratulations, then mode selection with no ad.
    ASSERT_TRUE(wheelieUntilStep(8, 600)) << "no 5 s wheelie";
    process_->Tick();
    EXPECT_TRUE(Shown("CongratsPanel"));
    EXPECT_TRUE(Shown("SettingsButton")) << "everything held back is back";
    EXPECT_EQ(sent, (Events{"Tutorial_Start", "Tutorial_End"}));
    Run(TutorialHandler::kEndDelay + 0.1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsTutorial", 1), 0);
    EXPECT_TRUE(Shown("LoadingPanel"));
    Run(GameManager::kLoadingPanelSeconds + 0.2);
    EXPECT_EQ(Active(), scenes::kRouterSceneName);
    Run(3.2);
    ASSERT_EQ(Active(), "MainMenu");
    EXPECT_TRUE(Shown("ModePanel"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsTutorial", 1), 0);
}

// Leaving the track before the end (the pause panel's Home) comes back to the tutorial, which
// starts again from its first step.
TEST_F(StartUp, LeavingTheTutorialEarlyStartsItAgain) {
    Launch(false);
    Run(8.5);
    ASSERT_EQ(Active(), "Arena");
    engine::Ref<TutorialHandler> first = TutorialHandler::Instance;
    ASSERT_TRUE(first);
    first->NextStep();  // as a get-on would
    ASSERT_EQ(first->steps, 3);
    ASSERT_TRUE(engine::ClickButtonByName("PauseButton"));
    process_->Tick();
    ASSERT_TRUE(engine::ClickButtonByName("HomeButton"));
    Run(GameManager::kLoadingPanelSeconds + 0.2);
    EXPECT_EQ(Active(), scenes::kRouterSceneName);
    Run(3.5);
    ASSERT_EQ(Active(), "Arena") << "the flag still sends a new player to the track";
    EXPECT_FALSE(first);
    ASSERT_TRUE(TutorialHandler::Instance);
    EXPECT_EQ(TutorialHandler::Instance->steps, 2);
    EXPECT_FALSE(TutorialHandler::Instance->DetectWheelie);
    EXPECT_EQ(sent, (Events{"Tutorial_Start", "Tutorial_Start"}));
}

}  // namespace
