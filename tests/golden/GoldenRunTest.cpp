// Scripted runs whose end state is compared with values stored in the repository, so a change
// of behaviour (a tuning value, a rule, the physics set-up) fails here even when every run is
// still reproducible. Regenerate the stored values on purpose with `make golden`.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "GoldenState.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/OnFootInputs.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "riding/StuntsHandler.h"
#include "scenes/SceneRegistry.h"

namespace {

using engine::KeyCode;
using golden::GoldenState;

constexpr double kFrame = 1.0 / 60.0;

struct KeyStep {
    int frame;
    KeyCode key;
    bool down;
};

// A headless game process as the app runs one: the platform modules, an in-memory settings
// store, every scene registered.
class GoldenRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::SceneManager::ClearRegistry();
        engine::InstallPlatformModules(engine_, false, engine::LaunchOptions{});
        scenes::RegisterAll();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::PlayerPrefs::Close();
    }

    void Load(const char* scene) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        Tick(3);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_.Tick(kFrame);
            ++frame_;
        }
    }
    // Plays a key timeline counted from now for `frames` frames.
    void Play(const std::vector<KeyStep>& timeline, int frames, const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < frames; ++i) {
            for (const KeyStep& s : timeline) {
                if (s.frame == i) engine::Input::FeedKey(s.key, s.down);
            }
            if (eachFrame) eachFrame();
            Tick();
        }
    }

    // Pose, speeds and stunt state of a bike.
    static void AddBike(GoldenState& state, const std::string& prefix, engine::GameObject& bike) {
        state.Add(prefix + ".bike.position", bike.transform().position());
        state.Add(prefix + ".bike.rotation", bike.transform().rotation());
        if (auto* body = bike.GetComponent<engine::Rigidbody>()) {
            state.Add(prefix + ".bike.velocity", body->velocity());
            state.Add(prefix + ".bike.angularVelocity", body->angularVelocity());
            state.Add(prefix + ".bike.speed", glm::length(body->velocity()));
        }
        if (auto* stunts = bike.GetComponent<TarvelScripts::StuntsHandler>()) {
            state.Add(prefix + ".bike.stuntTime", stunts->stuntTime);
        }
    }
    static void AddRecords(GoldenState& state, const std::string& prefix) {
        state.Add(prefix + ".cash", GameManager::Cash());
        state.Add(prefix + ".bestStuntTime", GameManager::BestStuntTime());
    }

    engine::Engine engine_;
    int frame_ = 0;
};

// The test ground: throttle, a steer to the right, a held wheelie, then the brake.
TEST_F(GoldenRun, TestRideEndsInTheStoredState) {
    Load("TestRide");
    const std::vector<KeyStep> ride = {{30, KeyCode::W, true},          {200, KeyCode::D, true},
                                       {260, KeyCode::D, false},        {320, KeyCode::LeftShift, true},
                                       {470, KeyCode::LeftShift, false}, {480, KeyCode::W, false},
                                       {540, KeyCode::S, true},          {600, KeyCode::S, false}};
    Play(ride, 660);
    engine::GameObject* bike = engine::GameObject::Find("PlayerBike");
    ASSERT_NE(bike, nullptr);
    EXPECT_GT(GameManager::BestStuntTime(), 0.5f) << "the script must hold a counted wheelie";

    GoldenState state;
    AddBike(state, "TestRide", *bike);
    AddRecords(state, "TestRide");
    golden::ExpectMatchesStored(state, "TestRide");
}

// The track: walk to the free bike with the move stick, get on, ride off the start line and
// hold a wheelie.
TEST_F(GoldenRun, ArenaWalkAndRideEndsInTheStoredState) {
    Load("Arena");
    ASSERT_TRUE(GameManager::Instance);
    GameManager& game = *GameManager::Instance;
    BikePlaceholder* free = nullptr;
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        if (auto* p = go->GetComponent<BikePlaceholder>(); p && p->BikeRefID == 1) free = p;
    }
    ASSERT_NE(free, nullptr);
    engine::GameObject* stickObject = engine::GameObject::Find("MoveJoystick");
    ASSERT_NE(stickObject, nullptr);
    engine::Joystick& stick = *stickObject->GetComponent<engine::Joystick>();

    // Straight at the bike, the stick turned against the camera's heading.
    int walked = 0;
    while (game.bikePlaceholder.get() != free && walked < 60 * 60) {
        const glm::vec3 at = game.Player->transform().position();
        const glm::vec3 to = free->transform().position() - at;
        const float cameraYaw = engine::GameObject::FindWithTag("MainCamera")->transform().eulerAngles().y;
        const float angle = std::atan2(to.x, to.z) - glm::radians(cameraYaw);
        stick.SetInput({std::sin(angle), std::cos(angle)});
        Tick();
        ++walked;
    }
    stick.SetInput(glm::vec2(0.0f));
    ASSERT_EQ(game.bikePlaceholder.get(), free) << "never reached the free bike";
    Tick(10);

    GoldenState state;
    state.Add("Arena.walk.frames", walked);
    state.Add("Arena.walk.player.position", game.Player->transform().position());

    ASSERT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
    Tick();
    engine::GameObject* bike = game.RiddenBike();
    ASSERT_NE(bike, nullptr);
    const std::vector<KeyStep> ride = {{0, KeyCode::W, true},
                                       {240, KeyCode::LeftShift, true},
                                       {400, KeyCode::LeftShift, false},
                                       {420, KeyCode::W, false}};
    Play(ride, 480);
    EXPECT_FALSE(game.IsGameOver) << "the scripted ride must not end the run";
    EXPECT_GT(GameManager::BestStuntTime(), 0.5f) << "the script must hold a counted wheelie";

    AddBike(state, "Arena", *game.RiddenBike());
    AddRecords(state, "Arena");
    state.Add("Arena.run.bestStuntTime", game.CurrentBestStuntTime);
    state.Add("Arena.run.reward", game.CurrentRewardEarned);
    golden::ExpectMatchesStored(state, "Arena");
}

}  // namespace
