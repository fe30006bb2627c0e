// A headless ride with a fixed input timeline ends in exactly the same state every time.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/app/LaunchOptions.h"
#include "platform/app/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "scenes/TestRideScene.h"

namespace {

// Holds the final pose and compares it byte by byte, so the check is stricter than comparing
// floats: 0.0 and -0.0 count as different, and a drift in the last bit fails the test.
struct Snapshot {
    glm::vec3 position;
    glm::quat rotation;
    bool operator==(const Snapshot& o) const {
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0;
    }
};

// Throttle, a steer to the right, a wheelie, then the brake: touches gears, joints and contacts.
Snapshot RideOnce() {
    // These four calls clear state that outlives an engine, such as stored preferences, held keys
    // and registered scenes. They run before the new engine is built, so the second ride does not
    // start from what the first one left.
    engine::PlayerPrefs::Close();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::SceneManager::ClearRegistry();
    engine::Engine engine;
    engine::InstallPlatformModules(engine, false, engine::LaunchOptions{});  // as a headless game run
    scenes::TestRideOptions options;
    options.visuals = false;
    engine::SceneManager::Register(6, "TestRide", [options](engine::Scene& s) { scenes::BuildTestRideWith(s, options); });
    engine::SceneManager::LoadScene("TestRide");
    struct Step {
        int frame;
        engine::KeyCode key;
        bool down;
    };
    // Frames count sixtieths of a second, so W goes down after 0.5 s and is held for 400 frames.
    // At frame 430 the release of W and the press of S are fed in table order, before the same
    // tick.
    const Step timeline[] = {{30, engine::KeyCode::W, true},          {200, engine::KeyCode::D, true},
                             {260, engine::KeyCode::D, false},        {320, engine::KeyCode::LeftShift, true},
                             {420, engine::KeyCode::LeftShift, false}, {430, engine::KeyCode::W, false},
                             {430, engine::KeyCode::S, true}};
    for (int frame = 0; frame < 600; ++frame) {
        for (const Step& s : timeline) {
            if (s.frame == frame) engine::Input::FeedKey(s.key, s.down);
        }
        // The step is a constant, not wall-clock time, so machine speed cannot alter the ride; 600
        // ticks make 10 s.
        engine.Tick(1.0 / 60.0);
    }
    engine::GameObject* bike = engine::GameObject::Find("PlayerBike");
    Snapshot snap{bike->transform().position(), bike->transform().rotation()};
    engine::Input::Reset();
    engine::EventSystem::Reset();
    return snap;
}

}  // namespace

TEST(DeterminismTest, TheSameRideEndsInTheSameStateBitForBit) {
    Snapshot first = RideOnce();
    Snapshot second = RideOnce();
    // Two bikes that never moved would also match, so this guards against an empty pass.
    EXPECT_GT(glm::length(first.position), 20.0f) << "the ride must actually go somewhere";
    EXPECT_TRUE(first == second) << "first (" << first.position.x << ", " << first.position.z << ") second ("
                                 << second.position.x << ", " << second.position.z << ")";
}
