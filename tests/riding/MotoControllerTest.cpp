// The bike step's own rules, on bikes in the test-ride scene.
#include <cmath>
#include <vector>

#include "GameFakes.h"
#include "RideFixture.h"
#include "game/UIManager.h"
#include "platform/core/Debug.h"
#include "scenes/prefabs/BikePrefab.h"

namespace ridetest {
namespace {

using engine::KeyCode;
using TarvelScripts::MotoController;

constexpr double kStep = 0.02;  // one fixed step per frame

// Holds a body at a set velocity at the start of every step, before the bike reads it.
struct VelocityPin : engine::Component {
    engine::Ref<engine::Rigidbody> body;
    glm::vec3 velocity{0.0f};
    int ExecutionOrder() const override { return -1000; }
    void FixedUpdate() override {
        if (body) body->SetVelocity(velocity);
    }
};

MotoController* Spawn(bool isAI, glm::vec3 at, float heading = 0.0f) {
    scenes::BikePrefabOptions o;
    o.isAI = isAI;
    o.visuals = false;
    return scenes::SpawnBike(o, at, heading)->GetComponent<MotoController>();
}

TEST_F(RideFixture, NewBikeCutsDriveOnItsSecondStepForAGearChange) {
    Load();
    MotoController* bike = Spawn(true, {20.0f, 0.0f, 0.0f});
    bike->engineSettings.currentGear = 3;  // a scene value, kept until the first change ends
    std::vector<int> gears;
    for (int i = 0; i < 14; ++i) {
        bike->rawCustomAccelerationAxis = 1.0f;
        bike->customAccelerationAxis = 1.0f;
        engine_.Tick(kStep);
        gears.push_back(bike->engineSettings.currentGear);
    }
    EXPECT_EQ(gears[0], 3);
    // From the second step, 0.15 s (7 or 8 steps) without drive, then gear 1.
    const auto cut = std::count(gears.begin(), gears.end(), 0);
    EXPECT_GE(cut, 7);
    EXPECT_LE(cut, 8);
    EXPECT_EQ(gears[1], 0);
    EXPECT_EQ(gears.back(), 1);
    // The body push is not cut: the bike got going during the cut.
    EXPECT_GT(glm::length(bike->rb->velocity()), 0.3f);
}

TEST_F(RideFixture, StuckAgainstTheWallFailsOnceAndReleaseResets) {
    scenes::TestRideOptions o;
    o.start = scenes::testride::kWallCenter + glm::vec3(0.0f, -1.5f, -1.8f);
    Load(o);
    auto* game = AddManager<RecordingGameManager>("Game");
    engine::LogCapture log;
    Hold(KeyCode::W, true);
    Run(4.0);
    EXPECT_LT(Speed(), 0.2f);
    ASSERT_EQ(game->failures.size(), 1u);
    EXPECT_EQ(game->failures[0], FailScenario::Stuck);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Bike is stuck!"), 1u);
    EXPECT_TRUE(bike().isStuck);
    Hold(KeyCode::W, false);
    engine_.Tick(kStep);  // the released button drops the raw input to 0 at once
    EXPECT_FALSE(bike().isStuck);
    EXPECT_FLOAT_EQ(bike().stuckTimer, 0.0f);
}

TEST_F(RideFixture, SpeedReadoutRoundsHalfToEvenAndSpeedingStartsAChaseInTheCity) {
    Load();
    auto* game = AddManager<RecordingGameManager>("Game");
    auto* police = game->gameObject().AddComponent<RecordingPoliceHandler>();
    game->OpenWorldMode = true;
    game->PoliceHandler = police;
    auto* pin = bike().gameObject().AddComponent<VelocityPin>();
    pin->body = bike().rb;

    // The speed whose single-precision km/h is exactly 70.5.
    float half = 70.5f / 3.6f;
    while (half * 3.6f < 70.5f) half = std::nextafter(half, 100.0f);
    while (half * 3.6f > 70.5f) half = std::nextafter(half, 0.0f);
    ASSERT_EQ(half * 3.6f, 70.5f);

    struct Case {
        float speed;
        const char* shown;
        bool chase;
    } const cases[] = {{70.4f / 3.6f, "70", false}, {half, "70", false}, {71.1f / 3.6f, "71", true}, {0.0f, "0", false}};
    for (const Case& c : cases) {
        police->starts.clear();
        pin->velocity = {0.0f, 0.0f, c.speed};
        engine_.Tick(kStep);
        EXPECT_EQ(UIManager::Instance->SpeedText->text, c.shown) << c.speed;
        EXPECT_EQ(!police->starts.empty(), c.chase) << c.speed;
        if (c.chase) {
            EXPECT_EQ(police->starts.front(), "Overspeeding");
        }
    }
    // On the track the same speed starts nothing.
    game->OpenWorldMode = false;
    police->starts.clear();
    pin->velocity = {0.0f, 0.0f, 25.0f};
    engine_.Tick(kStep);
    EXPECT_TRUE(police->starts.empty());
}

TEST_F(RideFixture, AiBikeNeverAppliesTheGameRules) {
    Load();
    auto* game = AddManager<RecordingGameManager>("Game");
    auto* police = game->gameObject().AddComponent<RecordingPoliceHandler>();
    game->OpenWorldMode = true;
    game->PoliceHandler = police;
    UIManager::Instance->SpeedText->text = "untouched";
    bike().gameObject().SetActive(false);  // only the AI bike rides

    MotoController* ai = Spawn(true, scenes::testride::kWallCenter + glm::vec3(0.0f, -1.5f, -1.8f));
    Run(4.0, [&] {
        ai->rawCustomAccelerationAxis = 1.0f;  // as the AI bridge writes it
        ai->customAccelerationAxis = 1.0f;
    });
    EXPECT_LT(glm::length(ai->rb->velocity()), 0.2f);
    EXPECT_TRUE(game->failures.empty());
    EXPECT_FALSE(ai->isStuck);
    EXPECT_EQ(UIManager::Instance->SpeedText->text, "untouched");

    auto* pin = ai->gameObject().AddComponent<VelocityPin>();
    pin->body = ai->rb;
    pin->velocity = {0.0f, 0.0f, 30.0f};
    Run(0.5);
    EXPECT_TRUE(police->starts.empty());
}

TEST_F(RideFixture, KeyboardDrivesOnlyBikesWithoutTouchControlsOrAi) {
    Load();
    MotoController* keyboard = Spawn(false, {20.0f, 0.0f, 0.0f});
    MotoController* ai = Spawn(true, {-20.0f, 0.0f, 0.0f});
    Run(0.5);
    Hold(KeyCode::D, true);
    Hold(KeyCode::W, true);
    Hold(KeyCode::Z, true);
    Hold(KeyCode::LeftShift, true);
    engine_.Tick(0.1);
    // Keyboard bike: steer and lean rise by the steering sensitivity per second, throttle by 1.
    EXPECT_NEAR(keyboard->customSteerAxis, keyboard->steerControls.x * 0.1f, 1e-4f);
    EXPECT_NEAR(keyboard->customLeanAxis, keyboard->steerControls.x * 0.1f, 1e-4f);
    EXPECT_NEAR(keyboard->customAccelerationAxis, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(keyboard->rawCustomAccelerationAxis, 1.0f);
    EXPECT_TRUE(keyboard->stoppieInput);
    EXPECT_TRUE(keyboard->wheelieInput);
    // AI bike: the keyboard never reaches it, not even the stoppie key.
    EXPECT_FLOAT_EQ(ai->customSteerAxis, 0.0f);
    EXPECT_FLOAT_EQ(ai->rawCustomAccelerationAxis, 0.0f);
    EXPECT_FALSE(ai->stoppieInput);
    EXPECT_FALSE(ai->wheelieInput);
    // The touch bike hears the keys only through its on-screen buttons (touch scale 2).
    EXPECT_FLOAT_EQ(bike().rawCustomAccelerationAxis, 2.0f);

    // Releasing the steer lets it fall back by the gravity per second.
    Hold(KeyCode::D, false);
    const float before = keyboard->customSteerAxis;
    engine_.Tick(0.05);
    EXPECT_NEAR(keyboard->customSteerAxis, std::max(0.0f, before - keyboard->steerControls.y * 0.05f), 1e-4f);
}

}  // namespace
}  // namespace ridetest
