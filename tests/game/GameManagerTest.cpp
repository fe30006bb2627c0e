// The scene controller's start, settings panel, cameras, put-down spots, protection, ad boards
// and persisted values.
#include <set>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "ads/AdsManager.h"
#include "game/ModeTimeTracker.h"
#include "game/UIManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Prefab.h"
#include "platform/net/Browser.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/Image.h"

namespace gametest {
namespace {

using services::LumoRemoteConfig;

using GameManagerTest = GameSceneFixture;

TEST_F(GameManagerTest, SceneStartResetsClocksAndVolumeAndTracksTheMode) {
    struct Case {
        bool city;
        ModeTimeTracker::GameMode mode;
    };
    for (const Case c : {Case{true, ModeTimeTracker::GameMode::City}, Case{false, ModeTimeTracker::GameMode::Track}}) {
        // Each pass has an engine of its own, so the controller goes through its start again.
        engine::Engine engine;
        engine::GameObject* services = engine::GameObject::Create("Services");
        auto* tracker = services->AddComponent<ModeTimeTracker>();
        auto* ads = services->AddComponent<AdsManager>();
        ads->PauseAdBreakAds = true;  // as the menu leaves it
        // Set to the opposite mode first, so the check passes only if the start really switches
        // it.
        tracker->SwitchMode(c.city ? ModeTimeTracker::GameMode::Track : ModeTimeTracker::GameMode::City);
        // Stopped time and silence stand for what an earlier scene may leave behind; both are
        // global and survive a change of scene.
        engine::Time::SetTimeScale(0.0f);
        engine::AudioListener::SetVolume(0.0f);

        auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The mode has to be set before the first tick, because that is when the controller starts
        // and reads it.
        game->OpenWorldMode = c.city;
        engine.Tick(kFrame);

        EXPECT_EQ(GameManager::Instance.get(), game);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << c.city;
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f) << c.city;
        EXPECT_EQ(tracker->currentMode, c.mode) << c.city;
        EXPECT_TRUE(tracker->isTracking) << c.city;
        EXPECT_FALSE(ads->PauseAdBreakAds) << c.city;
    }
}

TEST_F(GameManagerTest, NewestControllerIsTheInstance) {
    // The fixture's own controller is still there. The new one takes over on creation, before any
    // frame has run.
    auto* second = engine::GameObject::Create("Second")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance.get(), second);
    engine::Destroy(&second->gameObject());
    Run(kFrame);
    // The instance does not fall back to the first controller, although that one still exists.
    EXPECT_FALSE(GameManager::Instance);  // a destroyed controller reads as none
}

TEST_F(GameManagerTest, FrameRateSliderMapsToFpsLabelAndStore) {
    struct Case {
        float slider;
        int fps;
        const char* label;
    };
    Run(kFrame);
    engine::LogCapture log;
    // The slider value is cut down to a whole step, so 1.9 counts as 1 and gives 60. The two top
    // steps share a label but set different rates.
    for (const Case c : {Case{0, 30, "30"}, Case{1, 60, "60"}, Case{1.9f, 60, "60"}, Case{2, 90, "max"},
                         Case{3, 120, "max"}}) {
        game_->SetFrameRate(c.slider);
        EXPECT_EQ(engine::Application::targetFrameRate(), c.fps) << c.slider;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("FrameRate"), c.fps) << c.slider;
        EXPECT_EQ(game_->FrameRateText->text, c.label) << c.slider;
    }
    // The log has the slider's raw value, not the step or the rate made from it.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Frame Rate set to: 1.9"), 1u);
}

TEST_F(GameManagerTest, StoredSettingsSetTheControlsAndApplyAtStart) {
    struct Case {
        int storedFps;  // 0: none stored
        float slider;
        int appliedFps;
        int storedShadows;  // -1: none stored
        bool shadows;
    };
    // With nothing stored the rate is 60, but a stored rate that matches no step, such as 45,
    // drops to 30. Shadows come on only for a stored 1; 2 counts as off, and so does a missing
    // value.
    const Case cases[] = {
        {0, 1, 60, -1, false}, {30, 0, 30, 1, true}, {45, 0, 30, 0, false},
        {60, 1, 60, 2, false}, {90, 2, 90, 1, true}, {120, 3, 120, 1, true},
    };
    for (const Case& c : cases) {
        // Cleared for each row, or the rows that mean "none stored" would find the values of the
        // row before.
        engine::PlayerPrefs::DeleteAll();
        if (c.storedFps) engine::PlayerPrefs::SetInt("FrameRate", c.storedFps);
        if (c.storedShadows >= 0) engine::PlayerPrefs::SetInt("Shadows", c.storedShadows);
        // Set to the opposite of the expected result, so a SetSettings that leaves it alone fails.
        engine::RenderSettings::shadows = !c.shadows;
        game_->SetSettings();
        EXPECT_FLOAT_EQ(game_->FrameRateSlider->value(), c.slider) << c.storedFps;
        EXPECT_EQ(engine::Application::targetFrameRate(), c.appliedFps) << c.storedFps;
        EXPECT_EQ(game_->ShadowsToggle->isOn(), c.shadows) << c.storedShadows;
        EXPECT_EQ(engine::RenderSettings::shadows, c.shadows) << c.storedShadows;
        EXPECT_EQ(game_->EnvLight->shadows, c.shadows) << c.storedShadows;
    }
}

