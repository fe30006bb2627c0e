// The four-wheel AI car on its wheel colliders: it drives to a target, stops there, and
// backs out of a wall it has run into.
#include <gtest/gtest.h>

#include <cmath>

#include "AiFixture.h"
#include "ai/DemoVehicleController.h"
#include "platform/core/Prefab.h"
#include "scenes/prefabs/DemoCarPrefab.h"

namespace aitest {
namespace {

class DemoCarDriveTest : public AiFixture {
protected:
    DemoCarDriveTest() {
        Wall({0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f}).tag = "Ground";
        scenes::DemoCarOptions options;
        options.visuals = false;
        car_ = engine::Instantiate(scenes::MakeDemoCarPrefab(options), glm::vec3(0.0f, 0.05f, 0.0f));
        driver_ = car_->GetComponent<AIVehicleController>();
        Run(1.0f);  // settle on the springs
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) Tick();
    }
    float Speed() const { return glm::length(car_->GetComponent<engine::Rigidbody>()->velocity()); }
    glm::vec3 Position() const { return car_->transform().position(); }

    engine::GameObject* car_ = nullptr;
    AIVehicleController* driver_ = nullptr;
};

TEST_F(DemoCarDriveTest, DrivesToItsTargetAndStopsThere) {
    ASSERT_NE(driver_, nullptr);
    EXPECT_LT(std::abs(Position().y - 0.0f), 0.1f);
    const glm::vec3 goal(30.0f, 0.0f, 60.0f);
    driver_->SetTarget(&Marker(goal));
    float fastest = 0.0f;
    for (int i = 0; i < 20 * 50; ++i) {
        Tick();
        fastest = std::max(fastest, Speed());
    }
    EXPECT_GT(fastest, 8.0f);
    EXPECT_LT(glm::distance(glm::vec2(Position().x, Position().z), glm::vec2(goal.x, goal.z)), 3.0f);
    EXPECT_LT(Speed(), 0.5f);
    EXPECT_GT(car_->transform().up().y, 0.95f);
}

TEST_F(DemoCarDriveTest, BacksOutOfAWallAndDrivesOn) {
    // A wall across the way, the target beyond it: the car runs in, gets stuck, reverses.
    Wall({0.0f, 1.0f, 12.0f}, {12.0f, 2.0f, 1.0f});
    driver_->SetTarget(&Marker({14.0f, 0.0f, 40.0f}));
    bool reversed = false;
    float closestToGoal = 1e9f;
    for (int i = 0; i < 40 * 50; ++i) {
        Tick();
        reversed = reversed || driver_->isTakingReverse;
        closestToGoal = std::min(closestToGoal, glm::distance(Position(), glm::vec3(14.0f, Position().y, 40.0f)));
    }
    EXPECT_TRUE(reversed);
    EXPECT_LT(closestToGoal, 3.0f);
}

}  // namespace
}  // namespace aitest
