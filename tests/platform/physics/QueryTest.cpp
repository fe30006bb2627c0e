/*
 * Checks what rays, sphere casts, sphere overlaps and layer masks report against a small physics
 * world. The plain tests place a few shapes at round coordinates and compare the answer with a
 * distance worked out by hand. The seeded tests scatter shapes at random, put the same query
 * through two routes (an exact or shortened one and Bullet's, or an area's and a plain one) and
 * require the answers to agree. They also count hits, so that a sweep which meets nothing fails
 * instead of passing. Where a test moves a collider, it steps the engine or syncs transforms
 * before it asks again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/Queries.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::test {
namespace {

class QueryTest : public PhysicsFixture {};

// Adds a collider with its default size: 0 gives a box, 1 a sphere and any other number a capsule.
// The seeded tests pass i % 3 to deal out the three kinds evenly. The base reference is enough for
// comparing with a hit; a caller that wants to resize the shape has to cast it back.
Collider& AddShape(GameObject& o, int kind) {
    switch (kind) {
        case 0: return *o.AddComponent<BoxCollider>();
        case 1: return *o.AddComponent<SphereCollider>();
        default: return *o.AddComponent<CapsuleCollider>();
    }
}

// The ray starts within the near shape, so a hit on it would have to be reported at the start; the
// test wants the far one instead, for each kind of shape.
TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitItButHitsTheNextOne) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        GameObject& near = Object("Near", {0.0f, 0.0f, 0.0f});
        AddShape(near, kind);
        GameObject& far = Object("Far", {0.0f, 0.0f, 5.0f});
        Collider& farCollider = AddShape(far, kind);
        RaycastHit hit;
        // No step has run since the shapes were added, so this also needs the query to see new
        // colliders at once.
        ASSERT_TRUE(Physics::Raycast({0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
        EXPECT_EQ(hit.collider.get(), &farCollider);
        EXPECT_EQ(hit.gameObject.get(), &far);
        EXPECT_EQ(hit.rigidbody.get(), nullptr);
        // The far shape's front is at 5 - 0.5 = 4.5. The ray runs at y = 0.1, where a sphere of
        // radius 0.5 is met slightly later, at 5 - sqrt(0.25 - 0.01) = 4.51, hence the wider
        // tolerance for round shapes.
        EXPECT_NEAR(hit.point.z, 4.5f, kind == 0 ? 1e-4f : 0.02f);
        EXPECT_NEAR(hit.distance, hit.point.z, 1e-4f);
        // Each kind uses the same two places, so the old pair has to be gone, with a step run,
        // before the next pair is put there.
        Destroy(&near);
        Destroy(&far);
        Step();
    }
}

// Two boxes stand in line on the ray; changing the mask or the first one's layer decides which of
// them answers.
TEST_F(QueryTest, MaskSkipsLayersAndTheDefaultMaskSkipsIgnoreRaycast) {
    GameObject& first = Object("First", {0.0f, 0.0f, 2.0f});
    first.AddComponent<BoxCollider>();
    first.layer = 8;
    GameObject& second = Object("Second", {0.0f, 0.0f, 6.0f});
    second.AddComponent<BoxCollider>();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.gameObject.get(), &first);
    // The mask has every bit but that of layer 8, so the ray goes through the first box. The
    // second one's front is at 6 - 0.5 = 5.5, which is 10.5 from the start at z = -5.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, ~(1 << 8)));
    EXPECT_EQ(hit.gameObject.get(), &second);
    EXPECT_NEAR(hit.distance, 10.5f, 1e-4f);

    // Moves the first box to the layer the default mask leaves out. The same default cast that
    // found it above now has to pass through it, while AllLayers still finds it.
    first.layer = LayerMask::NameToLayer("Ignore Raycast");
    Step();
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.gameObject.get(), &second);
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject.get(), &first);
}

// The wall's front is at z = 4.5, so a limit of 4.4 falls short and 4.6 reaches it. A zero length
// and a zero direction are both answered with a miss.
TEST_F(QueryTest, RayLimitsAndDegenerateInputs) {
    Object("Wall", {0.0f, 0.0f, 5.0f}).AddComponent<BoxCollider>();
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 4.4f));
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 4.6f));
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.0f));
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f)));
    // Unnormalised directions measure distance in metres all the same.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 7.0f}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

// A trigger box stands in front of a solid wall. The choice made in a call wins over the global
// setting, which counts only when the call leaves it open.
TEST_F(QueryTest, TriggersAreHitOnlyWhenAsked) {
    GameObject& zone = Object("Zone", {0.0f, 0.0f, 3.0f});
    zone.AddComponent<BoxCollider>()->SetIsTrigger(true);
    Object("Wall", {0.0f, 0.0f, 8.0f}).AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.gameObject.get(), &zone);
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name, "Wall");
    // With the global setting off, a check that names no trigger mode misses the zone although it
    // lies wholly inside it; passing Collide finds it again.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::CheckSphere({0.0f, 0.0f, 3.0f}, 0.2f));
    EXPECT_TRUE(Physics::CheckSphere({0.0f, 0.0f, 3.0f}, 0.2f, Physics::AllLayers, QueryTriggerInteraction::Collide));
    // The fixture's constructor sets only gravity, so this setting is put back by hand for
    // whatever runs next.
    Physics::SetQueriesHitTriggers(true);
}

// The distance of a sphere cast is how far the centre travels, not how far away the contact is: a
// wall front at 5.5 stops a sphere of radius 0.5 after 5.0, while the reported point lies on the
// wall at 5.5.
TEST_F(QueryTest, SphereCastFindsTheFirstHitAtTheRightDistance) {
    GameObject& nearWall = Object("Near", {0.0f, 0.0f, 6.0f});
    nearWall.AddComponent<BoxCollider>()->SetSize({4.0f, 4.0f, 1.0f});
    Object("Far", {0.0f, 0.0f, 12.0f}).AddComponent<BoxCollider>()->SetSize({4.0f, 4.0f, 1.0f});
    // Off the ray's line but within the sphere's reach: the sphere meets the near wall first.
    RaycastHit hit;
    const float radius = 0.5f;
    ASSERT_TRUE(Physics::SphereCast({1.8f, 0.0f, 0.0f}, radius, {0.0f, 0.0f, 1.0f}, hit, 20.0f));
    EXPECT_EQ(hit.gameObject.get(), &nearWall);
    EXPECT_NEAR(hit.distance, 5.5f - radius, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
    EXPECT_TRUE(Near(hit.normal, {0.0f, 0.0f, -1.0f}, 1e-3f));
    // Beyond the near wall's edge only the sphere's rim could touch it: a ray would miss both.
    ASSERT_TRUE(Physics::SphereCast({2.3f, 0.0f, 0.0f}, radius, {0.0f, 0.0f, 1.0f}, hit, 20.0f));
    EXPECT_EQ(hit.gameObject.get(), &nearWall);
    // The wall ends at x = 2. At x = 2.3 a ray passes it, but the sphere reaches in to 1.8 and
    // catches the edge.
    EXPECT_FALSE(Physics::Raycast({2.3f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f));
    // Contact comes after 5.0, so a cast of 4.9 ends just before it.
    EXPECT_FALSE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, radius, {0.0f, 0.0f, 1.0f}, hit, 4.9f));
}

// Runs each random cast twice, once with the exact flag and once through Bullet's sweep, among a
// turned box, a capsule, a sphere, a mesh and a body of two colliders, and compares collider,
// distance, point and normal.
TEST_F(QueryTest, ExactSphereCastMeetsWhatBulletsSweepMeets) {
    Ground();
    GameObject& wall = Object("Wall", {0.0f, 1.0f, 6.0f});
    wall.transform().SetRotation(Euler(10.0f, 30.0f, 5.0f));
    wall.AddComponent<BoxCollider>()->SetSize({4.0f, 2.0f, 0.5f});
    Object("Post", {-4.0f, 1.0f, 2.0f}).AddComponent<CapsuleCollider>();
    Object("Rock", {4.0f, 0.5f, 3.0f}).AddComponent<SphereCollider>()->SetRadius(0.8f);
    GameObject& zone = Object("Zone", {0.0f, 1.0f, 3.0f});
    zone.AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto ramp = std::make_shared<CollisionMesh>();
    // Two triangles make a slope rising from y = 0 at z = -2 to y = 1.5 at z = 2. Their winding
    // turns the front side upwards, which matters because meshes are hit from the front only.
    ramp->vertices = {{-2.0f, 0.0f, -2.0f}, {-2.0f, 1.5f, 2.0f}, {2.0f, 1.5f, 2.0f}, {2.0f, 0.0f, -2.0f}};
    ramp->triangles = {0, 1, 2, 0, 2, 3};
    Object("Ramp", {0.0f, 0.0f, -6.0f}).AddComponent<MeshCollider>()->SetMesh(ramp);
    // A body of two colliders, one on a layer the casts look through.
    Rigidbody& cart = Box({3.0f, 0.5f, -3.0f}, 1.0f, {1.0f, 0.6f, 2.0f});
    cart.SetIsKinematic(true);
    // The cab has no body of its own, so its sphere belongs to the cart's body, yet it has its own
    // layer. The mask must therefore be applied per collider: the cart can be hit while the cab
    // cannot.
    GameObject& cab = Object("Cab");
    cab.transform().SetParent(&cart.transform(), false);
    cab.transform().SetLocalPosition({0.0f, 0.6f, 0.5f});
    cab.AddComponent<SphereCollider>()->SetRadius(0.4f);
    cab.layer = 8;
    Step();

    // The casts go to the world itself, where the last argument picks the exact route or Bullet's.
    PhysicsWorld& world = engine.activeScene().GetSystem<PhysicsWorld>();
    // The seed makes every run draw the same casts. The standard fixes the engine's numbers but
    // not how the distribution uses them, so another standard library may draw other casts. An
    // extra draw anywhere shifts all that follow, and with them the counts checked at the end.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const int mask = Physics::DefaultRaycastLayers & ~(1 << 8);
    int hits = 0;
    for (int i = 0; i < 600; ++i) {
        const glm::vec3 from{u(rng) * 8.0f, 0.6f + std::abs(u(rng)) * 2.5f, u(rng) * 8.0f};
        glm::vec3 dir{u(rng), u(rng) * 0.4f, u(rng)};
        // A direction this short has hardly any heading left, so the draw is dropped. Longer ones
        // are passed on without being normalised.
        if (glm::length(dir) < 0.1f) continue;
        const float radius = 0.15f + 0.4f * std::abs(u(rng));
        auto cast = [&](float r, bool exact, RaycastHit& hit) {
            return world.SphereCast(from, r, dir, &hit, 12.0f, mask, QueryTriggerInteraction::Ignore, nullptr, exact);
        };
        RaycastHit bullet, exact, smaller, larger;
        const bool bulletHit = cast(radius, false, bullet);
        const bool exactHit = cast(radius, true, exact);
        // Casts that graze a surface or start at one meet it or not by a hair: skip them.
        const bool s = cast(radius - 0.02f, true, smaller);
        const bool l = cast(radius + 0.02f, true, larger);
        // A cast is kept if spheres 0.02 smaller and larger both miss, or both hit the same
        // collider with the larger one travelling at least 0.05. Only the larger needs the
        // distance check, as it touches first. The hits are read only when both casts report one,
        // since after a miss they hold nothing to compare.
        if (s != l || (s && (smaller.collider.get() != larger.collider.get() || larger.distance < 0.05f))) continue;
        SCOPED_TRACE(testing::Message() << "cast " << i);
        // Past the filter both routes must agree on whether there is a hit at all; a shared miss
        // is a valid result but has nothing more to compare.
        ASSERT_EQ(exactHit, bulletHit);
        if (!exactHit) continue;
        ++hits;
        EXPECT_EQ(exact.collider.get(), bullet.collider.get());
        EXPECT_NE(exact.gameObject->name, "Cab");
        EXPECT_NE(exact.gameObject->name, "Zone");
        // Bullet's sweep stops a few millimetres short; the exact one does not.
        EXPECT_NEAR(exact.distance, bullet.distance, 0.01f);
        EXPECT_TRUE(Near(exact.point, bullet.point, 0.02f));
        // A dot product of 0.99 allows the two normals to differ by about 8 degrees.
        EXPECT_GT(glm::dot(exact.normal, bullet.normal), 0.99f);
    }
    // Guards the sweep itself: if a change to the scene or the filter left few casts that hit, the
    // comparisons above would prove little.
    EXPECT_GT(hits, 150);
}

// Bullet's sweep of a sphere starting deep in a collider finds it touching at the start, which
// is left out, or moving away: such colliders are settled without it. Over a seeded sweep of
// spheres starting in, beside and away from turned boxes, spheres, capsules, a body of two
// colliders and a mesh, every cast answers exactly as with each of them left to Bullet.
TEST_F(QueryTest, SphereSweepsSettleDeepStartsAsBulletDoes) {
    Ground();
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // Kinds go round by three and kinematic bodies by four, so the bodies are numbers 0, 4, 8, 12
    // and 16: two boxes, two spheres and a capsule. Each kind therefore occurs both with and
    // without a body.
    for (int i = 0; i < 18; ++i) {
        GameObject& o = Object("Shape", {u(rng) * 6.0f, 0.5f + std::abs(u(rng)) * 1.5f, u(rng) * 6.0f});
        o.transform().SetRotation(Euler(u(rng) * 30.0f, u(rng) * 180.0f, u(rng) * 30.0f));
        AddShape(o, i % 3);
        if (i % 4 == 0) o.AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    Rigidbody& cart = Box({1.0f, 0.5f, -1.0f}, 1.0f, {1.0f, 0.6f, 2.0f});
    cart.SetIsKinematic(true);
    GameObject& cab = Object("Cab");
    cab.transform().SetParent(&cart.transform(), false);
    cab.transform().SetLocalPosition({0.0f, 0.6f, 0.5f});
    cab.AddComponent<SphereCollider>()->SetRadius(0.4f);
    auto ramp = std::make_shared<CollisionMesh>();
    ramp->vertices = {{-2.0f, 0.0f, -2.0f}, {-2.0f, 1.5f, 2.0f}, {2.0f, 1.5f, 2.0f}, {2.0f, 0.0f, -2.0f}};
    ramp->triangles = {0, 1, 2, 0, 2, 3};
    Object("Ramp", {-4.0f, 0.0f, 4.0f}).AddComponent<MeshCollider>()->SetMesh(ramp);
    Step();

    // The sweep is called below the public interface, because its last argument turns the early
    // settling of deep starts on or off.
    detail::WorldState& world = engine.activeScene().GetSystem<PhysicsWorld>().state();
    // Two misses are equal whatever their hit records hold. Two hits must match in collider and in
    // every bit of distance, point and normal; memcmp even tells 0.0 from -0.0, so a result that
    // is merely close fails.
    auto same = [](bool hitA, const detail::QueryHit& a, bool hitB, const detail::QueryHit& b) {
        if (hitA != hitB) return false;
        return !hitA || (a.collider == b.collider && std::memcmp(&a.distance, &b.distance, sizeof(float)) == 0 &&
                         std::memcmp(&a.point, &b.point, sizeof(glm::vec3)) == 0 &&
                         std::memcmp(&a.normal, &b.normal, sizeof(glm::vec3)) == 0);
    };
    int deep = 0;
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
        const glm::vec3 from{u(rng) * 7.0f, 0.2f + std::abs(u(rng)) * 2.5f, u(rng) * 7.0f};
        // The small push along x keeps a draw of all zeros from being normalised into NaN.
        const glm::vec3 dir = glm::normalize(glm::vec3(u(rng), u(rng) * 0.5f, u(rng)) + glm::vec3(1e-3f, 0.0f, 0.0f));
        const float radius = 0.1f + std::abs(u(rng)) * 1.8f;
        const float length = 0.5f + std::abs(u(rng)) * 10.0f;
        detail::QueryFilter filter;
        filter.layerMask = i % 5 == 0 ? ~1u : 0xFFFFFFFFu;  // now and then through the ground
        const btSphereShape probe(radius);
        const detail::Pose pose{from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
        detail::QueryHit settled;
        detail::QueryHit bullet;
        // Both calls get the same probe, pose, direction, length and filter, so a difference can
        // come only from the last argument.
        const bool hitSettled = detail::SweepClosestAlong(world, probe, pose, dir, length, filter, {}, settled, true);
        const bool hitBullet = detail::SweepClosestAlong(world, probe, pose, dir, length, filter, {}, bullet, false);
        ASSERT_TRUE(same(hitSettled, settled, hitBullet, bullet))
            << "cast " << i << ": " << hitSettled << " " << settled.distance << " vs " << hitBullet << " " << bullet.distance;
        // Counts the starts that reach about 0.1 or more into something: a probe of radius 0.6
        // counts if a sphere of 0.5 at the same place still touches. The comparison comes first so
        // that a radius of zero is never checked.
        deep += radius > 0.1f && Physics::CheckSphere(from, radius - 0.1f, filter.layerMask);
        hits += hitBullet;
    }
    // Without enough deep starts the shortcut would hardly be used, and without enough hits the
    // two routes would agree mostly on misses.
    EXPECT_GT(deep, 300);
    EXPECT_GT(hits, 500) << deep;
}

// The sphere starts at the centre of a box 2 m wide and must come out of it unhindered. The next
// box's front is at 4.5, so the centre stops at 4.5 - 0.5 = 4.0.
TEST_F(QueryTest, SphereCastIgnoresWhatItOverlapsAtTheStart) {
    GameObject& around = Object("Around", {0.0f, 0.0f, 0.0f});
    around.AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    GameObject& ahead = Object("Ahead", {0.0f, 0.0f, 5.0f});
    ahead.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, 0.5f, {0.0f, 0.0f, 1.0f}, hit, 20.0f));
    EXPECT_EQ(hit.gameObject.get(), &ahead);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereListsEachColliderOnceAndHonoursTheMask) {
    GameObject& a = Object("A", {0.0f, 0.0f, 0.0f});
    a.AddComponent<BoxCollider>();
    GameObject& b = Object("B", {1.2f, 0.0f, 0.0f});
    b.AddComponent<SphereCollider>();
    b.layer = 8;
    Object("Far", {10.0f, 0.0f, 0.0f}).AddComponent<BoxCollider>();
    // The sphere spans x from 0.1 to 1.1. Box A ends at 0.5 and ball B begins at 0.7, so both are
    // met, while the far box is not.
    std::vector<Collider*> found = Physics::OverlapSphere({0.6f, 0.0f, 0.0f}, 0.5f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), b.GetComponent<SphereCollider>()), found.end());
    EXPECT_EQ(Physics::OverlapSphere({0.6f, 0.0f, 0.0f}, 0.5f, 1 << 8).size(), 1u);
    // The box's top is at 0.5. From y = 0.6 the gap is 0.1, within the radius of 0.2; from 0.8 it
    // is 0.3 and the check misses.
    EXPECT_TRUE(Physics::CheckSphere({0.0f, 0.6f, 0.0f}, 0.2f));
    EXPECT_FALSE(Physics::CheckSphere({0.0f, 0.8f, 0.0f}, 0.2f));
    // The place that touched the box above now misses, because the mask keeps only B's layer and
    // B's surface is about 0.84 away.
    EXPECT_FALSE(Physics::CheckSphere({0.0f, 0.6f, 0.0f}, 0.2f, 1 << 8));
}

// A vehicle: a body with a box and a bumper (a child collider of the same body) and a wheel on
// a body of its own, all under one root; something else stands ahead of it.
TEST_F(QueryTest, QueriesLeaveOutEverythingUnderTheIgnoredRoot) {
    // The box is raised to span y from 0.5 to 1.5, so rays at y = 0.4 pass below it and meet only
    // the bumper or the wheel.
    GameObject& vehicle = Object("Vehicle");
    vehicle.AddComponent<BoxCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
    vehicle.AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* bumper = GameObject::Create("Bumper", &vehicle.transform());
    bumper->transform().SetLocalPosition({0.0f, 0.4f, -1.5f});
    bumper->AddComponent<BoxCollider>()->SetSize({1.0f, 0.4f, 0.4f});
    GameObject* wheel = GameObject::Create("Wheel", &vehicle.transform());
    wheel->transform().SetLocalPosition({0.0f, 0.4f, 1.5f});
    wheel->AddComponent<SphereCollider>()->SetRadius(0.4f);
    wheel->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& other = Object("Other", {0.0f, 0.5f, 8.0f});
    other.AddComponent<BoxCollider>();

    const glm::vec3 front{0.0f, 0.4f, 0.8f};  // between the box and the wheel
    const glm::vec3 back{0.0f, 0.4f, -0.8f};
    const glm::vec3 ahead{0.0f, 0.0f, 1.0f};
    struct Row {
        const char* what;
        const Transform* ignore;
        const char* aheadHit;  // first thing a ray and a sphere meet going forward from `front`
        bool backHit;          // a ray back from `back` meets the bumper
        int near;              // colliders overlapping a sphere around the vehicle
    };
    // Ignoring works on the transform tree, not on bodies. Ignoring the vehicle also drops the
    // wheel, although that has its own body; ignoring the bumper drops that one collider and keeps
    // the box of the same body, which leaves the box and the wheel, 2 in all. The other object is
    // over 7 m away and never counts.
    const std::vector<Row> rows = {
        {"nothing ignored", nullptr, "Wheel", true, 3},
        {"the vehicle", &vehicle.transform(), "Other", false, 0},
        {"the wheel's own body", &wheel->transform(), "Other", true, 2},
        {"a child collider of the vehicle's body", &bumper->transform(), "Wheel", false, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(front, ahead, hit, 20.0f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, r.ignore));
        EXPECT_EQ(hit.gameObject->name, r.aheadHit);
        ASSERT_TRUE(Physics::SphereCast(front, 0.2f, ahead, hit, 20.0f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal,
                                        r.ignore));
        EXPECT_EQ(hit.gameObject->name, r.aheadHit);
        EXPECT_EQ(Physics::Raycast(back, -ahead, 5.0f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, r.ignore),
                  r.backHit);
        EXPECT_EQ(static_cast<int>(Physics::OverlapSphere({0.0f, 0.5f, 0.0f}, 3.0f, Physics::AllLayers,
                                                          QueryTriggerInteraction::UseGlobal, r.ignore)
                                       .size()),
                  r.near);
        // The three overlap queries must agree: the check is true exactly when the list has
        // something in it, and the buffer version returns the list's size.
        EXPECT_EQ(Physics::CheckSphere({0.0f, 0.5f, 0.0f}, 3.0f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, r.ignore),
                  r.near > 0);
        std::array<Collider*, 8> buffer{};
        EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.5f, 0.0f}, 3.0f, buffer, Physics::AllLayers,
                                                 QueryTriggerInteraction::UseGlobal, r.ignore),
                  r.near);
    }
    // A buffer too small for all of them takes what fits, each once.
    std::array<Collider*, 2> small{};
    // Three colliders overlap here but two fit, so the return value is the number written and not
    // the number found. Which two they are is left open.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.5f, 0.0f}, 3.0f, small), 2);
    EXPECT_NE(small[0], small[1]);
}

// Casts within an area answer as plain casts, bit for bit: over a seeded sweep of areas and of
// sphere casts in them (some reaching out of the area or on layers not gathered) through still
// shapes, moving and resting bodies, a body of two colliders on two layers and a trigger, and
// for two boxes a cast meets at the same distance, where only the walk's order picks.
TEST_F(QueryTest, CastsWithinAnAreaAnswerAsPlainCasts) {
    Ground();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // Layer and kind both follow i % 3, so the boxes are on layer 8 and the spheres and capsules
    // stay on the default layer. A mask of layer 8 thus meets only boxes among these shapes.
    for (int i = 0; i < 24; ++i) {
        GameObject& o = Object("Still", {u(rng) * 12.0f, 0.5f + std::abs(u(rng)) * 2.0f, u(rng) * 12.0f});
        o.transform().SetRotation(Euler(u(rng) * 40.0f, u(rng) * 180.0f, u(rng) * 40.0f));
        o.layer = i % 3 == 0 ? 8 : 0;
        AddShape(o, i % 3);
    }
    // Odd numbers are balls dropped from rising heights, 1.6 up to 5.2, and even ones boxes from y
    // = 2. All go on layer 9 with a sideways push.
    for (int i = 0; i < 8; ++i) {
        Rigidbody& b = i % 2 ? Ball({u(rng) * 10.0f, 1.0f + i * 0.6f, u(rng) * 10.0f}) : Box({u(rng) * 10.0f, 2.0f, u(rng) * 10.0f});
        b.gameObject().layer = 9;
        b.SetVelocity({u(rng) * 4.0f, 0.0f, u(rng) * 4.0f});
    }
    Rigidbody& cart = Box({2.0f, 0.5f, -2.0f}, 1.0f, {1.0f, 0.6f, 2.0f});
    cart.SetIsKinematic(true);
    GameObject& cab = Object("Cab");
    cab.transform().SetParent(&cart.transform(), false);
    cab.transform().SetLocalPosition({0.0f, 0.8f, 0.5f});
    cab.AddComponent<SphereCollider>()->SetRadius(0.4f);
    cab.layer = 8;
    Object("Zone", {-3.0f, 1.0f, 3.0f}).AddComponent<BoxCollider>()->SetIsTrigger(true);
    // Two boxes either side of x = 0 far from the rest, met at once by a cast along z between them.
    for (float x : {-1.0f, 1.0f}) Object("Twin", {x, 1.0f, 40.0f}).AddComponent<BoxCollider>();
    // 40 steps are 0.8 s. A box falling 1.5 m lands after about 0.55 s, while the highest ball,
    // falling freely, has dropped only some 3.1 m and is still in the air, so the casts meet
    // bodies in different states.
    Step(40);  // some bodies come to rest, some roll on

    auto same = [](bool hitA, const RaycastHit& a, bool hitB, const RaycastHit& b) {
        if (hitA != hitB) return false;
        return !hitA || (a.collider.get() == b.collider.get() && std::memcmp(&a.distance, &b.distance, sizeof(float)) == 0 &&
                         std::memcmp(&a.point, &b.point, sizeof(glm::vec3)) == 0 &&
                         std::memcmp(&a.normal, &b.normal, sizeof(glm::vec3)) == 0);
    };
    int hits = 0;
    int casts = 0;
    for (int a = 0; a < 120; ++a) {
        const glm::vec3 centre{u(rng) * 10.0f, 1.0f + u(rng), u(rng) * 10.0f};
        const glm::vec3 half{2.0f + std::abs(u(rng)) * 10.0f, 1.0f + std::abs(u(rng)) * 2.0f, 2.0f + std::abs(u(rng)) * 10.0f};
        // Layers repeat every 4 areas, triggers every 3 and the ignored root every 5. These share
        // no factor, so all 60 combinations come up, each twice in 120 areas. Changing one of the
        // periods can lose that.
        const int gathered = std::array<int, 4>{Physics::AllLayers, 1 << 8, (1 << 9) | (1 << 8), (1 << 9) | 1}[a % 4];
        const QueryTriggerInteraction triggers = a % 3 == 0 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
        const Transform* ignore = a % 5 == 0 ? &cart.transform() : nullptr;
        SCOPED_TRACE(testing::Message() << "area " << a);
        // The area takes its layers, trigger mode and ignored root once, here; each cast inside it
        // gives only its own mask. A failed ASSERT returns from this lambda alone, so the
        // remaining areas are still tried.
        Physics::SphereCastsWithin(Bounds{centre, half}, gathered, triggers, ignore, [&](const AreaCasts& area) {
            for (int i = 0; i < 12; ++i) {
                const float radius = 0.05f + std::abs(u(rng)) * 1.6f;
                // Shrinking the half size by the radius keeps the whole sphere in the area at its
                // start. The half height can be as little as 1 and the radius up to 1.65; the
                // factor is then negative, which only mirrors the draw, and the sphere sticks out
                // of the area.
                const glm::vec3 from = centre + glm::vec3(u(rng), u(rng), u(rng)) * (half - radius);
                const glm::vec3 dir = glm::normalize(glm::vec3(u(rng), u(rng) * 0.3f, u(rng)) + glm::vec3(0.0f, 0.0f, 1e-3f));
                const float length = std::abs(u(rng)) * (i % 6 == 0 ? 30.0f : 8.0f);  // now and then out of the area
                // Every seventh cast asks for all layers, even those the area did not gather, and
                // must still answer like a plain cast. The others take a part of the gathered
                // layers. That part can be empty, as for layer 8 gathered and layer 9 asked, and
                // then both casts must miss.
                const int mask = i % 7 == 0 ? Physics::AllLayers : gathered & std::array<int, 3>{~0, 1 << 9, 1 << 8}[i % 3];
                RaycastHit inArea, plain;
                const bool hitInArea = area.SphereCast(from, radius, dir, inArea, length, mask);
                // The plain cast has no area behind it, so it is given the same trigger mode and
                // ignored root itself.
                const bool hitPlain = Physics::SphereCast(from, radius, dir, plain, length, mask, triggers, ignore);
                ASSERT_TRUE(same(hitInArea, inArea, hitPlain, plain))
                    << "cast " << i << ": " << hitInArea << " " << inArea.distance << " vs " << hitPlain << " " << plain.distance;
                hits += hitPlain;
                ++casts;
            }
        });
    }
    EXPECT_GT(hits, casts / 8);
    // The cast runs midway between the twins, whose inner edges are 0.5 to either side. A sphere
    // of 0.8 reaches both when its centre is sqrt(0.64 - 0.25) = 0.62 before their fronts at 39.5,
    // after about 1.88. With equal distances only the order of the search decides, and both routes
    // have to name the same twin.
    Physics::SphereCastsWithin(Bounds{{0.0f, 1.0f, 40.0f}, glm::vec3(5.0f)}, Physics::AllLayers, QueryTriggerInteraction::Ignore,
                               nullptr, [&](const AreaCasts& area) {
                                   RaycastHit inArea, plain;
                                   ASSERT_TRUE(area.SphereCast({0.0f, 1.0f, 37.0f}, 0.8f, {0.0f, 0.0f, 1.0f}, inArea, 4.0f,
                                                               Physics::AllLayers));
                                   ASSERT_TRUE(Physics::SphereCast({0.0f, 1.0f, 37.0f}, 0.8f, {0.0f, 0.0f, 1.0f}, plain, 4.0f));
                                   EXPECT_EQ(inArea.collider.get(), plain.collider.get());
                                   EXPECT_EQ(inArea.distance, plain.distance);
                               });
}

// The bounds of a cast within an area hold what the cast itself finds: over a seeded sweep of
// sphere casts, short and long, wide and narrow, through turned boxes, spheres and capsules,
// bodies of a box and a sphere, some started in or beside a shape, each plain cast misses where
// the bounds say nothing is hit, hits where they say something is, at a distance between theirs.
// Most casts are bounded, many of them to a hit: the bounds serve as a fast path; those that may
// meet a mesh are not.
TEST_F(QueryTest, CastBoundsHoldWhatTheCastFinds) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 30; ++i) {
        GameObject& o = Object("Shape", {u(rng) * 10.0f, u(rng) * 1.5f, u(rng) * 10.0f});
        o.transform().SetRotation(Euler(u(rng) * 60.0f, u(rng) * 180.0f, u(rng) * 60.0f));
        Collider& c = AddShape(o, i % 3);
        // Boxes and spheres get random sizes through a cast back to their own type; capsules match
        // neither branch and keep their default size.
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
            box->SetSize({0.3f + std::abs(u(rng)) * 3.0f, 0.3f + std::abs(u(rng)) * 2.0f, 0.3f + std::abs(u(rng)) * 3.0f});
        } else if (auto* ball = dynamic_cast<SphereCollider*>(&c)) {
            ball->SetRadius(0.2f + std::abs(u(rng)));
        }
    }
    for (int i = 0; i < 6; ++i) {
        Rigidbody& b = Box({u(rng) * 10.0f, 0.0f, u(rng) * 10.0f}, 1.0f, {0.6f, 1.0f, 1.8f});
        b.SetIsKinematic(true);
        b.transform().SetRotation(Euler(u(rng) * 30.0f, u(rng) * 180.0f, 0.0f));
        GameObject& wheel = Object("Wheel");
        wheel.transform().SetParent(&b.transform(), false);
        // The box ends at z = 0.9 and at y = -0.5. The wheel of radius 0.35 overlaps it and sticks
        // out at the front and below, so a cast may meet either collider of the body first.
        wheel.transform().SetLocalPosition({0.0f, -0.3f, 1.0f});
        wheel.AddComponent<SphereCollider>()->SetRadius(0.35f);
    }
    // A ramp far off to one side: a mesh, which only Bullet casts, so casts meeting it are not bounded.
    auto ramp = std::make_shared<CollisionMesh>();
    ramp->vertices = {{-2.0f, 0.0f, -2.0f}, {-2.0f, 0.0f, 2.0f}, {2.0f, 1.0f, 2.0f}, {2.0f, 1.0f, -2.0f}};
    ramp->triangles = {0, 1, 2, 0, 2, 3};
    // The ramp starts at x = 12. Casts start no further out than x = 10 with a radius of at most
    // 1.8, so none touches it at the start and only those heading that way can meet it.
    Object("Ramp", {14.0f, 0.0f, 0.0f}).AddComponent<MeshCollider>()->SetMesh(ramp);
    Step();

    int bounded = 0, mustHit = 0, casts = 0, hits = 0;
    // No cast leaves this area: from a start of at most 10, a length of 25 and a radius of 1.8
    // reach 36.8 along an axis, under the half size of 40.
    Physics::SphereCastsWithin(Bounds{glm::vec3(0.0f), glm::vec3(40.0f)}, Physics::AllLayers, QueryTriggerInteraction::Ignore,
                               nullptr, [&](const AreaCasts& area) {
        for (int i = 0; i < 12000; ++i) {
            // One cast in four is a thin probe of 0.03 to 0.13; the others are 0.3 to 1.8 wide.
            const float radius = i % 4 == 0 ? 0.03f + std::abs(u(rng)) * 0.1f : 0.3f + std::abs(u(rng)) * 1.5f;
            const glm::vec3 from = glm::vec3(u(rng), u(rng) * 0.3f, u(rng)) * 10.0f;
            const glm::vec3 dir = glm::normalize(glm::vec3(u(rng), u(rng) * 0.2f, u(rng)) + glm::vec3(0.0f, 0.0f, 1e-3f));
            const float length = std::abs(u(rng)) * (i % 3 == 0 ? 25.0f : 6.0f);
            SCOPED_TRACE(testing::Message() << "cast " << i << " r " << radius << " length " << length);
            const CastBounds b = area.SphereCastBounds(from, radius, dir, length, Physics::AllLayers);
            RaycastHit hit;
            // The plain cast is the reference and runs before the bounds are looked at, so the
            // counts of casts and hits also cover casts without bounds.
            const bool found = Physics::SphereCast(from, radius, dir, hit, length, Physics::AllLayers,
                                                   QueryTriggerInteraction::Ignore);
            ++casts;
            hits += found;
            // Unknown bounds promise nothing, so there is nothing to hold them to; the share of
            // such casts is limited at the end.
            if (!b.known) continue;
            ++bounded;
            mustHit += b.mustHit;
            // There are three answers: a certain miss, a certain hit, and a possible hit in
            // between. The last allows either result, but a hit that is found may still not come
            // before the nearest distance.
            if (!b.mayHit) {
                ASSERT_FALSE(found) << hit.distance;
                continue;
            }
            if (b.mustHit) {
                ASSERT_TRUE(found) << b.nearest << " .. " << b.farthest;
            }
            if (found) {
                ASSERT_GE(hit.distance, b.nearest);
                // The farthest distance is held to only when a hit is certain; for a possible hit
                // just the lower limit is checked.
                if (b.mustHit) {
                    ASSERT_LE(hit.distance, b.farthest);
                }
            }
        }
    });
    EXPECT_GT(hits, casts / 4);
    // Bounds that always said unknown or maybe would pass every check above. So over 80 % of the
    // casts, 9600 of 12000, must be bounded, and the certain hits must outnumber half of all hits.
    // At least one cast must stay unbounded, because of the mesh.
    EXPECT_GT(bounded, casts * 8 / 10);
    EXPECT_LT(bounded, casts) << "some casts meet the ramp";
    EXPECT_GT(mustHit, hits / 2);
}

// A sphere meets each shape at its surface: just inside counts, just outside does not, for a
// turned box, a sphere on a body, a capsule lying along x and a mesh.
TEST_F(QueryTest, OverlapSphereMeetsEachShapeAtItsSurface) {
    GameObject& box = Object("Box", {0.0f, 0.0f, 0.0f});
    box.transform().SetRotation(Euler(0.0f, 45.0f, 0.0f));
    box.AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    Ball({10.0f, 0.0f, 0.0f}, 1.0f, 0.5f).SetIsKinematic(true);
    GameObject& capsule = Object("Capsule", {20.0f, 0.0f, 0.0f});
    auto* c = capsule.AddComponent<CapsuleCollider>();
    c->SetDirection(0);
    // The height includes both caps: 3 along x reaches 1.5 from the centre, so the end is at x =
    // 21.5 and the side, at radius 0.5, at y = 0.5.
    c->SetHeight(3.0f);
    c->SetRadius(0.5f);
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-2.0f, 0.0f, -2.0f}, {-2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, -2.0f}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    Object("Floor", {30.0f, 0.0f, 0.0f}).AddComponent<MeshCollider>()->SetMesh(mesh);
    const float r = 0.3f;
    struct Row {
        const char* what;
        glm::vec3 surface;  // a point on the shape's surface
        glm::vec3 out;      // the way out of it there
    };
    const float diagonal = std::sqrt(2.0f);  // the turned box's corner lies this far along x
    // The turned box's face is still 1 from its centre, along the diagonal of x and z, so dividing
    // (1, 0, 1) by its length gives both the surface point and the way out.
    const std::vector<Row> rows = {
        {"box face", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"turned box face", glm::vec3(1.0f, 0.0f, 1.0f) / diagonal, glm::vec3(1.0f, 0.0f, 1.0f) / diagonal},
        {"turned box edge", {diagonal, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"sphere", {10.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}},
        {"capsule side", {20.5f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"capsule end", {21.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"mesh", {30.5f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Bullet keeps a box's margin round its edges, so an edge is met a little later.
        const float slack = std::string(row.what) == "turned box edge" ? 0.02f : 0.005f;
        // Moves the sphere's centre out along the way given. With a slack of 0.005 and a radius of
        // 0.3 it touches from 0.295 and misses from 0.305. The shapes stand 10 m apart, so the
        // list has exactly the one collider under test.
        EXPECT_TRUE(Physics::CheckSphere(row.surface + row.out * (r - slack), r, Physics::AllLayers));
        EXPECT_FALSE(Physics::CheckSphere(row.surface + row.out * (r + slack), r, Physics::AllLayers));
        EXPECT_EQ(Physics::OverlapSphere(row.surface + row.out * (r - slack), r).size(), 1u);
    }
}

// Moves a wall off the ray and back. The first move is made visible by SyncTransforms without a
// step, the second by a step; switching the collider off needs neither.
TEST_F(QueryTest, StaticCollidersMovedByGameCodeAreSeenAfterTheNextStep) {
    GameObject& wall = Object("Wall", {0.0f, 0.0f, 5.0f});
    wall.AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
    wall.transform().SetPosition({0.0f, 10.0f, 5.0f});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
    wall.transform().SetPosition({0.0f, 0.0f, 5.0f});
    Step();
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f));
}

// A static collider moves with whatever moves it: its parent, a new parent, or leaving one.
TEST_F(QueryTest, StaticCollidersMovedThroughTheirParentsAreSeenAfterTheNextStep) {
    struct Case {
        const char* what;
        void (*move)(Transform& wall, Transform& holder, Transform& elsewhere);
    };
    // The wall sits at its holder's origin and keeps that local position when its parent changes.
    // The first two cases lift it to y = 10. In the last it lands on the world origin, around the
    // ray's start, and is missed because a ray does not hit what it starts in.
    const Case cases[] = {
        {"parent moved", [](Transform&, Transform& holder, Transform&) { holder.SetPosition({0.0f, 10.0f, 0.0f}); }},
        {"moved to another parent", [](Transform& wall, Transform&, Transform& elsewhere) { wall.SetParent(&elsewhere, false); }},
        {"taken off its parent", [](Transform& wall, Transform&, Transform&) { wall.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        GameObject& elsewhere = Object("Elsewhere", {0.0f, 10.0f, 0.0f});
        GameObject& holder = Object("Holder", {0.0f, 0.0f, 5.0f});
        GameObject& wall = Object("Wall");
        wall.transform().SetParent(&holder.transform(), false);
        wall.AddComponent<BoxCollider>();
        Step();
        // Shows that the wall is on the ray before the move, so that the miss afterwards is due to
        // the move.
        ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f)) << c.what;
        c.move(wall.transform(), holder.transform(), elsewhere.transform());
        Step();
        EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f)) << c.what;
        // The wall is destroyed by itself because in the last two cases it is no longer under the
        // holder. The step then clears the ray for the next case.
        Destroy(&holder);
        Destroy(&elsewhere);
        Destroy(&wall);
        Step();
    }
}

// The winding turns the front of this floor upwards: a ray from above hits at y = 1 with the
// normal up, and one from below goes through although its 20 m are far more than the 6 it needs.
TEST_F(QueryTest, MeshCollidersAreHitFromTheFrontOnly) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, -5.0f}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    GameObject& floor = Object("Floor", {0.0f, 1.0f, 0.0f});
    floor.AddComponent<MeshCollider>()->SetMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.0f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, {0.0f, 1.0f, 0.0f}, 1e-4f));
    EXPECT_FALSE(Physics::Raycast({1.0f, -5.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 20.0f));
}

TEST_F(QueryTest, LayerNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // A free layer can be named, while 3 is refused though it lies in range and 32 because the
    // layers end at 31, one for each bit of a mask.
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Vehicles"));
    EXPECT_FALSE(LayerMask::SetLayerName(3, "Mine"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
    // An unknown name adds no bit. Its layer number is -1, which must not be used as a shift.
    EXPECT_EQ(LayerMask::GetMask("Default", "Vehicles", "Nope"), (1 << 0) | (1 << 12));
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << 2), 0);
}

}  // namespace
}  // namespace engine::test
