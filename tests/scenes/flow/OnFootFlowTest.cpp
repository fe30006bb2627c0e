// A new player's first minute in the track scene: what the on-foot camera shows, walking with
// the keys, getting on and off by key, and the camera button pressed on foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/TutorialHandler.h"
#include "game/UIManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiKeyBinding.h"
#include "scenes/ArenaScene.h"
#include "scenes/FirstScene.h"
#include "scenes/prefabs/KeyHint.h"
#include "scenes/prefabs/OnFootPrefab.h"
#include "services/RateUsPopup.h"
#include "GameProcess.h"

namespace {

using scenetest::GameProcess;
// Plays the track scene frame by frame from fed keys, mouse motion and stick input, then checks
// where the camera looks, how the walker moves and which bikes, panels and hints are active. A
// test begins with one of the fixture's Start helpers, which builds the game process on the test's
// own data folder. Run, Tap, RunUntil and WalkTo then advance that process, feeding input ahead of
// the frames meant to see it. Results are read back through the game's singletons, the main camera
// and the active scene's object list, so they exist to be read only after a start.
constexpr double kFrame = GameProcess::kFrame;
// The BikeRefID that Placeholder searches for to find the parked bike that E gets on directly,
// with no unlock panel in between.
constexpr int kFreeBike = 1;

class OnFootFlowTest : public ::testing::Test {
protected:
    // The clock's tick count in the folder name keeps one test's saved preferences away from the
    // next. No process starts here, which leaves a test free to write preferences first.
    OnFootFlowTest() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dataDir_ = std::filesystem::temp_directory_path() / ("onfoot_flow_" + std::to_string(stamp));
        std::filesystem::create_directories(dataDir_);
        engine::Input::SetScreenSize(1280, 720);
    }
    // The process is ended before its data folder is removed. Passing an error_code makes a failed
    // removal report there instead of throwing out of the destructor.
    ~OnFootFlowTest() override {
        process_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // Straight into the track, as after the tutorial.
    void StartArena() { process_ = std::make_unique<GameProcess>(dataDir_, scenes::kArenaSceneName); }
    // The track once the tutorial is done, with the rate prompt it brings.
    void StartArenaAfterTutorial() {
        // The flag is written and the store closed again before the process starts on the same
        // folder, so the scene finds the tutorial already done when it comes up.
        ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir_));
        engine::PlayerPrefs::SetInt("IsTutorial", 0);
        engine::PlayerPrefs::Close();
        StartArena();
    }
    // A first launch: from the splash through the router into the track's tutorial.
    void StartFirstRun() {
        GameProcess::WithoutNetworkAppOpenAd();
        process_ = std::make_unique<GameProcess>(dataDir_, scenes::kFirstSceneName);
        // Instance is tested before steps is read, since there is no handler until the track has
        // been reached. Tests that use this start therefore begin at step 2, with the walk to the
        // bike still to do.
        ASSERT_TRUE(RunUntil([] { return TutorialHandler::Instance && TutorialHandler::Instance->steps == 2; }, 15.0));
    }

    // Time is turned into whole frames, with 0.5 added so that the cast rounds to the nearest one
    // instead of dropping a frame when the division lands just under a whole number. Were a frame
    // 1/60 s, 0.5 s would give 30.5 and so 30 frames. The callback runs before its frame's tick,
    // so input it sets is there for that same frame.
    void Run(double seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (each) each();
            process_->Tick();
        }
    }
    bool RunUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {}) {
        return process_->RunUntil(done, seconds, each);
    }
    // Two frames down and two frames up let the game see both the press and the release, so that
    // two taps of one key in a row count as two presses.
    void Tap(engine::KeyCode key) {
        engine::Input::FeedKey(key, true);
        process_->Tick(2);
        engine::Input::FeedKey(key, false);
        process_->Tick(2);
    }

    static GameManager& Game() { return *GameManager::Instance; }
    static engine::GameObject& Player() { return *Game().Player; }
    static engine::Transform& View() { return engine::Camera::main()->transform(); }
    // In degrees, and liable to wrap, so callers compare two yaws through std::remainder: going
    // from 359 to 1 is then a turn of 2, not of -358.
    static float ViewYaw() { return engine::Camera::main()->transform().eulerAngles().y; }
    // A parent that is switched off hides the object too. An empty reference counts as not shown,
    // so a false result does not prove that the object exists.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

    // The first match in the scene's list wins, and null means there is none; callers assert on
    // that before using the result.
    static BikePlaceholder* Placeholder(int id) {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (auto* p = go->GetComponent<BikePlaceholder>(); p && p->BikeRefID == id) return p;
        }
        return nullptr;
    }
    static engine::Joystick& Stick() {
        return *engine::GameObject::Find("MoveJoystick")->GetComponent<engine::Joystick>();
    }

    // Walks straight at `goal` with the stick until `arrived`.
    bool WalkTo(glm::vec3 goal, const std::function<bool()>& arrived) {
        // The stick is read relative to the view, so the heading to the goal has the view's yaw
        // taken off, and this is done again every frame as both change. With the goal straight
        // along +x, a view yaw of 0 gives an angle of 90 degrees and the stick {1, 0}, full right;
        // a yaw of 90 gives 0 and {0, 1}, straight ahead.
        const bool ok = RunUntil(arrived, 40.0, [&] {
            const glm::vec3 d = goal - Player().transform().position();
            const float angle = std::atan2(d.x, d.z) - glm::radians(ViewYaw());
            Stick().SetInput({std::sin(angle), std::cos(angle)});
        });
        // The stick is let go even when the 40 seconds ran out, or the walker would go on walking.
        // The ten frames give it time to stop before the caller looks at the scene.
        Stick().SetInput(glm::vec2(0.0f));
        process_->Tick(10);
        return ok;
    }

    std::filesystem::path dataDir_;
    // Null until a Start helper has run; the helpers that advance the game use it unchecked.
    std::unique_ptr<GameProcess> process_;
};

