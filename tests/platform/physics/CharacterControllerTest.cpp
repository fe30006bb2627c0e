/*
 * Walks one capsule character through small scenes and checks where it ends up, whether it stands
 * on the ground and what it touched. The fixture's constructor lays the ground and places the
 * character before each test, which then adds its own obstacles. Movement comes from explicit Move
 * calls, each followed by a physics step, and position, flags and velocity are read back
 * afterwards. Setting the transform is the other way to move it, and acts as a teleport.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CharacterController.h"

namespace engine::test {
namespace {

struct Visits : Component {
    std::vector<std::string> tags;
    void OnTriggerEnter(Collider& other) override { tags.push_back(other.tag()); }
};

class CharacterControllerTest : public PhysicsFixture {
protected:
    CharacterControllerTest() {
        Ground();
        // Starts 0.08 m up, the height the fall test also takes as the resting one: it counts a
        // drop from 3 m as 2.92 m.
        GameObject& player = Object("Player", {0.0f, 0.08f, 0.0f});
        player.tag = "Player";
        cc = player.AddComponent<CharacterController>();
        cc->center = {0.0f, 1.0f, 0.0f};  // origin at the feet
        Step();
    }
    // Moves for `seconds` at `velocity` (m/s), one Move per step, falling like a game character.
    void Walk(glm::vec3 velocity, float seconds) {
        // The cast drops any fraction, so a walk can be up to one step shorter than `seconds`.
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            // The fall is a steady 2 m/s that never builds up; it presses the character down in
            // each move, so that the grounded state is renewed and it follows the ground's height.
            cc->Move((velocity + glm::vec3(0.0f, -2.0f, 0.0f)) * kStep);
            Step();
        }
    }
    glm::vec3 Feet() const { return cc->transform().position(); }
    // `center` is the middle of the box, so one standing on the ground needs a y of half its
    // height. No Rigidbody is added, so it stays where it is put.
    BoxCollider& Block(glm::vec3 center, glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject& b = Object("Block", center);
        b.transform().SetRotation(rotation);
        auto* box = b.AddComponent<BoxCollider>();
        box->SetSize(size);
        return *box;
    }

    CharacterController* cc = nullptr;
};

TEST_F(CharacterControllerTest, FallsAndReportsGroundedOnLanding) {
    cc->transform().SetPosition({0.0f, 3.0f, 0.0f});
    float v = 0.0f;
    int steps = 0;
    glm::vec3 lastFreeVelocity(0.0f);
    // A 1 mm move in mid-air, so that isGrounded answers for the new height before the loop relies
    // on it.
    cc->Move({0.0f, -0.001f, 0.0f});
    EXPECT_FALSE(cc->isGrounded());
    while (!cc->isGrounded() && steps < 200) {
        v -= 9.81f * kStep;
        cc->Move({0.0f, v * kStep, 0.0f});
        // Kept only while airborne, since the landing move is cut short by the ground.
        if (!cc->isGrounded()) lastFreeVelocity = cc->velocity();
        Step();
        ++steps;
    }
    ASSERT_TRUE(cc->isGrounded());
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(Feet().y, cc->skinWidth, 0.01f);
    // About the time a 3 m fall takes.
    EXPECT_NEAR(static_cast<float>(steps) * kStep, std::sqrt(2.0f * 2.92f / 9.81f), 0.06f);
    // By now v includes the landing step's gravity; adding one step's worth back gives the speed
    // of the last free move.
    EXPECT_NEAR(lastFreeVelocity.y, v + 9.81f * kStep, 1e-3f);
}

struct StepCase {
    const char* name;
    float height;  // of a step whose face is at z = 2 (m); the step offset is 0.3
    bool climbed;
};

class CharacterControllerStepTest : public CharacterControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CharacterControllerStepTest, WalksUpAStepNoTallerThanItsStepOffsetAndIsStoppedByATallerOne) {
    const StepCase& c = GetParam();
    // The block spans z = 2 to 6. An unhindered walk covers 2 m/s * 2.5 s = 5 m and ends on top of
    // it, so passing z = 3 means the step was climbed.
    Block({0.0f, c.height / 2.0f, 4.0f}, {4.0f, c.height, 4.0f});
    Walk({0.0f, 0.0f, 2.0f}, 2.5f);
    if (c.climbed) {
        EXPECT_GT(Feet().z, 3.0f);
        EXPECT_NEAR(Feet().y, c.height + cc->skinWidth, 0.02f);
        EXPECT_TRUE(cc->isGrounded());
    } else {
        // Short of the face by the capsule's reach at the step's top edge, less on its round bottom.
        const float belowCentre = cc->skinWidth + cc->radius - c.height;
        // Pythagoras on the round bottom: with a radius of 0.5 and a skin of 0.08, a 0.4 m step
        // has its edge 0.18 m below the sphere's centre, giving a reach of about 0.466 m. An edge
        // at or above the centre meets the full radius.
        const float reach = belowCentre > 0.0f ? std::sqrt(cc->radius * cc->radius - belowCentre * belowCentre) : cc->radius;
        EXPECT_LT(Feet().z, 2.0f - reach + 0.01f);
        EXPECT_NEAR(Feet().y, cc->skinWidth, 0.02f);
        EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, CharacterControllerStepTest,
                         ::testing::Values(StepCase{"Kerb", 0.1f, true}, StepCase{"JustUnder", 0.28f, true},
                                           StepCase{"AtTheOffset", 0.3f, true}, StepCase{"JustOver", 0.33f, false},
                                           StepCase{"OverBySkin", 0.4f, false}, StepCase{"Tall", 0.5f, false},
                                           StepCase{"Knee", 0.8f, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Block({2.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 40.0f});  // wall face at x = 2
    // Unhindered, this would go 4 m along each axis; the wall is long enough not to be walked
    // around.
    Walk({2.0f, 0.0f, 2.0f}, 2.0f);
    EXPECT_NEAR(Feet().x, 2.0f - cc->radius - cc->skinWidth, 0.02f);
    // Blocked sideways, it keeps the part of the move along the wall.
    EXPECT_GT(Feet().z, 3.5f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, StopsBeforeASlopeSteeperThanItsLimitButWalksUpAGentleOne) {
    // Ramps rising along +z from z = 2: one of 60 degrees, and beside it one of 30.
    auto ramp = [&](float x, float degrees) {
        const glm::quat tilt = Euler(-degrees, 0.0f, 0.0f);
        const glm::vec3 normal = tilt * glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 along = tilt * glm::vec3(0.0f, 0.0f, 1.0f);
        // Half the thickness back along the normal puts the top face through z = 2 at ground
        // level. Shifting 4 m along a 10 m ramp leaves its lowest metre buried, so there is no lip
        // to climb.
        Block(glm::vec3(x, 0.0f, 2.0f) - normal * 0.5f + along * 4.0f, {3.0f, 1.0f, 10.0f}, tilt);
    };
    ramp(0.0f, 60.0f);
    ramp(10.0f, 30.0f);
    Step();
    Walk({0.0f, 0.0f, 2.0f}, 3.0f);
    EXPECT_LT(Feet().z, 2.2f);
    EXPECT_LT(Feet().y, 0.35f);

    cc->transform().SetPosition({10.0f, 0.08f, 0.0f});
    Walk({0.0f, 0.0f, 2.0f}, 3.0f);
    EXPECT_GT(Feet().z, 4.5f);
    // At z = 4.5 the 30 degree face is 2.5 * tan(30°), about 1.44 m, high, so 1 m leaves some
    // slack.
    EXPECT_GT(Feet().y, 1.0f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, TeleportsWhenItsTransformIsSetAndVisitsTriggers) {
    GameObject& zone = Object("Zone", {20.0f, 1.0f, 0.0f});
    auto* box = zone.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({3.0f, 2.0f, 3.0f});
    auto* visits = zone.AddComponent<Visits>();
    cc->transform().SetPosition({20.0f, 0.08f, 0.0f});
    Walk(glm::vec3(0.0f), 0.1f);
    EXPECT_NEAR(Feet().x, 20.0f, 1e-4f);
    // Comparing the whole list also rules out a second enter for the same visit.
    EXPECT_EQ(visits->tags, std::vector<std::string>{"Player"});
    // Rays see the character too.
    RaycastHit hit;
    // Triggers are ignored because the zone's own box lies in the ray's way.
    ASSERT_TRUE(Physics::Raycast({20.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), cc);
}

TEST_F(CharacterControllerTest, VelocityIsTheLastMoveOverTheFrameTime) {
    Walk({1.5f, 0.0f, 0.0f}, 0.5f);
    // Only x is compared, as the ground stops the downward part that Walk adds.
    EXPECT_NEAR(cc->velocity().x, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
