// A track AI rider on a flat test ground: it backs out of a wall it has run into and rides on,
// and it passes a bike parked on its line without touching it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "AiFixture.h"
#include "ai/ContextSteering.h"
#include "ai/PathProgressTracker.h"
#include "platform/core/Prefab.h"
#include "scenes/prefabs/AiRiderPrefab.h"
#include "scenes/prefabs/BikePrefab.h"

namespace aitest {
namespace {

using OrvaneVehicleAi::PathProgressTracker;

class AiRiderTest : public AiFixture {
protected:
    AiRiderTest() {
        engine::GameObject& ground = Wall({0.0f, -0.5f, 200.0f}, {200.0f, 1.0f, 600.0f});
        ground.tag = "Ground";
        path_ = std::make_shared<engine::SplineContainer>();
        path_->SetSpline(engine::Spline(std::vector<glm::vec3>{{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 490.0f}}));
    }

    engine::GameObject& Rider(glm::vec3 at, float yaw, bool seated = false) {
        scenes::AiRiderOptions options;
        options.path = path_;
        options.visuals = false;
        options.rider = seated;
        engine::GameObject* go = engine::Instantiate(scenes::MakeAiRiderPrefab(options), at, engine::Euler(0.0f, yaw, 0.0f));
        go->GetComponent<PathProgressTracker>()->loopCircuit = false;
        return *go;
    }
    static AIVehicleController& Driver(engine::GameObject& rider) { return *rider.GetComponent<AIVehicleController>(); }

    void Run(float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Tick();
            if (each) each();
        }
    }

    std::shared_ptr<engine::SplineContainer> path_;
};

class AloneTest : public AiRiderTest, public ::testing::WithParamInterface<bool> {};

// Alone on the ground, from the grid to racing speed, a rider's own bike and seated rider are
// never danger: not to its fan of casts, nor to its ray sensors.
TEST_P(AloneTest, SeesNoDangerFromItsOwnBike) {
    const bool context = GetParam();
    engine::GameObject& rider = Rider({0.0f, 0.0f, 0.0f}, 0.0f, true);
    if (!context) Driver(rider).RemoveContextBasedSteering();
    int frame = 0;
    int firstDanger = -1;
    float fastest = 0.0f;
    Run(12.0f, [&] {
        const AIVehicleController& d = Driver(rider);
        bool danger = d.obstacleInPath;
        if (context) {
            const OrvaneVehicleAi::ContextSteering& cs = *d.contextSteering;
            danger = cs.vehicleInPath || cs.obstacleInPath ||
                     std::any_of(cs.danger_otherVehicle.begin(), cs.danger_otherVehicle.end(), [](float w) { return w != 0.0f; });
        }
        if (danger && firstDanger < 0) firstDanger = frame;
        fastest = std::max(fastest, glm::length(rider.GetComponent<engine::Rigidbody>()->velocity()));
        ++frame;
    });
    EXPECT_EQ(firstDanger, -1) << "danger seen from the first frame on";
    EXPECT_GT(fastest, 15.0f) << "rode up to speed";
}

INSTANTIATE_TEST_SUITE_P(Steering, AloneTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ContextSteering" : "RaySensors"; });

// The line of sight starts at the bike's own position, among its wheels, body and rider: they
// hide no target, ahead, behind, up or down a slope.
TEST_F(AiRiderTest, OwnBikeHidesNoTarget) {
    engine::GameObject& rider = Rider({0.0f, 0.0f, 0.0f}, 0.0f, true);
    Run(1.0f);
    AIVehicleController& d = Driver(rider);
    for (glm::vec3 local : {glm::vec3(0.0f, 0.0f, 30.0f), glm::vec3(0.0f, 2.0f, 20.0f), glm::vec3(0.0f, -1.0f, 20.0f),
                            glm::vec3(0.0f, 0.5f, -20.0f), glm::vec3(0.0f, 1.5f, 3.0f)}) {
        d.target = &Marker(rider.transform().TransformPoint(local));
        d.CheckTargetInVision();
        EXPECT_TRUE(d.isTargetInVision) << local.y << " up, " << local.z << " ahead";
    }
}

TEST_F(AiRiderTest, BacksOutOfAWallAndRidesOn) {
    // Ridden nose first into a wall beside its line, then handed back to its driver.
    Wall({3.5f, 1.0f, 5.0f}, {1.0f, 2.0f, 40.0f});
    engine::GameObject& rider = Rider({0.0f, 0.0f, 0.0f}, 85.0f);
    Driver(rider).OverrideInput(0.6f, 0.0f, 0.0f);
    Run(2.0f);
    EXPECT_GT(rider.transform().position().x, 1.5f) << "at the wall";
    Driver(rider).ResetInputOverride();
    bool reversed = false;
    bool fell = false;
    Run(40.0f, [&] {
        reversed = reversed || Driver(rider).isTakingReverse;
        fell = fell || rider.transform().up().y < 0.5f;
    });
    EXPECT_TRUE(reversed);
    EXPECT_FALSE(fell);
    EXPECT_GT(rider.transform().position().z, 150.0f) << "rides on along its line";
    EXPECT_LT(std::abs(rider.transform().position().x), 3.0f);
}

class ParkedBikeTest : public AiRiderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParkedBikeTest, PassesABikeParkedOnItsLine) {
    const bool context = GetParam();
    engine::GameObject& rider = Rider({0.0f, 0.0f, 0.0f}, 0.0f);
    if (!context) {
        // The ray sensors and the path rules' avoidance instead of context steering.
        Driver(rider).RemoveContextBasedSteering();
    }
    scenes::BikePrefabOptions parkedOptions;
    parkedOptions.isAI = true;  // nobody rides it
    parkedOptions.visuals = false;
    parkedOptions.rider = false;
    engine::GameObject* parked = scenes::SpawnBike(parkedOptions, {0.0f, 0.0f, 90.0f}, 0.0f);
    Run(1.0f);
    const glm::vec3 parkedAt = parked->transform().position();
    float closest = 1e9f;
    float fastestNear = 0.0f;
    Run(25.0f, [&] {
        const float gap = glm::distance(rider.transform().position(), parked->transform().position());
        closest = std::min(closest, gap);
        if (gap < 10.0f) fastestNear = std::max(fastestNear, glm::length(rider.GetComponent<engine::Rigidbody>()->velocity()));
    });
    EXPECT_GT(rider.transform().position().z, 200.0f);
    EXPECT_GT(fastestNear, 8.0f) << "passed at speed, not crawling";
    EXPECT_GT(closest, 0.75f) << "wheels (0.68 m wide) never side by side";
    EXPECT_LT(glm::distance(parked->transform().position(), parkedAt), 0.05f) << "never touched";
    EXPECT_GT(rider.transform().up().y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Steering, ParkedBikeTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ContextSteering" : "RaySensors"; });

}  // namespace
}  // namespace aitest