// The key a control is bound to, and the key printed on it; empty when either is missing.
std::string KeyText(const engine::GameObject& control) {
    const auto* binding = control.GetComponent<engine::UiKeyBinding>();
    const engine::Transform* printed = control.transform().Find("KeyText");
    if (!binding || !printed) return {};
    const std::string shown = printed->gameObject().GetComponent<engine::Text>()->text;
    // A label that disagrees with the binding comes back marked, not empty, so that the failed
    // comparison prints it: Q printed on a control bound to E gives "mismatch: Q".
    return shown == scenes::KeyLabel(binding->key) ? shown : std::string("mismatch: ") + shown;
}

// A missing hint, or one without a Text, reads as an empty string, so a search for words in it
// fails as an ordinary expectation.
std::string TextOf(const engine::Ref<engine::GameObject>& hint) {
    const auto* text = hint ? hint->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

// Shortest distance between the segments ab and cd.
float SegmentDistance(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    float best = 1e9f;
    // Tries 201 evenly spaced points of ab and takes the exact nearest point of cd for each. The
    // result is never below the true distance and exceeds it by at most half a step, 1/400 of ab's
    // length: 1 cm for a 4 m line of sight.
    for (int i = 0; i <= 200; ++i) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / 200.0f);
        const glm::vec3 cd = d - c;
        // The projection of p onto cd as a fraction of its length, clamped to the ends. With c at
        // the origin, d at (0, 2, 0) and p at (1, 3, 0) it is 6 / 4 = 1.5, cut to 1, so d is the
        // nearest point. cd must have some length, as its square is the divisor.
        const float t = std::clamp(glm::dot(p - c, cd) / glm::dot(cd, cd), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (c + cd * t)));
    }
    return best;
}

