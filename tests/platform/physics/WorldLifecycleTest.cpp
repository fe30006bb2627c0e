/*
 * Checks that bodies, colliders and joints enter and leave the physics world correctly as scenes
 * load and objects are destroyed or switched off. Each test changes an object's life, steps the
 * world, and then looks for the effect through positions, callbacks or queries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"

namespace engine::test {
namespace {

class WorldLifecycleTest : public PhysicsFixture {
protected:
    // The scene registry is static and outlives a test, so it is emptied on both sides to keep
    // scenes from leaking between tests.
    WorldLifecycleTest() { SceneManager::ClearRegistry(); }
    ~WorldLifecycleTest() override { SceneManager::ClearRegistry(); }
};

struct Landing : Component {
    int enters = 0;
    bool destroySelf = false;
    void OnCollisionEnter(const Collision&) override {
        ++enters;
        // Destroys the object while its own collision message is still being delivered.
        if (destroySelf) Destroy(&gameObject());
    }
};

TEST_F(WorldLifecycleTest, BodiesKeptAcrossALoadMeetTheNewScene) {
    SceneManager::Register(0, "First", [](Scene&) {});
    SceneManager::Register(1, "Second", [](Scene&) {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    });
    SceneManager::LoadScene(0);
    Step();
    Rigidbody& ball = Ball({0.0f, 5.0f, 0.0f});
    auto* landing = ball.gameObject().AddComponent<Landing>();
    // Must come before the second load, or the ball and the log that is read at the end would go
    // with the first scene.
    DontDestroyOnLoad(&ball.gameObject());
    Step(5);
    SceneManager::LoadScene(1);
    Step(150);
    // The ground's top is at -0.5 + 0.5 = 0, so the ball rests at its radius, 0.5. Resting contact
    // must not count as further enters.
    EXPECT_EQ(landing->enters, 1);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(WorldLifecycleTest, DestroyingABodyInItsOwnCallbackIsSafe) {
    Ground();
    Rigidbody& box = Box({0.0f, 1.0f, 0.0f});
    auto* landing = box.gameObject().AddComponent<Landing>();
    landing->destroySelf = true;
    Ref<GameObject> handle(&box.gameObject());
    // The handle turns false once the object is gone, so the loop can watch it without touching
    // the dead body.
    for (int i = 0; i < 100 && handle; ++i) Step();
    EXPECT_FALSE(handle);
    Step(5);
    // Probes the height where the box would rest, clear of the ground, to show that its collider
    // went too.
    EXPECT_FALSE(Physics::CheckSphere({0.0f, 0.5f, 0.0f}, 0.1f));
}

TEST_F(WorldLifecycleTest, DeactivatedBodiesLeaveTheWorldAndComeBackWhereTheyWere) {
    Rigidbody& box = Box({3.0f, 2.0f, 0.0f});
    box.SetUseGravity(false);
    Step();
    box.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
    Step(10);
    box.gameObject().SetActive(true);
    RaycastHit hit;
    // No step comes between reactivation and this ray, so the collider must be back at once. The
    // box is 1 m high and centred at 2, which puts its top at 2.5.
    ASSERT_TRUE(Physics::Raycast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.rigidbody.get(), &box);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
}

TEST_F(WorldLifecycleTest, DestroyingAConnectedBodyFreesTheJoint) {
    Rigidbody& anchor = Box({0.0f, 5.0f, 0.0f});
    anchor.SetIsKinematic(true);
    Rigidbody& hanging = Ball({0.0f, 4.0f, 0.0f});
    auto* joint = hanging.gameObject().AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(&anchor);
    joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    Step(20);
    EXPECT_NEAR(hanging.transform().position().y, 4.0f, 1e-3f);
    Destroy(&anchor.gameObject());
    Step(20);
    EXPECT_EQ(joint->connectedBody(), nullptr);
    // Now joined to the world where it was.
    EXPECT_NEAR(hanging.transform().position().y, 4.0f, 0.05f);
    Destroy(joint);
    Step(40);
    // Free of the joint, the ball falls for 0.8 s, about 3.1 m, so it ends far below the limit.
    EXPECT_LT(hanging.transform().position().y, 3.0f);
}

}  // namespace
}  // namespace engine::test
