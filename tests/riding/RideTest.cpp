// Rides in the test-ride scene with scripted keys, through the on-screen controls the keys
// press, as a player at a keyboard would.
#include <algorithm>
#include <cmath>
#include <set>

#include "RideFixture.h"
#include "platform/physics/Physics.h"
#include "riding/MotoPerfectMouseLook.h"

namespace ridetest {
namespace {

using engine::KeyCode;

TEST_F(RideFixture, FullThrottleClimbsThroughTheGearsOnTheFlat) {
    Load();
    std::set<int> gears;
    Hold(KeyCode::W, true);
    Run(10.0, [&] { gears.insert(bike().engineSettings.currentGear); });
    gears.erase(0);  // the cut during a change
    EXPECT_GE(gears.size(), 4u);
    EXPECT_GT(Speed(), 20.0f);
    EXPECT_LT(Speed(), 31.0f);  // no drive above the top speed
    EXPECT_LT(Tilt(), 3.0f);
}

TEST_F(RideFixture, BrakingFromTwentyStopsWithinFortyMetres) {
    Load();
    Hold(KeyCode::W, true);
    ASSERT_TRUE(RunUntil(15.0, [&] { return Speed() >= 20.0f; }));
    Hold(KeyCode::W, false);
    Hold(KeyCode::S, true);
    const glm::vec3 from = Position();
    ASSERT_TRUE(RunUntil(10.0, [&] { return ForwardSpeed() <= 0.0f; }));
    EXPECT_LT(glm::length(Position() - from), 40.0f);
}

TEST_F(RideFixture, HeldSteerTurnsNinetyDegreesWithoutFalling) {
    Load();
    Hold(KeyCode::W, true);
    ASSERT_TRUE(RunUntil(10.0, [&] { return Speed() >= 10.0f; }));
    const glm::vec3 startForward = bike().transform().forward();
    float worstTilt = 0.0f;
    Hold(KeyCode::D, true);
    const bool turned = RunUntil(6.0, [&] {
        worstTilt = std::max(worstTilt, Tilt());
        return glm::dot(bike().transform().forward(), startForward) <= 0.0f;  // 90 degrees or more
    });
    EXPECT_TRUE(turned);
    // A right turn: the bike now faces to the right of where it started.
    const glm::vec3 startRight(startForward.z, 0.0f, -startForward.x);
    EXPECT_GT(glm::dot(bike().transform().forward(), startRight), 0.5f);
    EXPECT_LT(worstTilt, 40.0f);
    EXPECT_GT(bike().transform().up().y, 0.8f);
}

// Full steer held from a straight line with the speed kept up: gentle at 60 km/h, still quick
// enough for a street corner at 35 km/h.
TEST_F(RideFixture, SteeringAtSpeedIsGentleWhileAStreetCornerStaysQuick) {
    struct Case {
        float speed;         // held while steering (m/s)
        float afterOneSecond;  // at most this heading change 1 s into the steer (degrees)
        float ninetyWithin;  // a 90 degree turn within this many seconds (0: not asked)
    };
    const Case cases[] = {
        {60.0f / 3.6f, 40.0f, 0.0f},
        {35.0f / 3.6f, 90.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Load();
        Hold(KeyCode::W, true);
        ASSERT_TRUE(RunUntil(20.0, [&] { return Speed() >= c.speed; }));
        const float start = Heading();
        auto turned = [&] { return std::abs(std::remainder(Heading() - start, 360.0f)); };
        float atOneSecond = 0.0f;
        float ninetyAt = 0.0f;
        float worstTilt = 0.0f;
        int frames = 0;
        Hold(KeyCode::D, true);
        Run(2.0, [&] {
            ++frames;
            Hold(KeyCode::W, Speed() < c.speed);
            if (frames == 60) atOneSecond = turned();
            if (ninetyAt == 0.0f && turned() >= 90.0f) ninetyAt = static_cast<float>(frames * kFrame);
            worstTilt = std::max(worstTilt, Tilt());
        });
        Hold(KeyCode::D, false);
        Hold(KeyCode::W, false);
        Run(2.0, [&] { worstTilt = std::max(worstTilt, Tilt()); });
        EXPECT_LE(atOneSecond, c.afterOneSecond);
        if (c.ninetyWithin > 0.0f) {
            EXPECT_GT(ninetyAt, 0.0f) << "never turned 90 degrees";
            EXPECT_LE(ninetyAt, c.ninetyWithin);
        }
        EXPECT_LT(worstTilt, 35.0f) << "leans, does not fall";
        EXPECT_GT(bike().transform().up().y, 0.95f) << "upright again once the steer is let go";
        engine::SceneManager::LoadScene("TestRide");
    }
}

TEST_F(RideFixture, RampJumpFliesAndLandsUpright) {
    scenes::TestRideOptions options;
    options.start = scenes::testride::kRampFoot + glm::vec3(0.0f, 0.0f, -45.0f);
    Load(options);
    Hold(KeyCode::W, true);
    float airTime = 0.0f;
    float peak = 0.0f;
    Run(9.0, [&] {
        if (bike().isAirborne) airTime += static_cast<float>(kFrame);
        peak = std::max(peak, Position().y);
    });
    EXPECT_GT(airTime, 0.5f);
    EXPECT_GT(peak, 2.0f);
    EXPECT_FALSE(bike().isAirborne);
    EXPECT_NEAR(Position().y, 0.0f, 0.1f);  // back on the flat beyond the ramp
    EXPECT_LT(Tilt(), 5.0f);
    EXPECT_GT(Speed(), 10.0f);  // still riding
}

// The ramp is solid down to the ground: nothing rides under its lip, from the side or behind.
TEST_F(RideFixture, TheRampIsASolidWedgeToTheGround) {
    using namespace scenes::testride;
    Load({.start = {0.0f, 0.0f, -100.0f}});
    const float slope = glm::radians(kRampSlopeDegrees);
    const float side = kRampFoot.x + kRampWidth * 0.5f;
    const float lipZ = kRampFoot.z + kRampLength * std::cos(slope);
    engine::RaycastHit hit;
    for (float height : {0.3f, 1.0f}) {
        // Along the ramp wherever its top stands above the ray: the ray meets its side face.
        for (float z = kRampFoot.z + height / std::tan(slope) + 0.5f; z < lipZ; z += 1.0f) {
            SCOPED_TRACE(z);
            ASSERT_TRUE(engine::Physics::Raycast({side + 5.0f, height, z}, {-1.0f, 0.0f, 0.0f}, hit, 10.0f));
            EXPECT_NEAR(hit.point.x, side, 0.05f);
        }
        // From behind: the back stands just beyond the lip.
        ASSERT_TRUE(engine::Physics::Raycast({kRampFoot.x, height, lipZ + 10.0f}, {0.0f, 0.0f, -1.0f}, hit, 20.0f));
        EXPECT_GT(hit.point.z, lipZ - 0.05f);
        EXPECT_LT(hit.point.z, lipZ + 1.0f);
    }
}

// Whether the main camera stands clear of every collider, with nothing between it and the bike.
::testing::AssertionResult CameraClear(const TarvelScripts::MotoController& bike) {
    const glm::vec3 eye = engine::GameObject::FindWithTag("MainCamera")->transform().position();
    if (engine::Physics::CheckSphere(eye, 0.1f, engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        return ::testing::AssertionFailure() << "the camera is inside something";
    }
    const glm::vec3 pivot = bike.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 way = eye - pivot;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(pivot, glm::normalize(way), hit, glm::length(way), engine::Physics::DefaultRaycastLayers,
                                 engine::QueryTriggerInteraction::Ignore)) {
        return ::testing::AssertionFailure() << "the view is blocked by " << hit.gameObject->name;
    }
    return ::testing::AssertionSuccess();
}

// The chase camera never ends up inside or behind the ramp or the wall.
TEST_F(RideFixture, TheChaseCameraStaysOutOfTheRampAndTheWall) {
    using namespace scenes::testride;
    // Over the ramp: the camera trails the bike past the lip and the wedge's back.
    Load({.start = kRampFoot + glm::vec3(0.0f, 0.0f, -45.0f)});
    Hold(KeyCode::W, true);
    int blocked = 0;
    Run(9.0, [&] { blocked += CameraClear(bike()) ? 0 : 1; });
    EXPECT_EQ(blocked, 0) << "frames with the camera in or behind the ramp";
    EXPECT_TRUE(CameraClear(bike()));
    Hold(KeyCode::W, false);

    // Backed up to the wall: the camera would stand in it, 4.5 m behind the bike.
    Load({.start = kWallCenter + glm::vec3(0.0f, -1.5f, -2.5f), .heading = 180.0f});
    Run(2.0);
    EXPECT_TRUE(CameraClear(bike()));
}

// Ridden flat out at the ground's far end, the bike meets the edge and stays on the ground.
TEST_F(RideFixture, TheGroundsEdgeStopsABikeFromRidingOffIt) {
    using namespace scenes::testride;
    const float edge = kGroundSize * 0.5f;
    Load({.start = {0.0f, 0.0f, edge - 120.0f}});
    Hold(KeyCode::W, true);
    float lowest = 0.0f;
    float farthest = 0.0f;
    Run(12.0, [&] {
        lowest = std::min(lowest, Position().y);
        farthest = std::max(farthest, Position().z);
    });
    EXPECT_GT(farthest, edge - 5.0f) << "reached the edge";
    EXPECT_LT(farthest, edge);
    EXPECT_GT(lowest, -0.5f) << "never fell off";
    EXPECT_LT(Speed(), 31.0f);
}

// The mouse turns the chase camera only while its right button is held, so moving the pointer
// to an on-screen control leaves the view alone.
TEST_F(RideFixture, TheMouseLooksOnlyWhileTheRightButtonIsHeld) {
    Load();
    auto* look = engine::GameObject::FindWithTag("MainCamera")->GetComponent<TarvelScripts::MotoPerfectMouseLook>();
    ASSERT_NE(look, nullptr);
    const engine::Transform& view = look->transform();
    const glm::vec3 before = view.forward();
    Run(0.5, [] { engine::Input::FeedMouseMotion(40.0f, -25.0f); });
    EXPECT_FALSE(look->movement);
    EXPECT_GT(glm::dot(view.forward(), before), 0.999f) << "the view stayed";

    engine::Input::FeedMouseButton(1, true);
    Run(0.5, [] { engine::Input::FeedMouseMotion(40.0f, 0.0f); });
    EXPECT_TRUE(look->movement);
    EXPECT_LT(glm::dot(view.forward(), before), 0.95f) << "the view turned";
    engine::Input::FeedMouseButton(1, false);
}

TEST_F(RideFixture, WheelieAtEightMetresPerSecondCountsAndPaysCash) {
    Load();
    Hold(KeyCode::W, true);
    ASSERT_TRUE(RunUntil(10.0, [&] { return Speed() >= 8.0f; }));
    Hold(KeyCode::W, false);
    Hold(KeyCode::LeftShift, true);
    float highestNose = 0.0f;
    float longest = 0.0f;
    Run(3.5, [&] {
        highestNose = std::min(highestNose, bike().GetPitchAngle());
        longest = std::max(longest, stunts().stuntTime);
    });
    Hold(KeyCode::LeftShift, false);
    ASSERT_TRUE(RunUntil(3.0, [&] { return !stunts().isWheelieActive; }));
    EXPECT_LT(highestNose, -20.0f);  // the front came up
    EXPECT_GT(longest, 2.0f);
    EXPECT_GT(GameManager::BestStuntTime(), 2.0f);
    EXPECT_GT(engine::PlayerPrefs::GetInt("Cash"), 4);  // > 2 s × 2.25
    EXPECT_EQ(GameManager::Cash(), engine::PlayerPrefs::GetInt("Cash"));
    EXPECT_LT(Tilt(), 5.0f);
}

TEST_F(RideFixture, StoppieAtSpeedLiftsTheRearAndKeepsItsLine) {
    Load();
    Hold(KeyCode::W, true);
    ASSERT_TRUE(RunUntil(10.0, [&] { return Speed() >= 16.0f; }));
    Hold(KeyCode::W, false);
    const glm::vec3 travel = bike().transform().forward();
    Hold(KeyCode::Z, true);
    float lowestNose = 0.0f;
    float longest = 0.0f;
    Run(2.0, [&] {
        lowestNose = std::max(lowestNose, bike().GetPitchAngle());
        longest = std::max(longest, stunts().stuntTime);
    });
    Hold(KeyCode::Z, false);
    Run(2.0);
    EXPECT_GT(lowestNose, 4.0f);
    EXPECT_GT(longest, 1.0f);
    // The stoppie brake stops at 0 and never throws the bike backwards; the tail stays behind.
    EXPECT_GT(glm::dot(body().velocity(), travel), 0.0f);
    EXPECT_GT(glm::dot(bike().transform().forward(), travel), 0.95f);
    EXPECT_EQ(GameManager::Cash(), 0);  // a stoppie earns no cash
    EXPECT_GT(GameManager::BestStuntTime(), 1.0f);  // but can set the best stunt time
    EXPECT_LT(Tilt(), 5.0f);
}

}  // namespace
}  // namespace ridetest