// The main camera sees the parked bike whole: on screen, with neither the walker nor the world
// between them.
void ExpectBikeInView(const engine::Transform& parked, const engine::GameObject& walker) {
    const engine::Camera& camera = *engine::Camera::main();
    const glm::vec3 eye = camera.transform().position();
    // The walker's body: its capsule's axis, widened by its radius.
    const auto* capsule = walker.GetComponent<engine::CharacterController>();
    const glm::vec3 base = walker.transform().position();
    // Position is taken as the capsule's lowest point, so the axis runs from one radius above it
    // to one radius below the top. A height of 1.8 and a radius of 0.3 would put it between 0.3
    // and 1.5.
    const glm::vec3 bottom = base + glm::vec3(0.0f, capsule->radius, 0.0f);
    const glm::vec3 top = base + glm::vec3(0.0f, capsule->height - capsule->radius, 0.0f);

    // Points in the bike's own space, two up its middle and one towards each end, so that the
    // check turns with the bike and a half-covered bike fails.
    for (glm::vec3 local : {glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.6f, 0.8f),
                            glm::vec3(0.0f, 0.6f, -0.8f)}) {
        const glm::vec3 point = parked.TransformPoint(local);
        const glm::vec3 seen = camera.WorldToViewportPoint(point);
        // Depth is checked apart from x and y, because a point behind the camera can still project
        // to coordinates inside the screen.
        EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
        EXPECT_TRUE(seen.x > 0.05f && seen.x < 0.95f && seen.y > 0.05f && seen.y < 0.95f)
            << "on screen: " << seen.x << ", " << seen.y;
        EXPECT_GT(SegmentDistance(eye, point, bottom, top), capsule->radius + 0.05f) << "the walker stands in the way";
        // The ray stops 0.3 short of the point, so that what lies right at it, such as the bike's
        // own surface, does not count as cover. Triggers are ignored because they hide nothing.
        const glm::vec3 ray = point - eye;
        engine::RaycastHit hit;
        EXPECT_FALSE(engine::Physics::Raycast(eye, glm::normalize(ray), hit, glm::length(ray) - 0.3f,
                                              engine::Physics::DefaultRaycastLayers,
                                              engine::QueryTriggerInteraction::Ignore))
            << "hidden behind " << (hit.collider ? hit.collider->gameObject().name : "?");
    }
    // The way ahead: the view looks along the walker's way, a little down, not at its back.
    const glm::vec3 forward = camera.transform().forward();
    // For unit vectors 0.9 allows about 26 degrees between the view and the walker's way. The two
    // limits on forward.y keep the view below level, but by no more than about 20 degrees.
    EXPECT_GT(glm::dot(forward, walker.transform().forward()), 0.9f);
    EXPECT_LT(forward.y, 0.0f);
    EXPECT_GT(forward.y, -0.35f);
}

TEST_F(OnFootFlowTest, TheStartViewShowsTheWayAheadAndTheFirstBikeUncovered) {
    StartArena();
    Run(1.0);
    const BikePlaceholder* bike = Placeholder(kFreeBike);
    ASSERT_NE(bike, nullptr);
    ExpectBikeInView(bike->transform(), Player());
}

TEST_F(OnFootFlowTest, TheFirstRunStartsInViewOfTheTutorialsBike) {
    StartFirstRun();
    Run(1.0);
    const TutorialHandler& tutorial = *TutorialHandler::Instance;
    // The list's first entry is read next, so an empty list has to end the test here.
    ASSERT_EQ(tutorial.FirstBike.size(), 1u);
    ExpectBikeInView(tutorial.FirstBike[0]->transform(), Player());
}