TEST_F(GameManagerTest, ShadowsToggleSetsRendererLightAndStore) {
    // Connects the control to the method, so the loop below goes the way a tap on the toggle
    // would.
    game_->ShadowsToggle->onValueChanged.AddWiredListener([this](bool on) { game_->SetShadows(on); });
    Run(kFrame);
    for (bool on : {true, false, true}) {
        game_->ShadowsToggle->SetIsOn(on);
        EXPECT_EQ(engine::RenderSettings::shadows, on);
        EXPECT_EQ(game_->EnvLight->shadows, on);
        // The default of -1 tells a value that was never stored from a stored 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Shadows", -1), on ? 1 : 0);
    }
}

TEST_F(GameManagerTest, CameraButtonCyclesChaseSideFirstPerson) {
    game_->FirstPersonCam = AddCamera("FirstPersonCam");
    Run(kFrame);
    // Joins the names of all enabled cameras, so two being on at once gives a name that matches
    // none of the expected ones.
    auto live = [this]() -> std::string {
        std::string names;
        for (const auto& cam : {game_->ThirdPersonCam, game_->SideCam, game_->FirstPersonCam}) {
            if (cam->enabled()) names += cam->gameObject().name;
        }
        return names;
    };
    const char* expected[] = {"ThirdPersonCam", "SideCam", "FirstPersonCam", "ThirdPersonCam", "SideCam"};
    // CameraMode holds the camera the next press will choose, so from 0 the first press gives the
    // chase camera. Five presses go once round the cycle and two steps further, which leaves the
    // count at 2.
    game_->CameraMode = 0;
    for (const char* name : expected) {
        game_->SwitchCamera();
        EXPECT_EQ(live(), name);
        // The brain picks its camera during a frame, so its choice can only be checked after one.
        Run(kFrame);
        ASSERT_NE(brain_->activeVirtualCamera(), nullptr);
        EXPECT_EQ(brain_->activeVirtualCamera()->gameObject().name, name);
    }
    EXPECT_EQ(game_->CameraMode, 2);

    game_->CameraMode = 7;  // out of the cycle: no camera changes, the count goes on
    game_->SwitchCamera();
    EXPECT_EQ(live(), "SideCam");
    EXPECT_EQ(game_->CameraMode, 8);
}

TEST_F(GameManagerTest, FreeSpotIsTheFirstUnblockedAngleElseTheZeroDegreePoint) {
    constexpr int kObstacleLayer = 9;
    constexpr int kOtherLayer = 10;
    // The field is a bit mask, so the layer number has to be shifted into place.
    game_->obstacleLayers = 1 << kObstacleLayer;
    const glm::vec3 centre{4.0f, 0.25f, -3.0f};
    // Angles run from +x towards +z: 45 degrees lies about 0.71 of the radius along each axis.
    auto spot = [&](int degrees) {
        const float a = glm::radians(static_cast<float>(degrees));
        return centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * game_->searchRadius;
    };
    struct Case {
        std::set<int> blocked;  // angles with a box where the player's waist would be
        int layer;
        bool trigger;
        int expected;  // angle of the answer
    };
    // The search goes up from 0 in steps of 45 degrees and takes the first clear spot. With 0, 90,
    // 180 and 270 blocked the answer is therefore 45, even though three more spots are free.
    const Case cases[] = {
        {{}, kObstacleLayer, false, 0},
        {{0}, kObstacleLayer, false, 45},
        {{0, 45, 90}, kObstacleLayer, false, 135},
        {{0, 90, 180, 270}, kObstacleLayer, false, 45},
        {{0, 45, 90, 135, 180, 225, 270}, kObstacleLayer, false, 315},
        {{0, 45, 90, 135, 180, 225, 270, 315}, kObstacleLayer, false, 0},  // all taken: fallback
        {{0, 45}, kOtherLayer, false, 0},  // not an obstacle layer
        {{0, 45}, kObstacleLayer, true, 0},  // triggers do not occupy a spot
    };
    for (const Case& c : cases) {
        std::vector<engine::GameObject*> boxes;
        for (int degrees : c.blocked) {
            engine::GameObject* box = engine::GameObject::Create("Blocker");
            box->layer = c.layer;
            box->transform().SetPosition(spot(degrees) + glm::vec3(0.0f, 0.5f, 0.0f));
            auto* collider = box->AddComponent<engine::BoxCollider>();
            collider->SetSize(glm::vec3(0.2f));
            collider->SetIsTrigger(c.trigger);
            boxes.push_back(box);
        }
        // Lets the new boxes take effect before the search asks about them.
        Run(kFrame);
        const glm::vec3 found = game_->FindFreeSpotAroundBike(centre);
        const glm::vec3 want = spot(c.expected);
        EXPECT_NEAR(found.x, want.x, 1e-4f) << c.blocked.size() << " at " << c.expected;
        // The boxes sit half a metre up, but the answer keeps the height of the centre it was
        // given.
        EXPECT_FLOAT_EQ(found.y, centre.y);
        EXPECT_NEAR(found.z, want.z, 1e-4f) << c.blocked.size() << " at " << c.expected;
        // Removed, with a frame to take effect, so that the boxes of one row do not block spots in
        // the next.
        for (engine::GameObject* box : boxes) engine::Destroy(box);
        Run(kFrame);
    }
}

