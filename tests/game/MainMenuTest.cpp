// The menu's mode choices with and without the interstitial switch, and without a facade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "ads/AdsManager.h"
#include "game/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "services/AnalyticsSink.h"
#include "services/LumoRemoteConfig.h"

namespace {

using Events = std::vector<std::string>;

// Runs the menu on a bare engine with two empty registered scenes, and collects analytics event
// names in the order they are sent. A test calls Build to create the menu, presses its buttons
// through direct calls, and uses Run to let the timed waits pass.
class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() {
        services::LumoRemoteConfig::ResetToDefaults();
        engine::SceneManager::ClearRegistry();
        for (const char* name : {"Arena", "OpenWorld"}) {
            // The first letter picks the build index: Arena gets 3 and OpenWorld gets 4. The empty
            // builder means a load changes the active scene without adding objects.
            engine::SceneManager::Register(name[0] == 'A' ? 3 : 4, name, [](engine::Scene&) {});
        }
        // The callback captures this fixture, so the destructor has to remove it before the vector
        // it writes to is gone.
        services::AnalyticsSink::SetSender([this](const std::string& name) {
            sent.push_back(name);
            return true;
        });
    }
    ~MainMenuTest() override {
        // Clears the static pointer to the fake controller, which a later test could otherwise
        // reach.
        IAdController::current = nullptr;
        services::AnalyticsSink::SetSender(nullptr);
        services::LumoRemoteConfig::ResetToDefaults();
        engine::SceneManager::ClearRegistry();
        engine::Time::SetTimeScale(1.0f);
    }

    // The menu with its panels, as the scene wires it; with an ad facade and controller
    // unless `withFacade` is false.
    void Build(bool withFacade) {
        if (withFacade) {
            // The facade lives for the process, as it does in the game.
            if (!AdsManager::instance) engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
            facade = AdsManager::instance.get();
            // A new fake for each call starts with empty records, so a looping test can expect
            // exact lists per case. Earlier fakes survive scene loads too, but current points at
            // the newest.
            ads = engine::GameObject::Create("AdController")->AddComponent<hudtest::FakeAds>();
            engine::DontDestroyOnLoad(&ads->gameObject());  // as the real controller lives for the process
            IAdController::current = ads;
        }
        menu = engine::GameObject::Create("MainMenu")->AddComponent<MainMenu>();
        // The pairs hold the addresses of the menu's panel fields, so the loop can assign through
        // them. The first element names std::pair and the other two take the type deduced from it.
        for (auto [panel, name] : {std::pair{&menu->MainMenuPanel, "MainMenuPanel"}, {&menu->ModePanel, "ModePanel"},
                                   {&menu->LoadingPanel, "LoadingPanel"}}) {
            *panel = engine::GameObject::Create(name);
        }
        // These are hidden before the first frames run, so the menu starts with the main panel
        // alone showing.
        menu->ModePanel->SetActive(false);
        menu->LoadingPanel->SetActive(false);
        Run(0.05);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine_.Tick(1.0 / 60.0);
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

    engine::Engine engine_;
    AdsManager* facade = nullptr;
    hudtest::FakeAds* ads = nullptr;
    MainMenu* menu = nullptr;
    Events sent;
};

// One combination of pressed button and interstitial switch, with the event and scene it should
// lead to.
struct ModeCase {
    bool city;  // the city's button, else the track's
    const char* event;
    const char* scene;
    bool interSwitch;
};

TEST_F(MainMenuTest, ModeChoiceAsksForTheInterstitialOnlyWhenSwitchedOnAndAlwaysResetsTheAdBreak) {
    const ModeCase cases[] = {
        {false, "Track_Mode_Selected", "Arena", true},
        {true, "City_Mode_Selected", "OpenWorld", true},
        {false, "Track_Mode_Selected", "Arena", false},
        {true, "City_Mode_Selected", "OpenWorld", false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << (c.interSwitch ? " with" : " without") << " the interstitial");
        // Starts from the scene that is not the target, so the final check on the active scene can
        // pass only if the menu really loaded it. The Arena case, for example, begins in
        // OpenWorld.
        engine::SceneManager::LoadScene("Arena" == std::string(c.scene) ? "OpenWorld" : "Arena");  // a fresh scene
        Run(0.05);
        // Cleared before Build, so the new menu's own MainMenu event is the first entry expected
        // below.
        sent.clear();
        services::LumoRemoteConfig::ModeSelectionInter = c.interSwitch;
        services::LumoRemoteConfig::timerAdDelay = 45;
        Build(true);
        // A value unlike the configured 45 makes the reset visible.
        facade->adBreakTimerCheck = 3.0f;
        if (c.city) menu->OpenWorldPressed();
        else menu->ArenaPressed();
        EXPECT_EQ(sent, (Events{"MainMenu", c.event}));
        EXPECT_FLOAT_EQ(facade->adBreakTimerCheck, 45.0f);
        // The facade's own 2 s loading panel runs before an ad, then the menu's 3 s wait.
        Run(c.interSwitch ? 2.1 : 0.05);
        EXPECT_EQ(ads->interstitials, c.interSwitch ? Events{MainMenu::kModeInterPlacement} : Events{});
        EXPECT_TRUE(menu->LoadingPanel->activeSelf());
        EXPECT_EQ(ads->mrecs, Events{MainMenu::kLoadingPlacement});
        // 192 frames cover the 180 of the 3 s wait with a small margin.
        Run(3.2);
        EXPECT_EQ(Active(), c.scene);
        EXPECT_EQ(ads->mrecHides, 1);
    }
}

TEST_F(MainMenuTest, WithoutAFacadeTheMenuStillOpensModesAndLoadsTheScene) {
    Build(false);
    menu->PlayPressed();
    EXPECT_FALSE(menu->MainMenuPanel->activeSelf());
    // The mode panel appears after a timed wait, so the check needs this run first.
    Run(2.1);
    EXPECT_TRUE(menu->ModePanel->activeSelf());
    menu->OpenWorldPressed();
    Run(3.2);
    EXPECT_EQ(Active(), "OpenWorld");
}

TEST_F(MainMenuTest, ModeSelectionFlagOpensTheModePanelOnceWithoutTheLoadingWait) {
    // The flag is set before Build because the menu acts on it during the few frames Build runs.
    // Passing false below skips the fake controller, while this facade is still present.
    engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>()->GoToModeSelection = true;
    Build(false);
    EXPECT_TRUE(menu->ModePanel->activeSelf());
    EXPECT_FALSE(menu->MainMenuPanel->activeSelf());
    EXPECT_FALSE(AdsManager::instance->GoToModeSelection);
    EXPECT_EQ(sent, Events{"MainMenu"});  // no "Mode_Selection_Screen" on this way in
}

}  // namespace