TEST_F(OnFootFlowTest, SideKeysWalkSidewaysLikeTheStickInsteadOfTurningOnTheSpot) {
    StartArena();
    Run(0.5);
    const float yaw = ViewYaw();
    // The view's right is taken once, before moving, so that the key's walk and the stick's are
    // measured along the same axis even if the view drifts a little.
    const glm::vec3 right = View().right();
    const glm::vec3 start = Player().transform().position();
    engine::Input::FeedKey(engine::KeyCode::A, true);
    Run(1.5);
    engine::Input::FeedKey(engine::KeyCode::A, false);
    Run(0.3);
    const glm::vec3 byKey = Player().transform().position() - start;
    // Negative along the view's right means left. Turning on the spot, or walking straight ahead,
    // would leave this near zero.
    EXPECT_LT(glm::dot(byKey, right), -2.0f) << "A walks to the left of the view";
    EXPECT_NEAR(std::remainder(ViewYaw() - yaw, 360.0f), 0.0f, 5.0f) << "the view does not swing round";

    // The stick pushed left does the same.
    const glm::vec3 middle = Player().transform().position();
    // Held for the same 1.5 s and followed by the same 0.3 s to stop as the key was, and measured
    // from a fresh starting point, so the two distances can be compared directly.
    Run(1.5, [] { Stick().SetInput({-1.0f, 0.0f}); });
    Stick().SetInput(glm::vec2(0.0f));
    Run(0.3);
    const glm::vec3 byStick = Player().transform().position() - middle;
    EXPECT_NEAR(glm::dot(byStick, right), glm::dot(byKey, right), 0.5f);
    EXPECT_NEAR(std::remainder(ViewYaw() - yaw, 360.0f), 0.0f, 5.0f);
}

// On foot the pointer looks around only while the right button is held.
TEST_F(OnFootFlowTest, TheMouseTurnsTheWalkersViewOnlyWhileTheRightButtonIsHeld) {
    StartArena();
    Run(0.5);
    const float yaw = ViewYaw();
    Run(0.5, [] { engine::Input::FeedMouseMotion(30.0f, 10.0f); });
    EXPECT_NEAR(std::remainder(ViewYaw() - yaw, 360.0f), 0.0f, 0.5f) << "reaching for a control";
    engine::Input::FeedMouseButton(1, true);
    Run(0.5, [] { engine::Input::FeedMouseMotion(30.0f, 0.0f); });
    engine::Input::FeedMouseButton(1, false);
    Run(0.3);
    // The remainder keeps the sign of the turn, positive to the right: from 350 to 15 it gives 25.
    // This holds for turns under 180 degrees; a longer one would read as a turn to the left.
    EXPECT_GT(std::remainder(ViewYaw() - yaw, 360.0f), 20.0f) << "moving right turns the view right";
}

TEST_F(OnFootFlowTest, RideAndGetOffEachHaveAKeyShownOnTheirButton) {
    StartArena();
    BikePlaceholder* bike = Placeholder(kFreeBike);
    ASSERT_NE(bike, nullptr);
    // The walk ends when the game itself names this bike as the one in reach, since that is the
    // state the ride button depends on, not a distance chosen here.
    ASSERT_TRUE(WalkTo(bike->transform().position(), [&] { return Game().bikePlaceholder.get() == bike; }));
    UIManager& ui = *UIManager::Instance;
    ASSERT_TRUE(Shown(ui.GetonBikeBtn));
    EXPECT_EQ(KeyText(*ui.GetonBikeBtn), "E");

    Tap(engine::KeyCode::E);
    ASSERT_NE(Game().RiddenBike(), nullptr) << "E gets on";
    EXPECT_TRUE(Game().RiddenBike()->activeSelf());
    Run(1.0);
    EXPECT_TRUE(Shown(ui.GetoffBikeBtn));
    EXPECT_EQ(KeyText(*ui.GetoffBikeBtn), "E");
    Tap(engine::KeyCode::E);
    // RiddenBike still returns the bike after getting off, so whether the object is active tells
    // riding from walking, not whether the pointer is null.
    EXPECT_FALSE(Game().RiddenBike()->activeSelf()) << "E gets off";
    EXPECT_TRUE(Player().activeSelf());
    EXPECT_EQ(engine::VirtualCamera::Live(), scenes::OnFootFollowCamera(Player())) << "the walker's view is back";
}