TEST_F(GameManagerTest, ProtectionLasts120ScaledSecondsAndStallsWhilePaused) {
    auto* ui = engine::GameObject::Create("HUD")->AddComponent<UIManager>();
    ui->ProtectionActive = engine::GameObject::Create("ProtectionActive");
    // The indicator starts hidden and the button shown, the reverse of what protection sets, so
    // both changes can be seen.
    ui->ProtectionActive->SetActive(false);
    ui->ProtectionButton = engine::GameObject::Create("ProtectionButton");
    engine::Transform& canvas = engine::UiBuilder::CreateCanvas("HUD")->transform();
    ui->ProtectionTimer = engine::UiBuilder::CreateImage(canvas, "ProtectionTimer", {0, 0}, {0, 0}, {50, 50});
    Run(kFrame);
    game_->StartCoroutine(game_->StartProtection());
    EXPECT_TRUE(game_->IsProtectionOn);
    EXPECT_TRUE(ui->ProtectionActive->activeSelf());
    EXPECT_FALSE(ui->ProtectionButton->activeSelf());
    Run(60.0);
    // 60 of 120 seconds are used, so half of the ring is left.
    EXPECT_NEAR(ui->ProtectionTimer->fillAmount(), 0.5f, 0.01f);
    // This makes 100 scaled seconds. The 60 under the pause do not count, so the next 19.5 reach
    // 119.5 with protection still on, and one more second passes 120.
    Run(40.0);
    engine::Time::SetTimeScale(0.0f);  // paused: the protection is not used up
    Run(60.0);
    EXPECT_TRUE(game_->IsProtectionOn);
    engine::Time::SetTimeScale(1.0f);
    Run(19.5);
    EXPECT_TRUE(game_->IsProtectionOn);
    Run(1.0);
    EXPECT_FALSE(game_->IsProtectionOn);
    EXPECT_FALSE(ui->ProtectionActive->activeSelf());
    EXPECT_TRUE(ui->ProtectionButton->activeSelf());
    EXPECT_NEAR(ui->ProtectionTimer->fillAmount(), 0.0f, 1e-4f);
}

TEST_F(GameManagerTest, ProtectionEndClearsTheTutorialsProtectionAndANewOneReplacesTheOld) {
    Run(kFrame);
    // Set directly, so no timer is running for it; the bought protection clears it when it ends.
    game_->IsProtectionOn = true;  // the tutorial's
    game_->StartCoroutine(game_->StartProtection());
    Run(60.0);
    game_->StartCoroutine(game_->StartProtection());  // bought again: a full 120 s from now
    // The first timer would have run out 60 seconds into the second one. Still being protected at
    // 70 shows that the old timer was dropped and did not clear the flag. The next 51 seconds
    // bring the second timer to 121.
    Run(70.0);
    EXPECT_TRUE(game_->IsProtectionOn);
    Run(51.0);
    EXPECT_FALSE(game_->IsProtectionOn);
}