// At a locked bike the same key opens its panel, and Esc closes the panel without pausing.
TEST_F(OnFootFlowTest, TheRideKeyOpensALockedBikesPanelAndEscClosesIt) {
    StartArena();
    BikePlaceholder* locked = Placeholder(2);
    ASSERT_NE(locked, nullptr);
    // The premise of the test: at an unlocked bike E would get on instead of opening a panel.
    ASSERT_FALSE(locked->IsBikeUnlocked);
    ASSERT_TRUE(WalkTo(locked->transform().position(), [&] { return Game().bikePlaceholder.get() == locked; }));
    UIManager& ui = *UIManager::Instance;
    ASSERT_TRUE(Shown(ui.UnlockBikeBtn));
    Tap(engine::KeyCode::E);
    EXPECT_TRUE(Shown(ui.BikePanel));
    Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown(ui.BikePanel));
    EXPECT_FALSE(Game().isPaused) << "the panel covered the pause button";
    Tap(engine::KeyCode::Escape);
    EXPECT_TRUE(Game().isPaused) << "with the panel closed Esc pauses";
    Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(Game().isPaused) << "and resumes";
}

TEST_F(OnFootFlowTest, TheCameraButtonOnFootNeverLeavesTheWalkerOutOfView) {
    StartArena();
    Run(0.5);
    for (int press = 0; press < 4; ++press) {
        engine::ClickButtonByName("CameraButton");
        Tap(engine::KeyCode::C);
        Run(0.5);
        const engine::VirtualCamera* live = engine::VirtualCamera::Live();
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live, scenes::OnFootFollowCamera(Player())) << "press " << press;
        // The right virtual camera being live does not prove that the picture is right, so a point
        // one unit above the walker's position must also fall inside the main camera's view.
        const glm::vec3 seen =
            engine::Camera::main()->WorldToViewportPoint(Player().transform().position() + glm::vec3(0, 1, 0));
        EXPECT_TRUE(seen.z > 0.0f && seen.x > 0.0f && seen.x < 1.0f && seen.y > 0.0f && seen.y < 1.0f);
    }
}

TEST_F(OnFootFlowTest, TutorialHintsNameTheirKeysAndShowOnlyOnceTheyCanBeFollowed) {
    StartFirstRun();
    const TutorialHandler& tutorial = *TutorialHandler::Instance;
    UIManager& ui = *UIManager::Instance;
    EXPECT_TRUE(Shown(tutorial.MoveIndicator));
    EXPECT_NE(TextOf(tutorial.MoveIndicator).find("W A S D"), std::string::npos);
    EXPECT_FALSE(Shown(ui.GetonBikeBtn));
    EXPECT_FALSE(Shown(tutorial.SitOnBikeIndicator)) << "no RIDE to press yet";

    // Each hint names its control and that control's key, as the button shows them.
    struct Case {
        engine::Ref<engine::GameObject> hint;
        const char* control;
        const char* label;
    };
    // A hint that speaks of two controls has a row for each, so TryWheelieText must name both
    // WHEELIE and GAS.
    const Case cases[] = {
        {tutorial.SitOnBikeIndicator, "GetOnBikeButton", "RIDE"},
        {tutorial.TryWheelieText, "WheelieButton", "WHEELIE"},
        {tutorial.TryWheelieText, "ThrottleButton", "GAS"},
        {tutorial.BrakeText, "BrakeButton", "BRAKE"},
        {tutorial.MaintainText, "WheelieButton", "WHEELIE"},
        {tutorial.TryStuntsText, "StuntButton1", "STUNT 1"},
        {tutorial.LongWheelieIndicator, "WheelieButton", "WHEELIE"},
    };
    for (const Case& c : cases) {
        engine::GameObject* control = nullptr;
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            // An object counts only if it also carries a key binding, so a namesake without one is
            // passed over.
            if (go->name == c.control && go->GetComponent<engine::UiKeyBinding>()) control = go.get();
        }
        ASSERT_NE(control, nullptr) << c.control;
        const std::string key = scenes::KeyLabel(control->GetComponent<engine::UiKeyBinding>()->key);
        EXPECT_EQ(KeyText(*control), key);
        // The key comes from the control's binding and not from the table, so after a rebinding
        // the hint has to follow while the test stays as it is. RIDE bound to E requires "RIDE
        // (E)" somewhere in the text.
        EXPECT_NE(TextOf(c.hint).find(std::string(c.label) + " (" + key + ")"), std::string::npos)
            << TextOf(c.hint) << " should name " << c.label << " (" << key << ")";
    }

    // Walking up to the bike brings RIDE, and the hint to press it with it.
    const engine::GameObject& bike = *tutorial.FirstBike[0];
    ASSERT_TRUE(WalkTo(bike.transform().position(), [&] { return Shown(ui.GetonBikeBtn); }));
    EXPECT_TRUE(Shown(tutorial.SitOnBikeIndicator));
    Tap(engine::KeyCode::E);
    ASSERT_NE(Game().RiddenBike(), nullptr) << "E gets on in the tutorial too";
    // Getting on moves the tutorial from step 2 to step 3, and that step swaps the hint to sit
    // down for the one about the wheelie.
    EXPECT_EQ(tutorial.steps, 3);
    EXPECT_FALSE(Shown(tutorial.SitOnBikeIndicator));
    EXPECT_TRUE(Shown(tutorial.TryWheelieText));
}

// A desktop player has a key for every button of the track, its panels and the rate prompt.
TEST_F(OnFootFlowTest, EveryButtonOfTheTrackHasAKey) {
    StartArenaAfterTutorial();
    // Without the prompt's canvas in the scene its buttons would be missing from the list below,
    // and the test would pass without having looked at them.
    ASSERT_NE(engine::GameObject::Find("RateUsCanvas"), nullptr);
    Run(0.5);
    // Names are gathered first so that one failure lists all the buttons without a key.
    std::vector<std::string> keyless;
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        if (go->GetComponent<engine::Button>() && !go->GetComponent<engine::UiKeyBinding>()) keyless.push_back(go->name);
    }
    EXPECT_TRUE(keyless.empty()) << "no key: " << ::testing::PrintToString(keyless);
}

// The rate prompt covers the HUD: Esc puts it off without pausing, a digit gives the stars once
// the prompt has been up a moment, and the panels' buttons then answer their keys.
TEST_F(OnFootFlowTest, TheRatePromptAndThePanelsAnswerTheirKeys) {
    StartArenaAfterTutorial();
    Run(0.5);
    engine::GameObject* canvas = engine::GameObject::Find("RateUsCanvas");
    ASSERT_NE(canvas, nullptr);
    auto& popup = *canvas->GetComponent<services::RateUsPopup>();
    popup.ShowRateUI();
    // One frame with the prompt up before the key goes down, so that the press meets the prompt
    // and not the HUD under it.
    process_->Tick();
    Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown(popup.rateUsBG));
    EXPECT_FALSE(Game().isPaused) << "the prompt covered the pause button";

    popup.ShowRateUI();
    process_->Tick();
    Tap(engine::KeyCode::Alpha2);
    Run(0.5);
    EXPECT_FALSE(Shown(popup.thankYouPanel)) << "a digit as the prompt opens does not rate";
    // Stars count from zero, so stars[1] is the one the 2 key gives.
    EXPECT_FALSE(Shown(popup.stars[1]));
    // With the half second already run, this brings the prompt to a little over 1.1 s on screen,
    // when the same digit has to count.
    Run(0.6);
    Tap(engine::KeyCode::Alpha2);
    Run(1.0);
    EXPECT_TRUE(Shown(popup.thankYouPanel)) << "two stars thank the player";
    Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown(popup.rateUsBG));
    EXPECT_FALSE(Game().isPaused);

    UIManager& ui = *UIManager::Instance;
    Tap(engine::KeyCode::O);
    // Looked up once O has opened the panel; the pointer is kept to see the same object go
    // inactive after Esc.
    engine::GameObject* settings = engine::GameObject::Find("SettingsPanel");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->activeInHierarchy());
    Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(settings->activeInHierarchy());
    EXPECT_FALSE(Game().isPaused);

    // With settings closed this Esc reaches the pause button, and H is then tried from the paused
    // game.
    Tap(engine::KeyCode::Escape);
    ASSERT_TRUE(Game().isPaused);
    Tap(engine::KeyCode::H);
    EXPECT_TRUE(Shown(ui.LoadingPanel)) << "home leaves through the loading panel";
}

}  // namespace