TEST_F(GameManagerTest, AdBoardsOfTheModeFollowTheirSwitches) {
    struct Case {
        bool city;
        bool on;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        engine::Engine engine;
        auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->OpenWorldMode = c.city;
        auto board = [](const char* name, bool active) {
            engine::GameObject* object = engine::GameObject::Create(name);
            object->SetActive(active);
            return object;
        };
        // Each mode's boards start opposite to the switches, so a board left alone shows it.
        game->ImAD_City1 = board("City1", !c.on);
        game->ImAD_City2 = board("City2", !c.on);
        game->ImAD_TrackR = board("TrackR", !c.on);
        game->ImAD_TrackL1 = board("TrackL1", !c.on);
        game->ImAD_TrackL2 = board("TrackL2", !c.on);
        game->ImAD_TrackL3 = board("TrackL3", !c.on);
        // The switches of both modes get the same value, so only the mode can explain why one set
        // of boards changes and the other does not.
        LumoRemoteConfig::Show_Im_city_mod1 = LumoRemoteConfig::Show_Im_city_mod2 = c.on;
        LumoRemoteConfig::Show_Im_trck_modright1 = LumoRemoteConfig::Show_Im_trck_modleft1 = c.on;
        LumoRemoteConfig::Show_Im_trck_modleft2 = LumoRemoteConfig::Show_Im_trck_modleft3 = c.on;
        engine.Tick(kFrame);

        // Boards of the mode being played end up equal to the switch, and the others keep their
        // opposite start value. In the city with the switches off, the city boards are hidden and
        // the track boards stay visible.
        const bool city = c.city ? c.on : !c.on;
        const bool track = c.city ? !c.on : c.on;
        EXPECT_EQ(game->ImAD_City1->activeSelf(), city) << c.city << c.on;
        EXPECT_EQ(game->ImAD_City2->activeSelf(), city) << c.city << c.on;
        for (const auto& b : {game->ImAD_TrackR, game->ImAD_TrackL1, game->ImAD_TrackL2, game->ImAD_TrackL3}) {
            EXPECT_EQ(b->activeSelf(), track) << b->name << c.city << c.on;
        }
    }
}

// Neither the mode nor a switch is set here. Both boards start visible, so the hidden one was
// switched off by the controller's start.
TEST_F(GameManagerTest, AdBoardsAreOffByDefault) {
    game_->ImAD_TrackR = engine::GameObject::Create("TrackR");
    game_->ImAD_City1 = engine::GameObject::Create("City1");
    Run(kFrame);
    EXPECT_FALSE(game_->ImAD_TrackR->activeSelf());
    EXPECT_TRUE(game_->ImAD_City1->activeSelf());  // the other mode's board is left alone
}

TEST_F(GameManagerTest, CashAndBestStuntTimePersistAtOnce) {
    enginetest::TempFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.Path()));
    // Nothing has been stored yet, and missing values read as zero.
    EXPECT_EQ(GameManager::Cash(), 0);
    EXPECT_FLOAT_EQ(GameManager::BestStuntTime(), 0.0f);
    GameManager::SetCash(250);
    GameManager::SetBestStuntTime(12.5f);
    EXPECT_EQ(GameManager::Cash(), 250);
    EXPECT_FLOAT_EQ(GameManager::BestStuntTime(), 12.5f);

    // A fresh store from the same file, as the next launch opens it.
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.Path()));
    EXPECT_EQ(GameManager::Cash(), 250);
    EXPECT_FLOAT_EQ(GameManager::BestStuntTime(), 12.5f);
    // Read by key as well, because the names belong to the saved data: renaming one would lose
    // what players have stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Cash"), 250);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("BestStuntTime"), 12.5f);
    // Closed before the temporary folder goes out of scope, so the store does not keep using a
    // folder that has been removed.
    engine::PlayerPrefs::Close();
}

TEST_F(GameManagerTest, PrivacyPolicyOpensTheConfiguredAddressOnly) {
    std::vector<std::vector<std::string>> launched;
    // Takes the place of the real launcher, so the test opens no browser and sees the full command
    // instead.
    engine::Browser::SetLauncher([&](const std::vector<std::string>& argv, std::string&) {
        launched.push_back(argv);
        return true;
    });
    GameManager::SetPrivacyPolicyUrl("");
    game_->OpenPrivacyPolicy();
    EXPECT_TRUE(launched.empty());
    GameManager::SetPrivacyPolicyUrl("https://example.org/privacy");
    game_->OpenPrivacyPolicy();
    ASSERT_EQ(launched.size(), 1u);
    // Only the last argument is compared, since the command in front of the address may differ
    // between platforms.
    EXPECT_EQ(launched[0].back(), "https://example.org/privacy");
    // The launcher is static and refers to a local variable of this test, so it must not stay set
    // afterwards. The address is static too.
    engine::Browser::SetLauncher(nullptr);
    GameManager::SetPrivacyPolicyUrl("");
}

}  // namespace
}  // namespace gametest
